# shellcheck shell=bash

# Usage: require PACKAGE[=PROOF]...
# Installs each Debian package whose proof is missing. A proof is a file or a
# command; by default, the command named like the package.
require() {
  local item proof missing=()
  for item; do
    proof=${item#*=}
    if [[ $proof != /* || ! -e $proof ]] && ! command -v "$proof" >/dev/null; then
      missing+=("${item%=*}")
    fi
  done
  ((${#missing[@]})) || return 0

  if ! command -v apt-get >/dev/null; then
    echo "Missing, and there is no apt to install it: ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}"
  local as_root=(env DEBIAN_FRONTEND=noninteractive)
  ((EUID == 0)) || as_root=(sudo "${as_root[@]}")
  if [[ ${missing[*]} == *:i386* ]]; then
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -qq --no-install-recommends "${missing[@]}"
}

# Builds build/linux/planet-masses, leaving standard output alone.
build_linux_program() {
  require g++ cmake make
  cmake --preset linux
  cmake --build --preset linux --parallel --target planet-masses
} >&2
