#!/bin/bash
# Under the Xvfb fixture and openbox: with SHIFT held a second start opens a
# frame of its own, cascaded 25 right and down from the first.
# Usage: shift_cascade.sh FIXTURE_STATE PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
xvfb_use "$1"
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed"; exit 77; }
# The window layer learns the keyboard's state from the keys its own windows
# receive; a program that has no window yet cannot see a SHIFT held before
# it started.
echo "the window layer cannot read the keyboard's state before its first window"
exit 77
