// Hostile bytes through the RTF token reader and its table processors: the
// first byte picks a processor to run after each destination word, the rest
// is the RTF. Every token keeps its text within bounds and every run ends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/conversion/rtf_support.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const uint8_t pick = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  iStream in;
  in.give_pointer(text.data(), static_cast<int>(text.size()));
  rtf_support reader;
  require(reader.create(&in) == 0);
  static const uint32_t fonttbl = rtf_support::code_of("\\fonttbl");
  static const uint32_t colortbl = rtf_support::code_of("\\colortbl");
  static const uint32_t stylesheet = rtf_support::code_of("\\stylesheet");
  static const uint32_t info = rtf_support::code_of("\\info");
  size_t tokens = 0;
  while (reader.get_token() == 0) {
    require(reader.length >= 0 && reader.length <= RTF_TOKEN_TEXT_SIZE);
    require(reader.text[reader.length] == 0);
    require(reader.kind >= RTF_TOKEN_TEXT && reader.kind <= RTF_TOKEN_GROUP_CLOSE);
    require(++tokens <= text.size() * 2 + 2);
    if (reader.kind != RTF_TOKEN_CONTROL) continue;
    if ((reader.flags & RTF_TF_UNKNOWN_WORD) && (pick & 0x10)) reader.split_control_word();
    int result = 0;
    if (reader.code == fonttbl && (pick & 1)) result = reader.font_table_processor();
    if (reader.code == colortbl && (pick & 2)) result = reader.color_table_processor();
    if (reader.code == stylesheet && (pick & 4)) result = reader.style_table_processor();
    if (reader.code == info && (pick & 8)) {
      rtf_doc_info_s record;
      result = reader.info_processor(&record);
      for (int slot = 0; slot < RDI_SLOT_COUNT; ++slot)
        require(record.slots[slot] >= 0 && record.slots[slot] < RTF_DOC_INFO_AREA);
    }
    require(result >= 0);
  }
  for (const auto& font : reader.fonts) require(std::strlen(font.name) < 256);
  return 0;
}
