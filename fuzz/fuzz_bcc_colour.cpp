// The colourers of bg_color_code over random text: the first byte picks the
// document's type (markup, EDGAR, C, Cadrel, script), the next two a range
// of lines; the rest is the document. Every colouring ends, leaves one
// attribute word a character, and changes no bit outside the colour fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Tools/colour/bg_color_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const uint32_t types[] = {FT_HTML, FT_ANSI, FT_C, FT_CADREL, FT_JAVASCRIPT, FT_PHP, FT_XML, FT_C_HEADER};
  const uint32_t type = types[data[0] & 7];
  std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  for (char& c : text)
    if (c == 0) c = ' ';
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  document.file_type = type;
  const int lines = document.get_total_lines();
  if (lines == 0) return 0;
  bg_color_code colour(&document);
  colour.edgar_features = 1;
  static const char pool[] = "main\0printf\0strlen\0";
  static const int32_t index[] = {0, 5, 12};
  colour.function_pool = pool;
  colour.function_index = index;
  colour.function_count = 3;
  if (colour.create_eda() < 0) std::abort();
  const int first = data[1] % lines;
  const int last = first + data[2] % (lines - first);
  if (colour.read_lines(first, last) < 0) std::abort();
  if (colour.segment_attributes.size() != colour.segment_text.size()) std::abort();
  for (uint32_t w : colour.segment_attributes)
    if (w & ~(BCC_ATTR_COLOUR_BITS | BCC_ATTR_NO_COLOUR)) std::abort();  // the document's words were 0
  return 0;
}
