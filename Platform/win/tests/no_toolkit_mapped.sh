#!/bin/sh
# CadrelBasic on a script that shows no window maps no toolkit library: the
# dynamic loader's own record of every object it maps (LD_DEBUG=files) must
# name no Qt library, and the program must not ask for one at link time.
# Nor does it link libcurl or OpenSSL, which are opened on first use only,
# nor the polygon back end, Clipper or the shared C++ run-time (the program
# carries its own).
# Usage: no_toolkit_mapped.sh PROGRAM SCRIPT.cx
program=$1 script=$2
log=$(mktemp) || exit 2
trap 'rm -f "$log"' EXIT
LD_DEBUG=files "$program" "$script" > /dev/null 2> "$log"
if ! grep -q "file=" "$log"; then
  echo "the loader wrote no record of mapped files"
  exit 1
fi
if grep -E "file=[^ ]*(libQt6|qvxwin_qt)" "$log"; then
  echo "a toolkit library was mapped"
  exit 1
fi
if readelf -d "$program" | grep -E "NEEDED.*(Qt6|qvxwin)"; then
  echo "the program needs a toolkit library at link time"
  exit 1
fi
if readelf -d "$program" | grep -E "NEEDED.*(libcurl|libssl|libcrypto)"; then
  echo "the program needs libcurl or OpenSSL at link time"
  exit 1
fi
if grep -E "file=[^ ]*(libcurl|libssl|libcrypto)" "$log"; then
  echo "libcurl or OpenSSL was mapped by a script that reaches no network"
  exit 1
fi
if readelf -d "$program" | grep -E "NEEDED.*(libstdc\+\+|libgcc_s|polyclipping|qvxclip)"; then
  echo "the program needs the shared C++ run-time or Clipper at link time"
  exit 1
fi
# The sanitizers' own run-time libraries need the shared C++ run-time, so in
# the sanitizer build (SANITIZER_BUILD=1) only Clipper is looked for.
mapped="libstdc\+\+|libgcc_s|polyclipping|qvxclip"
[ "$SANITIZER_BUILD" = 1 ] && mapped="polyclipping|qvxclip"
if grep -E "file=[^ ]*($mapped)" "$log"; then
  echo "the shared C++ run-time or Clipper was mapped by a script that makes no polygon region"
  exit 1
fi
exit 0
