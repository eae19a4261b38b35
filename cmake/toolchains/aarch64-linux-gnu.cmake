# 64-bit ARM, little-endian (Debian's arm64).
set(DIGEST_CROSS_TRIPLET aarch64-linux-gnu)
set(DIGEST_CROSS_MULTIARCH aarch64-linux-gnu)
set(DIGEST_CROSS_PROCESSOR aarch64)
set(DIGEST_CROSS_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
