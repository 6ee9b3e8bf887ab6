# Release archives (cpack, written to packages/ of the build tree): a zip named by the Windows
# architecture (win32 or win64); on Linux a tarball and a .deb.
set(CPACK_PACKAGE_NAME skalnix)
set(CPACK_PACKAGE_VENDOR Skalnix)
set(CPACK_PACKAGE_CONTACT "${SKALNIX_MAINTAINER}")
# The package's one-line summary does not repeat the package's name (Debian's rule).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "driver that sends goods from the Targo back office to DIBAL scales")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "The driver library that the Targo back office loads to send its goods to DIBAL"
  "retail scales through the scale maker's program DibalCom; skalnix-host, which"
  "runs the driver the way the back office does; and a DibalCom stand-in for"
  "exporting without a scale. With the C header, CMake and pkg-config files for"
  "writing a host.")
# Per generator: the archives strip their programs; the .deb strips them itself and keeps the
# symbols in its debug package (stripping before would leave that package empty).
configure_file(${CMAKE_CURRENT_LIST_DIR}/SkalnixCPackOptions.cmake.in
               ${CMAKE_BINARY_DIR}/SkalnixCPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/SkalnixCPackOptions.cmake)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  # Depends on the C and C++ runtimes the programs were linked with (dpkg-shlibdeps).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The shlibs entry and the ldconfig trigger of a package that ships a shared library.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  # skalnix-dbgsym_VERSION_ARCH.ddeb with the symbols of the stripped programs and driver.
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SKALNIX_MAINTAINER}")
  # The ldconfig trigger beside CPack's own ldconfig calls in postinst and postrm.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)
