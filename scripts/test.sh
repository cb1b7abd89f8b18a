#!/usr/bin/env bash
# Builds everything, checks format and lint, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

require g++ cmake make clang-format clang-tidy \
  googletest=/usr/src/googletest/googletest \
  g++-mingw-w64-i686-win32=i686-w64-mingw32-g++ \
  g++-mingw-w64-x86-64-win32=x86_64-w64-mingw32-g++

for preset in linux sanitized windows windows64; do
  echo "== Building $preset"
  cmake --preset $preset -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build --preset $preset --parallel "$(nproc)"
done

echo "== Checking format and lint"
clang-format --dry-run --Werror {.,tests}/*.{h,cpp}
# clang-tidy does not find MinGW's C++ headers by itself.
mingw_headers=$(i686-w64-mingw32-g++ -print-file-name=include/c++)
for file in {.,tests}/*.cpp; do
  if [[ $file == *windows* ]]; then
    echo "$file" -p build/windows --extra-arg=-isystem"$mingw_headers"{,/i686-w64-mingw32}
  else
    echo "$file" -p build/linux
  fi
done | xargs -L 1 -P "$(nproc)" clang-tidy --quiet --extra-arg=-fno-caret-diagnostics

echo "== Checking that the product is a 32-bit console program on system DLLs"
# In another locale, objdump translates the labels matched here.
LC_ALL=C i686-w64-mingw32-objdump -p build/windows/planet-masses.exe |
  grep -oP 'file format \K.*|Windows .UI|DLL Name: \K.*' |
  diff - <(printf '%s\n' pei-i386 'Windows CUI' {bcrypt,KERNEL32,msvcrt}.dll)

# Some kernels cannot run 32-bit code. The probe is a bare exit(0).
g++ -m32 -static -nostdlib -x assembler -o build/probe32 - <<'ASM'
.globl _start
_start: mov $1, %eax; mov $0, %ebx; int $0x80
ASM
if build/probe32 2>/dev/null; then
  windows_preset=windows
  require wine wine32:i386=/usr/lib/wine/wine
else
  echo "This host cannot run 32-bit code: testing windows64 in place of windows."
  windows_preset=windows64
  require wine64=/usr/lib/wine/wine64
fi

run_tests() {
  echo "== Testing $1"
  ctest --test-dir "build/$1" --output-on-failure --no-tests=error "${@:2}"
}
run_tests linux
run_tests sanitized --tests-regex '^unit\.'
run_tests $windows_preset
echo "All passed. The Windows tests ran on build/$windows_preset/planet-masses.exe."
