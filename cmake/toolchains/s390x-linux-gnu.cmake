# IBM Z, big-endian (Debian's s390x).
set(DIGEST_CROSS_TRIPLET s390x-linux-gnu)
set(DIGEST_CROSS_MULTIARCH s390x-linux-gnu)
set(DIGEST_CROSS_PROCESSOR s390x)
set(DIGEST_CROSS_QEMU s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
