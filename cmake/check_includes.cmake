# Fails the build when a source under DIR includes what PATTERN matches
# (a regular expression for the text after "#include"), telling WHY.
# Used to keep layers one way: core without Qt, the book producer on core
# alone, the panel without app/.
file(GLOB_RECURSE _sources "${DIR}/*.h" "${DIR}/*.cpp")
foreach(_f IN LISTS _sources)
  file(STRINGS "${_f}" _hits REGEX "^[ \t]*#[ \t]*include[ \t]*${PATTERN}")
  if(_hits)
    message(FATAL_ERROR "${WHY}: ${_f}: ${_hits}")
  endif()
endforeach()
