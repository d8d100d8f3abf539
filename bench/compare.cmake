# Load and compare two generated ~100 MB help files, with the split of time and
# memory. The files are made on demand in the build tree by tools/zhpgen:
#   cmake --build build --target run_bench_compare
add_executable(bench_compare_run ${CMAKE_CURRENT_LIST_DIR}/compare/CompareRun.cpp)
target_link_libraries(bench_compare_run PRIVATE orvdiff_core)
# Time spent in the character diff is measured by wrapping its (mangled) symbol.
target_link_options(bench_compare_run PRIVATE "LINKER:--wrap=_Z9DiffTextsPKcS0_R8CRegions")

if(TARGET zhpgen AND TARGET orvdiff-report)
  set(compare_data ${CMAKE_BINARY_DIR}/bench-data)
  set(compare_old ${compare_data}/compare-old.zhp)
  set(compare_new ${compare_data}/compare-new.zhp)
  add_custom_command(OUTPUT ${compare_old}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compare_data}
    COMMAND zhpgen generate --seed 1 --size-mb 100 --topics 500000 --folders 4000
            --max-depth 10 ${compare_old}
    DEPENDS zhpgen
    COMMENT "Generating a 100 MB help file for the comparison benchmark")
  add_custom_command(OUTPUT ${compare_new}
    COMMAND zhpgen derive --seed 2 --edit 1 --remove 0.1 --add 0.1 --rename 5
            ${compare_old} ${compare_new}
    DEPENDS zhpgen ${compare_old}
    COMMENT "Deriving its new version")
  add_custom_target(run_bench_compare
    COMMAND bench_compare_run ${compare_old} ${compare_new}
    COMMAND bench_compare_run --keep-blocks ${compare_old} ${compare_new}
    COMMAND /usr/bin/time -f "orvdiff-report: %e s, peak %M KB"
            $<TARGET_FILE:orvdiff-report> ${compare_old} ${compare_new} > /dev/null || true
    DEPENDS bench_compare_run orvdiff-report ${compare_old} ${compare_new}
    USES_TERMINAL)
endif()
