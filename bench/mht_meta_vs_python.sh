#!/usr/bin/env bash
# MHT to HTML beside Python's email reading and decoding the same archive,
# and metafile text beside emf2svg-conv on the same metafiles: each side run
# as a process, best of three wall-clock times, and the ratios.
# The archive is libxslt's API manual as Debian installs it
# (libxslt1-dev: every page of html/html/ with its pictures), built with
# Python's email; the metafiles are tests/data/metafiles/ copied 200 times.
# Usage: bench/mht_meta_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
peer="$build/FrameWork/Translate/conversion/mht_meta_peer"
[ -x "$peer" ] || { echo "build $peer first (cmake --build $build --target mht_meta_peer)" >&2; exit 1; }
manual=/usr/share/doc/libxslt1-dev/html/html
[ -d "$manual" ] || { echo "libxslt1-dev's manual is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$manual" "$work/manual.mht" <<'PY'
import email.charset, glob, os, sys
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.mime.image import MIMEImage
from email import policy
message = MIMEMultipart("related", type="text/html")
charset = email.charset.Charset("utf-8")
charset.body_encoding = email.charset.QP
for page in sorted(glob.glob(sys.argv[1] + "/*.html")):
    part = MIMEText(open(page, encoding="latin-1").read(), "html", charset)
    part["Content-Location"] = "file:///C:/manual/" + os.path.basename(page)
    message.attach(part)
for picture in sorted(glob.glob(sys.argv[1] + "/*.png")):
    part = MIMEImage(open(picture, "rb").read(), "png")
    part["Content-Location"] = "file:///C:/manual/" + os.path.basename(picture)
    message.attach(part)
open(sys.argv[2], "wb").write(message.as_bytes(policy=policy.SMTP))
PY
cat > "$work/read.py" <<'PY'
import email, sys
message = email.message_from_bytes(open(sys.argv[1], "rb").read())
total = 0
for part in message.walk():
    if not part.is_multipart():
        total += len(part.get_payload(decode=True) or b"")
PY

best() {  # best of three wall-clock seconds of the command
  local best_time=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    local t
    t=$(echo "$end - $start" | bc)
    if [ -z "$best_time" ] || [ "$(echo "$t < $best_time" | bc)" = 1 ]; then best_time=$t; fi
  done
  echo "$best_time"
}

size=$(stat -c %s "$work/manual.mht")
ours=$(best "$peer" mht "$work/manual.mht" "$work/manual.htm")
python=$(best python3 "$work/read.py" "$work/manual.mht")
printf 'MHT to HTML, %d bytes: ours %.3f s, Python email %.3f s, ratio %.2f\n' "$size" "$ours" "$python" \
  "$(echo "$python / $ours" | bc -l)"

if command -v emf2svg-conv >/dev/null; then
  files=()
  for i in $(seq 1 200); do
    cp tests/data/metafiles/libreoffice_slide.emf "$work/m$i.emf"
    files+=("$work/m$i.emf")
  done
  ours=$(best "$peer" metatext "${files[@]}")
  loop() { for f in "${files[@]}"; do emf2svg-conv -i "$f" -o "$f.svg"; done; }
  theirs=$(best loop)
  printf 'Metafile text, 200 files: ours %.3f s, emf2svg-conv %.3f s, ratio %.2f\n' "$ours" "$theirs" \
    "$(echo "$theirs / $ours" | bc -l)"
fi
