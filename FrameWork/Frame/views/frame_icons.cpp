// The frame library's small icons, drawn here as 16 by 16 ICO images and put
// into the module's image table: the tab strip's lock and the tab rack's
// keep pin.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "Platform/win/images.h"
#include "Platform/win/input.h"

namespace {

// One 16 by 16, 32-bit ICO file from rows of '#' (dark), '+' (light) and
// '.' (transparent).
std::vector<uint8_t> ico_file(const char* const rows[16]) {
  std::vector<uint8_t> file(6 + 16 + 40 + 16 * 16 * 4 + 16 * 4, 0);
  auto put16 = [&](size_t at, uint16_t v) { file[at] = v & 0xFF, file[at + 1] = v >> 8; };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) file[at + i] = (v >> (8 * i)) & 0xFF;
  };
  put16(2, 1), put16(4, 1);                  // an icon file with one image
  file[6] = 16, file[7] = 16;                // width, height
  put16(10, 1), put16(12, 32);               // planes, bits
  put32(14, static_cast<uint32_t>(file.size() - 22)), put32(18, 22);
  put32(22, 40), put32(26, 16), put32(30, 32);  // header; the height counts the mask
  put16(34, 1), put16(36, 32);
  size_t pixels = 22 + 40, mask = pixels + 16 * 16 * 4;
  for (int y = 0; y < 16; y++) {
    const char* row = rows[15 - y];  // bottom-up
    for (int x = 0; x < 16; x++) {
      uint32_t argb = row[x] == '#' ? 0xFF404040u : row[x] == '+' ? 0xFFE0C040u : 0;
      put32(pixels + (y * 16 + x) * 4, argb);
      if (!argb) file[mask + y * 4 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return file;
}

const char* const lock_rows[16] = {
    "................", "................", ".....######.....", "....##....##....", "....#......#....",
    "....#......#....", "...##########...", "...#++++++++#...", "...#++++++++#...", "...#+++##+++#...",
    "...#+++##+++#...", "...#++++++++#...", "...#++++++++#...", "...##########...", "................",
    "................"};
const char* const keep_rows[16] = {
    "................", "......####......", ".....#++++#.....", ".....#++++#.....", ".....#++++#.....",
    ".....#++++#.....", "....########....", "...#++++++++#...", "...##########...", ".......##.......",
    ".......##.......", ".......##.......", ".......##.......", "........#.......", "................",
    "................"};

// A 32 by 32 grip cursor: two edges with arrows away from them, across
// (moving a horizontal edge up and down) or upright.
std::vector<uint32_t> grip_cursor_pixels(bool horizontal_edge) {
  std::vector<uint32_t> argb(32 * 32, 0);
  auto dot = [&](int x, int y) {
    if (!horizontal_edge) std::swap(x, y);
    argb[y * 32 + x] = 0xFF000000u;
  };
  for (int x = 6; x < 26; x++) dot(x, 14), dot(x, 17);
  for (int y = 4; y < 28; y++) dot(15, y), dot(16, y);
  for (int i = 0; i < 4; i++)
    for (int x = 15 - i; x <= 16 + i; x++) dot(x, 4 + i), dot(x, 27 - i);
  return argb;
}

}  // namespace

int register_frame_icons(HINSTANCE module) {
  std::vector<uint8_t> lock = ico_file(lock_rows), keep = ico_file(keep_rows);
  std::vector<uint32_t> across = grip_cursor_pixels(true), upright = grip_cursor_pixels(false);
  bool ok = win::add_icon_resource(module, "TAB_LOCK_ICON", lock.data(), lock.size()) &&
            win::add_icon_resource(module, "TAB_KEEP_ICON", keep.data(), keep.size()) &&
            win::add_cursor_resource(module, "GRIP_CUR_H", 32, 32, 16, 16, across.data()) &&
            win::add_cursor_resource(module, "GRIP_CUR_V", 32, 32, 16, 16, upright.data());
  return ok ? 0 : -1;
}
