#!/bin/sh
# A script that makes, exports and loads images but shows no window maps no
# toolkit library: the window layer's back end stays unloaded.
# Usage: graphics_no_toolkit.sh PROGRAM
program=$1
folder=$(mktemp -d) || exit 2
trap 'rm -rf "$folder"' EXIT
cat > "$folder/images.cx" <<CX
int main() {
  handle h;
  h = ImageCreate(64, 48, 0x336699);
  ImageExport(h, "$folder/a.png");
  ImageExport(h, "$folder/a.gif");
  ImageExport(h, "$folder/a.jpg");
  ImageExport(h, "$folder/a.bmp");
  CloseHandle(h);
  h = ImageLoad("$folder/a.gif");
  ImageResizePercent(h, 50);
  ConsolePrint("%d x %d\n", ImageGetWidth(h), ImageGetHeight(h));
  return 0;
}
CX
output=$(cd "$folder" && LD_DEBUG=files "$program" images.cx 2>"$folder/loads")
case "$output" in
  *"32 x 24"*) ;;
  *) echo "unexpected output: $output"; exit 1 ;;
esac
if grep -i -E "libQt6|qvxwin_qt" "$folder/loads"; then
  echo "a toolkit library was loaded"
  exit 1
fi
exit 0
