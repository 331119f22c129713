// Transformation format names and codes, both ways, over the one format
// keyword list of the iXBRL DTD.
#include "FrameWork/SGML/ixbrl/ixbrl_formats.h"

#include <cstring>

#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Turns a format name into a code by a linear search of the DTD keyword list, and a code back into
// a name by using its low 16 bits as the index into that same list.
const char* const* format_names() { return ixbrl_dtd::get_keyword_list(IX_ATTRIBUTE_FORMAT); }

}  // namespace

int ixbrl_formats::name_to_code(const char* name, uint32_t* code) {
  if (code) *code = 0;
  if (!name) return ERROR_PARAMETER;
  const char* const* names = format_names();
  for (int i = 0; names[i][0]; ++i) {
    if (std::strcmp(names[i], name) != 0) continue;
    if (code) *code = IX_FORMAT_CLASS | static_cast<uint32_t>(i);
    return 0;
  }
  return ERROR_EOD;
}

const char* ixbrl_formats::code_to_name(uint32_t code) {
  const uint32_t index = code & 0xFFFFu;
  // Code 0x380000AD gives index 173, the last name; the upper bits are not compared with
  // IX_FORMAT_CLASS.
  if (index < 1 || index > static_cast<uint32_t>(IX_FORMAT_COUNT)) return nullptr;
  return format_names()[index];
}

int ixbrl_formats::code_to_name(uint32_t code, char* output, int size) {
  if (!output || size <= 0) return ERROR_PARAMETER;
  output[0] = 0;
  const char* name = code_to_name(code);
  if (!name) return ERROR_EOD;
  // A longer name is cut to size - 1 characters and the call still returns 0.
  const size_t length = std::min(std::strlen(name), static_cast<size_t>(size - 1));
  std::memcpy(output, name, length);
  output[length] = 0;
  return 0;
}
