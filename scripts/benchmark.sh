#!/usr/bin/env bash
# Compares the Linux program's time and peak memory with those of two programs
# that write the line as a constant: static C, and dynamically linked iostream.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
source scripts/common.sh

require gcc hyperfine time=/usr/bin/time
build_linux_program
mkdir -p build/benchmark
cd build/benchmark
cp ../linux/planet-masses .

line="\"$(./planet-masses)\\n\""
gcc -O2 -static -include unistd.h -x c -o static-c - \
  <<<"int main(void) { return write(1, $line, 72) != 72; }"
g++ -O2 -include iostream -x c++ -o dynamic-iostream - \
  <<<"int main() { std::cout << $line; }"
programs=(./planet-masses ./static-c ./dynamic-iostream)

# Many short rounds, so that a drift in the machine's speed hits all alike.
for _ in {1..50}; do
  hyperfine --shell=none --warmup 20 --runs 100 --export-csv round.csv \
    "${programs[@]}" &>hyperfine.log
  cat round.csv
done | awk -F, '
  { total[$1] += $4 }  # Column 4 is the median of the round.
  END {
    ours = total["./planet-masses"]
    printf "time against static C: %.2f\n", ours / total["./static-c"]
    printf "time against iostream: %.2f\n", ours / total["./dynamic-iostream"]
  }'

for program in "${programs[@]}"; do
  /usr/bin/time -f "peak memory of %C: %M KiB" "$program" >/dev/null
done 2>&1
