#!/usr/bin/env bash
# Times loading, and loading then saving, the 100,000-entry mailbox list of
# qvxedgar_mailbox_bench against a Python struct loop over the same file
# (each entry unpacked into its fields, texts cut at their terminator, then
# packed and written back whole; best of three rounds) and prints the ratios,
# also against the loop flushing its file to disk and renaming it as our safe
# save does.
# Usage: bench/qvxedgar_mailbox_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_mailbox_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_mailbox_bench)" >&2; exit 1; }
results=$("$bench" --benchmark_format=csv 2>/dev/null)
ours_load=$(echo "$results" | awk -F, '/BM_MailboxLoad"/ || /^"?BM_MailboxLoad,/ {print $3}' | head -1)
ours_save=$(echo "$results" | awk -F, '/BM_MailboxLoadAndSave/ {print $3}')
# The save ends with the safe save's flush to disk, which the Python loop
# does not do: its processor time is printed beside the wall time.
ours_save_cpu=$(echo "$results" | awk -F, '/BM_MailboxLoadAndSave/ {print $4}')
peer=$(/usr/bin/python3 - /tmp/qvxedgar_mailbox_bench/0000123456.dat <<'PY'
import os, struct, sys, time
path = sys.argv[1]
entry = struct.Struct("<32s260s21s16s21s16s11s55siii")
def load():
    data = open(path, "rb").read()
    marker, version = struct.unpack_from("<II", data)
    out = []
    for at in range(8, len(data), entry.size):
        f = entry.unpack_from(data, at)
        out.append([v.split(b"\0", 1)[0] for v in f[:8]] + list(f[8:]))
    return out
def save(entries, durable=False):
    parts = [struct.pack("<II", 0x10101010, 2)]
    parts += [entry.pack(*e) for e in entries if not (e[8] and not e[9])]
    with open(path + ".py", "wb") as f:
        f.write(b"".join(parts))
        if durable:
            f.flush()
            os.fsync(f.fileno())
    if durable:
        os.replace(path + ".py", path + ".py2")
best_load = best_save = best_durable = 1e9
for _ in range(3):
    t = time.perf_counter(); e = load(); best_load = min(best_load, time.perf_counter() - t)
    t = time.perf_counter(); e = load(); save(e); best_save = min(best_save, time.perf_counter() - t)
    t = time.perf_counter(); e = load(); save(e, True); best_durable = min(best_durable, time.perf_counter() - t)
print("%.3f %.3f %.3f" % (best_load * 1000, best_save * 1000, best_durable * 1000))
PY
)
read -r peer_load peer_save peer_durable <<<"$peer"
awk -v ol="$ours_load" -v os="$ours_save" -v oc="$ours_save_cpu" -v pl="$peer_load" -v ps="$peer_save" -v pd="$peer_durable" 'BEGIN {
  printf "load 100,000 entries: ours %.2f ms, python struct %.2f ms, %.1fx\n", ol, pl, pl / ol
  printf "load and save:        ours %.2f ms, python struct %.2f ms, %.1fx\n", os, ps, ps / os
  printf "  (ours without waiting for the flush to disk: %.2f ms processor time, %.1fx)\n", oc, ps / oc
  printf "  (python also flushing to disk and renaming, as the safe save does: %.2f ms, %.1fx)\n", pd, pd / os
}'
