# `cmake --install` puts the game where a desktop finds it: the programs in bin/, the baked content in
# share/jorvel/content (where the programs look when there is no content/ beside their bin/), and the desktop's entry
# and icon, with the licences in share/doc/jorvel/copyright. The fonts come from Debian's packages (packages.txt); the
# music is baked, so no sound font is needed. The window takes the same icon from the content's desktop/ folder.
# The driver is installed only when asked for: `cmake --install build/release --component drive`.

set(baked ${PROJECT_BINARY_DIR}/content)
install(TARGETS jorvel jorvel-server RUNTIME DESTINATION bin)
install(TARGETS jorvel-drive RUNTIME DESTINATION bin COMPONENT drive EXCLUDE_FROM_ALL)
install(DIRECTORY ${baked}/package ${baked}/served ${baked}/server DESTINATION share/jorvel/content)
install(FILES ${baked}/desktop/jorvel.desktop DESTINATION share/applications)
install(FILES ${baked}/desktop/jorvel.png DESTINATION share/icons/hicolor/256x256/apps)
install(FILES ${baked}/desktop/jorvel.png DESTINATION share/jorvel/content/desktop)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/doc/jorvel RENAME copyright)
