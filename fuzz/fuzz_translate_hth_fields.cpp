// Hostile Word field comments: a begin comment read as an instruction, and
// the same bytes read as a check box's form data. The record's texts stay
// terminated and within their sizes, the result within its bound, and a
// check box's state is one of its values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Translate/exchange/html_to_html.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  static html_to_html converter;
  hth_ms_field_s field{};
  require(converter.parse_ms_field_begin(text.c_str(), &field) == 0);
  require(field.result == &converter.field_buffer);
  require(field.result->size() < HTH_FIELD_RESULT);
  require(field.code >= -1 && field.code < 80);
  require(std::memchr(field.code_word, 0, sizeof field.code_word) != nullptr);
  for (const hth_ms_field_entry_s& entry : field.entries) {
    require(std::memchr(entry.name, 0, sizeof entry.name) != nullptr);
    require(std::memchr(entry.value, 0, sizeof entry.value) != nullptr);
  }
  char value[128];
  const int found = html_to_html::ms_field_get_field_switch(&field, "o", value);
  require(found < 0 || found < HTH_FIELD_ENTRIES);
  hth_ms_checkbox_s box{};
  const int read = html_to_html::ms_field_parse_checkbox(text.c_str(), &box);
  require(std::memchr(box.name, 0, sizeof box.name) != nullptr);
  require(read < 0 ? box.state == -1 : box.state >= 0 && box.state <= 0xFFFF);
  return 0;
}
