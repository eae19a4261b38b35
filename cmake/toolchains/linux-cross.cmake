# What the cross toolchain files share. Each sets DIGEST_CROSS_TRIPLET (the
# GNU triplet of Debian's cross compiler, whose libraries are in
# /usr/TRIPLET), DIGEST_CROSS_MULTIARCH (Debian's multiarch directory of the
# target's libraries), DIGEST_CROSS_PROCESSOR and DIGEST_CROSS_QEMU (qemu-user's
# name for the processor), then includes this file. The target's libcrypto
# and GoogleTest come from the target's Debian packages unpacked into a
# sysroot (scripts/common.sh makes it), given as DIGEST_CROSS_SYSROOT; the C
# and C++ libraries from Debian's cross compiler packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${DIGEST_CROSS_PROCESSOR})
set(CMAKE_CXX_COMPILER ${DIGEST_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${DIGEST_CROSS_MULTIARCH})

# Toolchain files are read again for each try_compile, where only the
# variables listed here are passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DIGEST_CROSS_SYSROOT)
if(NOT DIGEST_CROSS_SYSROOT)
  set(DIGEST_CROSS_SYSROOT "$ENV{DIGEST_CROSS_SYSROOT}" CACHE PATH "The target's libraries")
endif()
if(NOT IS_DIRECTORY "${DIGEST_CROSS_SYSROOT}/usr/include/openssl")
  message(FATAL_ERROR "DIGEST_CROSS_SYSROOT (${DIGEST_CROSS_SYSROOT}) holds no target libssl-dev; "
                      "scripts/test-cross.sh makes one")
endif()

set(CMAKE_FIND_ROOT_PATH ${DIGEST_CROSS_SYSROOT} /usr/${DIGEST_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(OPENSSL_ROOT_DIR ${DIGEST_CROSS_SYSROOT}/usr)
# OpenSSL's configuration header is per architecture, in Debian's multiarch
# include directory.
set(CMAKE_CXX_FLAGS_INIT "-isystem ${DIGEST_CROSS_SYSROOT}/usr/include/${DIGEST_CROSS_MULTIARCH}")

# Test discovery runs the target's programs under qemu-user; the tests
# themselves start the built executable by its path, which the kernel runs
# itself where it can (i386 on many x86-64 kernels) and otherwise hands to
# the same emulator through binfmt_misc.
# qemu finds the target's shared libraries where Debian's cross compiler
# packages put them, in /usr/TRIPLET, unless the toolchain file set
# DIGEST_CROSS_LIBRARIES (empty: the machine's own, as for i386 on x86-64).
find_program(DIGEST_QEMU qemu-${DIGEST_CROSS_QEMU} REQUIRED)
if(NOT DEFINED DIGEST_CROSS_LIBRARIES)
  set(DIGEST_CROSS_LIBRARIES /usr/${DIGEST_CROSS_TRIPLET})
endif()
if(DIGEST_CROSS_LIBRARIES)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DIGEST_QEMU} -L ${DIGEST_CROSS_LIBRARIES})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DIGEST_QEMU})
endif()
