#!/bin/sh
# Installs the EDGAR forms component into a scratch prefix and checks that
# the forms data file lands beside the programs, unchanged.
# Usage: forms_installed.sh CMAKE BUILD_FOLDER FORMS_FILE BIN_FOLDER
cmake=$1 build=$2 forms=$3 bin=$4
prefix=$(mktemp -d) || exit 2
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" --component edgar_forms >/dev/null || exit 1
installed="$prefix/$bin/Templates/EDGAR/EDGARLink Forms.dat"
[ -f "$installed" ] || { echo "not installed: $installed"; exit 1; }
cmp "$forms" "$installed" || exit 1
# Nothing else belongs to the component.
count=$(find "$prefix" -type f | wc -l)
[ "$count" -eq 1 ] || { echo "the component installs $count files"; exit 1; }
