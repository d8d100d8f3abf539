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

# The same on a crafted pair: 1,500 topics of 64 KiB whose texts are all
# rewritten (about 100 MB a file), where every changed topic's diff is as slow
# as a diff gets; the window must open without making any of them.
#   cmake --build build --target run_bench_gui_rewritten
if(TARGET orvdiff_gui AND TARGET zhpgen)
  set(rewritten_data ${CMAKE_BINARY_DIR}/bench-data)
  set(rewritten_old ${rewritten_data}/rewritten-old.zhp)
  set(rewritten_new ${rewritten_data}/rewritten-new.zhp)
  add_custom_command(OUTPUT ${rewritten_old}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${rewritten_data}
    COMMAND zhpgen generate --seed 7 --topics 1500 --folders 15 --text-bytes 65535 ${rewritten_old}
    DEPENDS zhpgen
    COMMENT "Generating 1,500 topics of 64 KiB")
  add_custom_command(OUTPUT ${rewritten_new}
    COMMAND zhpgen derive --seed 8 --rewrite 100 ${rewritten_old} ${rewritten_new}
    DEPENDS zhpgen ${rewritten_old}
    COMMENT "Rewriting every text of it")
  add_custom_target(run_bench_gui_rewritten
    COMMAND bench_gui_open ${rewritten_old} ${rewritten_new}
    COMMAND bench_compare_run ${rewritten_old} ${rewritten_new}
    DEPENDS bench_gui_open bench_compare_run ${rewritten_old} ${rewritten_new}
    USES_TERMINAL)
endif()
