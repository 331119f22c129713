#!/usr/bin/env bash
# Times the Inline XBRL transformation rules and the transformation
# proposal over 10,000 texts per rule against Python: re.fullmatch with the
# rule's pattern compiled beforehand, and a Python reference of the whole
# rule (the pattern, then Decimal, datetime or a table look-up). Prints calls
# per second and the ratios.
# Usage: bench/xbrl_transform_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/xbrl_transform_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target xbrl_transform_bench)" >&2; exit 1; }
texts=$(mktemp)
trap 'rm -f "$texts" "$texts.json"' EXIT
/usr/bin/python3 - "$texts" <<'PY'
import random, sys
rng = random.Random(3)
months = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]
words = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
countries = ["Germany", "United States", "Canada", "Brazil", "Japan", "Republic Of Argentina", "Switzerland",
             "United Kingdom", "France", "Côte d'Ivoire", "Netherlands", "Luxembourg"]
exchanges = ["The New York Stock Exchange", "NASDAQ Global Select Market", "Cboe BZX Exchange, Inc.", "NYSE Arca",
             "The Nasdaq Stock Market LLC", "NYSE American LLC"]
states = ["California", "New York", "Texas", "Ontario", "Québec", "District of Columbia", "North Carolina"]
with open(sys.argv[1], "w", encoding="utf-8") as out:
    for _ in range(10000):
        n = rng.randrange(0, 10**9)
        out.write(f"numdotdecimal\t{n:,}.{rng.randrange(0, 100):02d}\n")
        d, m, y = rng.randrange(1, 29), rng.randrange(1, 13), rng.randrange(1950, 2050)
        out.write(f"datedaymonthyear\t{d:02d}/{m:02d}/{y}\n")
        out.write(f"datemonthdayyearen\t{months[m - 1]} {d}, {y}\n")
        out.write(f"duryear\t{rng.randrange(0, 40)}.{rng.randrange(0, 10)}\n")
        out.write(f"numwordsen\t{rng.choice(words)} hundred and {rng.choice(['twenty', 'forty', 'ninety'])}-{rng.choice(words)}\n")
        out.write(f"countrynameen\t{rng.choice(countries)}\n")
        out.write(f"exchnameen\t{rng.choice(exchanges)}\n")
        out.write(f"stateprovnameen\t{rng.choice(states)}\n")
        out.write(f"propose_date\t{rng.choice([f'{m}/{d}/{y}', f'{months[m-1]} {d}, {y}', f'{d} {months[m-1]} {y}'])}\n")
        out.write(f"propose_number\t{n:,}\n")
        out.write(f"propose_country\t{rng.choice(countries)}\n")
PY
"$bench" "$texts" --benchmark_format=json --benchmark_min_time=0.3s > "$texts.json" 2>/dev/null
/usr/bin/python3 - "$texts" "$texts.json" <<'PY'
import datetime, decimal, json, re, sys, time
texts = {}
for line in open(sys.argv[1], encoding="utf-8"):
    name, _, text = line.rstrip("\n").partition("\t")
    texts.setdefault(name, []).append(text)
ours = {b["name"]: b["calls_per_s"] for b in json.load(open(sys.argv[2]))["benchmarks"]}
M = "(January|February|March|April|May|June|July|August|September|October|November|December|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)"
patterns = {
    "numdotdecimal": r"[ \t\n\r]*[, \xa00-9]*(\.[ \xa00-9]+)?[ \t\n\r]*",
    "datedaymonthyear": r"[ \t\n\r]*([0-9]{1,2})[^0-9]+([0-9]{1,2})[^0-9]+([0-9]{4}|[0-9]{1,2})[ \t\n\r]*",
    "datemonthdayyearen": M + r"[^0-9]+([0-9]+)[^0-9]+([0-9]{4}|[0-9]{1,2})",
    "duryear": r"[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)",
    "numwordsen": r"(one|two|three|four|five|six|seven|eight|nine)( hundred)?( and)?( (twenty|forty|ninety)(-\w+)?)?",
    "countrynameen": r"[A-Za-zô' ]+",
    "exchnameen": r"(([Tt]he\s+)?[Nn][Yy][Ss][Ee]|([Tt]he\s+)?[Nn]ew\s+[Yy]ork\s+[Ss]tock\s+[Ee]xchange(,?\s+[Ll][Ll][Cc])?|.+)",
    "stateprovnameen": r"[A-Za-zé ]+",
    "propose_date": r"[0-9]{1,2}[^0-9]+[0-9]{1,2}[^0-9]+([0-9]{1,2}|[0-9]{4})|" + M + r"[^0-9]+[0-9]{1,2}[^0-9]+([0-9]{1,2}|[0-9]{4})|[0-9]{1,2}[^0-9]+" + M + r"[^0-9]+([0-9]{1,2}|[0-9]{4})",
    "propose_number": r"[0-9]{1,3}((,| |\xa0)?[0-9]{3})*(\.[0-9]+)?",
    "propose_country": r"[A-Za-zô' ]+",
}
units = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7, "eight": 8, "nine": 9,
         "twenty": 20, "forty": 40, "ninety": 90}
table = {c.lower(): c[:2].upper() for c in ["Germany", "United States", "Canada", "Brazil", "Japan",
         "Republic Of Argentina", "Switzerland", "United Kingdom", "France", "Côte d'Ivoire", "Netherlands", "Luxembourg",
         "California", "New York", "Texas", "Ontario", "Québec", "District of Columbia", "North Carolina"]}
def reference(name, compiled):
    def f(text):
        if not compiled.fullmatch(text):
            return None
        if name == "numdotdecimal":
            return format(decimal.Decimal(text.replace(",", "")).normalize(), "f")
        if name == "datedaymonthyear":
            d, m, y = text.split("/")
            return datetime.date(int(y), int(m), int(d)).isoformat()
        if name == "datemonthdayyearen":
            return datetime.datetime.strptime(text, "%B %d, %Y").date().isoformat()
        if name == "duryear":
            v = float(text); y = int(v); m = int((v - y) * 12)
            return f"P{y}Y{m}M"
        if name == "numwordsen":
            total = 0
            for w in text.replace("-", " ").split():
                if w == "hundred": total *= 100
                elif w in units: total += units[w]
            return str(total)
        return table.get(text.lower())
    return f
def rate(function, items):
    best = 0
    for _ in range(3):
        start = time.perf_counter()
        for t in items:
            function(t)
        best = max(best, len(items) / (time.perf_counter() - start))
    return best
print(f"{'rule':22} {'ours calls/s':>14} {'re.fullmatch':>14} {'Python rule':>14} {'vs re':>7} {'vs rule':>8}")
for name, items in texts.items():
    compiled = re.compile(patterns[name])
    fm = rate(compiled.fullmatch, items)
    ref = rate(reference(name, compiled), items)
    mine = ours.get(name, 0)
    print(f"{name:22} {mine:14.0f} {fm:14.0f} {ref:14.0f} {mine / fm:7.2f} {mine / ref:8.2f}")
PY
