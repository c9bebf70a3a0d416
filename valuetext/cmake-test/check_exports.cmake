# Checks a built DLL: its export names are exactly those of its .def file, and it
# imports only system DLLs (the C++ runtime is linked in statically).
#   cmake -DOBJDUMP=... -DDLL=... -DDEF=... -P check_exports.cmake
cmake_policy(VERSION 3.20)
foreach(var OBJDUMP DLL DEF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_exports: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "check_exports: ${OBJDUMP} -p ${DLL} failed")
endif()

# Names exported, from the name pointer table.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [^\n]+\n)*" table "${dump}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" entries "${table}")
set(exported)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\t\\[ *[0-9]+\\] " "" name "${entry}")
  list(APPEND exported "${name}")
endforeach()
list(SORT exported)

file(STRINGS ${DEF} lines REGEX "^ +[A-Za-z_][A-Za-z0-9_]* =")
set(expected)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^ +([A-Za-z0-9_]+) =.*" "\\1" name "${line}")
  list(APPEND expected "${name}")
endforeach()
list(SORT expected)

if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "check_exports: ${DLL} exports [${exported}], expected [${expected}]")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(system_dlls kernel32.dll msvcrt.dll ntdll.dll user32.dll advapi32.dll)
set(imported)
foreach(import IN LISTS imports)
  string(SUBSTRING "${import}" 10 -1 dll)
  string(TOLOWER "${dll}" dll)
  list(APPEND imported "${dll}")
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "check_exports: ${DLL} imports ${dll}, not a system DLL")
  endif()
endforeach()
message(STATUS "${DLL}: exports [${exported}], imports [${imported}]")
