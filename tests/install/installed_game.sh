#!/usr/bin/env bash
# Installs the build into an empty prefix and plays the installed game from a folder outside the source tree: through
# the opening, the title and the first download, into the first stage. Then checks the desktop's entry and icon.
#
#   installed_game.sh CMAKE BUILD_FOLDER STEPS_FOLDER
set -euo pipefail
cmake=$1 build=$2 steps=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" > /dev/null
"$cmake" --install "$build" --prefix "$prefix" --component drive > /dev/null
test -f "$prefix/share/applications/jorvel.desktop"
test -f "$prefix/share/icons/hicolor/256x256/apps/jorvel.png"
grep -qx 'Exec=jorvel' "$prefix/share/applications/jorvel.desktop"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$prefix/bin/jorvel" --help > /dev/null
"$prefix/bin/jorvel-server" --help > /dev/null
printf 'include %s/first_launch.drive\nshot %s/stage.png\n' "$steps" "$work" > "$work/play.drive"
"$prefix/bin/jorvel-drive" --data-dir "$work/data" "$work/play.drive" > "$work/drive.log" || {
  tail -5 "$work/drive.log"
  exit 1
}
test -s "$work/stage.png"
echo "the installed game reached the first stage"
