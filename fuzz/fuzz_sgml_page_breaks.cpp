// Hostile documents through the page-break object: the page map with its
// records, reading the first break, the extent of the first item's break,
// renumbering twice (the second pass changes nothing while the fields stay
// the ones the first pass saw), and the style text form and HTML comparison
// over the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool is_result(int rc) { return rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u); }

std::string text_of(mapped_data& document) {
  std::string out;
  static std::vector<char> line(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 16);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    out.append(line.data(), static_cast<size_t>(length));
    out += '\r';
  }
  return out;
}

constexpr uint32_t comment_element = 0x40000001u;

// The names of the comment-coded fields a walk over the text meets, in order.
std::vector<uint32_t> fields_of(const std::string& text) {
  std::vector<uint32_t> names;
  sgml_access walk;
  if (walk.set_string(text.c_str()) < 0) return names;
  walk.parse.set_comment_mode(2);
  if (walk.parse.set_data_range(0, 0, -1, -1) < 0) return names;
  while (walk.parse.next_item(walk.get_item_buffer(), walk.get_item_buffer_size()) == 0) {
    if (walk.parse.item_type != SPI_TYPE_TAG || walk.element.data.element != comment_element ||
        !sgml_field::is_field(walk.get_item_buffer()))
      continue;
    sgml_field field;
    field.set_sgml_access(&walk);
    names.push_back(field.sgml_element_to_field(&walk.element) < 0 ? 0 : field.name_token);
  }
  return names;
}

// The fields a full walk over the document meets: per field its name and
// its text without digits and blanks (so that a renumbered field reads as
// before), and the Sequence of each Page field (0 for none readable).
struct walked_fields_s {
  std::vector<std::string> fields;
  std::vector<int> sequences;
};
walked_fields_s walk_fields(mapped_data* document) {
  walked_fields_s out;
  sgml_access walk;
  if (walk.setup(document, -1, -1, -1, -1) < 0) return out;
  walk.parse.set_comment_mode(2);
  if (walk.parse.set_data_range(0, 0, -1, -1) < 0) return out;
  while (walk.parse.next_item(walk.get_item_buffer(), walk.get_item_buffer_size()) == 0) {
    const char* item = walk.get_item_buffer();
    if (walk.parse.item_type != SPI_TYPE_TAG || walk.element.data.element != comment_element ||
        !sgml_field::is_field(item))
      continue;
    sgml_field field;
    field.set_sgml_access(&walk);
    const bool read = field.sgml_element_to_field(&walk.element) >= 0;
    std::string shape = std::to_string(read ? field.name_token : 0) + ":";
    for (const char* c = item; *c; ++c)
      if (!(*c >= '0' && *c <= '9') && *c != ' ' && *c != '\r' && *c != '\n') shape += *c;
    out.fields.push_back(shape);
    if (!read || field.name_token != SGML_FIELD_NAME_PAGE_DATA) continue;
    char value[64] = "";
    if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_SEQUENCE), value, sizeof value) < 0) value[0] = 0;
    out.sequences.push_back(std::atoi(value));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string::npos) return 0;

  hpb_style_s style;
  html_page_break::html_pba_style_default(&style);
  if (html_page_break::html_pba_string_to_style(text.c_str(), &style) == 0) {
    char once[HPB_STYLE_TEXT_SIZE], twice[HPB_STYLE_TEXT_SIZE];
    require(html_page_break::html_pba_style_to_string(&style, once, sizeof once) == 0);
    hpb_style_s again{};
    require(html_page_break::html_pba_string_to_style(once, &again) == 0);
    require(html_page_break::html_pba_style_to_string(&again, twice, sizeof twice) == 0);
    require(std::string(once) == twice);
  }
  require(html_page_break::map_compare_html(text.c_str(), text.c_str()) == 0);

  sgml_access holder;
  if (holder.set_string(text.c_str()) < 0) return 0;
  mapped_data& document = *holder.own_document;
  mem_object map;  // outlives the object, which frees its last map's records
  html_page_break breaks;
  require(breaks.set_mapped_data(&document) == 0);
  const int mapped = breaks.map_pages(&map, HPB_MAP_READ_PROPERTIES);
  require(is_result(mapped));
  const auto* entries = static_cast<const hpb_map_entry_s*>(map.get_pointer());
  for (int i = 0; mapped >= 0 && i < map.acd.used; ++i) {
    const hpb_map_entry_s& e = entries[i];
    require(e.s_y >= 0 && e.s_y <= e.e_y && e.e_y < document.get_total_lines());
    require(e.s_y < e.e_y || e.s_x <= e.e_x);
    require((e.props != nullptr) == (e.owns_props == 1));
  }
  auto record = std::make_unique<hpb_entry_p_s>();
  edit_area_s all{0, 0, -1, -1};
  require(is_result(breaks.read_break_string(&all, record.get())));
  const char* texts[8] = {record->footer.text_free, record->footer.text_a, record->footer.text_b,
                          record->footer.text_c,    record->header.text_free, record->header.text_a,
                          record->header.text_b,    record->header.text_c};
  for (const char* t : texts)
    require(t && t >= record->text_area && t < record->text_area + HPB_TEXT_AREA_SIZE);
  sgml_access* a = breaks.get_sgml_access();
  a->parse.set_data_range(0, 0, -1, -1);
  if (a->parse.next_item(a->get_item_buffer(), a->get_item_buffer_size()) == 0) {
    edit_area_s area{};
    require(is_result(breaks.get_page_break_area(&area)));
  }
  // A record read from a hostile page may hold what no tag can carry: the
  // writer answers with an error then, and the buffer stays a text.
  static char out[HPB_TEXT_SIZE + 1];
  require(is_result(breaks.create_break_string(record.get(), out, sizeof out)));
  require(std::strlen(out) < sizeof out);

  // A field comment written again loses what it held beyond its parameters;
  // inside a tag that a stray "<" broke, the tag may then read whole and hold
  // the comment (or the other way round): the second pass sees other fields
  // and numbers them again. Only when the walk meets the same fields must it
  // change nothing.
  const std::vector<uint32_t> fields_before = fields_of(text);
  const walked_fields_s walked_before = walk_fields(&document);
  hpb_renumber_s counts{};
  const int first = breaks.renumber_pages(&counts);
  require(is_result(first));
  // Renumbering passes over text and whole tags without the tokenizer:
  // where the writes left the fields a full walk meets as they were, each
  // Page field among them must have been numbered, in order.
  if (first >= 0) {
    const walked_fields_s walked_after = walk_fields(&document);
    if (walked_after.fields == walked_before.fields)
      for (size_t i = 0; i < walked_after.sequences.size(); ++i)
        require(walked_after.sequences[i] == static_cast<int>(i) + 1);
  }
  if (first >= 0 && fields_of(text_of(document)) == fields_before) {
    const std::string once = text_of(document);
    require(breaks.set_mapped_data(&document) == 0);
    require(is_result(breaks.renumber_pages(&counts)));
    require(counts.sequences_changed == 0);
    require(text_of(document) == once);
  }
  return 0;
}
