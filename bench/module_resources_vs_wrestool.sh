#!/usr/bin/env bash
# Reading every resource of a large resource-only library (made here with the
# MinGW resource compiler and linker: COUNT RCDATA resources of SIZE bytes)
# with EnumerateModuleResources and GetModuleResource in a CadrelBasic script,
# against wrestool -x --raw extracting them all from the same file. Each run
# times both back to back; prints the median of RUNS runs of each, the median
# of the runs' ratios (the figure to quote on a loaded machine) and the load.
# Usage: bench/module_resources_vs_wrestool.sh [build folder] [count] [size] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
count=${2:-400}
size=${3:-65536}
runs=${4:-5}
basic="$build/Applications/Console/CadrelBasic"
[ -x "$basic" ] || { echo "build $basic first" >&2; exit 1; }
for tool in wrestool x86_64-w64-mingw32-windres x86_64-w64-mingw32-ld; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (tools/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/cadrel_module_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
(
  cd "$work"
  : > big.rc
  for i in $(seq 1 "$count"); do
    head -c "$size" /dev/urandom > "r$i.bin"
    echo "$i RCDATA \"r$i.bin\"" >> big.rc
  done
  x86_64-w64-mingw32-windres --preprocessor=cpp -i big.rc -o big.o
  x86_64-w64-mingw32-ld --dll -e 0 -o big.dll big.o
)

cat > "$work/read_all.cx" <<EOF
int main() {
  string names[];
  string buffer;
  int i, total, got;
  names = EnumerateModuleResources("$work/big.dll", 10);
  buffer = PadString("", $size + 16);
  for (i = 0; i < ArrayGetAxisDepth(names); i++) {
    got = GetModuleResource("$work/big.dll", 10, names[i], buffer);
    if (got < 0) {
      printf("failed on %s: %08X\n", names[i], got);
      return 1;
    }
    total += got;
  }
  printf("%d resources, %d bytes\n", ArrayGetAxisDepth(names), total);
  return 0;
}
EOF

# Seconds of one run of a command, its output checked by the caller.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > "$work/out.txt"
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}
median() { printf '%s\n' "$@" | sort -g | python3 -c "import sys; v=[float(x) for x in sys.stdin]; print(v[len(v)//2])"; }

ours=() peer=() ratios=()
for _ in $(seq 1 "$runs"); do
  o=$(seconds "$basic" "$work/read_all.cx")
  grep -q "^$count resources, $((count * size)) bytes" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
  rm -rf "$work/x" && mkdir "$work/x"
  p=$(seconds wrestool -x --raw -o "$work/x" "$work/big.dll")
  [ "$(ls "$work/x" | wc -l)" -eq "$count" ] || { echo "wrestool extracted $(ls "$work/x" | wc -l) files" >&2; exit 1; }
  ours+=("$o") peer+=("$p") ratios+=("$(python3 -c "print($o / $p)")")
done
o=$(median "${ours[@]}")
p=$(median "${peer[@]}")
echo "module of $count resources of $size bytes ($(stat -c %s "$work/big.dll") bytes)"
echo "EnumerateModuleResources + GetModuleResource: ${o} s, wrestool -x --raw: ${p} s, ratio of medians $(python3 -c "print(round($o / $p, 2))")"
echo "median of the $runs paired ratios: $(python3 -c "print(round($(median "${ratios[@]}"), 2))")"
echo "load: $(uptime | sed 's/.*load average: //')"
