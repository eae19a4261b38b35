# 32-bit x86 (Debian's i386).
set(DIGEST_CROSS_TRIPLET i686-linux-gnu)
set(DIGEST_CROSS_MULTIARCH i386-linux-gnu)
set(DIGEST_CROSS_PROCESSOR i686)
set(DIGEST_CROSS_QEMU i386)
# Programs run on the i386 libraries that x86-64 Debian ships (libc6-i386,
# lib32stdc++6), the ones the kernel loads where it runs i386 programs
# itself. On the cross compiler's own C library (2.36-8cross1) a forked
# child never reaches its exec under qemu-i386 7.2.
set(DIGEST_CROSS_LIBRARIES "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
