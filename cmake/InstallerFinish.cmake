# Runs after CPack made the self-extracting installer "<name>.sh": puts it into the output folder
# as "<name>.run" (CPack itself still copies the ".sh" there) and, with ZENTAK_SIGNING_KEY naming
# an Ed25519 private key (PEM), writes its signed manifest "<name>.run.sig": the file's name,
# version, size and SHA-256 and its kind, "installer", signed over those lines. The built
# zentak-update then checks the new manifest with the key built into the program, so that a
# release signed with the wrong key fails here and never reaches the users.
# CPACK_ZENTAK_RELEASE_PUBLIC_KEY (64 hexadecimal digits, `cpack -D ...`) checks against another
# key instead, for test releases signed with a throw-away key.
find_program(OPENSSL openssl)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.sh$")
    continue()
  endif()
  get_filename_component(name "${package}" NAME)
  string(REGEX REPLACE "\\.sh$" ".run" name "${name}")
  set(installer "${CPACK_PACKAGE_DIRECTORY}/${name}")
  file(REMOVE "${installer}.sig")
  # The archive carries the packaging account's owner in every entry; it is packed again with
  # every entry owned by 0/0, whoever packaged it (GNU tar keeps modes and times).
  set(work "${CPACK_PACKAGE_DIRECTORY}/${name}.repack")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/tree")
  execute_process(
    COMMAND sh -c [=[
      set -e
      n=$(grep -a -n -m1 '^#      Start of TAR.GZ file' "$1" | cut -d: -f1)
      head -n $((n + 1)) "$1" > "$2/header"
      tail -n +$((n + 2)) "$1" | tar -xpzf - -C "$2/tree"
      tar -C "$2/tree" --owner=0 --group=0 --numeric-owner --sort=name -czf "$2/payload.tgz" .
      cat "$2/header" "$2/payload.tgz" > "$3"
      chmod 0755 "$3"
    ]=] sh "${package}" "${work}" "${installer}"
    RESULT_VARIABLE result)
  file(REMOVE_RECURSE "${work}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "packing \"${installer}\" with owners 0/0 failed")
  endif()
  if(NOT DEFINED ENV{ZENTAK_SIGNING_KEY} OR "$ENV{ZENTAK_SIGNING_KEY}" STREQUAL "")
    message(WARNING "ZENTAK_SIGNING_KEY is not set: \"${installer}\" stays unsigned, and the "
                    "program's online update will not start it")
    continue()
  endif()
  if(NOT OPENSSL)
    message(FATAL_ERROR "openssl is needed to sign the installer")
  endif()

  file(SIZE "${installer}" size)
  file(SHA256 "${installer}" sha256)
  string(TOLOWER "${sha256}" sha256)
  set(body "Zentak update manifest 1\nfile=${name}\nversion=${CPACK_PACKAGE_VERSION}\n")
  string(APPEND body "size=${size}\nsha256=${sha256}\nkind=installer\n")
  set(body_file "${CPACK_PACKAGE_DIRECTORY}/${name}.manifest-body")
  file(WRITE "${body_file}" "${body}")
  execute_process(
    COMMAND ${OPENSSL} pkeyutl -sign -rawin -inkey "$ENV{ZENTAK_SIGNING_KEY}"
            -in "${body_file}" -out "${body_file}.signature"
    RESULT_VARIABLE result)
  if(result EQUAL 0)
    file(READ "${body_file}.signature" signature HEX)
  endif()
  file(REMOVE "${body_file}" "${body_file}.signature")
  string(LENGTH "${signature}" signature_digits)
  if(NOT result EQUAL 0 OR NOT signature_digits EQUAL 128)
    message(FATAL_ERROR "signing \"${installer}\" failed")
  endif()
  file(WRITE "${installer}.sig" "${body}signature=${signature}\n")

  set(verify_key)
  if(CPACK_ZENTAK_RELEASE_PUBLIC_KEY)
    set(verify_key --key "${CPACK_ZENTAK_RELEASE_PUBLIC_KEY}")
  endif()
  execute_process(
    COMMAND "${CPACK_ZENTAK_UPDATE_TOOL}" verify ${verify_key} "${installer}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    file(REMOVE "${installer}" "${installer}.sig")
    message(FATAL_ERROR "the release's manifest does not verify with the key the program "
                        "trusts (is ZENTAK_SIGNING_KEY the release key?):\n${output}")
  endif()
  message(STATUS "Installer: ${installer}")
  message(STATUS "Manifest: ${installer}.sig")
endforeach()
