# Load benchmark (bench/load/): see bench/README.md, "Loading".
add_executable(bench_load ${CMAKE_CURRENT_LIST_DIR}/load/main.cpp)
target_link_libraries(bench_load PRIVATE orvdiff_core)

# The ~100 MB input is generated into the build tree, never committed.
if(TARGET zhpgen)
  set(ORVDIFF_LOAD_BENCH_FILE ${CMAKE_BINARY_DIR}/bench-data/load-100mb.zhp)
  add_custom_command(
    OUTPUT ${ORVDIFF_LOAD_BENCH_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bench-data
    COMMAND zhpgen generate --seed 1 --size-mb 100 --topics 500000 --folders 5000
            --max-depth 8 ${ORVDIFF_LOAD_BENCH_FILE}
    DEPENDS zhpgen
    COMMENT "Generating the 100 MB help file of the load benchmark")
  add_custom_target(run_bench_load
    COMMAND bench_load ${ORVDIFF_LOAD_BENCH_FILE}
    DEPENDS bench_load ${ORVDIFF_LOAD_BENCH_FILE}
    USES_TERMINAL)
endif()
