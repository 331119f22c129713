// Prints, for every byte 1 to 255, the byte after case_change's lower (mode
// 2) and upper (mode 3) case of that byte alone, as three hex numbers a
// line; tools/case_change_cp1252_check.py compares them with Python's
// Windows-1252 round trip.
#include <cstdio>

#include "FrameWork/Editing/editing/editing.h"

int main() {
  for (int b = 1; b < 256; ++b) {
    const char text[2] = {static_cast<char>(b), 0};
    char lower[2] = {0, 0}, upper[2] = {0, 0};
    if (editing::case_change(text, lower, 2) < 0 || editing::case_change(text, upper, 3) < 0) return 1;
    std::printf("%02x %02x %02x\n", b, static_cast<unsigned char>(lower[0]), static_cast<unsigned char>(upper[0]));
  }
  return 0;
}
