# Read by cpack once per generator. The Debian package installs under /usr with DESTDIR, so that
# the rules that install only for the system's prefix (udev rule, polkit action) see "/usr".
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_INSTALL_PREFIX /usr)
  # Debian's synopsis must not start with the package's name.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configures gaming mice and headsets of Zentak")
  set(CPACK_SET_DESTDIR ON)
endif()
