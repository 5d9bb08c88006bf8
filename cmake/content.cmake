# The target `content` bakes content/ into the build folder, whenever a source or the baker has changed.

set(baked_stamp ${PROJECT_BINARY_DIR}/content/baked.stamp)
add_custom_command(OUTPUT ${baked_stamp}
  COMMAND jorvel-bake --sources content --out ${PROJECT_BINARY_DIR}/content --stamp ${baked_stamp}
  DEPENDS jorvel-bake
  DEPFILE ${baked_stamp}.d
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Baking the content")
add_custom_target(content ALL DEPENDS ${baked_stamp})
