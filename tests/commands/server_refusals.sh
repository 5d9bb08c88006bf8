#!/usr/bin/env bash
# jorvel-server refuses to start on what stands in its database's place, each time with one line that names it, and
# exit 2, and leaves it as it was: a data folder that is a file, a folder in the database's place, and a database of a
# newer version of the server.
#
#   server_refusals.sh SERVER_PROGRAM
set -euo pipefail
server=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the server on $1 and expects it to end with exit 2 and one line holding $2.
expect_refusal() {
  local status=0
  timeout 60 "$server" --data-dir "$1" > "$work/out" 2> "$work/err" || status=$?
  [ "$status" = 2 ] && [ "$(wc -l < "$work/err")" = 1 ] && grep -q -- "$2" "$work/err" || {
    echo "on $1 the server ended with $status, expected 2 and one line with '$2': $(cat "$work/err")"
    exit 1
  }
}

printf 'a file\n' > "$work/file"
expect_refusal "$work/file" "$work/file is not a folder"

mkdir -p "$work/folder/server.sqlite3"
expect_refusal "$work/folder" "cannot be opened for writing: a folder stands in its place"
[ -d "$work/folder/server.sqlite3" ]

# A database of its own, made by a first start, then marked as a newer version's.
"$server" --data-dir "$work/newer" > "$work/listening" &
pid=$!
for _ in $(seq 600); do
  grep -q '^listening on' "$work/listening" && break
  sleep 0.1
done
kill "$pid"
wait "$pid" || true
python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("PRAGMA user_version = 999"); c.close()' \
  "$work/newer/server.sqlite3"
before=$(ls -R "$work/newer" && md5sum "$work/newer/server.sqlite3")
expect_refusal "$work/newer" "is from a newer version of the server"
[ "$before" = "$(ls -R "$work/newer" && md5sum "$work/newer/server.sqlite3")" ] || {
  echo "the newer database was changed"
  exit 1
}
echo "the server refused each in one line, and left it as it was"
