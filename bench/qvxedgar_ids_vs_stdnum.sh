#!/usr/bin/env bash
# Times 1,000,000 CUSIP, ISIN and EIN checks (qvxedgar_validate_bench)
# against python3-stdnum's is_valid on the same values (the bench's
# generator: nine digits, "US" and ten digits, XX-XXXXXXX), the peer timed
# over 200,000 values and scaled, and prints the ratios.
# Usage: bench/qvxedgar_ids_vs_stdnum.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_validate_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_validate_bench)" >&2; exit 1; }
/usr/bin/python3 -c 'import stdnum' 2>/dev/null || { echo "python3-stdnum is not installed" >&2; exit 1; }

peer=$(/usr/bin/python3 - <<'PY'
import time
from stdnum import cusip, isin
from stdnum.us import ein
x = 88172645463325252
M = (1 << 64) - 1
def nxt():
    global x
    x ^= (x << 13) & M; x ^= x >> 7; x ^= (x << 17) & M
    return x
N = 200000
forms = {"cusip": lambda r: "%09d" % (r % 1000000000),
         "isin": lambda r: "US%010d" % (r % 10000000000),
         "ein": lambda r: "%02d-%07d" % (r % 100, (r >> 8) % 10000000)}
out = []
for kind, module in (("cusip", cusip), ("isin", isin), ("ein", ein)):
    values = [forms[kind](nxt()) for _ in range(N)]
    start = time.perf_counter()
    sum(module.is_valid(v) for v in values)
    out.append("%.1f" % ((time.perf_counter() - start) * 1000 * 1000000 / N))
print(" ".join(out))
PY
)
read -r peer_cusip peer_isin peer_ein <<<"$peer"
ours=$("$bench" --benchmark_filter=1M --benchmark_format=csv 2>/dev/null | awk -F, '/BM_/ {printf "%s ", $4}')
read -r ours_cusip ours_isin ours_ein <<<"$ours"
for kind in cusip isin ein; do
  o=ours_$kind p=peer_$kind
  echo "$kind, 1,000,000 checks: ours ${!o} ms, stdnum ${!p} ms, ratio $(awk -v a="${!p}" -v b="${!o}" 'BEGIN {printf "%.1f", a / b}')x"
done
