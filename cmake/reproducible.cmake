# What a release build must not take from the machine it runs on: the folders it was
# built in and the time it was built. Two builds of one commit are then the same bytes.
if(NOT WIN32)
  message(FATAL_ERROR "KOVASK_RELEASE builds the win32 release: configure with cmake/mingw-i686.cmake")
endif()

# The one time every stamp of the release carries (the DLL's and the symbols file's PE
# headers, the export directory, the zip entries); ./run hands it over (release_epoch).
set(KOVASK_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}"
    CACHE STRING "Seconds since 1970 that every time stamp of the release carries")
if(NOT KOVASK_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "KOVASK_RELEASE needs KOVASK_SOURCE_DATE_EPOCH (or SOURCE_DATE_EPOCH) in seconds since 1970")
endif()
# A command run with the release's time, for the tools that read it (ld, objcopy, cpack).
set(KOVASK_AT_RELEASE_TIME ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KOVASK_SOURCE_DATE_EPOCH})

# Source paths become relative to the source folder and the build folder becomes ".",
# in the debug information and in __FILE__ alike. gcc tries the map given last first, so
# the build folder, which may lie inside the source folder, comes second.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
                    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
