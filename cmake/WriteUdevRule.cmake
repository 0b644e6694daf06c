# cmake -DHID_TOOL=... -DOUTPUT=... -P WriteUdevRule.cmake: the HID tool's udev rule for the
# factory identifiers, without the comment lines that name the build's own files.
execute_process(COMMAND ${HID_TOOL} udev-rules OUTPUT_VARIABLE rules RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zentak-hid udev-rules failed: ${result}")
endif()
string(REGEX REPLACE "# /[^\n]*\n" "" rules "${rules}")
file(WRITE ${OUTPUT} "${rules}")
