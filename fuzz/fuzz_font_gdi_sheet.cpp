// Hostile GDI translate sheets: whatever cells, codes, ranges and scales a
// sheet holds, loading it must stay inside the index table and the record
// fields, and every translation must answer a record of the sheet or leave
// the character as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  xStringPool pool;
  if (pool.append_string(reinterpret_cast<const char*>(data), static_cast<int>(size)) < 0) return 0;
  log messages;
  require(charset::gdi_translate_load(&pool, "fuzz", &messages) == 0);
  for (int i = 0; i < charset::gdi_translate_font_count(); ++i) {
    const gdix_font_s* font = charset::gdi_translate_font(i);
    require(std::memchr(font->source_font, 0, sizeof font->source_font) != nullptr);
    require(font->highest < 0 || font->lowest <= font->highest);
  }
  // Codes from the input itself, the ends of the ranges and U+FEFF.
  uint32_t codes[8] = {0, 0xFEFF, 0x10FFFF, 0xFFFFFFFFu, 0x100, 0x2316, 0, 0};
  if (size >= 4) std::memcpy(&codes[6], data, 4);
  if (size >= 8) std::memcpy(&codes[7], data + size - 4, 4);
  for (uint32_t code : codes) {
    uint32_t character = code;
    char font[32];
    std::memset(font, 'x', sizeof font);
    font[31] = 0;
    float scale = 0;
    int result = charset::gdi_translate_character(&character, font, &scale);
    require(result >= 0 && result <= 0xFFFF);
    require(std::memchr(font, 0, sizeof font) != nullptr);
    if (code == 0xFEFF) require(character == 0x2060);
  }
  charset::gdi_translate_clear();
  return 0;
}
