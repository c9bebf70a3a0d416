# kovask_include_root(TARGET FOLDER NAME): the users of TARGET write "NAME/..." for the
# headers of FOLDER, as the plug-in's own code writes "base/..." for src/base/. The root is
# a folder of the build holding one entry, NAME, a link to FOLDER, so that FOLDER's
# neighbours in the source tree are reached by no second spelling and the headers of two
# folders never meet under one bare name.
function(kovask_include_root target folder name)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
