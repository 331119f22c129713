#!/bin/sh
# Installs the EDGAR forms component into a scratch prefix and checks that
# the forms data file lands beside the programs, unchanged, with nothing but
# the reference files, the library's two page templates and the notice
# error table beside it.
# Usage: forms_installed.sh CMAKE BUILD_FOLDER FORMS_FILE BIN_FOLDER
cmake=$1 build=$2 forms=$3 bin=$4
prefix=$(mktemp -d) || exit 2
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" --component edgar_forms >/dev/null || exit 1
installed="$prefix/$bin/Templates/EDGAR/EDGARLink Forms.dat"
[ -f "$installed" ] || { echo "not installed: $installed"; exit 1; }
cmp "$forms" "$installed" || exit 1
# Beside it only the ISO reference files the validation reads, where the
# build made them, the hand-over and summary page templates and the error
# definitions the enhanced notice pages read.
for page in quorvanelaunch.htm XFDLSummary.htm; do
  [ -f "$prefix/$bin/Templates/$page" ] || { echo "not installed: Templates/$page"; exit 1; }
done
extra=$(find "$prefix" -type f ! -path "$installed" ! -path "$prefix/$bin/Reference/EDGAR/ISO States.dat" \
  ! -path "$prefix/$bin/Reference/EDGAR/ISO 3166-1.dat" ! -path "$prefix/$bin/Templates/quorvanelaunch.htm" \
  ! -path "$prefix/$bin/Templates/XFDLSummary.htm" ! -path "$prefix/$bin/Help/emlist.xds" | wc -l)
[ "$extra" -eq 0 ] || { echo "the component installs $extra other files"; exit 1; }
