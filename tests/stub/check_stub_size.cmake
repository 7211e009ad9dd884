# Fails when STUB is larger than LIMIT bytes; reports the size either way,
# next to an NSIS 3.08 installer of the library example (94,522 bytes with
# its wizard pages and uninstaller).
file(SIZE ${STUB} size)
math(EXPR kilobytes "(${size} + 1023) / 1024")
message(STATUS "OrvikSetup.exe: ${size} bytes (${kilobytes} KB; limit ${LIMIT} bytes; NSIS 3.08 example installer: 94522 bytes)")
if(size GREATER LIMIT)
  message(FATAL_ERROR "OrvikSetup.exe grew past ${LIMIT} bytes: find what was added with x86_64-w64-mingw32-nm --size-sort")
endif()
