#!/usr/bin/env bash
# `./play --help` and `./check --help` answer before any set-up: with every tool that installs, configures or builds
# replaced by one that fails and leaves a mark, both print their usage and succeed. The help of ./play names every
# option of the game's own.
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
if [ -e "$work/called" ]; then
  echo "the help ran $(sort -u "$work/called" | tr '\n' ' ')first"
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
