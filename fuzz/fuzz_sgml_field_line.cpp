// Reads the comment at a column of one line both straight from the line and
// through the tokenizer: whenever the direct reader takes a comment, the
// field (name, flags, place, slots) and the parser's item and next item
// equal the tokenizer's.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

struct field_line_reading_s {
  std::string field;
  int item[5];
  int next[4];
  std::string next_text;
};

void field_line_capture(sgml_field& f, field_line_reading_s* r) {
  r->field = std::to_string(f.name_token) + "/" + std::to_string(f.flags) + "/" + std::to_string(f.start_x) + "," +
             std::to_string(f.start_y) + "," + std::to_string(f.end_x) + "," + std::to_string(f.end_y);
  for (const sgml_field_param_s& slot : f.parameters)
    if (slot.key || slot.value)
      r->field += "|" + std::to_string(slot.key) + "=" + (slot.value ? slot.value : "(null)") + "/" +
                  std::to_string(slot.flags);
  sgml_parse& p = *f.parser;
  const int item[5] = {p.item_type, p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y};
  std::memcpy(r->item, item, sizeof item);
  const int rc = p.next_item();
  const int next[4] = {rc, p.item_type, p.item_start_x, p.item_end_x};
  std::memcpy(r->next, next, sizeof next);
  r->next_text.assign(p.item_buffer ? p.item_buffer : "", static_cast<size_t>(p.item_length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 2 || size > 8192) return 0;
  // The first byte: where the comment starts (a "<!-- Field:" frame is put
  // there when its top bit is set); the rest is the line, then more lines.
  const size_t at = data[0] & 0x3F;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 0x80) text.insert(std::min(at, text.size()), "<!-- Field: ");
  text += "\n<p>after</p>";
  uint64_t flags = MD_MAP_KEEP_TABS;
  auto doc = std::make_unique<mapped_data>();
  if (doc->map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  auto exchange = std::make_unique<edit_data_exchange>();
  if (exchange->setup_from_mapped_data(doc.get()) < 0) return 0;
  sgml_field direct, tokenized;
  if (direct.set_edit_data_exchange(exchange.get()) < 0 || tokenized.set_edit_data_exchange(exchange.get()) < 0)
    return 0;
  const char* line = nullptr;
  int length = 0;
  if (doc->read_line_in_place(0, &line, &length) != 1) return 0;
  if (static_cast<int>(at) >= length) return 0;
  const int taken = direct.read_plain_comment(line, length, static_cast<int>(at), 0);
  if (taken == 0) return 0;
  field_line_reading_s a, b;
  field_line_capture(direct, &b);
  sgml_parse& p = *tokenized.parser;
  require(p.set_data_range(static_cast<int>(at), 0, -1, -1) >= 0 && p.next_item() >= 0);
  require(p.item_type == SPI_TYPE_TAG && p.get_sgml_element_class()->data.element == 0x40000001u);
  const int read = tokenized.sgml_element_to_field(nullptr);
  require(read == (taken > 0 ? 0 : taken));
  field_line_capture(tokenized, &a);
  require(a.field == b.field);
  require(std::memcmp(a.item, b.item, sizeof a.item) == 0);
  require(std::memcmp(a.next, b.next, sizeof a.next) == 0);
  require(a.next_text == b.next_text);
  return 0;
}
