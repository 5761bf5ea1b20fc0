# Fails the build when a panel source includes a header of the program
# around it: the panel states what it needs in panel_host.h and the main
# window provides it, so the dependency runs one way (app -> panel).
file(GLOB_RECURSE _sources "${PANEL_DIR}/*.h" "${PANEL_DIR}/*.cpp")
foreach(_f IN LISTS _sources)
  file(STRINGS "${_f}" _hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"app/")
  if(_hits)
    message(FATAL_ERROR "the panel must not include app/: ${_f}: ${_hits}")
  endif()
endforeach()
