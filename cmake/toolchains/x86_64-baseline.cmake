# This machine's own x86-64 compiler and libraries, with every test program
# run under qemu-x86_64 on its baseline CPU (qemu64: no BMI1, BMI2 or AVX),
# so that the tests see what a machine without those extensions runs: the
# Keccak variant chosen there, and libcrypto's own choice. The executables
# that the tests start run on this machine, as they would on any x86-64.
find_program(DIGEST_QEMU qemu-x86_64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DIGEST_QEMU} -cpu qemu64)
