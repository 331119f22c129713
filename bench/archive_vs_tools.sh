#!/bin/sh
# The peers on the data of archive_bench: zlib-flate (qpdf) on the 100 MB
# file, zip -r -6 over the 2,000 files and unzip -p of the archive, Pillow's
# GIF save and load of 4 MB of indices. Run archive_bench first so the data
# exists; compare the times printed here with its times.
set -e
tmp=${TMPDIR:-/tmp}
big=${ARCHIVE_BENCH_FILE:-$tmp/archive_bench_100mb.txt}
folder=${ARCHIVE_BENCH_FOLDER:-$tmp/archive_bench_files}
t() { start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); echo "$(echo "($end - $start) * 1000" | bc) ms"; }
echo "zlib-flate -compress:   $(t sh -c "zlib-flate -compress=6 < '$big' > '$big.zf'")"
echo "zlib-flate -uncompress: $(t sh -c "zlib-flate -uncompress < '$big.zf' > '$big.zfback'")"
echo "zip -r -6:              $(t sh -c "rm -f '$tmp/peer.zip'; cd '$folder/..' && zip -qr6 '$tmp/peer.zip' '$(basename "$folder")'")"
echo "unzip -p:               $(t sh -c "unzip -p '$tmp/peer.zip' > /dev/null")"
py=python3; [ -x /usr/bin/python3 ] && py=/usr/bin/python3  # the Debian peers install there
echo "Pillow GIF save+load:   $(t $py -c "
from PIL import Image
import random, io
random.seed(3)
w=2048; h=2048
im=Image.frombytes('P',(w,h),bytes(random.randrange(64) for _ in range(w*h)))
b=io.BytesIO(); im.save(b,'GIF'); b.seek(0); Image.open(b).load()")"
