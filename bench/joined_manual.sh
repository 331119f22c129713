# Sourced by the benchmarks against tidy: one large page made of the bodies
# of Python's HTML manual (python3-doc), and the best of three runs.
#
# joined_manual FILE MEGABYTES [HEAD]: writes FILE, the manual's page bodies
# one after another until MEGABYTES, under HEAD (a head's inner markup,
# "<title>All</title>" when not given).
joined_manual() {
  /usr/bin/python3 - "$1" "$2" "${3:-<title>All</title>}" <<'PY'
import os, re, sys
name, limit, head = sys.argv[1], int(sys.argv[2]) * 1024 * 1024, sys.argv[3]
pages = sorted(os.path.join(r, f) for r, _, fs in os.walk("/usr/share/doc/python3.11/html") for f in fs if f.endswith(".html"))
out, size = ["<html><head>" + head + "</head><body>\n"], 0
while size < limit:
    for page in pages:
        text = open(page, encoding="utf-8", errors="replace").read()
        body = re.search(r"<body[^>]*>(.*)</body>", text, re.S)
        if body:
            out.append(body.group(1))
            size += len(body.group(1))
        if size >= limit:
            break
out.append("</body></html>\n")
open(name, "w", encoding="utf-8").write("".join(out))
PY
}

# best_of_three COMMAND...: the shortest of three runs in milliseconds (the
# command's output and failure ignored).
best_of_three() {
  local best=0
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1 || true
    end=$(date +%s%N)
    local ms=$(( (end - start) / 1000000 ))
    if [ "$best" -eq 0 ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}
