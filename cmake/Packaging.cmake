# The self-extracting installer.
#
# `cpack` turns the installation (cmake/Install.cmake) into "Zentak Game device integration
# <version> Setup.run" with CPack's STGZ generator (a shell header in front of a gzip'ed tar).
# After packaging, cmake/InstallerFinish.cmake gives the file its name and writes its manifest
# signed with the Ed25519 key that ZENTAK_SIGNING_KEY names (a PEM file kept outside the
# repository), then checks it with the built zentak-update: the program starts a downloaded
# installer only when its update key verifies that manifest.
option(ZENTAK_DEMO_INSTALLER "Name the installer in the DEMO form" OFF)

set(ZENTAK_VERSION4
  "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
if(PROJECT_VERSION_TWEAK)
  set(ZENTAK_VERSION4
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
endif()
if(ZENTAK_DEMO_INSTALLER)
  set(installer_title "Zentak Game device integration DEMO ${ZENTAK_VERSION4} Setup")
else()
  set(installer_title "Zentak Game device integration ${ZENTAK_VERSION4} Setup")
endif()

# The Debian package: the same installation under /usr, its dependencies found by dpkg-shlibdeps
# from the libraries the executables link; cpack makes it beside the installer unless
# `-DZENTAK_DEB=OFF`.
option(ZENTAK_DEB "Also make a Debian package" ON)
set(CPACK_GENERATOR STGZ)
if(ZENTAK_DEB)
  list(APPEND CPACK_GENERATOR DEB)
endif()
set(CPACK_DEBIAN_PACKAGE_NAME zentak)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zentak <support@zentak.io>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcrypto, libjpeg, libusb and GIO are loaded when needed, not linked, so the shared-library scan
# does not see them: the package depends on the packages that hold the libraries built against.
if(ZENTAK_DEB)
  set(ZENTAK_LOADED_PACKAGES "")
  foreach(library "${OPENSSL_CRYPTO_LIBRARY}" ${JPEG_LIBRARIES} ${LIBUSB_LINK_LIBRARIES} ${GIO_LINK_LIBRARIES})
    get_filename_component(file "${library}" REALPATH)
    execute_process(COMMAND dpkg-query -S "${file}"
      OUTPUT_VARIABLE owner ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX MATCH "^[^:, ]+" package "${owner}")
    if(package)
      list(APPEND ZENTAK_LOADED_PACKAGES "${package}")
    else()
      message(WARNING "No package holds ${file}: the Debian package does not depend on it")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES ZENTAK_LOADED_PACKAGES)
  list(JOIN ZENTAK_LOADED_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Settings, macros, profiles bound to programs, shared lighting, firmware\nupdate and online update for the Zentak gaming mouse and headset.")
# Debian wants the copyright and a changelog (gzip'ed with no name or time) in the package's doc
# folder; they are installed only for the prefix /usr, as the polkit action.
string(TIMESTAMP ZENTAK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
  ${CMAKE_BINARY_DIR}/packaging/debian/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/debian/changelog)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(INSTALL \"${PROJECT_SOURCE_DIR}/packaging/debian/copyright\"
                 \"${CMAKE_BINARY_DIR}/packaging/debian/changelog.gz\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/doc/zentak\"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackagingPerGenerator.cmake)
set(CPACK_PACKAGE_NAME zentak)
set(CPACK_PACKAGE_VENDOR Zentak)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zentak Gaming AP integration")
set(CPACK_PACKAGE_VERSION ${ZENTAK_VERSION4})
set(CPACK_PACKAGE_FILE_NAME ${installer_title})
set(CPACK_STRIP_FILES ON)
# Our own header: it unpacks without taking the archive's owners or changing existing folders.
set(CPACK_STGZ_HEADER_FILE ${PROJECT_SOURCE_DIR}/packaging/linux/installer_header.sh.in)
set(CPACK_ZENTAK_UPDATE_TOOL ${CMAKE_BINARY_DIR}/bin/zentak-update)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/InstallerFinish.cmake)
include(CPack)
