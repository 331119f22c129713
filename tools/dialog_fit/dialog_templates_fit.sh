#!/bin/sh
# The CTest check dialog_templates_fit: every dialog template of the
# project's .rc files, laid out in its font as the window layer draws it.
#   dialog_templates_fit.sh CADREL_RC CHECKER SOURCE_ROOT WORK_FOLDER
set -e
rc=$1 checker=$2 root=$3 work=$4
mkdir -p "$work"
rm -f "$work"/*.dialogs
n=0
for file in $(grep -rlE '^[[:space:]]*[A-Za-z0-9_]+[[:space:]]+DIALOG(EX)?([[:space:]]|$)' --include='*.rc' "$root" \
              | grep -v -e '/build' -e '/tests/scripts/' -e '/tools/dialog_fit/tests/' | sort); do
  n=$((n + 1))
  name=$(echo "${file#$root/}" | tr '/' '_')
  "$rc" --dialogs "$file" "$work/$name.dialogs"
done
[ "$n" -gt 0 ] || { echo "no dialog templates found under $root"; exit 1; }
exec "$checker" "$work"/*.dialogs
