# 64-bit POWER, little-endian (Debian's ppc64el).
set(DIGEST_CROSS_TRIPLET powerpc64le-linux-gnu)
set(DIGEST_CROSS_MULTIARCH powerpc64le-linux-gnu)
set(DIGEST_CROSS_PROCESSOR ppc64le)
set(DIGEST_CROSS_QEMU ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
