#!/bin/sh
# Texts that grow past what a variable holds (536,870,905 characters, its
# storage's 32-bit sizes with room for its terminator and reserve) by a join,
# an append, a segment appended and a user call's return: the run ends with
# the memory error and exit code 1, never with a text cut or "Unknown error.",
# and every way a statement runs gives the same error at the same line: a
# join longer than that is refused where it is made (2801), an append's
# whole by the variable's store (2803 with its name). (After a built-in's
# call, register code reports the working pool's error where the others
# report the store's, at the same line.)
# Usage: out_of_memory_sizes.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
. "$(dirname "$0")/out_of_memory_ways.sh"
trap 'rm -rf "$work"' EXIT
status=0
# Each loop makes its text twice as long a turn.
cat > "$work/join.cx" <<'CX'
int main() {
  string s;
  int i;
  s = "abcdefgh";
  for (i = 0; i < 40; i++) {
    s = s + s + "x";
  }
  printf("never %d\n", GetStringLength(s));
  return 0;
}
CX
cat > "$work/append.cx" <<'CX'
int main() {
  string s;
  int i;
  s = "abcdefgh";
  for (i = 0; i < 40; i++) {
    s += s;
  }
  printf("never %d\n", GetStringLength(s));
  return 0;
}
CX
cat > "$work/segment.cx" <<'CX'
int seen;
string piece(string w, int k) { return GetStringSegment(w, k % 3, 2); }
int main() { string s; int i; s = "ab";
  for (i = 0; i < 60; i++) { s += GetStringSegment(s, 1); seen -= GetStringLength(piece(s, i)); }
  printf("never %d\n", GetStringLength(s)); return 0; }
CX
cat > "$work/return.cx" <<'CX'
string cut(string term, int k, string put) {
  int n;
  n = GetStringLength(term);
  if (n - k < 4) {
    return term;
  }
  return GetStringSegment(term, 0, n - k) + put;
}
int main() {
  string s;
  int c0, t;
  s = "abcdefing";
  for (c0 = 0; c0 < 46; c0++) {
    s = cut(s, c0 % 4, s);
    t = t + GetStringLength(s);
  }
  printf("never %d\n", t);
  return 0;
}
CX
# Each script: the error every way gives ("either" for the segment, whose
# code may differ after its call).
want_join="2801 line 6"
want_append="2803 line 6"
want_segment="line 4"
want_return="2801 line 7"
for name in join append segment return; do
  eval "want=\$want_$name"
  for way in $ways; do
    run_capped 4194304 $way "$work/$name.cx"
    where="$name, $way"
    if [ "$rc" != 1 ]; then
      echo "$where: exit code $rc, expected 1"
      head -c 400 "$work/err.txt"
      status=1
      continue
    fi
    errors=$(grep -c "Error [0-9]* line" "$work/out.txt")
    if [ "$errors" != 1 ] || grep -q '^never' "$work/out.txt" ||
       ! tr -d '\r' < "$work/out.txt" |
         grep -Eq "^ *Error (2801 line [0-9]+: Out of memory while allocating Working Pool Space\.|2803 line [0-9]+: \[Variable: '[a-z]+'\] Out of memory while expanding space for variable\.)$" ||
       ! grep -q "$want:" "$work/out.txt"; then
      echo "$where: not the memory error at $want:"
      cat "$work/out.txt"
      status=1
    fi
  done
done
exit $status
