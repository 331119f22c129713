#!/usr/bin/env bash
# Times one check of 100 CIK/CCC pairs on each path (qvxedgar_cik_checks_bench)
# against python3-requests making the same requests to the same stand-in:
# the API path's 100 filer-account GETs with the bearer tokens, the web
# path's login and then, per CIK, the CIK/CCC form and the company query.
# Both sides trust the system's bundle and the test CA; prints both and the
# ratios.
# Usage: bench/qvxedgar_cik_checks_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_cik_checks_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_cik_checks_bench)" >&2; exit 1; }
csv=$("$bench" --benchmark_format=csv 2>/dev/null)
api=$(echo "$csv" | awk -F, '/BM_api_checks/ {print $3}')  # real time, ms
web=$(echo "$csv" | awk -F, '/BM_web_checks/ {print $3}')
python3 - "$api" "$web" <<'PY'
import json, os, subprocess, sys, tempfile, time
import requests
ours_api, ours_web = float(sys.argv[1]), float(sys.argv[2])
folder = tempfile.mkdtemp()
server = subprocess.Popen(["/usr/bin/python3", "Modules/EDGAR/access/tests/edgar_stand_in.py", "--port-file",
                           folder + "/port", "--parent", str(os.getpid()), "--folder", folder])
while not os.path.exists(folder + "/port"):
    time.sleep(0.1)
ports = json.load(open(folder + "/ports.json"))
both = folder + "/both.pem"
with open(both, "w") as out:
    out.write(open("/etc/ssl/certs/ca-certificates.crt").read() + open(folder + "/ca.pem").read())
filer, user = open(folder + "/filer.jwt").read(), open(folder + "/user.jwt").read()
ciks = ["%010d" % (100000 + i) for i in range(100)]
def api_checks():
    session = requests.Session()
    headers = {"Authorization": "Bearer %s,%s" % (filer, user), "Accept": "application/json"}
    start = time.perf_counter()
    for cik in ciks:
        reply = session.get("https://localhost:%d/fm/%s" % (ports["api"], cik), headers=headers, verify=both)
        assert reply.json()["filerInfo"][0]["ccc"] == "A1b2#c3d"
    return (time.perf_counter() - start) * 1000
def web_checks():
    session = requests.Session()
    base = "https://localhost:%d/servlet/MultiHandlerServlet" % ports["filing"]
    form = {"Content-Type": "application/x-www-form-urlencoded"}
    start = time.perf_counter()
    body = "CIK=0000123456&Password=pw%231&handler=login&clientURL=https%3A%2F%2Flocalhost%2F&Logon=Login+to+EDGAR"
    assert "edgar_cookie" in session.post(base, data=body, headers=form, verify=both).headers.get("Set-Cookie", "")
    for cik in ciks:
        session.post(base, data="handler=cikccc&CIK=%s&CCC=A1b2%%23c3d" % cik, headers=form, verify=both)
        assert "companyName" in session.get(base + "?handler=companyquery", verify=both).text
    session.get(base + "?LogoffBtn=Logoff&handler=logout", verify=both)
    return (time.perf_counter() - start) * 1000
peer_api = min(api_checks() for _ in range(3))
peer_web = min(web_checks() for _ in range(3))
server.kill()
print(f"100 CIK/CCC checks, API path: ours {ours_api:.0f} ms, python3-requests {peer_api:.0f} ms "
      f"(ratio {peer_api / ours_api:.2f})")
print(f"100 CIK/CCC checks, web path: ours {ours_web:.0f} ms, python3-requests {peer_web:.0f} ms "
      f"(ratio {peer_web / ours_web:.2f})")
PY
