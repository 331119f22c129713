#!/bin/sh
# The archive functions as scripts call them, beside their peers on the same
# data: MD5CreateDigest of 256 MB against md5sum, CompressFile and
# DecompressFile of 100 MB against gzip -6 and gzip -d, ZipWrite and
# ZipExtractToFolder of 10,000 small files against zip -r and unzip.
# Usage: bench/archive_functions_vs_tools.sh [path to CadrelBasic]
set -e
program=${1:-build-bench/Applications/Console/CadrelBasic}
tmp=${TMPDIR:-/tmp}/archive_functions_bench
mkdir -p "$tmp"
now() { date +%s.%N; }
ms() { echo "($2 - $1) * 1000" | bc; }
ratio() { echo "scale=2; $1 / $2" | bc; }

# The data, made once.
[ -f "$tmp/256mb.bin" ] || head -c 268435456 /dev/urandom > "$tmp/256mb.bin"
if [ ! -f "$tmp/100mb.txt" ]; then
  /usr/bin/python3 -c "
import random
random.seed(7)
words=['alpha','beta','gamma','delta','report','filing','value','total','note','item']
with open('$tmp/100mb.txt','w') as f:
    n=0
    while n < 100*1024*1024:
        line=' '.join(random.choice(words) for _ in range(12))+' %d\n' % random.randrange(100000)
        f.write(line); n+=len(line)"
fi
if [ ! -d "$tmp/files" ]; then
  mkdir -p "$tmp/files"
  /usr/bin/python3 -c "
import os
for i in range(10000):
    open('$tmp/files/f%05d.txt' % i,'w').write(('small file %d ' % i) * 20)"
fi

# One function per script, so each run times one call and the start-up.
run() {
  printf '%s\n' "$1" > "$tmp/bench.cx"
  start=$(now); "$program" "$tmp/bench.cx" > /dev/null; end=$(now)
  ms "$start" "$end"
}
peer() {
  start=$(now); sh -c "$1" > /dev/null; end=$(now)
  ms "$start" "$end"
}

empty=$(run "int main() { return 0; }")
# MD5 of a file goes through a file object (the whole file, from its start).
ours=$(run "int main() { handle f; f = OpenFile(\"$tmp/256mb.bin\"); MD5CreateDigest(f); CloseFile(f); return 0; }")
theirs=$(peer "md5sum '$tmp/256mb.bin'")
echo "MD5CreateDigest 256 MB: $ours ms, md5sum $theirs ms, ratio $(ratio "$ours" "$theirs") (start-up $empty ms)"

ours=$(run "int main() { CompressFile(\"$tmp/100mb.txt\", \"$tmp/100mb.z\", 6); return 0; }")
theirs=$(peer "gzip -6 -c '$tmp/100mb.txt' > '$tmp/100mb.gz'")
echo "CompressFile 100 MB:    $ours ms, gzip -6 $theirs ms, ratio $(ratio "$ours" "$theirs")"
ours=$(run "int main() { DecompressFile(\"$tmp/100mb.z\", \"$tmp/100mb.back\"); return 0; }")
theirs=$(peer "gzip -d -c '$tmp/100mb.gz' > '$tmp/100mb.gzback'")
echo "DecompressFile 100 MB:  $ours ms, gzip -d $theirs ms, ratio $(ratio "$ours" "$theirs")"
cmp -s "$tmp/100mb.back" "$tmp/100mb.txt" || echo "DecompressFile output differs!"

rm -f "$tmp/ours.zip" "$tmp/peer.zip"
ours=$(run "int main() { handle z; int i; z = ZipCreate(); for (i = 0; i < 10000; i++) { ZipAddFile(z, \"$tmp/files/f\" + FormatString(\"%05d\", i) + \".txt\", \"files\"); } ZipWrite(z, \"$tmp/ours.zip\"); return 0; }")
theirs=$(peer "cd '$tmp' && zip -qr6 '$tmp/peer.zip' files")
echo "ZipWrite 10,000 files:  $ours ms, zip -r $theirs ms, ratio $(ratio "$ours" "$theirs")"
rm -rf "$tmp/out_ours" "$tmp/out_peer"
ours=$(run "int main() { ZipExtractToFolder(\"$tmp/peer.zip\", \"$tmp/out_ours\"); return 0; }")
theirs=$(peer "unzip -q '$tmp/peer.zip' -d '$tmp/out_peer'")
echo "ZipExtractToFolder:     $ours ms, unzip $theirs ms, ratio $(ratio "$ours" "$theirs")"
diff -rq "$tmp/out_ours" "$tmp/out_peer" > /dev/null || echo "extracted trees differ!"
