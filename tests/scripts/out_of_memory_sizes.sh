#!/bin/sh
# Texts that grow past what a text's 32-bit sizes hold (about 512 million
# characters in a variable's storage, 2 GB in the working pool) by a join, an
# append, a segment appended and a user call's return: the run ends with the
# memory error at a line of the loop and exit code 1 on every way a statement
# runs, never with a text cut or "Unknown error.". (Whether the joined text,
# 2801, or the variable's storage, 2803, is refused first depends on what
# each way holds besides, as where memory itself runs short.)
# Usage: out_of_memory_sizes.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
. "$(dirname "$0")/out_of_memory_ways.sh"
trap 'rm -rf "$work"' EXIT
status=0
# Each script: its lines where the loop's texts are made.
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
lines_join="6"
lines_append="6"
lines_segment="4"
lines_return="3|7|14|15"
for name in join append segment return; do
  eval "lines=\$lines_$name"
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
         grep -Eq "^ *Error (2801 line ($lines): Out of memory while allocating Working Pool Space\.|2803 line ($lines): \[Variable: '[a-z]+'\] Out of memory while expanding space for variable\.)$"; then
      echo "$where: not one memory error at a line of the loop:"
      cat "$work/out.txt"
      status=1
    fi
  done
done
exit $status
