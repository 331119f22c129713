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
check "unsupported resource type 'ACCELERATORS'" 'KEYS ACCELERATORS BEGIN END'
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
[ $status -eq 0 ] && echo ok
exit $status
