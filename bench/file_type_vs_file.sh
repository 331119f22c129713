#!/bin/sh
# The peer on the files of file_type_bench: `file --mime-type` over the same
# 1,000 files ten times (10,000 detections). Run file_type_bench first so the
# files exist; compare the time printed here with its time.
set -e
folder=${FILE_TYPE_BENCH_FOLDER:-${TMPDIR:-/tmp}/file_type_bench_files}
start=$(date +%s.%N)
for round in 1 2 3 4 5 6 7 8 9 10; do
  find "$folder" -type f -print0 | xargs -0 file --mime-type > /dev/null
done
end=$(date +%s.%N)
echo "file --mime-type, 10,000 files: $(echo "($end - $start) * 1000" | bc) ms"
