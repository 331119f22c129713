// The code array of a document: the scan that finds every VTQ code of an
// area (id attributes and "Set" fields) forwards or backwards, the link
// fields noted on the way, and the look-ups, loads and positioning by index.
#include <cstring>
#include <memory>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/ixbrl/vtq_names.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

constexpr uint32_t A_ID = 0x300000B1u;
constexpr int MESSAGE_NO_TAXONOMY = 1301;
constexpr int ITEM_BUFFER = 1 << 20;

// Reports the internal error under the caller's name and hands back the code, so that a
// precondition check can fail in one return statement.
int no_parser(const char* where) {
  mb::internal(where, 1, ERROR_CONDITION);
  return ERROR_CONDITION;
}

// The kind a decode of the id would give: its two digits, 0 when they are
// missing or not hexadecimal.
int kind_of_id(const char* text) {
  // The text must already be known to start with "vtq_". Each digit is read only when the one
  // before it is there, which keeps the reads inside a short string. For "vtq_2A" the result is 2
  // * 16 + 10 = 42.
  const int high = text[4] ? sgml_ascii::hex_digit(text[4]) : -1;
  const int low = high >= 0 && text[5] ? sgml_ascii::hex_digit(text[5]) : -1;
  return high < 0 || low < 0 ? 0 : high * 16 + low;
}

// The list ends at a zero byte, so kind 0 cannot be named in it and matches only through
// VTQ_STOP_ANY_KIND. A null list matches nothing.
bool in_kinds(const uint8_t* kinds, int kind) {
  if (kinds == nullptr) return false;
  for (; *kinds; ++kinds)
    if (*kinds == VTQ_STOP_ANY_KIND || *kinds == kind) return true;
  return false;
}

// This list too ends at zero, and null means no stop tokens.
bool in_tokens(const uint32_t* tokens, uint32_t token) {
  if (tokens == nullptr) return false;
  for (; *tokens; ++tokens)
    if (*tokens == token) return true;
  return false;
}

// The item buffer of a scan: the parser's default one (named by a null
// buffer), else one of its own.
struct scan_buffer {
  explicit scan_buffer(sgml_parse* parser) {
    char* fallback = nullptr;
    parser->get_default_item_buffer(&fallback);
    // When the parser has a default buffer, text stays null and size 0, and these are passed on to
    // next_item as they are. Only without one is a megabyte allocated, which lives as long as this
    // object.
    if (fallback == nullptr) {
      own.reset(new char[ITEM_BUFFER]);
      text = own.get();
      size = ITEM_BUFFER;
    }
  }
  char* text = nullptr;
  int size = 0;
  std::unique_ptr<char[]> own;
};

// One pass of the code finder over an area: the parser, the field reader of
// comments and the object's link slots.
class vtq_scan {
 public:
  // Members are initialised in the order of their declaration, so parser must stay declared before
  // buffer, whose constructor calls it.
  vtq_scan(vtq_support* owner, progress* bar) : owner(owner), parser(owner->parser), bar(bar), buffer(parser) {}

