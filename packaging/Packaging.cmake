# Debian packages made by CPack from the install components: the application (app), the library
# runtime with its accessor (runtime) and the files for building against the library (dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenta)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora Quenta team <quenta@velmora.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.velmora.example/)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# dpkg-shlibdeps finds what the programs and the library link; the private folder of the Qt
# alert module is searched too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)

set(_version "${PROJECT_VERSION}")

set(CPACK_DEBIAN_APP_PACKAGE_NAME ${QUENTA_PACKAGE_APP})
set(CPACK_DEBIAN_APP_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "${QUENTA_PACKAGE_RUNTIME} (= ${_version})")
set(CPACK_COMPONENT_APP_DESCRIPTION
  "firmware updater for Velmora large-format printers
QuentaTool (a Qt window) and quenta (its command line) find Velmora
large-format printers on the network and on USB, read their model,
firmware version and status, get firmware from the maker's web catalog
or from a file, and send it to a printer with progress. They also put
older firmware on a printer and show release notes.")

# The accessor opens CUPS, Avahi and libusb at run time, which dpkg-shlibdeps cannot see. It
# opens libxml2 at run time too, but the library links it, so dpkg-shlibdeps finds that one.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${QUENTA_PACKAGE_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libcups2, libavahi-client3, libusb-1.0-0")
# The library's shlibs entry, and the ldconfig trigger in place of maintainer scripts that call
# ldconfig (the scripts given here do nothing else, so CPack writes none of its own).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/runtime/triggers
    ${CMAKE_CURRENT_LIST_DIR}/runtime/postinst ${CMAKE_CURRENT_LIST_DIR}/runtime/postrm)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "printer I/O library for Velmora large-format printers
BrivoCommonLib64 is the printer I/O library of Velmora's printer software,
with a plain C interface. Every printer call is carried out by its
accessor program Tunnix, which speaks IPP to network printers (found with
DNS-SD or configured by address) and talks to USB printers.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${QUENTA_PACKAGE_DEV})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${QUENTA_PACKAGE_RUNTIME} (= ${_version})")
set(CPACK_COMPONENT_DEV_DESCRIPTION
  "printer I/O library for Velmora printers - development files
The C headers of BrivoCommonLib64, its pkg-config file brivocommonlib64.pc
and its CMake package, for programs that link the library.")

include(CPack)
