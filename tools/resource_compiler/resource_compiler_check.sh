#!/bin/sh
# Bad resource texts: each must fail with its message and leave no output.
program="$1"
work="$2/rc_check"
mkdir -p "$work"
status=0
check() {
  expected="$1"
  printf '%s\n' "$2" > "$work/bad.rc"
  rm -f "$work/out.cpp"
  if "$program" "$work/bad.rc" "$work/out.cpp" register_bad 2> "$work/err.txt"; then
    echo "accepted: $2"; status=1
  elif ! grep -q "$expected" "$work/err.txt"; then
    echo "for: $2"; echo "expected: $expected"; echo "got: $(cat "$work/err.txt")"; status=1
  elif [ -e "$work/out.cpp" ]; then
    echo "output left behind for: $2"; status=1
  fi
}
check "bad.rc(1): error: unclosed string" 'STRINGTABLE BEGIN 1, "open'
check "bad.rc(4): error: END was expected" 'MAIN MENU
BEGIN
  MENUITEM "&Open", 1'
check "is not a number or a defined name" 'MAIN MENU BEGIN MENUITEM "&Open", IDM_UNKNOWN END'
check "unknown menu option 'SHINY'" 'MAIN MENU BEGIN MENUITEM "&Open", 1, SHINY END'
check "an empty pop-up menu" 'MAIN MENU BEGIN POPUP "&File" BEGIN END END'
check "string 5 is defined twice" 'STRINGTABLE BEGIN 5 "a" 5 "b" END'
check "menu 'main' is defined twice" 'MAIN MENU BEGIN MENUITEM "a", 1 END
main MENU BEGIN MENUITEM "b", 2 END'
check "unsupported resource type 'KEYBOARD'" 'KEYS KEYBOARD BEGIN END'
check "accelerator table 'KEYS' has no entries" 'KEYS ACCELERATORS BEGIN END'
check "SHIFT and CONTROL need VIRTKEY" 'KEYS ACCELERATORS BEGIN "a", 1, SHIFT END'
check "an accelerator is either VIRTKEY or ASCII" 'KEYS ACCELERATORS BEGIN "a", 1, VIRTKEY, ASCII END'
check "'VK_F1' is a virtual key: VIRTKEY was expected" 'KEYS ACCELERATORS BEGIN VK_F1, 1 END'
check "unknown accelerator option 'WINDOWS'" 'KEYS ACCELERATORS BEGIN VK_F1, 1, VIRTKEY, WINDOWS END'
check "'^' takes a letter, and only without VIRTKEY" 'KEYS ACCELERATORS BEGIN "^C", 1, VIRTKEY END'
check "a quoted VIRTKEY is a letter or a digit" 'KEYS ACCELERATORS BEGIN "+", 1, VIRTKEY END'
check "one character or ^ and a letter" 'KEYS ACCELERATORS BEGIN "ab", 1 END'
check "bad.rc(2): error: this key is given twice (line 1)" 'KEYS ACCELERATORS BEGIN "C", 1, VIRTKEY, CONTROL
  "c", 2, CONTROL, VIRTKEY END'
check "accelerator table 'keys' is defined twice" 'KEYS ACCELERATORS BEGIN "a", 1 END
keys ACCELERATORS BEGIN "b", 2 END'
check "VK_NOKEY' is not a number or a defined name" 'KEYS ACCELERATORS BEGIN VK_NOKEY, 1, VIRTKEY END'
check "unclosed comment" '/* never closed'
check "control id 7 is used twice (line 1)" 'D DIALOG 0, 0, 10, 10 BEGIN LTEXT "a", 7, 0, 0, 1, 1
LTEXT "b", 7, 0, 0, 1, 1 END'
check "'WS_SHINY' is not a style name" 'D DIALOG 0, 0, 10, 10 STYLE WS_POPUP | WS_SHINY BEGIN END'
check "unknown dialog statement 'COLOUR'" 'D DIALOG 0, 0, 10, 10 COLOUR 5 BEGIN END'
check "a control or END was expected, not 'SLIDER'" 'D DIALOG 0, 0, 10, 10 BEGIN SLIDER 5, 0, 0, 1, 1 END'
check "dialog 'd' is defined twice" 'D DIALOG 0, 0, 10, 10 BEGIN END
d DIALOGEX 0, 0, 10, 10 BEGIN END'
check "x out of range" 'D DIALOG 40000, 0, 10, 10 BEGIN END'
check "'missing.bmp' cannot be read" 'LOGO BITMAP "missing.bmp"'
printf 'not a picture' > "$work/text.bmp"
check "'text.bmp' is not a bitmap file" 'LOGO BITMAP "text.bmp"'
check "'text.bmp' is not an icon file" 'APP ICON "text.bmp"'
check "a quoted icon file name was expected" 'APP ICON 5'
printf '\000\000\001\000\001\000\020\020\000\000\001\000\040\000\377\000\000\000\026\000\000\000' > "$work/cut.ico"
check "'cut.ico' is not an icon file" 'APP ICON "cut.ico"'
# A good table: each chord as {flags, key, id} in the written source.
printf '%s\n' '#define IDM_FIND 7' 'KEYS ACCELERATORS' 'BEGIN' '  VK_F3, 11020, VIRTKEY' \
  '  "C", 11009, VIRTKEY, CONTROL' '  "^Z", 12, ASCII' '  "q", 13' '  VK_NEXT, 11308, VIRTKEY, SHIFT, ALT, NOINVERT' \
  '  "F", IDM_FIND, CONTROL, SHIFT, ALT, VIRTKEY' '  65, 14, ALT' 'END' > "$work/good.rc"
if "$program" "$work/good.rc" "$work/good.cpp" register_good 2> "$work/err.txt"; then
  for chord in '{1, 114, 11020}' '{9, 67, 11009}' '{0, 26, 12}' '{0, 113, 13}' '{23, 34, 11308}' '{29, 70, 7}' \
               '{16, 65, 14}' 'add_accelerator_resource(module, "KEYS", accelerators_0, 7)'; do
    grep -qF "$chord" "$work/good.cpp" || { echo "good.rc: the output lacks $chord"; status=1; }
  done
else
  echo "good.rc refused: $(cat "$work/err.txt")"; status=1
fi
[ $status -eq 0 ] && echo ok
exit $status
