#!/usr/bin/env bash
# Times load_json_xbrl of a generated xBRL-JSON document of 500,000 facts
# (50,000 distinct contexts, 2,000 units) against Python's json.load with the
# same grouping of facts into contexts and units (one per distinct entity,
# period and dimension set, one per measure), then runs post_process and the
# instance export at three model sizes so that their growth shows. Prints
# milliseconds and the ratio.
# Usage: bench/xbrl_json_vs_python.sh [build folder] [facts]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
facts=${2:-500000}
bench="$build/bench/xbrl_post_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target xbrl_post_bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work/report.json" "$facts" <<'PY'
import json, random, sys
rng = random.Random(11)
facts = int(sys.argv[2])
contexts, units = max(1, facts // 10), max(1, facts // 250)
document = {"documentInfo": {"documentType": "https://xbrl.org/2021/xbrl-json",
                             "namespaces": {"cik": "http://www.sec.gov/CIK", "us-gaap": "http://fasb.org/us-gaap/2022",
                                            "iso4217": "http://www.xbrl.org/2003/iso4217"},
                             "taxonomy": ["https://www.sec.gov/clx-20220630.xsd"]},
            "facts": {}}
out = document["facts"]
for f in range(facts):
    c = (f * 7) % contexts
    # A context per filer entity and segment member; periods alternate.
    dimensions = {"concept": f"us-gaap:Concept{f % 900}", "entity": f"cik:{c // 25:010d}",
                  "period": "2022-06-30" if c % 3 else "2021-07-01/2022-06-30",
                  "unit": f"iso4217:X{f % units}", "us-gaap:SegmentAxis": f"us-gaap:Member{c % 25}"}
    out[f"f{f}"] = {"value": str(rng.randrange(10**9)), "decimals": -3, "dimensions": dimensions}
with open(sys.argv[1], "w") as target:
    json.dump(document, target)
PY
CADREL_XBRL_JSON="$work/report.json" "$bench" --benchmark_format=json > "$work/ours.json" 2>/dev/null
/usr/bin/python3 - "$work/report.json" "$work/ours.json" <<'PY'
import json, sys, time

def python_load(path):
    with open(path, encoding="utf-8") as source:
        document = json.load(source)
    contexts, units, facts = {}, {}, []
    for fact_id, fact in document["facts"].items():
        dims = fact.get("dimensions", {})
        key = (dims.get("entity"), dims.get("period"),
               tuple(sorted((k, v) for k, v in dims.items() if ":" in k)))
        context = contexts.setdefault(key, f"c_{len(contexts) + 1:04d}")
        unit = dims.get("unit")
        unit_id = units.setdefault(unit, f"u_{len(units) + 1:04d}") if unit and "/" not in unit and "*" not in unit else None
        facts.append((fact_id, dims.get("concept"), fact.get("value"), fact.get("decimals"), context, unit_id))
    return len(facts), len(contexts), len(units)

best = None
for _ in range(3):
    start = time.perf_counter()
    counts = python_load(sys.argv[1])
    elapsed = (time.perf_counter() - start) * 1000
    best = elapsed if best is None else min(best, elapsed)
ours = json.load(open(sys.argv[2]))["benchmarks"]
by_name = {b["name"].split("/iterations")[0]: b for b in ours}
load = by_name.get("BM_LoadJson")
print(f"xBRL-JSON, {counts[0]} facts, {counts[1]} contexts, {counts[2]} units")
if load:
    print(f"  load_json_xbrl {load['real_time']:.0f} ms (contexts {load['contexts']:.0f}, units {load['units']:.0f}); "
          f"Python json.load and grouping {best:.0f} ms; ratio {best / load['real_time']:.2f}x")
for kind in ("BM_PostProcess", "BM_Export"):
    for divisor in (16, 4, 1):
        b = by_name.get(f"{kind}/{divisor}")
        if b:
            extra = f", {b['MB']:.1f} MB" if "MB" in b else ""
            print(f"  {kind[3:]} at 1/{divisor}: {b['real_time']:.0f} ms{extra}")
PY
