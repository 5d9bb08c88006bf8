# The Debian libraries, in three groups. packages.txt names their packages.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Compile flags are the same for every target, so that one precompiled header serves all; only linking differs.
function(jorvel_library_group name)
  pkg_check_modules(${name} REQUIRED QUIET ${ARGN})
  include_directories(SYSTEM ${${name}_INCLUDE_DIRS})
  list(FILTER ${name}_CFLAGS_OTHER INCLUDE REGEX "^-D")
  add_compile_options(${${name}_CFLAGS_OTHER})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${${name}_LINK_LIBRARIES} Threads::Threads)
endfunction()

jorvel_library_group(jorvel_libraries
  sdl2 epoxy freetype2 harfbuzz libunibreak libutf8proc openal alsa sndfile liblz4 libcrypto zlib libpng stb libcurl fmt
  spdlog x11)
jorvel_library_group(jorvel_server_libraries cpp-httplib libssl sqlite3)
# The server's HTTP is Boost's Beast on Asio, headers alone; Debian ships no pkg-config file for Boost, so CMake's own
# package finds it. cpp-httplib is left to the load tool's and the tests' clients.
find_package(Boost 1.74 REQUIRED)
target_link_libraries(jorvel_server_libraries INTERFACE Boost::headers)
jorvel_library_group(jorvel_bake_libraries yaml-cpp librsvg-2.0 cairo fluidsynth vorbisenc vorbis ogg)

add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_FORCE_LEFT_HANDED GLM_FORCE_XYZW_ONLY MSGPACK_NO_BOOST)
