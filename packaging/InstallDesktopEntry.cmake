# Writes one desktop entry at install time, when the prefix is known: the entry names its program
# and its working folder by absolute path, so it must follow `cmake --install --prefix` and the
# package's /usr alike. Run through install(CODE), which sets the PELORIN_* variables first.

# Folders given relative to the prefix (the usual case) or absolute.
foreach(kind BINDIR DATADIR)
  if(IS_ABSOLUTE "${PELORIN_INSTALL_${kind}}")
    set(PELORIN_FULL_${kind} "${PELORIN_INSTALL_${kind}}")
  else()
    set(PELORIN_FULL_${kind} "${CMAKE_INSTALL_PREFIX}/${PELORIN_INSTALL_${kind}}")
  endif()
endforeach()

# Exec is a command line: a program path with a space or another reserved character in it goes
# in double quotes, inside which ", `, $ and \ take a backslash, and a % is written twice. Both
# keys are then strings, in which a backslash is written twice.
set(PELORIN_EXEC "${PELORIN_FULL_BINDIR}/${PELORIN_PROGRAM}")
string(REPLACE "%" "%%" PELORIN_EXEC "${PELORIN_EXEC}")
if(PELORIN_EXEC MATCHES "[^A-Za-z0-9_./+,:@%=-]")
  string(REGEX REPLACE "([\"`$\\])" "\\\\1" PELORIN_EXEC "${PELORIN_EXEC}")
  set(PELORIN_EXEC "\"${PELORIN_EXEC}\"")
endif()
string(REPLACE "\\" "\\\\" PELORIN_EXEC "${PELORIN_EXEC}")
string(REPLACE "\\" "\\\\" PELORIN_PATH "${PELORIN_FULL_DATADIR}/${PELORIN_PACKAGE}")

set(entry "${PELORIN_STAGING_DIR}/${PELORIN_DESKTOP_ID}.desktop")
configure_file("${PELORIN_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
# file(INSTALL) adds DESTDIR, reports the file and lists it in the install manifest.
file(INSTALL DESTINATION "${PELORIN_FULL_DATADIR}/applications" TYPE FILE FILES "${entry}")
