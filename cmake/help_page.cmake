# SPDX-License-Identifier: GPL-3.0-or-later
# The help page Help opens: installed to share/doc/quorvane/, and copied
# beside the built program (help/) so that a run from the build folder finds
# its own page too.
set(QUORVANE_HELP_SOURCES ${PROJECT_SOURCE_DIR}/docs/help/index.html)
set(quorvane_help_copies)
foreach(page IN LISTS QUORVANE_HELP_SOURCES)
  get_filename_component(page_name ${page} NAME)
  set(copy $<TARGET_FILE_DIR:quorvane>/help/${page_name})
  list(APPEND quorvane_help_copies ${CMAKE_CURRENT_BINARY_DIR}/help-${page_name}.stamp)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/help-${page_name}.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:quorvane>/help
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${copy}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/help-${page_name}.stamp
    DEPENDS ${page}
    COMMENT "Copying the help page beside the program")
endforeach()
add_custom_target(quorvane_help_page DEPENDS ${quorvane_help_copies})
add_dependencies(quorvane quorvane_help_page)

install(FILES ${QUORVANE_HELP_SOURCES} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane)
