// The colour map of markup documents: class words for the visible lines'
// tags and character references, parsed with the SGML tokenizer, that
// painting lays over the documents' own attribute words. It is rebuilt only
// when the range or the document's change count moves.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_attributes.h"

namespace {

// A longer item makes next_item return ERROR_OVERFLOW, which the parse loop tolerates as long as
// the position advances.
constexpr int MAP_ITEM_BUFFER = 65536;

// A line's first non-blank character opens markup.
bool starts_markup(mapped_data* document, int line) {
  const char* text = nullptr;
  int length = 0;
  std::string copy;
  if (document->read_line_in_place(line, &text, &length) == 0) {
    copy.assign(static_cast<size_t>(std::max(document->get_native_data_size(line, nullptr, nullptr), 0)) + 2, '\0');
    if (document->read_line(line, copy.data(), &length) < 0) return false;
    text = copy.data();
  }
  for (int i = 0; i < length; ++i) {
    if (text[i] == ' ' || text[i] == '\t') continue;
    // Only the first non-blank character decides: "  <p>" counts, "abc <b>" does not. A blank line
    // falls through to false.
    return text[i] == '<' || text[i] == '&';
  }
  return false;
}

// The class word of a tag item.
uint32_t tag_class(const sgml_parse& parse, const char* item, int mode) {
  if (std::strncmp(item, "<!--", 4) == 0) {
    const size_t length = std::strlen(item);
    // The search starts at the sixth character, and the length test keeps item + 5 within the
    // string. "<!-- Field:x-->" is a directive, while "<!--Field:x-->" stays a comment.
    return length > 5 && std::strstr(item + 5, "Field:") != nullptr ? TA_DC_SGML_DIRECTIVE : TA_DC_SGML_COMMENT;
  }
  // Errors are tested before the name, so a faulty tag never gets an element class. Mode 1, with a
  // DTD, marks it as an error; mode 2 uses the entity class.
  if (parse.item_result & SPI_RC_ERROR_NON_ATTRIBUTE_MASK) return mode == 1 ? TA_DC_ERROR : TA_DC_ENTITY;
  // A namespace prefix in the element's name.
  const char* name = item + 1;
  if (*name == '/') ++name;
  // The scan stops at the end of the name, so "<a:b>" has a prefix but the colon in "<a
  // href='x:y'>" is not reached.
  for (; *name && *name != '>' && *name != '/' && *name != ' ' && *name != '\t' && *name != '\r' && *name != '\n';
       ++name)
    if (*name == ':') return TA_DC_ELEMENT_NAMESPACE;
  return TA_DC_ELEMENT;
}

// The class word of a character reference: the two unterminated forms of
// "<R>" are taken as references.
uint32_t reference_class(sgml_element& element, const char* item) {
  if (std::strcmp(item, "&ltR&gt") == 0 || std::strcmp(item, "&lt/R&gt") == 0) return TA_DC_CHARACTER;
  uint32_t value = 0;
  return element.char_entity_to_value(item, &value) >= 0 ? TA_DC_CHARACTER : TA_DC_ERROR;
}

}  // namespace

