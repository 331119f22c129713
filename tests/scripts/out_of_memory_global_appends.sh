#!/bin/sh
# A built-in's text appended onto a string global from a function doubles
# the global at each call until memory runs out: a segment of the global
# itself, or of a local that doubles beside it. The run ends with one
# memory error, at the append, the call or the doubling, and exit code 1
# on every way a statement runs.
# Usage: out_of_memory_global_appends.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
. "$(dirname "$0")/out_of_memory_ways.sh"
trap 'rm -rf "$work"' EXIT
status=0
shape=0
while IFS='|' read -r append grow lines; do
  [ -n "$append" ] || continue
  shape=$((shape + 1))
  lines=$(echo "$lines" | tr ' ' '|')
  cat > "$work/run.cx" <<CX
string g;

int add(string s, int k) {
  $append
  return GetStringLength(g);
}

int main() {
  int i, n;
  string s;
  s = "x";
  g = "y";
  for (i = 0; i < 200; i++) {
    n = add(s, i);
    $grow
  }
  printf("never %d\n", n);
  return 0;
}
CX
  for way in $ways; do
    run_capped 300000 $way "$work/run.cx"
    where="$way, '$append' then '$grow'"
    expect_memory_error "$where" "$lines" "gs" "the append or the doubling"
  done
done <<'SHAPES'
g += GetStringSegment(g, 0, GetStringLength(g));|s = "x";|4
g += GetStringSegment(s, 0, GetStringLength(s));|s = s + s;|4 15 16
SHAPES
[ "$shape" = 2 ] || { echo "shapes read: $shape"; status=1; }
exit $status
