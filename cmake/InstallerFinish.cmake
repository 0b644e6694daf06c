# Runs after CPack made the self-extracting installer "<name>.sh": puts it into the output folder
# as "<name>.run" (CPack itself still copies the ".sh" there) and, with ZENTAK_SIGNING_KEY naming
# an Ed25519 private key (PEM), writes the detached signature "<name>.run.sig" (64 bytes over the
# file's bytes).
find_program(OPENSSL openssl)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.sh$")
    continue()
  endif()
  get_filename_component(name "${package}" NAME)
  string(REGEX REPLACE "\\.sh$" ".run" name "${name}")
  set(installer "${CPACK_PACKAGE_DIRECTORY}/${name}")
  file(COPY_FILE "${package}" "${installer}")
  file(REMOVE "${installer}.sig")
  if(NOT DEFINED ENV{ZENTAK_SIGNING_KEY} OR "$ENV{ZENTAK_SIGNING_KEY}" STREQUAL "")
    message(WARNING "ZENTAK_SIGNING_KEY is not set: \"${installer}\" stays unsigned, and the "
                    "program's online update will not start it")
    continue()
  endif()
  if(NOT OPENSSL)
    message(FATAL_ERROR "openssl is needed to sign the installer")
  endif()
  execute_process(
    COMMAND ${OPENSSL} pkeyutl -sign -rawin -inkey "$ENV{ZENTAK_SIGNING_KEY}"
            -in "${installer}" -out "${installer}.sig"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE "${installer}.sig")
    message(FATAL_ERROR "signing \"${installer}\" failed")
  endif()
  message(STATUS "Installer: ${installer}")
  message(STATUS "Signature: ${installer}.sig")
endforeach()
