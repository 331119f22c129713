# Child of process_output.cx: runs /bin/echo with the arguments after the
# output file and writes what it printed as one-item cluster text there.
out=$1
shift
printf 'Axes: 1; Items: 1;\r0:"%s"\r' "$(/bin/echo "$@")" > "$out"
