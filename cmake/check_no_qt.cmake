# Fails the build when a core source includes a Qt header: the core library
# must stay usable without any GUI toolkit (CLI, tests, benchmarks).
file(GLOB_RECURSE _sources "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
foreach(_f IN LISTS _sources)
  file(STRINGS "${_f}" _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
  if(_hits)
    message(FATAL_ERROR "core must not use Qt: ${_f}: ${_hits}")
  endif()
endforeach()
