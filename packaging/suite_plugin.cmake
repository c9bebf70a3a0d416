# Run by cpack once the zips are made: the Kovask.dll of the release zip goes where the
# build's suite loads the plug-in from, so that what passes the suite is what a user gets.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-symbols\\.zip$")
    set(zip ${package})
  endif()
endforeach()
set(unpacked ${CPACK_KOVASK_SUITE_FOLDER}/unpacked)
file(REMOVE_RECURSE ${unpacked})
file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${unpacked} PATTERNS */Kovask.dll)
file(COPY_FILE ${unpacked}/${CPACK_PACKAGE_FILE_NAME}/Kovask.dll ${CPACK_KOVASK_SUITE_FOLDER}/Kovask.dll)
file(REMOVE_RECURSE ${unpacked})
get_filename_component(name ${zip} NAME)
message(STATUS "The suite of this build now runs against the Kovask.dll of ${name}")
