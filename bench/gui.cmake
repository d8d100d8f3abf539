# Opening a comparison window on the two ~100 MB files of the comparison
# benchmark (bench/compare.cmake makes them): see bench/README.md.
#   cmake --build build --target run_bench_gui
if(TARGET orvdiff_gui)
  add_executable(bench_gui_open ${CMAKE_CURRENT_LIST_DIR}/gui/OpenWindowRun.cpp)
  target_link_libraries(bench_gui_open PRIVATE orvdiff_gui Qt6::Test)
  set_target_properties(bench_gui_open PROPERTIES AUTOMOC ON)

  if(TARGET run_bench_compare)
    set(gui_data ${CMAKE_BINARY_DIR}/bench-data)
    add_custom_target(run_bench_gui
      COMMAND bench_gui_open ${gui_data}/compare-old.zhp ${gui_data}/compare-new.zhp
      COMMAND bench_gui_open --dialog ${gui_data}/compare-old.zhp ${gui_data}/compare-new.zhp
      DEPENDS bench_gui_open ${gui_data}/compare-old.zhp ${gui_data}/compare-new.zhp
      USES_TERMINAL)
  endif()
endif()
