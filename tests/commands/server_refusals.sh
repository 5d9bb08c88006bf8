#!/usr/bin/env bash
# jorvel-server refuses to start on what stands in its database's place, each time with one line that names it, and
# exit 2, and leaves it as it was: a data folder that is a file, a folder in the database's place, a database of a
# newer version of the server, one that lacks one of its tables, and one that another program holds or is writing.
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

# A database of its own, made by a first start, then copied for each case.
"$server" --data-dir "$work/made" > "$work/listening" &
pid=$!
for _ in $(seq 600); do
  grep -q '^listening on' "$work/listening" && break
  sleep 0.1
done
kill "$pid"
wait "$pid" || true

# Runs Python's SQLite on the copy's database: $1 the case, $2 the statements.
copy_with() {
  mkdir -p "$work/$1"
  cp "$work/made/server.sqlite3" "$work/$1/"
  python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.executescript(sys.argv[2]); c.close()' \
    "$work/$1/server.sqlite3" "$2"
}
snapshot() { ls -R "$work/$1" && md5sum "$work/$1/server.sqlite3"; }
expect_untouched() {
  [ "$2" = "$(snapshot "$1")" ] || {
    echo "the database of the case '$1' was changed"
    exit 1
  }
}

copy_with newer "PRAGMA user_version = 999"
before=$(snapshot newer)
expect_refusal "$work/newer" "is from a newer version of the server"
expect_untouched newer "$before"

copy_with tables "DROP TABLE mails"
before=$(snapshot tables)
expect_refusal "$work/tables" "lacks the table mails); put back a copy"
expect_untouched tables "$before"

# Another program holds the file, as long as this one sleeps: $1 the case, $2 how it holds it.
expect_held() {
  copy_with "$1" ""
  python3 -c 'import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.executescript(sys.argv[2])
print("held", flush=True)
time.sleep(120)' "$work/$1/server.sqlite3" "$2" > "$work/holding-$1" &
  holder=$!
  for _ in $(seq 600); do
    grep -q '^held' "$work/holding-$1" && break
    sleep 0.1
  done
  before=$(snapshot "$1")
  expect_refusal "$work/$1" "is held by another program"
  expect_untouched "$1" "$before"
  kill "$holder"
  wait "$holder" || true
}
# Reading and writing, then writing alone.
expect_held held "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"
expect_held writing "BEGIN IMMEDIATE"
echo "the server refused each in one line, and left it as it was"
