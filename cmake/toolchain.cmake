# The compiler, its flags, the linker and the compiler cache.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR
    "Jorvel needs clang 19 or later; configure with `cmake --preset dev`. g++ 12 destroys a capturing lambda twice "
    "in `co_await WaitUntil([p] { ... })`, which is a double free.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Designated initialisers may leave members at their defaults. No contraction: the rules must round alike everywhere.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-designated-field-initializers -ffp-contract=off)
# std::stable_sort in libstdc++ 12 calls a function that it deprecates itself, and clang 19 reports that.
add_compile_options(-Wno-deprecated-declarations)
add_link_options(-fuse-ld=lld-19 -Wl,--as-needed)

find_program(CCACHE ccache)
if(CCACHE)
  # What ccache needs in order to cache files that use a precompiled header.
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env CCACHE_DEPEND=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
