// Key translation rows (function ids of the menu function definitions) and
// the US English typing layout.
#include <cstring>

#include "FrameWork/Support/core/window_message_detail.h"

namespace message_detail {

const key_row key_rows[] = {
    {112, 123, UP, UP, UP, 15899, "", nullptr},                       // F1_KEY
    {112, 123, UP, DOWN, UP, 15913, "_SHIFT", nullptr},               // F1_KEY_SHIFT
    {112, 123, DOWN, UP, UP, 15929, "_CONTROL", nullptr},             // F1_KEY_CONTROL
    {112, 123, DOWN, DOWN, UP, 15943, "_SHIFT_CONTROL", nullptr},     // F1_KEY_SHIFT_CONTROL
    {'0', '9', DOWN, UP, UP, 16022, "_CONTROL", nullptr},             // 0_KEY_CONTROL
    {'0', '9', DOWN, DOWN, UP, 16032, "_SHIFT_CONTROL", nullptr},     // 0_KEY_SHIFT_CONTROL
    {'A', 'Z', DOWN, UP, UP, 16046, "_CONTROL", nullptr},             // A_KEY_CONTROL
    {'A', 'Z', DOWN, DOWN, UP, 16076, "_SHIFT_CONTROL", nullptr},     // A_KEY_SHIFT_CONTROL
    {'A', 'Z', UP, DOWN, DOWN, 16106, "_SHIFT_ALT", nullptr},         // A_KEY_SHIFT_ALT
    {'A', 'Z', DOWN, ANY, DOWN, 16136, "_CONTROL_ALT", nullptr},      // A_KEY_CONTROL_ALT
    {13, 13, UP, DOWN, ANY, 16232 - 13, nullptr, "RETURN_KEY_SHIFT"},
    {32, 32, UP, DOWN, ANY, 16233 - 32, nullptr, "SPACE_KEY_SHIFT"},
    {13, 13, DOWN, UP, ANY, 16236 - 13, nullptr, "RETURN_KEY_CONTROL"},
    {32, 32, DOWN, UP, ANY, 16237 - 32, nullptr, "SPACE_KEY_CONTROL"},
    {13, 13, DOWN, DOWN, ANY, 16242 - 13, nullptr, "RETURN_KEY_SHIFT_CONTROL"},
    {32, 32, DOWN, DOWN, ANY, 16243 - 32, nullptr, "SPACE_KEY_SHIFT_CONTROL"},
    {8, 8, UP, UP, DOWN, 16245 - 8, nullptr, "BACKSPACE_KEY_ALT"},
    {46, 46, UP, DOWN, ANY, 16262 - 46, nullptr, "DELETE_KEY_SHIFT"},
    {45, 45, UP, DOWN, ANY, 16292 - 45, nullptr, "INSERT_KEY_SHIFT"},
    {45, 45, DOWN, UP, ANY, 16293 - 45, nullptr, "INSERT_KEY_CONTROL"},
};
const int key_row_count = static_cast<int>(sizeof key_rows / sizeof key_rows[0]);

namespace {

// Punctuation on US keys: the unshifted character, the shifted one, the key.
struct punctuation_key {
  char plain;
  char shifted;
  uint8_t virtual_key;
};
const punctuation_key punctuation[] = {
    {';', ':', 0xBA}, {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD}, {'.', '>', 0xBE}, {'/', '?', 0xBF},
    {'`', '~', 0xC0}, {'[', '{', 0xDB}, {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE},
};
// The shifted characters of the digit keys 0 to 9.
const char shifted_digits[] = ")!@#$%^&*(";

}  // namespace

typing_key typing_key_of(unsigned char c) {
  switch (c) {
    case '\t': return {9, false};
    case '\r': return {13, false};
    case 0x1B: return {27, false};
    case ' ': return {32, false};
    default: break;
  }
  if (c >= '0' && c <= '9') return {c, false};
  if (c >= 'a' && c <= 'z') return {static_cast<uint8_t>(c - 32), false};
  if (c >= 'A' && c <= 'Z') return {c, true};
  if (c == 0) return {0, false};
  if (const char* at = std::strchr(shifted_digits, c)) return {static_cast<uint8_t>('0' + (at - shifted_digits)), true};
  for (const punctuation_key& key : punctuation) {
    if (c == key.plain) return {key.virtual_key, false};
    if (c == key.shifted) return {key.virtual_key, true};
  }
  return {0, false};
}

}  // namespace message_detail
