# The Windows program's icon (an .ico made at build time from the PNG icons
# beside this file, the large one kept as PNG) and its version information,
# compiled into lianghengtong.exe. Included from the top-level CMakeLists.
find_program(LHT_ICOTOOL icotool REQUIRED)
mark_as_advanced(LHT_ICOTOOL)
set(lht_win_dir ${CMAKE_BINARY_DIR}/resources/windows)
set(LHT_ICO ${lht_win_dir}/lianghengtong.ico)
set(lht_pngs)
foreach(size 16 32 48 64 128 256)
  list(APPEND lht_pngs ${CMAKE_CURRENT_LIST_DIR}/lianghengtong-${size}.png)
endforeach()
list(GET lht_pngs -1 lht_png_256)
list(REMOVE_AT lht_pngs -1)
add_custom_command(OUTPUT ${LHT_ICO}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${lht_win_dir}
                   COMMAND ${LHT_ICOTOOL} -c -o ${LHT_ICO} ${lht_pngs} --raw=${lht_png_256}
                   DEPENDS ${lht_pngs} ${lht_png_256} VERBATIM)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lianghengtong.rc.in ${lht_win_dir}/lianghengtong.rc @ONLY)
target_sources(lianghengtong PRIVATE ${lht_win_dir}/lianghengtong.rc)
set_source_files_properties(${lht_win_dir}/lianghengtong.rc PROPERTIES OBJECT_DEPENDS ${LHT_ICO})
