#!/usr/bin/env bash
# Times scripts that call HTTPGetFile and FTPGetFile on files served by the
# tests' local servers on 127.0.0.1 against the curl command line fetching
# the same files (best of three each), and prints the ratios.
# Usage: bench/internet_scripts_vs_curl.sh [build folder] [HTTP megabytes] [FTP megabytes]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
http_mb=${2:-1000}
ftp_mb=${3:-200}
program="$build/Applications/Console/CadrelBasic"
[ -x "$program" ] || { echo "build $program first (cmake --build $build --target CadrelBasic)" >&2; exit 1; }
command -v curl >/dev/null || { echo "the curl command is not installed" >&2; exit 1; }

work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
mkdir -p "$work/root" "$work/config" "$work/data" "$work/tmp"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work/tmp"
head -c $((http_mb * 1000000)) /dev/urandom >"$work/http.bin"
head -c $((ftp_mb * 1000000)) /dev/urandom >"$work/root/ftp.bin"

wait_port() {
  for _ in $(seq 600); do [ -s "$1" ] && { cat "$1"; return; }; sleep 0.1; done
  echo "a local server did not start" >&2
  exit 1
}
python3 FrameWork/Support/files/tests/http_test_server.py --port-file "$work/http.port" --parent $$ &
pids+=($!)
/usr/bin/python3 FrameWork/Support/files/tests/ftp_test_server.py --port-file "$work/ftp.port" --parent $$ \
  --root "$work/root" &
pids+=($!)
http_url="http://127.0.0.1:$(wait_port "$work/http.port")/file?name=$work/http.bin"
ftp_port=$(wait_port "$work/ftp.port")

cat >"$work/http.cx" <<CX
int main() {
  dword status;
  status = HTTPGetFile("$http_url", "$work/ours.bin", 0x5);
  if (status != 200) {
    ConsolePrint("HTTPGetFile gave %08X\n", status);
  }
  return 0;
}
CX
cat >"$work/ftp.cx" <<CX
int main() {
  handle h;
  h = FTPOpenConnection("127.0.0.1", "anonymous", "", $ftp_port, 1);
  if (FTPGetFile(h, "/ftp.bin", "$work/ours.bin") != 0) {
    ConsolePrint("FTPGetFile failed %08X\n", GetLastError());
  }
  return 0;
}
CX

# The best of three runs of a command, in seconds.
best_of_three() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
}

report() {
  python3 - "$1" "$2" "$3" "$4" <<'PY'
import sys
what, mb, peer, ours = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
print("%s %.0f MB: curl %.3f s (%.0f MB/s), script %.3f s (%.0f MB/s), ratio script/curl %.2f"
      % (what, mb, peer, mb / peer, ours, mb / ours, ours / peer))
PY
}

curl_http=$(best_of_three curl -s -f -o "$work/curl.bin" "$http_url")
ours_http=$(best_of_three "$program" "$work/http.cx")
cmp -s "$work/http.bin" "$work/ours.bin" || echo "note: the script's HTTP copy differs"
report "HTTPGetFile" "$http_mb" "$curl_http" "$ours_http"

curl_ftp=$(best_of_three curl -s -f -o "$work/curl.bin" "ftp://127.0.0.1:$ftp_port/ftp.bin")
ours_ftp=$(best_of_three "$program" "$work/ftp.cx")
cmp -s "$work/root/ftp.bin" "$work/ours.bin" || echo "note: the script's FTP copy differs"
report "FTPGetFile" "$ftp_mb" "$curl_ftp" "$ours_ftp"
