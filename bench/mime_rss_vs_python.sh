#!/usr/bin/env bash
# Times the MIME reader on a 100 MB message against Python's email package
# (parse, then every leaf part's decoded payload), and the feed reader on a
# 10 MB RSS 2.0 feed and a 10 MB Atom feed against feedparser, with
# hyperfine.  The message holds nested multiparts, base64 attachments (made
# of the Python manual's files), quoted-printable and 7bit text; the feeds'
# items carry titles, links, guids, dates and escaped or CDATA descriptions
# taken from the manual's paragraphs.  Prints hyperfine's summary and the
# ratio (ours / peer) for each input.
# Usage: bench/mime_rss_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
mime="$build/FrameWork/SGML/structure/mime_data_peer"
rss="$build/FrameWork/SGML/structure/rss_data_peer"
for tool in "$mime" "$rss"; do
  [ -x "$tool" ] || { echo "build $tool first (cmake --build $build --target mime_data_peer rss_data_peer)" >&2; exit 1; }
done
command -v hyperfine > /dev/null || { echo "hyperfine is needed" >&2; exit 1; }
work=$(mktemp -d /tmp/cadrel_mime_rss_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work" <<'PY'
import email.charset, email.encoders, html, os, re, sys
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
work = sys.argv[1]
root = "/usr/share/doc/python3.11/html"
pages = sorted(os.path.join(r, f) for r, _, fs in os.walk(root) for f in fs if f.endswith(".html"))
others = sorted(os.path.join(r, f) for r, _, fs in os.walk(root) for f in fs if not f.endswith(".html"))
qp = email.charset.Charset("utf-8")
qp.body_encoding = email.charset.QP

# 100 MB: one message per chapter of mail (a text body, its HTML
# alternative, attachments), all in one mixed message.
msg = MIMEMultipart("mixed")
msg["Subject"] = "archive"
size, k = 0, 0
while size < 100 * 1024 * 1024:
    page = pages[k % len(pages)]
    text = open(page, encoding="utf-8", errors="replace").read()
    plain = re.sub(r"<[^>]+>", "", text)
    alt = MIMEMultipart("alternative")
    alt.attach(MIMEText(plain, "plain", "us-ascii" if plain.isascii() and k % 2 == 0 else qp))
    alt.attach(MIMEText(text, "html", qp))
    mixed = MIMEMultipart("mixed")
    mixed.attach(alt)
    for other in others[(k * 3) % len(others):(k * 3) % len(others) + 3]:
        data = open(other, "rb").read()
        part = MIMEApplication(data, Name=os.path.basename(other))
        part.add_header("Content-Disposition", "attachment", filename=os.path.basename(other))
        mixed.attach(part)
    msg.attach(mixed)
    size += sum(len(p.get_payload()) for p in mixed.walk() if not p.is_multipart())
    k += 1
with open(os.path.join(work, "message.eml"), "wb") as f:
    f.write(msg.as_bytes())

# 10 MB feeds: items from the manual's paragraphs.
paragraphs = []
for page in pages:
    text = open(page, encoding="utf-8", errors="replace").read()
    paragraphs += [p for p in re.findall(r"<p>(.*?)</p>", text, re.S) if len(p) > 80]
def items(limit):
    out, size, k = [], 0, 0
    while size < limit:
        p = paragraphs[k % len(paragraphs)]
        title = html.escape(re.sub(r"<[^>]+>", "", p)[:70].strip())
        yield k, title, p
        size += len(p) + 300
        k += 1
with open(os.path.join(work, "feed.rss"), "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<rss version="2.0"><channel>\n'
            "<title>Python manual</title><link>https://docs.python.org/3/</link>"
            "<description>Paragraphs</description>\n")
    for k, title, p in items(10 * 1024 * 1024):
        body = "<![CDATA[%s]]>" % p if k % 2 else html.escape(p)
        f.write("<item><title>%s</title><link>https://docs.python.org/3/p/%d.html</link>"
                "<guid isPermaLink=\"false\">p-%d</guid><pubDate>Mon, 06 Sep 2021 16:45:00 GMT</pubDate>"
                "<description>%s</description></item>\n" % (title, k, k, body))
    f.write("</channel></rss>\n")
with open(os.path.join(work, "feed.atom"), "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<feed xmlns="http://www.w3.org/2005/Atom">\n'
            "<title>Python manual</title><link href=\"https://docs.python.org/3/\"/>"
            "<id>urn:python-manual</id><updated>2021-09-06T16:45:00Z</updated>\n")
    for k, title, p in items(10 * 1024 * 1024):
        f.write("<entry><title>%s</title><link href=\"https://docs.python.org/3/p/%d.html\"/>"
                "<id>urn:p-%d</id><updated>2021-09-06T16:45:00Z</updated>"
                "<summary type=\"html\">%s</summary></entry>\n" % (title, k, k, html.escape(p)))
    f.write("</feed>\n")
PY

cat > "$work/email_peer.py" <<'PY'
import email, email.policy, sys
with open(sys.argv[1], "rb") as f:
    msg = email.message_from_binary_file(f, policy=email.policy.compat32)
parts = total = 0
for part in msg.walk():
    parts += 1
    if not part.is_multipart():
        total += len(part.get_payload(decode=True) or b"")
print(parts, "parts", total, "bytes")
PY
cat > "$work/feedparser_peer.py" <<'PY'
import feedparser, sys
d = feedparser.parse(sys.argv[1])
print(len(d.entries), "items")
PY

echo "ours:  $("$mime" -s "$work/message.eml")"
echo "email: $(/usr/bin/python3 "$work/email_peer.py" "$work/message.eml")"
for feed in feed.rss feed.atom; do
  echo "ours:       $("$rss" -s "$work/$feed")"
  echo "feedparser: $(/usr/bin/python3 "$work/feedparser_peer.py" "$work/$feed")"
done

run() {  # name, input, our command, peer name, peer command
  local json="$work/$1.json"
  hyperfine -N --warmup 1 --runs "${RUNS:-3}" --export-json "$json" -n ours "$3" -n "$4" "$5" | sed -n '/Summary/,$p'
  /usr/bin/python3 - "$json" "$2" "$1" <<'PY'
import json, os, sys
r = json.load(open(sys.argv[1]))["results"]
mb = os.path.getsize(sys.argv[2]) / 1048576
ours, peer = r[0]["mean"], r[1]["mean"]
print("%s (%.1f MB): ours %.0f ms (%.1f MB/s), %s %.0f ms (%.1f MB/s), ratio %.2f"
      % (sys.argv[3], mb, ours * 1000, mb / ours, r[1]["command"], peer * 1000, mb / peer, ours / peer))
PY
}
run mime "$work/message.eml" "$mime -s $work/message.eml" email "/usr/bin/python3 $work/email_peer.py $work/message.eml"
run rss "$work/feed.rss" "$rss -s $work/feed.rss" feedparser "/usr/bin/python3 $work/feedparser_peer.py $work/feed.rss"
run atom "$work/feed.atom" "$rss -s $work/feed.atom" feedparser "/usr/bin/python3 $work/feedparser_peer.py $work/feed.atom"
