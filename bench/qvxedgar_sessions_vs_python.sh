#!/usr/bin/env bash
# Times 100 legacy logins (each logged off again) and 1,000 borrows of an
# open session (qvxedgar_sessions_bench) against a python3-requests session
# sending the same login and log-off requests to the same stand-in filing
# site, trusting the same certificates (the system's bundle and the test
# CA, as the HTTP layer does); prints both and the ratios. The Python side
# is also timed trusting the test CA alone, which skips loading the bundle.
# Usage: bench/qvxedgar_sessions_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_sessions_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_sessions_bench)" >&2; exit 1; }
csv=$("$bench" --benchmark_format=csv 2>/dev/null)
login=$(echo "$csv" | awk -F, '/BM_legacy_login/ {print $3}')    # real time, ms
borrow=$(echo "$csv" | awk -F, '/BM_reused_borrow/ {print $3}')  # real time, us
python3 - "$login" "$borrow" <<'PY'
import json, os, subprocess, sys, tempfile, time
import requests
ours_login, ours_borrow = float(sys.argv[1]), float(sys.argv[2])
folder = tempfile.mkdtemp()
server = subprocess.Popen(["/usr/bin/python3", "Modules/EDGAR/access/tests/edgar_stand_in.py", "--port-file",
                           folder + "/port", "--parent", str(os.getpid()), "--folder", folder])
while not os.path.exists(folder + "/port"):
    time.sleep(0.1)
ports = json.load(open(folder + "/ports.json"))
base = "https://localhost:%d/servlet/MultiHandlerServlet" % ports["filing"]
both = folder + "/both.pem"
with open(both, "w") as out:
    out.write(open("/etc/ssl/certs/ca-certificates.crt").read() + open(folder + "/ca.pem").read())
body = "CIK=0000123456&Password=pw%231&handler=login&clientURL=https%3A%2F%2Flocalhost%2F&Logon=Login+to+EDGAR"
form = {"Content-Type": "application/x-www-form-urlencoded"}
def logins(ca):
    session = requests.Session()
    start = time.perf_counter()
    for _ in range(100):
        reply = session.post(base, data=body, headers=form, verify=ca)
        assert "edgar_cookie" in reply.headers.get("Set-Cookie", "")
        session.get(base + "?LogoffBtn=Logoff&handler=logout", verify=ca)
    return (time.perf_counter() - start) / 100 * 1000
same_trust, test_ca_only = logins(both), logins(folder + "/ca.pem")
# A reused borrow sends nothing: the peer's counterpart is finding the
# session cookie in its jar.
session = requests.Session()
session.cookies.set("edgar_cookie", "x=ID.filer01", domain="localhost")
start = time.perf_counter()
for _ in range(1000):
    session.cookies.get("edgar_cookie", domain="localhost")
peer_borrow = (time.perf_counter() - start) / 1000 * 1e6
server.kill()
print(f"legacy login + log-off: ours {ours_login:.1f} ms, python3-requests {same_trust:.1f} ms "
      f"(ratio {same_trust / ours_login:.2f}); python3-requests trusting the test CA alone {test_ca_only:.1f} ms")
print(f"reused borrow: ours {ours_borrow:.3f} us, python3-requests cookie look-up {peer_borrow:.3f} us "
      f"(ratio {peer_borrow / ours_borrow:.1f})")
PY
