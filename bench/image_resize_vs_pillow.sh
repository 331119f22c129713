#!/usr/bin/env bash
# Times Pillow's resize(BOX) of a 4000 x 3000 RGB picture to 1000 x 750
# (best of five) and image_bench's resize of the same size, and prints the
# ratio.
# Usage: bench/image_resize_vs_pillow.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/image_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target image_bench)" >&2; exit 1; }
pillow=$(/usr/bin/python3 - <<'PY'
import time
from PIL import Image
picture = Image.new("RGB", (4000, 3000))
picture.frombytes(bytes((i * 7) & 255 for i in range(4000 * 3000 * 3)))
best = None
for _ in range(5):
    start = time.perf_counter()
    picture.resize((1000, 750), Image.BOX)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best * 1000)
PY
)
ours=$("$bench" --benchmark_filter=resize --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>/dev/null | sed -n 's/^"BM_resize[^"]*_median",[^,]*,\([^,]*\),.*/\1/p')
echo "Pillow resize(BOX): ${pillow} ms"
echo "ours: ${ours} ms"
/usr/bin/python3 -c "print('ratio %.2f' % (float('$ours') / float('$pillow')))"
