#!/usr/bin/env bash
# `./play --help` and `./check --help` answer before any set-up: with every tool that installs, configures or builds
# replaced by one that fails and leaves a mark, both print their usage and succeed. So does ./play's refusal of an
# option that the game would refuse: one line, and exit 2. The help of ./play names every option of the game's own.
#
#   help_first.sh SOURCE_FOLDER GAME_PROGRAM
set -euo pipefail
source=$1 game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/tools"
for tool in apt-get dpkg-query sudo cmake ninja clang-format-19 ctest; do
  printf '#!/bin/sh\necho %s >> "%s/called"\nexit 1\n' "$tool" "$work" > "$work/tools/$tool"
  chmod +x "$work/tools/$tool"
done

for command in play check; do
  for flag in --help -h; do
    PATH="$work/tools:$PATH" "$source/$command" "$flag" > "$work/out" || {
      echo "./$command $flag failed"
      exit 1
    }
    head -1 "$work/out" | grep -q "^Usage: ./$command" || {
      echo "./$command $flag printed no usage"
      exit 1
    }
  done
done
while IFS='|' read -r options told; do
  status=0
  # shellcheck disable=SC2086
  PATH="$work/tools:$PATH" "$source/play" $options > "$work/out" 2> "$work/err" || status=$?
  [ "$status" = 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l < "$work/err")" = 1 ] && grep -qF -- "$told" "$work/err" || {
    echo "./play $options ended with $status, printing: $(cat "$work/out" "$work/err")"
    exit 1
  }
done << 'CASES'
--bogus|play: The following argument was not expected: --bogus
--mute extra|not expected: extra
--lang ja --size 600x1200 --data-dir D --server=URL --config F --bogus|not expected: --bogus
--lang fr|--lang: fr not in {en,ja}
--lang=fr|--lang: fr not in {en,ja}
--mute --size|--size: 1 required argument missing
--size 600|--size takes WIDTHxHEIGHT
--size=32x1200|--size takes WIDTHxHEIGHT
--size 600x9000|--size takes WIDTHxHEIGHT
--build-only --mute|--build-only takes no other option
CASES
if [ -e "$work/called" ]; then
  echo "the help or a refusal ran $(sort -u "$work/called" | tr '\n' ' ')first"
  exit 1
fi

"$source/play" --help > "$work/play"
for option in $("$game" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$option" "$work/play" || {
    echo "./play --help does not name the game's $option"
    exit 1
  }
done
echo "both helps came first, and ./play's names every option of the game"
