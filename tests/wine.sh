#!/usr/bin/env bash
# Usage: wine.sh 32|64 PROGRAM [ARGUMENT...]
set -euo pipefail

root=$(realpath "$(dirname "$0")/..")
export WINEARCH=win$1 WINEPREFIX=$root/build/wine$1 WINEDEBUG=-all
# Keeps a new prefix from offering downloads and adding desktop menu entries.
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
# Wine decodes file names by the locale, and the folder's name may not be ASCII.
export LC_ALL=C.UTF-8
unset DISPLAY
loader=/usr/lib/wine/wine${1#32}
shift

# By default the server quits as soon as it is idle, and drops a test that starts
# just then. Keep it for ten seconds. Status 2 means that it is already running.
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p10 </dev/null &>/dev/null || (($? == 2))

# Wine's services outlive the program, and would hold the caller's pipe open.
log=$(mktemp)
trap 'cat "$log"; rm "$log"' EXIT
"$loader" "$@" </dev/null >"$log" 2>&1
