# The matching on help files whose names were crafted to flood hash tables:
#   build/bench/bench_hash_flood
if(TARGET orvdiff_zhpgen)
  add_executable(bench_hash_flood ${CMAKE_CURRENT_LIST_DIR}/hash/HashFloodRun.cpp)
  target_link_libraries(bench_hash_flood PRIVATE orvdiff_core orvdiff_zhpgen)
endif()