  // The code text of the element the parser stands on (empty for none),
  // noting a link field on the way.
  const char* code_text() {
    text[0] = 0;
    sgml_element* element = parser->get_sgml_element_class();
    if (element == nullptr) return text;
    if (element->data.element != TOKEN_MARKUP_COMMENT) {
      if (element->get_parameter(A_ID, text, sizeof text) < 0) text[0] = 0;
      return text;
    }
    // A comment counts only when it parses as a "Set" field. The field named "vtq" carries its
    // code in the ID property, where other elements have it in the id attribute.
    if (field.sgml_element_to_field(element) < 0 || field.name_token != SGML_FIELD_NAME_SET) return text;
    char name[64] = "";
    if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), name, sizeof name) < 0) return text;
    if (sgml_ascii::equal_no_case(name, "vtq")) {
      if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_ID), text, sizeof text) < 0) text[0] = 0;
      return text;
    }
    // text is still empty here, so a link field is noted but never taken for a code by the scan.
    if (sgml_ascii::equal_no_case(name, "vtq_link")) note_link(element);
    return text;
  }

  // Progress by the element's end line against the divisor; nothing when
  // the divisor is zero.
  int report(int done, int divisor) {
    if (bar == nullptr || divisor <= 0) return 0;
    const int percentage = static_cast<int>(static_cast<int64_t>(done) * 100 / divisor);
    // The bar is updated only when the whole percentage changes, not for each tag. A negative
    // result from the bar is passed on and ends the scan.
    if (percentage == last_percentage) return 0;
    last_percentage = percentage;
    const int rc = progress_seam::update(bar, percentage);
    return rc < 0 ? rc : 0;
  }

  vtq_support* owner;
  sgml_parse* parser;
  progress* bar;
  scan_buffer buffer;
  sgml_field field;
  int last_percentage = -1;
  char text[VTQ_MAX_ID + 1] = {};

 private:
  // The position comes from the parser's current item, so this must run before the parser moves
  // on. A later field with the same id overwrites the slot, which leaves the one read last.
  void note_link(const sgml_element*) {
    char id[16] = "";
    if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_ID), id, sizeof id) < 0) return;
    // The order matters: a name's index is its slot in link_area and link_target.
    static const char* const names[VTQ_LINK_COUNT] = {"XFR", "XET", "SO"};
    for (int slot = 0; slot < VTQ_LINK_COUNT; ++slot) {
      if (!sgml_ascii::equal_no_case(id, names[slot])) continue;
      int32_t* area = owner->link_area[slot];
      area[0] = parser->item_start_x;
      area[1] = parser->item_start_y;
      area[2] = parser->item_end_x;
      area[3] = parser->item_end_y;
      // A target is optional; without one only the position is kept. A target must have room for
      // VTQ_MAX_ID + 1 bytes.
      if (char* target = owner->link_target[slot]; target != nullptr) {
        if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_DATA), target, VTQ_MAX_ID + 1) < 0) target[0] = 0;
      }
      return;
    }
  }
};

}  // namespace

vtq_support::vtq_support() : ids("vtq_support") {}

vtq_support::~vtq_support() = default;

// The pointer leads into the array's own memory, so it must not be kept over a build_vtq_array
// call, which may reallocate the array.
const vtq_array_entry_s* vtq_support::array_entry(int index) const {
  if (index < 0 || index >= array.acd.used || array.acd.pointer == nullptr) return nullptr;
  return static_cast<const vtq_array_entry_s*>(array.acd.pointer) + index;
}

const char* vtq_support::array_text(int index) {
  const vtq_array_entry_s* entry = array_entry(index);
  // pool_index is an offset into the ids pool, checked against the pool's present size before it
  // becomes a pointer.
  if (entry == nullptr || entry->pool_index < 0 || entry->pool_index >= ids.get_pool_size()) return nullptr;
  return ids.get_string_pointer(entry->pool_index);
}

