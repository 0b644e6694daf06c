# The self-extracting installer.
#
# `cpack` turns the installation (cmake/Install.cmake) into "Zentak Game device integration
# <version> Setup.run" with CPack's STGZ generator (a shell header in front of a gzip'ed tar).
# After packaging, cmake/InstallerFinish.cmake gives the file its name and signs it with the
# Ed25519 key that ZENTAK_SIGNING_KEY names (a PEM file kept outside the repository): the program
# starts a downloaded installer only with a signature that its update key verifies.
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

set(CPACK_GENERATOR STGZ)
set(CPACK_PACKAGE_NAME zentak)
set(CPACK_PACKAGE_VENDOR Zentak)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zentak Gaming AP integration")
set(CPACK_PACKAGE_VERSION ${ZENTAK_VERSION4})
set(CPACK_PACKAGE_FILE_NAME ${installer_title})
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/InstallerFinish.cmake)
include(CPack)
