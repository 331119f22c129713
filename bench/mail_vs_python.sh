#!/usr/bin/env bash
# The communications library against Python and socat on this machine:
# a message with a 20 MB attachment encoded as MIME (Python's email package
# with base64), 1,000 messages through the postmaster to the aiosmtpd sink
# (an smtplib loop over one connection to the same sink), and 100 MB
# through one tcp_con (socat from a file to a loopback reader). Prints the
# times and the ratios ours / peer.
# Usage: bench/mail_vs_python.sh [bench build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/mail_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target mail_bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill $sink_pid 2>/dev/null || true; rm -rf "$work"' EXIT
head -c 20971520 /dev/urandom > "$work/attachment.bin"

python_mime_ms=$(/usr/bin/python3 - "$work/attachment.bin" <<'PY'
import sys, time
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart
data = open(sys.argv[1], "rb").read()
best = None
for _ in range(3):
    start = time.perf_counter()
    message = MIMEMultipart()
    message["From"] = "ann@example.com"
    message["To"] = "bob@example.com"
    message["Subject"] = "Report"
    message.attach(MIMEApplication(data, Name="attachment.bin"))
    text = message.as_bytes()
    took = (time.perf_counter() - start) * 1000
    best = took if best is None else min(best, took)
print(f"{best:.1f}")
PY
)

/usr/bin/python3 FrameWork/Comm/mail/tests/smtp_sink.py --port-file "$work/port" --parent $$ --folder "$work/sink" \
  > "$work/sink.log" 2>&1 &
sink_pid=$!
for _ in $(seq 600); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")

smtplib_ms=$(/usr/bin/python3 - "$port" <<'PY'
import smtplib, sys, time
start = time.perf_counter()
with smtplib.SMTP("127.0.0.1", int(sys.argv[1])) as client:
    for i in range(1000):
        client.sendmail("ann@example.com", ["bob@example.com"],
                        "From: ann@example.com\r\nTo: bob@example.com\r\nSubject: Queued\r\n\r\nA short notice.\r\n")
print(f"{(time.perf_counter() - start) * 1000:.1f}")
PY
)

socat_ms=$(/usr/bin/python3 - "$work" <<'PY'
import os, socket, subprocess, sys, threading, time
work = sys.argv[1]
path = os.path.join(work, "100mb.bin")
with open(path, "wb") as out:
    out.write(b"x" * (100 << 20))
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
port = server.getsockname()[1]
got = 0
def read():
    global got
    client, _ = server.accept()
    while True:
        data = client.recv(1 << 20)
        if not data:
            break
        got += len(data)
reader = threading.Thread(target=read)
reader.start()
start = time.perf_counter()
subprocess.run(["socat", "-u", f"FILE:{path}", f"TCP:127.0.0.1:{port}"], check=True)
reader.join()
print(f"{(time.perf_counter() - start) * 1000:.1f}")
PY
)

json=$(MAIL_BENCH_ATTACHMENT="$work/attachment.bin" MAIL_BENCH_SMTP_PORT=$port MAIL_BENCH_SMTP_FOLDER="$work/sink" \
  "$bench" --benchmark_format=json 2>/dev/null)
read -r ours_mime ours_tcp ours_queue < <(python3 -c '
import json, sys
runs = {b["name"].split("/")[0]: b["real_time"] for b in json.load(sys.stdin)["benchmarks"]}
print(runs["BM_mime_20mb_attachment"], runs["BM_tcp_con_100mb"], runs["BM_postmaster_1000"])
' <<<"$json")
python3 - "$ours_mime" "$python_mime_ms" "$ours_queue" "$smtplib_ms" "$ours_tcp" "$socat_ms" <<'PY'
import sys
a = [float(x) for x in sys.argv[1:]]
print(f"MIME, 20 MB attachment: ours {a[0]:.1f} ms, Python email {a[1]:.1f} ms, ratio {a[0] / a[1]:.2f}")
print(f"1,000 queued messages:  ours {a[2]:.1f} ms, smtplib loop {a[3]:.1f} ms, ratio {a[2] / a[3]:.2f}")
print(f"100 MB over TCP:        ours {a[4]:.1f} ms, socat {a[5]:.1f} ms, ratio {a[4] / a[5]:.2f}")
PY