// Codes are appended to what the array already holds; call xam_reset first for a fresh list. The
// result is the kind that matched stop_kinds, 0 when the area ends or a stop token is met, or a
// negative code from setup, storage or progress. A backward scan stores the codes in reverse file
// order.
int vtq_support::build_vtq_array(const edit_area_s* area, const uint8_t* stop_kinds, const uint32_t* stop_tokens,
                                 progress* bar, int backward) {
  if (parser == nullptr || parser->get_mapped_data() == nullptr) return no_parser("vtq_support::build_vtq_array");
  // 1. The array and the pool's placeholder.
  if (!array.is_allocated()) {
    if (const int rc = array.alloc(sizeof(vtq_array_entry_s), "VTQ", "vtq_support", 64); rc < 0) return rc;
    array.acd.used = 0;
    ids.reset();
    // The placeholder goes in first after the reset, so no code takes the pool's first place.
    // xam_reset does the same.
    if (const int rc = ids.put_string("--"); rc < 0) return rc;
  }
  // 2. Comments delivered, the range limited to the area.
  const edit_area_s whole{0, 0, -1, -1};
  if (area == nullptr) area = &whole;
  parser->set_comment_mode(2);
  parser->set_data_range(area->start_x, area->start_y, area->end_x, area->end_y);
  int end_x = 0, end_y = 0;
  // The end is read back from the parser because the area may give it as -1, and both the backward
  // start and the progress need real positions.
  parser->get_data_range(nullptr, nullptr, &end_x, &end_y);
  const int span = end_y - area->start_y;
  vtq_scan scan(this, bar);
  char* buffer = scan.buffer.text;
  const int size = scan.buffer.size;
  auto next_tag = [&]() {
    for (;;) {
      const int rc = parser->next_item(buffer, size);
      // A positive result also ends the reading; it becomes ERROR_EOD, so 0 means only that the
      // parser stands on a tag.
      if (rc != 0) return rc < 0 ? rc : ERROR_EOD;
      if (parser->item_type == SPI_TYPE_TAG) return 0;
    }
  };
  // 3. The first tag.
  int read = backward ? parser->previous_element(buffer, size, end_x, end_y) : next_tag();
  // 4. Every tag until reading fails.
  while (read == 0) {
    const int sx = parser->item_start_x, sy = parser->item_start_y;
    const int ex = parser->item_end_x, ey = parser->item_end_y;
    // previous_element is told only where to go back from, so the start of the area is checked
    // here. A tag that starts exactly at the area's start still belongs to it.
    if (backward && (sy < area->start_y || (sy == area->start_y && sx < area->start_x))) return 0;
    if (const int rc = backward ? scan.report(end_y - ey, span) : scan.report(ey, end_y); rc < 0) return rc;
    sgml_element* element = parser->get_sgml_element_class();
    // Tested before the code is read, so a code on the stop element itself is not stored. A stop
    // kind works the other way: its entry is stored before the scan ends.
    if (element != nullptr && in_tokens(stop_tokens, element->data.element)) return 0;
    const char* text = scan.code_text();
    if (std::strncmp(text, "vtq_", 4) == 0) {
      const int kind = kind_of_id(text);
      // Growth doubles the room and adds 2: with 64 allocated and 63 used, the array goes to 130.
      if (array.acd.allocated - array.acd.used < 2) {
        if (const int rc = array.realloc(array.acd.allocated * 2 + 2); rc < 0) return rc;
      }
      int offset = 0;
      if (const int rc = ids.put_string(text, -1, &offset); rc < 0) return rc;
      // Fetched only after the possible realloc, which may have moved the entries.
      auto* entries = static_cast<vtq_array_entry_s*>(array.get_pointer());
      entries[array.acd.used++] = vtq_array_entry_s{sx, sy, ex, ey, kind, 0, offset};
      if (in_kinds(stop_kinds, kind)) return kind;
    }
    read = backward ? parser->previous_element(buffer, size, sx, sy) : next_tag();
  }
  return 0;
}

// Returns 1 at the first code found and leaves the array untouched, though link fields passed on
// the way are still noted in the owner's slots.
int vtq_support::vtq_in_area(const edit_area_s* area, progress* bar) {
  if (parser == nullptr || parser->get_mapped_data() == nullptr) return no_parser("vtq_support::vtq_in_area");
  const edit_area_s whole{0, 0, -1, -1};
  if (area == nullptr) area = &whole;
  parser->set_comment_mode(2);
  parser->set_data_range(area->start_x, area->start_y, area->end_x, area->end_y);
  int end_y = 0;
  parser->get_data_range(nullptr, nullptr, nullptr, &end_y);
  vtq_scan scan(this, bar);
  for (;;) {
    const int rc = parser->next_item(scan.buffer.text, scan.buffer.size);
    // The end of the data and a failed read both count as no code found.
    if (rc != 0) return 0;
    if (parser->item_type != SPI_TYPE_TAG) continue;
    if (const int shown = scan.report(parser->item_end_y, end_y); shown < 0) return shown;
    if (std::strncmp(scan.code_text(), "vtq_", 4) == 0) return 1;
  }
}

int vtq_support::get_engram_at_position(int column, int line, vtq_data* record) {
  if (parser == nullptr || parser->get_mapped_data() == nullptr)
    return no_parser("vtq_support::get_engram_at_position");
  if (record == nullptr) record = &current;
  record->clear();
  // Column -1 means the tag the parser already stands on, so no search is made and its present
  // item is used.
  if (column != -1) {
    scan_buffer buffer(parser);
    if (const int rc = parser->get_tag_at_position(column, line, buffer.text, buffer.size); rc < 0) {
      // After a failed search the area is set to -1, so that it does not keep the position of an
      // earlier tag.
      for (int32_t& word : last_area) word = -1;
      return rc;
    }
  }
  last_area[0] = parser->item_start_x;
  last_area[1] = parser->item_start_y;
  last_area[2] = parser->item_end_x;
  last_area[3] = parser->item_end_y;
  sgml_element* element = parser->get_sgml_element_class();
  char id[VTQ_MAX_ID + 1] = "";
  // A tag without an id gives ERROR_EOD, but last_area already holds its position and the record
  // has been cleared.
  if (element == nullptr || element->get_parameter(A_ID, id, sizeof id) < 0 || id[0] == 0) return ERROR_EOD;
  const int decoded = id_to_data(id, record, 0);
  if (decoded < 0) return decoded;
  // Reached only after a successful decode, so last_code keeps the previous code when this tag has
  // none or it cannot be read.
  std::memcpy(last_code, id, sizeof last_code);
  return 0;
}

