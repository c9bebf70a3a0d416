# SHA256SUMS.txt for the files of the release folder, in the form sha256sum -c reads and
# with Windows line ends, so that a user compares what certutil prints with a line of it:
#   cmake -DFOLDER=DIR -DFILES="A;B;..." -P sums.cmake
set(sums "")
foreach(name IN LISTS FILES)
  file(SHA256 ${FOLDER}/${name} hash)
  string(APPEND sums "${hash}  ${name}\r\n")
endforeach()
file(WRITE ${FOLDER}/SHA256SUMS.txt "${sums}")
