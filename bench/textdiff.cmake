# The character diff against two peers, libgit2 and dtl, on one corpus. The
# peers link into this benchmark only, never into the program.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(LIBGIT2 QUIET IMPORTED_TARGET libgit2)
endif()
find_path(DTL_INCLUDE_DIR dtl/dtl.hpp)

if(benchmark_FOUND AND LIBGIT2_FOUND AND DTL_INCLUDE_DIR)
  add_executable(bench_textdiff
    textdiff/CharDiffBench.cpp
    textdiff/Corpus.cpp
    textdiff/Peers.cpp
  )
  target_include_directories(bench_textdiff PRIVATE ${DTL_INCLUDE_DIR})
  target_link_libraries(bench_textdiff PRIVATE orvdiff_core benchmark::benchmark PkgConfig::LIBGIT2)
endif()

# A search for the slowest pair shapes; needs nothing but the engine.
add_executable(bench_textdiff_worst
  textdiff/WorstShapes.cpp
  textdiff/Corpus.cpp
)
target_link_libraries(bench_textdiff_worst PRIVATE orvdiff_core)

if(NOT (benchmark_FOUND AND LIBGIT2_FOUND AND DTL_INCLUDE_DIR))
  message(STATUS "bench_textdiff skipped: needs Google Benchmark, libgit2 and dtl")
endif()
