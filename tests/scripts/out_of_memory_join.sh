#!/bin/sh
# Joins that double a text until the memory the process may use cannot hold
# it end the run with a memory error at the join's line and exit code 1, on
# every way a statement runs, for ANSI and wide texts: never an abort. The
# statements take the shapes the ways build texts in (appends, joins of a
# variable with itself and a literal, joins over a user call's or a
# built-in's text first and in the middle, a join stored into an element),
# and a call made before the join fails is not made
# again: each call prints its loop's count once.
# Usage: out_of_memory_join.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
. "$(dirname "$0")/out_of_memory_ways.sh"
trap 'rm -rf "$work"' EXIT
status=0
shape=0
while IFS= read -r statement; do
  [ -n "$statement" ] || continue
  shape=$((shape + 1))
  for kind in string wstring; do
    cat > "$work/$kind.cx" <<CX
$kind pad(int i) {
  $kind s;
  int n;
  n = i % 5;
  s = "";
  printf("pad %d\n", i);
  while (n > 0) {
    s += " ";
    n--;
  }
  return s;
}

int main() {
  $kind u, a[2];
  int i;
  u = "";
  for (i = 0; i < 40; i++) {
    $statement
  }
  printf("never\n");
  return 0;
}
CX
    for way in $ways; do
      run_capped 300000 $way "$work/$kind.cx"
      where="$kind, $way, '$statement'"
      # The working pool's error when the joined text cannot be made, or the
      # variable's, with its name, when its storage cannot grow for it:
      # which store fails first depends on what each way holds besides.
      # Never a name left over from a store made again by another way.
      expect_memory_error "$where" "19" "ua" "the join's line"
      if [ -n "$(grep '^pad ' "$work/out.txt" | sort | uniq -d)" ]; then
        echo "$where: a call made twice:"
        grep '^pad ' "$work/out.txt" | sort | uniq -d
        status=1
      fi
    done
  done
done <<'SHAPES'
u += pad(i) + u;
u = u + pad(i) + u;
u = u + u + " ";
u = pad(i) + u + u;
u = u + " " + u;
u += u + " ";
a[i % 2] = u + " " + u; u = a[i % 2];
u = u + FormatString("%d", i) + u;
u = GetStringSegment(u, 0, 1 << 30) + u + "x";
SHAPES
[ "$shape" = 9 ] || { echo "shapes read: $shape"; status=1; }
exit $status
