# The key enums and their tables, made from content/keys by a small program that needs only the standard library.

file(GLOB keygen_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/keygen/*.cpp)
add_executable(keygen ${keygen_sources})
set_target_properties(keygen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

set(key_sources asset_keys.txt asset_paths.txt animator_states.txt)
set(key_files addressable_key_enum.h addressable_key_rows.inc animator_state_name_enum.h animator_state_rows.inc)
list(TRANSFORM key_sources PREPEND ${PROJECT_SOURCE_DIR}/content/keys/)
list(TRANSFORM key_files PREPEND ${PROJECT_BINARY_DIR}/generated/keys/)

# keygen leaves an unchanged file alone, so editing a path recompiles one table and nothing that uses the enum.
add_custom_command(OUTPUT ${key_files}
  COMMAND keygen ${PROJECT_SOURCE_DIR}/content/keys ${PROJECT_BINARY_DIR}/generated/keys
  DEPENDS keygen ${key_sources}
  COMMENT "Generating the key tables")
add_custom_target(generated_keys DEPENDS ${key_files})
add_dependencies(game generated_keys)
add_dependencies(server generated_keys)
