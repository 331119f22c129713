#!/bin/sh
# Appends onto a text ("u += v", a string variable and a literal or a
# variable of a growing text) where the process's memory runs short: the
# append the memory refuses ends the run with the memory error at its line
# and exit code 1, on every way a statement runs and for a range of limits,
# and every text printed before it is whole: an append written in place
# that the pool's storage could not take leaves the old text as it was, so
# that the store made again in its stead never starts from a text cut or
# lost.
# Usage: out_of_memory_append.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
. "$(dirname "$0")/out_of_memory_ways.sh"
trap 'rm -rf "$work"' EXIT
status=0
cat > "$work/append.cx" <<'CX'
string g;

int main() {
  string u, v;
  int i;
  u = "ab";
  v = "cd";
  g = "ef";
  for (i = 0; i < 40; i++) {
    u += v;
    g += "gh";
    printf("%d %d %d\n", i, GetStringLength(u), GetStringLength(g));
    v = v + v;
  }
  printf("done\n");
  return 0;
}
CX
for limit in 100000 130000 160000 190000 220000 260000; do
  for way in $ways; do
    run_capped $limit $way "$work/append.cx"
    where="limit $limit, $way"
    # After turn i, u holds 2 to the power i + 2 characters and g 2 (i + 2).
    if ! awk '/^[0-9]+ [0-9]+ [0-9]+$/ { want = 4; for (k = 0; k < $1; k++) want *= 2;
              if ($2 != want || $3 != 2 * ($1 + 2)) exit 1 }' "$work/out.txt"; then
      echo "$where: a text came out cut:"
      grep -E '^[0-9]+ [0-9]+ [0-9]+$' "$work/out.txt" | tail -3
      status=1
    fi
    if [ "$rc" != 1 ]; then
      echo "$where: exit code $rc, expected 1"
      head -c 400 "$work/err.txt"
      status=1
      continue
    fi
    # (Which of the loop's statements meets the limit first moves with the
    # limit and the way: the append, its length's measure or the doubling.)
    errors=$(grep -c "Error [0-9]* line" "$work/out.txt")
    if [ "$errors" != 1 ] || grep -q '^done$' "$work/out.txt" ||
       ! tr -d '\r' < "$work/out.txt" |
         grep -Eq "^ *Error (2801 line 1[0-3]: Out of memory while allocating Working Pool Space\.|2803 line 1[0-3]: \[Variable: '[uvg]'\] Out of memory while expanding space for variable\.)$"; then
      echo "$where: not one memory error in the loop in the printed log:"
      cat "$work/out.txt"
      status=1
    fi
  done
done
exit $status