// Has to run for the visible range before apply_colour_map can lay anything over it. A return of 0
// also covers the cases where no map is made.
int text_view::build_colour_map(int first, int last) {
  if (document == nullptr) return 0;
  // 1. A new document: set the bundle up over it, or no map at all.
  if (colour_map.document != document) {
    colour_map = tv_colour_map_s{};
    colour_map.document = document;
    // The mode is decided once per document: 0 means no map, 1 a DTD outside project types, 2 the
    // rest. A failed setup is not tried again while the document pointer stays the same.
    sgml_paint_mode = 0;
    const uint32_t type = document->file_type;
    if (file_types::is_type_sgml(type) && type != FT_PHP && sgml_bundle.setup(document, -1, -1, -1, -1) >= 0)
      sgml_paint_mode = sgml_bundle.get_dtd() != nullptr && !file_types::is_type_project(type) ? 1 : 2;
  }
  if (sgml_paint_mode == 0) return 0;
  // 2.
  const int lines = document->line_count;
  if (lines == 0) return 0;
  first = std::clamp(first, 0, lines - 1);
  last = std::clamp(last, first, lines - 1);
  const uint64_t change_count = document->get_text_change_count();
  if (first == colour_map.first && last == colour_map.last && change_count == colour_map.change_count) return 0;
  colour_map.first = first;
  colour_map.last = last;
  colour_map.change_count = change_count;
  // line_start holds running sums, one entry more than there are lines: sizes 5, 0 and 7 give 0,
  // 5, 5, 12, so each line's words lie between its entry and the next.
  colour_map.line_start.assign(1, 0);
  colour_map.words.clear();
  try {
    for (int line = first; line <= last; ++line) {
      const int size = std::max(document->get_native_data_size(line, nullptr, nullptr), 0);
      colour_map.words.resize(colour_map.words.size() + static_cast<size_t>(size), 0);
      colour_map.line_start.push_back(colour_map.words.size());
    }
  } catch (const std::bad_alloc&) {
    // Clearing the document pointer too makes apply_colour_map skip and the next build start again
    // from setup.
    colour_map = tv_colour_map_s{};
    return ERROR_MEMORY;
  }
  // 3.
  int start = first;
  while (start > 0 && !starts_markup(document, start)) --start;
  sgml_parse& parse = sgml_bundle.parse;
  // Parsing starts at the nearest line at or above first that opens with markup, so a tag begun
  // there and running into the range is read from its start. If this fails, the words stay zero
  // and the range still counts as built.
  if (parse.set_data_range(0, start, 0, last + 1) < 0 || parse.set_parse_position(0, start) < 0) return 0;
  std::vector<char> item(MAP_ITEM_BUFFER);
  // 4, 5.
  for (;;) {
    const int before_x = parse.item_end_x, before_y = parse.item_end_y;
    const int rc = parse.next_item(item.data(), static_cast<int>(item.size()));
    if (rc < 0 && rc != ERROR_OVERFLOW) break;
    // An overflow that leaves the end position unchanged would otherwise repeat forever.
    if (rc < 0 && parse.item_end_x == before_x && parse.item_end_y == before_y) break;
    if (parse.item_start_y > last) break;
    uint32_t word = 0;
    if (parse.item_type == SPI_TYPE_TAG) word = tag_class(parse, item.data(), sgml_paint_mode);
    else if (parse.item_type == SPI_TYPE_CHAR) word = reference_class(sgml_bundle.element, item.data());
    if (word == 0) continue;
    // Every character of the item, over the line breaks inside it.
    for (int y = std::max(parse.item_start_y, first); y <= std::min(parse.item_end_y, last); ++y) {
      const size_t offset = colour_map.line_start[static_cast<size_t>(y - first)];
      const int length = static_cast<int>(colour_map.line_start[static_cast<size_t>(y - first) + 1] - offset);
      const int from = y == parse.item_start_y ? parse.item_start_x : 0;
      const int to = y == parse.item_end_y ? std::min(parse.item_end_x, length) : length;
      for (int x = std::max(from, 0); x < to; ++x) colour_map.words[offset + static_cast<size_t>(x)] = word;
    }
  }
  return 0;
}

// Detaches the parser as well as dropping the map, so a later build runs setup again even for the
// same document pointer.
void text_view::release_colour_map() {
  if (colour_map.document == nullptr) return;
  sgml_bundle.parse.set_mapped_data(nullptr);
  colour_map = tv_colour_map_s{};
  sgml_paint_mode = 0;
}

void text_view::apply_colour_map(int line, std::vector<uint32_t>* attributes) const {
  if (sgml_paint_mode == 0 || colour_map.document != document || line < colour_map.first || line > colour_map.last ||
      colour_map.line_start.size() < 2)
    return;
  const size_t offset = colour_map.line_start[static_cast<size_t>(line - colour_map.first)];
  const size_t end = colour_map.line_start[static_cast<size_t>(line - colour_map.first) + 1];
  // Stops at the shorter of the two lengths. Bits 24 to 27 are cleared even where the map word is
  // 0: 0x07000020 under 0x02000000 becomes 0x02000020, and under 0 becomes 0x20.
  for (size_t i = 0; i < attributes->size() && offset + i < end; ++i)
    (*attributes)[i] = ((*attributes)[i] & ~TA_COLOUR_MAP_BITS) | colour_map.words[offset + i];
}
