#!/bin/sh
# The check lists each control of a template that does not fit, and fails.
#   reports_misfits.sh CADREL_RC CHECKER WORK_FOLDER
rc=$1 checker=$2 work=$3
here=$(dirname "$0")
mkdir -p "$work"
"$rc" --dialogs "$here/too_narrow.rc" "$work/too_narrow.dialogs" || exit 1
output=$("$checker" "$work/too_narrow.dialogs")
status=$?
echo "$output"
[ "$status" -eq 1 ] || { echo "expected exit code 1, got $status"; exit 1; }
for expected in '"Files of type:": static text' '"Read &only": check or radio button' ': edit box needs' \
                '1 templates, 3 controls that do not fit'; do
  echo "$output" | grep -qF "$expected" || { echo "missing: $expected"; exit 1; }
done
for fits in '"OK"' '"Bold"' '"Justify all lines"'; do
  echo "$output" | grep -qF "$fits" && { echo "$fits fits but was listed"; exit 1; }
done
exit 0
