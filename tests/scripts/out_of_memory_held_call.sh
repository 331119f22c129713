#!/bin/sh
# An int or void function given a text it reads where the caller's argument
# lies (a string global, an element of a global array, a built-in's text in
# the working pool) stores into that
# global a join that doubles it, until memory runs out: the run ends with
# the memory error at the callee's store and exit code 1 on every way a
# statement runs, after calls that made code for both (one compares a
# segment of the text first, on its frame not taken yet). The callee's frame
# takes its text before the store may move it; what it read stays its own.
# Usage: out_of_memory_held_call.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
. "$(dirname "$0")/out_of_memory_ways.sh"
trap 'rm -rf "$work"' EXIT
status=0
shape=0
while IFS='|' read -r argument call line; do
  [ -n "$argument" ] || continue
  shape=$((shape + 1))
  cat > "$work/run.cx" <<CX
string g;
string names[2];
int total;

int measure(string s) {
  return GetStringLength(s);
}

void grow_void(string s, int k) {
  g = g + s + g;
  total = total + k;
}

int grow_int(string s, int k) {
  g = g + s + g;
  return k + GetStringLength(s);
}

int grow_compared(string s, int k) {
  if (k < 0) {
    return 0;
  }
  if (GetStringSegment(s, 0, 1) == "x") {
    g = g + s + g;
  }
  return k;
}

int main() {
  int i, t;
  g = "x";
  names[0] = "ab";
  names[1] = "c";
  t = 0;
  for (i = 0; i < 200; i++) {
    t = t + measure($argument);
    $call
  }
  printf("never %d\n", t);
  return 0;
}
CX
  for way in $ways; do
    run_capped 300000 $way "$work/run.cx"
    where="$way, '$call' given $argument"
    # The working pool's error, or the variable's with its name: which
    # store fails first depends on what each way holds besides.
    expect_memory_error "$where" "$line" "g" "the callee's store"
  done
done <<'SHAPES'
g|grow_void(g, i);|10
names[i % 2]|grow_void(names[i % 2], i);|10
g|t = t + grow_int(g, i);|15
names[1]|t = t + grow_int(names[1], 1) + measure(g);|15
g|t = t + grow_compared(g, i);|24
MakeLowerCase(g)|grow_void(MakeUpperCase(g), i);|10
MakeUpperCase(names[1])|t = t + grow_int(MakeLowerCase(g), i);|15
SHAPES
[ "$shape" = 7 ] || { echo "shapes read: $shape"; status=1; }
exit $status
