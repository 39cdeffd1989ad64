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

set(entry "${PELORIN_STAGING_DIR}/${PELORIN_DESKTOP_ID}.desktop")
configure_file("${PELORIN_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
# file(INSTALL) adds DESTDIR, reports the file and lists it in the install manifest.
file(INSTALL DESTINATION "${PELORIN_FULL_DATADIR}/applications" TYPE FILE FILES "${entry}")
