#!/bin/sh
# A string function whose text is stored at once into a string variable is
# handed a text that doubles at each call until memory runs out: the caller's
# own variable given and stored into, a global, or the callee's local
# returned. The run ends with one memory error, at the doubling or at the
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
    if [ "$rc" != 1 ]; then
      echo "$where: exit code $rc, expected 1"
      head -c 400 "$work/err.txt"
      status=1
    fi
    errors=$(grep -c "Error [0-9]* line" "$work/out.txt")
    if [ "$errors" != 1 ] || grep -q never "$work/out.txt" ||
       ! tr -d '\r' < "$work/out.txt" |
         grep -Eq "^ *Error (2801 line ($lines): Out of memory while allocating Working Pool Space\.|2803 line ($lines): \[Variable: '[sgrt]'\] Out of memory while expanding space for variable\.)$"; then
      echo "$where: not one memory error at the doubling or the store in the printed log:"
      cat "$work/out.txt"
      status=1
    fi
  done
done <<'SHAPES'
s = same(s, i);|s = s + s;|19 20
r = same(g, i);|g = g + r;|19 20
g = same(g, i);|g = g + g;|19 20
s = doubled(s, i);|r = s;|9 19 20
SHAPES
[ "$shape" = 4 ] || { echo "shapes read: $shape"; status=1; }
exit $status
