#!/bin/sh
# A string function whose text is stored at once into a string variable or
# an element is handed a text that doubles at each call until memory runs
# out: the caller's own variable given and stored into, a global, an element
# of the array stored into, or the callee's local returned. The run ends with one memory error, at the doubling or at the
# store, and exit code 1 on every way a statement runs.
# Usage: out_of_memory_held_text_call.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
. "$(dirname "$0")/out_of_memory_ways.sh"
trap 'rm -rf "$work"' EXIT
status=0
shape=0
while IFS='|' read -r call grow lines; do
  [ -n "$call" ] || continue
  shape=$((shape + 1))
  lines=$(echo "$lines" | tr ' ' '|')
  cat > "$work/run.cx" <<CX
string g;
string w[4];
string same(string s, int k) {
  return s;
}

string doubled(string s, int k) {
  string t;
  t = s + s;
  return t;
}

int main() {
  int i;
  string s, r;
  s = "x";
  g = "y";
  for (i = 0; i < 200; i++) {
    $call
    $grow
  }
  printf("never %d\n", GetStringLength(s));
  return 0;
}
CX
  for way in $ways; do
    run_capped 300000 $way "$work/run.cx"
    where="$way, '$call' then '$grow'"
    expect_memory_error "$where" "$lines" "sgrtw" "the doubling or the store"
  done
done <<'SHAPES'
s = same(s, i);|s = s + s;|19 20
r = same(g, i);|g = g + r;|19 20
g = same(g, i);|g = g + g;|19 20
s = doubled(s, i);|r = s;|9 19 20
w[1] = same(s, i);|s = s + s;|19 20
w[i % 2] = doubled(s, i);|s = w[i % 2];|9 19 20
SHAPES
[ "$shape" = 6 ] || { echo "shapes read: $shape"; status=1; }
exit $status
