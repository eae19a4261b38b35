# A cross build for the Debian architecture DIGEST_ARCH (a cache variable:
# -DDIGEST_ARCH=arm64, as the presets cross-ARCH and package-ARCH give it),
# with Debian's cross compiler for it, all from its row of
# cmake/architectures.txt. The target's libcrypto and GoogleTest come from
# the target's Debian packages unpacked into a sysroot, DIGEST_CROSS_SYSROOT
# (by default build/cross/ARCH/sysroot, where scripts/test-cross.sh and
# scripts/package.sh make it); the C and C++ libraries from Debian's cross
# compiler packages.
include(${CMAKE_CURRENT_LIST_DIR}/../architectures.cmake)

# Toolchain files are read again for each try_compile, where only the
# variables listed here are passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DIGEST_ARCH DIGEST_CROSS_SYSROOT)
if(NOT DIGEST_ARCH)
  message(FATAL_ERROR "DIGEST_ARCH is not set: the Debian architecture to build for")
endif()
digest_architecture(${DIGEST_ARCH} target)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${target_PROCESSOR})
set(CMAKE_CXX_COMPILER ${target_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${target_MULTIARCH})

if(NOT DIGEST_CROSS_SYSROOT)
  get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
  set(DIGEST_CROSS_SYSROOT "${source_dir}/build/cross/${DIGEST_ARCH}/sysroot"
      CACHE PATH "The target's libraries")
endif()
if(NOT IS_DIRECTORY "${DIGEST_CROSS_SYSROOT}/usr/include/openssl")
  message(FATAL_ERROR "DIGEST_CROSS_SYSROOT (${DIGEST_CROSS_SYSROOT}) holds no target libssl-dev; "
                      "scripts/test-cross.sh ${DIGEST_ARCH} makes one")
endif()

set(CMAKE_FIND_ROOT_PATH ${DIGEST_CROSS_SYSROOT} /usr/${target_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The multiarch directory too: CMake 3.31's FindOpenSSL searches only the
# directories given here once any is given, each as it is and with lib/.
set(OPENSSL_ROOT_DIR ${DIGEST_CROSS_SYSROOT}/usr ${DIGEST_CROSS_SYSROOT}/usr/lib/${target_MULTIARCH})
# OpenSSL's configuration header is per architecture, in Debian's multiarch
# include directory.
set(CMAKE_CXX_FLAGS_INIT "-isystem ${DIGEST_CROSS_SYSROOT}/usr/include/${target_MULTIARCH}")

# Test discovery runs the target's programs under qemu-user; the tests
# themselves start the built executable by its path, which the kernel runs
# itself where it can and otherwise hands to the same emulator through
# binfmt_misc. qemu finds the target's shared libraries where the row says:
# the cross compiler's, or the host's own for that architecture.
find_program(DIGEST_QEMU qemu-${target_QEMU} REQUIRED)
if(target_LIBRARIES STREQUAL "cross")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DIGEST_QEMU} -L /usr/${target_TRIPLET})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DIGEST_QEMU})
endif()
