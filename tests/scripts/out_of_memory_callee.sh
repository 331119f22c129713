#!/bin/sh
# A string function that appends until memory runs out, called inside a
# join, ends the run with the memory error at its own append's line and
# exit code 1 on every way a statement runs, for ANSI and wide texts: the
# callee's failure is its statement's, never the join's that called it. The
# join runs in main's loop and in a function called from it (so that the
# call enters the callee's code from the caller's), after calls that return
# short texts have made code for both.
# Usage: out_of_memory_callee.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
. "$(dirname "$0")/out_of_memory_ways.sh"
trap 'rm -rf "$work"' EXIT
status=0
shape=0
while IFS='|' read -r append join; do
  [ -n "$append" ] || continue
  shape=$((shape + 1))
  for kind in string wstring; do
    cat > "$work/$kind.cx" <<CX
$kind grow(int n) {
  $kind s;
  s = "x";
  while (n != 0) {
    $append
    n--;
  }
  return s;
}

$kind caller(int n) {
  $kind a, b, t;
  a = "<";
  b = ">";
  t = "";
  $join
  return t;
}

int main() {
  $kind a, b, t;
  int i, n;
  a = "<";
  b = ">";
  t = "";
  for (i = 0; i < 200; i++) {
    n = 3;
    if (i == 199) {
      n = -1;
    }
    if (i % 2 == 0) {
      $join
    } else {
      t = caller(n);
    }
  }
  printf("never\n");
  return 0;
}
CX
    # Each way from main's join (an even last turn) and the caller's (odd).
    for last in 199 198; do
      sed "s/i == 199/i == $last/" "$work/$kind.cx" > "$work/run.cx"
      for way in $ways; do
        run_capped 300000 $way "$work/run.cx"
        where="$kind, $way, turn $last, '$append' in '$join'"
        # The working pool's error, or the variable's with its name: which
        # store fails first depends on what each way holds besides.
        expect_memory_error "$where" "5" "s" "the append's line"
      done
    done
  done
done <<'SHAPES'
s += s;|t = a + grow(n) + b;
s = s + s;|t = a + grow(n) + b + a;
s += s + "y";|t = a + grow(n);
s += s;|t += a + grow(n) + b;
s = s + s;|t = grow(n) + b;
SHAPES
[ "$shape" = 5 ] || { echo "shapes read: $shape"; status=1; }
exit $status
