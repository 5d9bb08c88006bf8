# Each file of tests/fuzz/targets/ is also a libFuzzer program of its own, fuzz-NAME, which `ninja fuzz` builds into
# bin/. The normal tests link the same files and replay their seeds (tests/fuzz/replay_test.cpp).

# What a target reads with, where that is less than the whole game. The rest link every layer but app.
set(fuzz_layers_rich_text engine)
set(fuzz_layers_server_request engine wire server)

file(GLOB fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/targets/*.cpp)
add_custom_target(fuzz)
foreach(source IN LISTS fuzz_sources)
  get_filename_component(name ${source} NAME_WE)
  set(layers engine platform wire game server)
  if(DEFINED fuzz_layers_${name})
    set(layers ${fuzz_layers_${name}})
  endif()
  add_executable(fuzz-${name} ${source})
  target_compile_definitions(fuzz-${name} PRIVATE JORVEL_FUZZ_TARGET_ALONE)
  target_include_directories(fuzz-${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(fuzz-${name} PRIVATE ${layers})
  target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
  target_precompile_headers(fuzz-${name} REUSE_FROM precompiled_engine)
  add_dependencies(fuzz fuzz-${name})
endforeach()
