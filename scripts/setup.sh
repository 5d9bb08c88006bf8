# shellcheck shell=bash
# Shared by ./play and ./check, which source it from the project's root: installs what is missing, and builds.

missing_packages() {
  local wanted installed
  wanted=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' packages.txt | sort)
  # shellcheck disable=SC2086
  # dpkg-query fails when it knows some of them not at all, as on a new machine: what it prints is still right.
  installed=$({ dpkg-query -W -f='${Package} ${db:Status-Status}\n' $wanted 2>/dev/null || true; } |
    awk '$2 == "installed" {print $1}' | sort -u)
  comm -23 <(echo "$wanted") <(echo "$installed")
}

# Without apt the packages go by other names, so all that can be done is to look for the tools.
name_missing_tools() {
  local tool missing=()
  for tool in clang++-19 ld.lld-19 cmake ninja pkg-config abc2midi; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Missing: ${missing[*]}. This system has no apt: install its equivalents of packages.txt." >&2
  exit 1
}

install_packages() {
  if ! command -v apt-get >/dev/null; then
    name_missing_tools
    return
  fi
  local missing as_root=()
  mapfile -t missing < <(missing_packages)
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "There is no sudo: install those packages as root, then try again." >&2; exit 1; }
    as_root=(sudo)
  fi
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" --log-level=WARNING
  [ -e compile_commands.json ] || ln -sf "build/$preset/compile_commands.json" .
  ninja -C "build/$preset" "$@"
}