// The allocation is kept for the next build. An array never allocated needs nothing, since
// build_vtq_array sets it up itself.
int vtq_support::xam_reset() {
  if (!array.is_allocated()) return 0;
  array.acd.used = 0;
  ids.reset();
  return ids.put_string("--");
}

int vtq_support::array_look_back(uint8_t kind) {
  for (int i = array.acd.used - 1; i >= 0; --i)
    if (array_entry(i)->type == kind) return i;
  return ERROR_EOD;
}

// The newest entry of any listed kind wins; the order of the kinds does not matter. The list ends
// at zero.
int vtq_support::array_look_back(const uint8_t* kinds) {
  if (kinds == nullptr) return ERROR_EOD;
  for (int i = array.acd.used - 1; i >= 0; --i) {
    const int type = array_entry(i)->type;
    for (const uint8_t* k = kinds; *k; ++k)
      if (*k == type) return i;
  }
  return ERROR_EOD;
}

int vtq_support::array_find_by_file_position(int column, int line) {
  for (int i = 0; i < array.acd.used; ++i) {
    const vtq_array_entry_s* entry = array_entry(i);
    if (entry->start_y > line || (entry->start_y == line && entry->start_x >= column))
      return i == 0 ? ERROR_EOD : i - 1;
  }
  return ERROR_EOD;
}

int vtq_support::array_truncate(int count) {
  // It can only shorten the array; a count outside the range changes nothing. The texts of dropped
  // entries stay in the pool.
  if (count >= 0 && count < array.acd.used) array.acd.used = count;
  return 0;
}

int vtq_support::array_load_engram(int index, vtq_data* record) {
  if (record == nullptr) record = &current;
  const char* text = array_text(index);
  if (text == nullptr) {
    mb::internal("vtq_support::array_load_engram", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  return id_to_data(text, record, 0);
}

int vtq_support::array_set_parse_to_index(int index) {
  const vtq_array_entry_s* entry = array_entry(index);
  if (parser == nullptr || parser->get_mapped_data() == nullptr || entry == nullptr)
    return no_parser("vtq_support::array_set_parse_to_index");
  // The range is narrowed to the entry's own tag, so the first tag read is the right one. It stays
  // narrowed afterwards, so set it again before reading further. get_engram_at_position with
  // column -1 can then decode this tag.
  parser->set_data_range(entry->start_x, entry->start_y, entry->end_x, entry->end_y);
  scan_buffer buffer(parser);
  for (;;) {
    const int rc = parser->next_item(buffer.text, buffer.size);
    if (rc != 0) return rc < 0 ? rc : ERROR_EOD;
    if (parser->item_type == SPI_TYPE_TAG) return 0;
  }
}

// Looks for the latest entry of kind 2. With quiet set, a miss is told only by ERROR_EOD, without
// the message box.
int vtq_support::array_find_taxonomy(int quiet) {
  const int found = array_look_back(static_cast<uint8_t>(2));
  if (found >= 0) return found;
  if (!quiet) mb::ok(sgml_strings::module(), MESSAGE_NO_TAXONOMY);
  return ERROR_EOD;
}

int vtq_support::dump_array() {
  for (int i = 0; i < array.acd.used; ++i) {
    const vtq_array_entry_s* entry = array_entry(i);
    char name[64] = "";
    // The short name is not wanted, and a null output is allowed there. An unknown kind still gets
    // a name to print.
    get_vtq_code_description(static_cast<uint32_t>(entry->type), name, nullptr, 0);
    const char* text = array_text(i);
    support::adm_printf("\t%3d - %4d:%3d %02X %-20s 0x%08X 0x%08X %s", i, entry->start_y, entry->start_x,
                        static_cast<unsigned>(entry->type), name, static_cast<unsigned>(entry->flags),
                        static_cast<unsigned>(entry->pool_index), text != nullptr ? text : "");
  }
  return 0;
}

int vtq_support::get_xfr_link(char* output, edit_area_s*) {
  if (output != nullptr) output[0] = 0;
  return 0;
}
