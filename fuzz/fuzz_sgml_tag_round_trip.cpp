// A tag read by the tokenizer, written back as tag text and read again must
// give the same element and the same slots (each value as text), under the
// writing options of the first byte: no quotes, single quotes, XML style.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "fuzz/fuzz_require.h"

namespace {

// The slots that the writer writes, as token and value text.
std::vector<std::string> written_slots(sgml_element& e) {
  std::vector<std::string> out;
  for (int i = 0; i < e.data.parameter_count; ++i) {
    const sgml_parameter_s s = e.data.parameters[i];
    if (!s.token || (s.flags & 0x3FF) || s.token == SGML_EMPTY_TAG_MARKER) continue;
    char value[8192] = "";
    e.pv_to_string(s.value, value, sizeof value, s.token);
    std::string name = sgml_is_heap_string(s.token) ? std::string(e.get_string_pointer(s.token))
                                                    : std::to_string(s.token);
    out.push_back(name + "=" + value);
  }
  return out;
}

// Whether a slot's value text holds a character reference. The writer keeps
// such a reference as it stands (a caller's value may carry escaped text), so
// a value read from "&amp;quot;" is written as "&quot;" and read back as a
// quote: such a tag does not round-trip by design.
bool holds_reference(const std::string& slot) {
  for (size_t at = slot.find('&', slot.find('=')); at != std::string::npos; at = slot.find('&', at + 1)) {
    char16_t unit = 0;
    int length = 0;
    if (character_entities::entity_to_wchar(slot.c_str() + at, &unit, 0, &length) >= 0 && length > 0) return true;
  }
  return false;
}

int read_one(sgml_parse& parser, const std::string& text, std::vector<char>& buffer) {
  if (parser.set_string(text.c_str()) < 0) return -1;
  return parser.next_item(buffer.data(), static_cast<int>(buffer.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  static dtd* html = [] {
    dtd* d = new dtd;
    d->default_html(4, nullptr);
    return d;
  }();
  static const uint32_t writing[] = {0, 0x100, 0x200, 0x1000 | 1, 1};
  html->dtd_flags = (html->dtd_flags & ~0x1303u) | writing[data[0] % 5];
  const std::string text = "<" + std::string(reinterpret_cast<const char*>(data + 1), size - 1);

  sgml_element element;
  element.set_dtd(html);
  element.set_parse_flags(0x20000);
  sgml_parse parser;
  parser.set_sgml_element_class(&element);
  std::vector<char> buffer(16384);
  if (read_one(parser, text, buffer) != 0 || parser.item_type != SPI_TYPE_TAG) return 0;
  const uint32_t token = element.data.element;
  // Only ordinary tags that were read to their ">".
  if ((token & 0xF0000000u) == 0x40000000u || !token) return 0;
  if (parser.item_result & (SPI_RC_NO_CLOSE_ERROR | SPI_RC_OVERFLOW | SPI_RC_TAG_ERROR | SPI_RC_ELEMENT_ERROR))
    return 0;
  const std::vector<std::string> first = written_slots(element);
  for (const std::string& slot : first)
    if (holds_reference(slot)) return 0;
  std::vector<char> written(65536);
  if (element.element_to_string(written.data(), static_cast<int>(written.size())) < 0) return 0;
  const std::string again(written.data());
  require(read_one(parser, again, buffer) == 0);
  require(parser.item_type == SPI_TYPE_TAG);
  require(sgml_is_heap_string(token) || element.data.element == token);
  // A value the reading refused but keeps as written (one over several
  // lines, one beyond ASCII) may read cleanly once the writer has quoted and
  // escaped it: every slot read cleanly the first time reads the same again,
  // in order, beside any such newcomers.
  const std::vector<std::string> second = written_slots(element);
  size_t found = 0;
  for (const std::string& slot : second)
    if (found < first.size() && slot == first[found]) ++found;
  require(found == first.size());
  return 0;
}
