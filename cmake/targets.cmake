# How folders become targets. Sources are found by pattern, so adding a file touches no list.

include_directories(${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)

set(standard_headers
  <algorithm> <array> <chrono> <cmath> <coroutine> <cstdint> <deque> <filesystem> <functional> <map> <memory> <mutex>
  <numeric> <optional> <ranges> <set> <span> <stdexcept> <string> <string_view> <unordered_map> <unordered_set>
  <variant> <vector> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# What nearly every file of the game includes. Parsing these is half of such a file's compile time.
set(engine_headers
  <engine/animation/animator.h> <engine/async/observable.h> <engine/base/date_time.h> <engine/base/log.h>
  <engine/base/ordered_map.h> <engine/codec/record.h> <engine/prefab/fields.h> <engine/prefab/listeners.h>
  <engine/prefab/prefab.h> <engine/scene/scene_object.h> <engine/tween/tween.h> <engine/ui/image.h> <engine/ui/text.h>
  <engine/ui/widgets/button.h>)

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
add_library(precompiled OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
target_precompile_headers(precompiled PRIVATE ${standard_headers})
add_library(precompiled_engine OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
target_precompile_headers(precompiled_engine PRIVATE ${standard_headers} ${engine_headers})
# Each program's main.cpp parses its command line with CLI11, the costliest header any of them includes.
add_library(precompiled_programs OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
target_precompile_headers(precompiled_programs PRIVATE ${standard_headers} <CLI/CLI.hpp>)

# A layer is every .cpp under a folder but its main.cpp. It is an object library because components and asset kinds
# register themselves, and a linker would drop them from an archive.
function(jorvel_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg ON_ENGINE_HEADERS "" USES)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} OBJECT ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
  target_link_libraries(${name} PUBLIC ${arg_USES})
  if(arg_ON_ENGINE_HEADERS)
    target_precompile_headers(${name} REUSE_FROM precompiled_engine)
  else()
    target_precompile_headers(${name} REUSE_FROM precompiled)
  endif()
endfunction()

add_custom_target(programs)

function(jorvel_program name main)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" LAYERS)
  file(GLOB source CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${main})
  if(source)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${arg_LAYERS})
    target_precompile_headers(${name} REUSE_FROM precompiled_programs)
    add_dependencies(programs ${name})
  endif()
endfunction()
