# 32-bit ARMv7 with hardware floating point (Debian's armhf).
set(DIGEST_CROSS_TRIPLET arm-linux-gnueabihf)
set(DIGEST_CROSS_MULTIARCH arm-linux-gnueabihf)
set(DIGEST_CROSS_PROCESSOR arm)
set(DIGEST_CROSS_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
