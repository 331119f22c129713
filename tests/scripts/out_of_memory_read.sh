#!/bin/sh
# A text read where the process's memory is short (passed to a user function,
# to a built-in, or kept in an element) ends the run with the memory error at
# its statement's line and exit code 1, on every way a statement runs, for a
# range of memory limits: never an abort, never another error, and never a
# text that comes out shorter (a store the memory refused, made again from a
# value it had already lost, gave an empty text and no error). Which
# allocation fails first moves with the limit and the build, so the limits
# sweep the region where the text's copies cross it, for ANSI and wide texts.
# Usage: out_of_memory_read.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
. "$(dirname "$0")/out_of_memory_ways.sh"
trap 'rm -rf "$work"' EXIT
status=0
for kind in string wstring; do
  cat > "$work/$kind.cx" <<CX
$kind joined($kind s) { $kind t; return s + t; }

int main() {
  $kind u, v, a[2];
  int i, n;
  u = "ab";
  for (i = 0; i < 24; i++) {
    v = joined(u); printf("%d %d\\n", i, GetStringLength(v));
    a[i % 2] = v; n = GetStringLength(a[i % 2]);
    u = u + u;
  }
  printf("done\\n");
  return 0;
}
CX
done
for kind in string wstring; do
 for limit in 100000 115000 130000 145000 160000 175000 190000 205000 220000; do
  for way in $ways; do
    run_capped $limit $way "$work/$kind.cx"
    where="$kind, limit $limit, $way"
    # Each printed length is the doubled text's whole length.
    if ! awk '/^[0-9]+ [0-9]+$/ { want = 2; for (k = 0; k < $1; k++) want *= 2; if ($2 != want) exit 1 }' \
         "$work/out.txt"; then
      echo "$where: a text came out shorter:"
      grep -E '^[0-9]+ [0-9]+$' "$work/out.txt" | tail -3
      status=1
    fi
    if [ "$rc" = 0 ]; then
      grep -q '^done$' "$work/out.txt" || { echo "$where: exit code 0 without the end"; status=1; }
      continue
    fi
    if [ "$rc" != 1 ]; then
      echo "$where: exit code $rc, expected 0 or 1"
      head -c 400 "$work/err.txt"
      status=1
      continue
    fi
    errors=$(grep -c "Error [0-9]* line" "$work/out.txt")
    if [ "$errors" != 1 ] || grep -q '^done$' "$work/out.txt" ||
       ! tr -d '\r' < "$work/out.txt" |
         grep -Eq "^ *Error (2801 line [0-9]+: Out of memory while allocating Working Pool Space\.|2803 line [0-9]+: \[Variable: '[uvtsa]'\] Out of memory while expanding space for variable\.)$"; then
      echo "$where: not one memory error in the printed log:"
      cat "$work/out.txt"
      status=1
    fi
  done
 done
done
exit $status
