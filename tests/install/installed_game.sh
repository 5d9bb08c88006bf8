#!/usr/bin/env bash
# Installs the build into an empty prefix and plays the installed game from a folder outside the source tree: through
# the opening, the title and the first download, into the first stage. Then checks the desktop's entry and icon, the
# window's icon, and the licences.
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
test -f "$prefix/share/jorvel/content/desktop/jorvel.png"

# Debian's machine-readable form: every licence that a Files paragraph names is given in full, and those of the fonts
# and the sound font are among them.
python3 - "$prefix/share/doc/jorvel/copyright" <<'CHECK'
import re, sys
paragraphs = [p for p in re.split(r"\n\s*\n", open(sys.argv[1], encoding="utf-8").read()) if p.strip()]
fields = [dict(re.findall(r"^([A-Za-z-]+): ?(.*(?:\n .*)*)", p, re.M)) for p in paragraphs]
assert fields[0].get("Format", "").startswith("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0"), "no Format"
named = {n for f in fields if "Files" in f for n in re.split(r" and | or ", f["License"].split("\n")[0])}
given = {f["License"].split("\n")[0] for f in fields if "Files" not in f and "\n" in f.get("License", "")}
assert named <= given, f"licences named but not given: {named - given}"
assert {"OFL-1.1", "bitstream-vera", "Expat"} <= given, f"missing: {given}"
CHECK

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
