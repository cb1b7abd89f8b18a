#!/usr/bin/env bash
# Builds the Linux program and runs it. Standard output gets only the line.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

build_linux_program
exec build/linux/planet-masses
