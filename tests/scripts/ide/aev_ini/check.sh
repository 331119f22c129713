#!/bin/bash
# "aev.ini" beside the program: section "Paths" gives the record's seven
# folders, each key its own field, and sets flag 0x4000; without the file
# only tmp_path is filled (the system's temporary folder), and uad_path by
# the files layer when it first names the settings folder. Huge and binary
# files end the run normally.
# Usage: check.sh PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() { echo "FAIL [$case_name]: $*"; failed=1; }

field() { sed -n "s/^$1=//p" "$scratch/program/aev_dump.txt"; }

run_dump() {
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  timeout 30 "$program" /nogui "/runscript:$here/dump.cx" >"$scratch/stdout" 2>&1 </dev/null
  status=$?
  [ "$status" = 0 ] || fail "exit status $status: $(cat "$scratch/stdout")"
  [ -f "$scratch/program/aev_dump.txt" ] || { fail "no dump"; return 1; }
}

aev_bit() { local flags; flags=$(field flags); echo $(( (flags >> 14) & 1 )); }

# Every key to its field.
case_name=all_keys
scratch_with_program "$1"
keys=("Temp Path|tmp_path|$scratch/t/temp/" "Local Application Data Path|lad_path|$scratch/t/local/"
      "User Application Data Path|uad_path|$scratch/t/user/" "Windows Font Folder Path|wff_path|$scratch/t/fonts/"
      "Windows Desktop Folder Path|wdf_path|$scratch/t/desk top/" "Windows My Documents Path|wmd_path|$scratch/t/documents/"
      "Windows Program Files Path|wpf_path|$scratch/t/programs/")
{ printf '[Paths]\r\n'; for row in "${keys[@]}"; do IFS='|' read -r key name value <<<"$row"; printf '%s=%s\r\n' "$key" "$value"; done; } \
  >"$scratch/program/aev.ini"
if run_dump; then
  for row in "${keys[@]}"; do
    IFS='|' read -r key name value <<<"$row"
    [ "$(field "$name")" = "$value" ] || fail "$name is '$(field "$name")', expected '$value'"
  done
  [ "$(aev_bit)" = 1 ] || fail "flag 0x4000 clear"
fi
rm -rf "$scratch"

# A missing file: only tmp_path, the temporary folder. The files layer keeps
# the user's settings folder in uad_path once the settings are first named,
# which start-up does before any script runs.
case_name=missing
scratch_with_program "$1"
if run_dump; then
  [ -n "$(field tmp_path)" ] || fail "tmp_path empty"
  [ "$(field uad_path)" = "$XDG_CONFIG_HOME/" ] || fail "uad_path is '$(field uad_path)'"
  for name in lad_path wff_path wdf_path wmd_path wpf_path; do
    [ -z "$(field "$name")" ] || fail "$name is '$(field "$name")'"
  done
  [ "$(aev_bit)" = 0 ] || fail "flag 0x4000 set"
fi
rm -rf "$scratch"

# An empty "Temp Path" falls back to the temporary folder too.
case_name=empty_temp
scratch_with_program "$1"
printf '[Paths]\r\nTemp Path=\r\nLocal Application Data Path=%s/t/local/\r\n' "$scratch" >"$scratch/program/aev.ini"
if run_dump; then
  [ -n "$(field tmp_path)" ] || fail "tmp_path empty"
  [ "$(field lad_path)" = "$scratch/t/local/" ] || fail "lad_path '$(field lad_path)'"
fi
rm -rf "$scratch"

# A value longer than a field is cut to the field; binary text is read as it is.
case_name=huge_value
scratch_with_program "$1"
long=$(head -c 10000 /dev/zero | tr '\0' 'x')
printf '[Paths]\r\nLocal Application Data Path=%s\r\n' "$long" >"$scratch/program/aev.ini"
if run_dump; then
  length=$(field lad_path | tr -d '\n' | wc -c)
  [ "$length" -gt 0 ] && [ "$length" -lt 4096 ] || fail "lad_path of $length characters"
fi
rm -rf "$scratch"

case_name=binary
scratch_with_program "$1"
head -c 65536 /dev/urandom >"$scratch/program/aev.ini"
run_dump
rm -rf "$scratch"
exit $failed
