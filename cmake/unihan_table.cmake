# The character card's table, koten-unihan.tsv (core/chars/unihan_table.h),
# made at build time from the Debian package unicode-data: the Unihan files
# the card reads (bzip2-compressed there), Blocks.txt and CJKRadicals.txt.
# It lands beside the programs in the build tree and is installed into
# share/koten, where both programs look for it (core/chars/unihan_place.h).
# Without the package the programs build all the same and the card shows
# what it has without the table.
set(KOTEN_UNICODE_DIR /usr/share/unicode CACHE PATH "Folder of the Unicode Character Database (Debian unicode-data)")
set(_unihan_parts Readings Variants IRGSources)
set(_unihan_inputs)
foreach(_part IN LISTS _unihan_parts)
  list(APPEND _unihan_inputs ${KOTEN_UNICODE_DIR}/Unihan_${_part}.txt.bz2)
endforeach()
find_program(KOTEN_BZIP2 bzip2)
set(_unihan_ok TRUE)
foreach(_f IN LISTS _unihan_inputs ITEMS ${KOTEN_UNICODE_DIR}/Blocks.txt ${KOTEN_UNICODE_DIR}/CJKRadicals.txt)
  if(NOT EXISTS ${_f})
    set(_unihan_ok FALSE)
  endif()
endforeach()
if(NOT _unihan_ok OR NOT KOTEN_BZIP2)
  message(WARNING "No Unihan files in ${KOTEN_UNICODE_DIR} (Debian unicode-data) or no bzip2: "
                  "the character card will show no readings")
  return()
endif()

add_executable(make_unihan_table ${CMAKE_SOURCE_DIR}/resources/tools/make_unihan_table.cpp)
target_link_libraries(make_unihan_table PRIVATE koten_core)
koten_warnings(make_unihan_table)
# Not beside the programs: it is a build step, not something to ship.
set_target_properties(make_unihan_table PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(_unihan_text)
foreach(_part IN LISTS _unihan_parts)
  set(_txt ${CMAKE_BINARY_DIR}/unihan/Unihan_${_part}.txt)
  add_custom_command(OUTPUT ${_txt}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/unihan
    COMMAND ${KOTEN_BZIP2} -dc ${KOTEN_UNICODE_DIR}/Unihan_${_part}.txt.bz2 > ${_txt}
    DEPENDS ${KOTEN_UNICODE_DIR}/Unihan_${_part}.txt.bz2 VERBATIM)
  list(APPEND _unihan_text ${_txt})
endforeach()
set(KOTEN_UNIHAN_TABLE ${CMAKE_BINARY_DIR}/bin/koten-unihan.tsv)
add_custom_command(OUTPUT ${KOTEN_UNIHAN_TABLE}
  COMMAND make_unihan_table ${KOTEN_UNIHAN_TABLE} ${KOTEN_UNICODE_DIR}/Blocks.txt
          ${KOTEN_UNICODE_DIR}/CJKRadicals.txt ${_unihan_text}
  DEPENDS make_unihan_table ${_unihan_text} ${KOTEN_UNICODE_DIR}/Blocks.txt ${KOTEN_UNICODE_DIR}/CJKRadicals.txt
  COMMENT "Making the character table koten-unihan.tsv" VERBATIM)
add_custom_target(unihan_table ALL DEPENDS ${KOTEN_UNIHAN_TABLE})
add_dependencies(koten-tool unihan_table)
install(FILES ${KOTEN_UNIHAN_TABLE} DESTINATION ${CMAKE_INSTALL_DATADIR}/koten)
