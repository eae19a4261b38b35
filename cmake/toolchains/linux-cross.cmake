# What the cross toolchain files share. Each sets DIGEST_CROSS_TRIPLET (the
# GNU triplet: compiler prefix and Debian's multiarch directory) and
# DIGEST_CROSS_PROCESSOR, then includes this file. The target's libcrypto
# and GoogleTest come from the target's Debian packages unpacked into a
# sysroot (scripts/test-cross.sh makes it), given as DIGEST_CROSS_SYSROOT;
# the C and C++ libraries from Debian's cross compiler packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${DIGEST_CROSS_PROCESSOR})
set(CMAKE_CXX_COMPILER ${DIGEST_CROSS_TRIPLET}-g++)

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
set(CMAKE_CXX_FLAGS_INIT "-isystem ${DIGEST_CROSS_SYSROOT}/usr/include/${DIGEST_CROSS_TRIPLET}")

# Test discovery runs the target's programs; the tests themselves start the
# built executable by its path, which binfmt_misc hands to the same emulator.
find_program(DIGEST_QEMU qemu-${DIGEST_CROSS_PROCESSOR} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DIGEST_QEMU} -L /usr/${DIGEST_CROSS_TRIPLET})
