#!/bin/sh
# Joins that double a text until the memory the process may use cannot hold
# it end the run with the working pool's memory error at the join's line and
# exit code 1, on every way a statement runs, for ANSI and wide texts: never
# an abort.
# Usage: out_of_memory_join.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
for kind in string wstring; do
  cat > "$work/$kind.cx" <<CX
$kind pad(int n) {
  $kind s;
  s = "";
  while (n > 0) {
    s += " ";
    n--;
  }
  return s;
}

int main() {
  $kind u;
  int i;
  u = "";
  for (i = 0; i < 40; i++) {
    u += pad(i % 5) + u;
  }
  printf("never\n");
  return 0;
}
CX
done
status=0
for kind in string wstring; do
  for way in machine nomachine lists; do
    case $way in
      machine) settings= ;;
      nomachine) settings=CADREL_REGISTER_MACHINE=0 ;;
      lists) settings=CADREL_OPERATION_LISTS_ONLY=1 ;;
    esac
    (ulimit -v 300000; env $settings "$program" "$work/$kind.cx" > "$work/out.txt" 2> "$work/err.txt")
    rc=$?
    # The operation lists report the pool's own error whichever store fails
    # first; the other ways may meet the variable's store first.
    if [ $way = lists ]; then
      expected="Error 2801 line 16: .*Out of memory while allocating Working Pool Space\."
    else
      expected="Error 280[13] line 16: .*Out of memory while"
    fi
    if [ "$rc" != 1 ]; then
      echo "$kind, $way: exit code $rc, expected 1"
      status=1
    fi
    if ! grep -q "$expected" "$work/out.txt" || grep -q never "$work/out.txt"; then
      echo "$kind, $way: no memory error at the join's line in the printed log:"
      cat "$work/out.txt"
      status=1
    fi
  done
done
exit $status
