# `cmake --install`: executables in bin/, the read-only resources in share/zentak/ (where an
# installed program looks for them), desktop integration in the usual places, and the udev rule
# when the prefix is the system's. DESTDIR is honoured by every rule.
include(GNUInstallDirs)

foreach(program zentak zentakctl ProjectAudioDriver zentak-hid zentak-skin zentak-update)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The resources as the build tree holds them beside the executables; files a portable run of the
# build tree wrote there (its data files, "config/") stay behind.
install(DIRECTORY ${ZENTAK_BIN_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zentak
  FILES_MATCHING
  REGEX "/skins/.*\\.(ini|bmp|jpg|jpeg|png)$"
  REGEX "/lang/[^/]*\\.json$"
  REGEX "/font/.*"
  REGEX "/[^/]*-set\\.ini$"
  REGEX "/Icon(Unplug)?\\.ico$"
  PATTERN "config" EXCLUDE
  PATTERN "icons" EXCLUDE)

foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${ZENTAK_BIN_DIR}/icons/zentak-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME zentak.png OPTIONAL)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/zentak.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/zentak.metainfo.xml
  ${CMAKE_BINARY_DIR}/packaging/io.zentak.GamingIntegration.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/io.zentak.GamingIntegration.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The session-bus service: its interface descriptions, the file that lets the bus start the
# program hidden when a caller asks for its name, and zentakctl's bash completion.
file(GLOB dbus_interfaces ${PROJECT_SOURCE_DIR}/data/dbus/*.xml)
install(FILES ${dbus_interfaces} DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces)
# The service file names the program by its full path, so it is written when the prefix is known:
# at install time (cmake --install --prefix, the Debian package's /usr). The self-extracting
# installer is staged by CPack under its own folder and unpacked later into the default prefix,
# so it names the configured one. Written straight to the destination, which the installing user
# can write, unlike the build folder.
install(CODE "
  set(exec \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zentak\")
  if(CMAKE_INSTALL_PREFIX MATCHES \"/_CPack_Packages/\")
    set(exec \"${CMAKE_INSTALL_FULL_BINDIR}/zentak\")
  endif()
  file(READ \"${PROJECT_SOURCE_DIR}/packaging/linux/io.zentak.GamingIntegration.service.in\" text)
  string(REPLACE \"@ZENTAK_SERVICE_EXEC@\" \"\${exec}\" text \"\${text}\")
  set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services\")
  file(MAKE_DIRECTORY \"\${dir}\")
  file(WRITE \"\${dir}/io.zentak.GamingIntegration.service\" \"\${text}\")")
install(FILES ${PROJECT_SOURCE_DIR}/tools/zentakctl/zentakctl.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zentakctl)

# The polkit action that lets pkexec run the update's privileged helper (zentak-update install)
# and nothing else. polkit reads actions only from the system's folder, so, as the udev rule, it
# is installed only for the prefix /usr (the Debian package), naming the helper there.
set(ZENTAK_UPDATE_HELPER /usr/bin/zentak-update)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/io.zentak.GamingIntegration.update.policy.in
  ${CMAKE_BINARY_DIR}/packaging/io.zentak.GamingIntegration.update.policy @ONLY)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(INSTALL \"${CMAKE_BINARY_DIR}/packaging/io.zentak.GamingIntegration.update.policy\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/polkit-1/actions\")
  endif()")

# The udev rule for the factory identifiers, written by the program's own HID tool. udev reads
# rules only from the system's folders, so it is installed only under /usr or /usr/local.
if(TARGET zentak-hid)
  set(udev_rule ${CMAKE_BINARY_DIR}/packaging/70-zentak.rules)
  add_custom_command(OUTPUT ${udev_rule}
    COMMAND ${CMAKE_COMMAND} -E env ZENTAK_RESOURCE_ROOT=${ZENTAK_BIN_DIR}
            ZENTAK_DATA_ROOT=${CMAKE_BINARY_DIR}/packaging/hid-data
            ${CMAKE_COMMAND} -DHID_TOOL=$<TARGET_FILE:zentak-hid> -DOUTPUT=${udev_rule}
            -P ${PROJECT_SOURCE_DIR}/cmake/WriteUdevRule.cmake
    DEPENDS zentak-hid zentak_resources ${PROJECT_SOURCE_DIR}/cmake/WriteUdevRule.cmake
    COMMENT "Writing the udev rule")
  add_custom_target(zentak_udev_rule ALL DEPENDS ${udev_rule})
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\" OR CMAKE_INSTALL_PREFIX STREQUAL \"/usr/local\")
      file(INSTALL \"${udev_rule}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/udev/rules.d\")
    endif()")
endif()
