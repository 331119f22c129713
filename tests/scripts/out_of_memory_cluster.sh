#!/bin/sh
# Whole arrays of doubling texts copied with '=' (a list and a table) where
# the process's memory is short end the run with the memory error at a
# statement's line and exit code 1, on every way a statement runs, for a
# range of memory limits: never an abort, never another error, and never a
# copied text that comes out shorter. Which allocation fails first (the
# array's cluster text, an element's quoted copy, a value read back from the
# text, or the doubling itself) moves with the limit and the build, so the
# limits sweep the region where the copies of a 1 MB and a 2 MB text cross it.
# Usage: out_of_memory_cluster.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
. "$(dirname "$0")/out_of_memory_ways.sh"
trap 'rm -rf "$work"' EXIT
status=0
cat > "$work/copy.cx" <<CX
int main() {
  string u, a[2], b[], t[2][2], c[][];
  int i;
  u = "ab";
  for (i = 0; i < 21; i++) {
    a[i % 2] = u;
    b = a;
    t[1][i % 2] = u;
    c = t;
    printf("%d %d %d\\n", i, GetStringLength(b[i % 2]), GetStringLength(c[1][i % 2]));
    u = u + u;
  }
  printf("done\\n");
  return 0;
}
CX
limit=50000
while [ $limit -le 90000 ]; do
  for way in $ways; do
    run_capped $limit $way "$work/copy.cx"
    where="limit $limit, $way"
    # Each printed length is the doubled text's whole length, in both copies.
    if ! awk '/^[0-9]+ [0-9]+ [0-9]+$/ { want = 2; for (k = 0; k < $1; k++) want *= 2; if ($2 != want || $3 != want) exit 1 }' \
         "$work/out.txt"; then
      echo "$where: a copied text came out shorter:"
      grep -E '^[0-9]+ [0-9]+ [0-9]+$' "$work/out.txt" | tail -3
      status=1
    fi
    if [ "$rc" = 0 ]; then
      grep -q '^done$' "$work/out.txt" || { echo "$where: exit code 0 without the end"; status=1; }
    elif [ "$rc" != 1 ]; then
      echo "$where: exit code $rc, expected 0 or 1"
      head -c 400 "$work/err.txt"
      status=1
    else
      errors=$(grep -c "Error [0-9]* line" "$work/out.txt")
      if [ "$errors" != 1 ] || grep -q '^done$' "$work/out.txt" ||
         ! tr -d '\r' < "$work/out.txt" |
           grep -Eq "^ *Error (2801 line [0-9]+: Out of memory while allocating Working Pool Space\.|2803 line [0-9]+: \[Variable: '[uabtc]'\] Out of memory while expanding space for variable\.|2804 line [0-9]+: \[Variable: '[abtc]'\] Out of memory while expanding space for array elements\.)$"; then
        echo "$where: not one memory error in the printed log:"
        cat "$work/out.txt"
        status=1
      fi
    fi
  done
  limit=$((limit + 2000))
done
exit $status
