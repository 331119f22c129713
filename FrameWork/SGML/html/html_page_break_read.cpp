// Reading page breaks: the kind of break at an item, the whole extent of a
// break (a Page field up to its closing comment, a legacy DIV group up to
// its closing DIV), and a Page field read back into a break record with
// its footer and header styles and cell texts.
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/SGML/html/html_page_break_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Offsets of a block's results from its base code.
constexpr int READ_DIV = 0, NOT_DIV = 1, NO_FREE_END = 2, FIRST_ITEM = 3, OTHER_ITEM = 4, CELL = 5,
              AFTER_CELL = 6;

// The DIV that opens the group counts as the first, so 19 nested DIVs pass and the twentieth makes
// legacy_group_area return ERROR_SYNTAX.
constexpr int LEGACY_DIV_LIMIT = 20;
// Four tables pass; the fifth ends the walk with ERROR_SYNTAX.
constexpr int LEGACY_TABLE_LIMIT = 4;

// Position 0 is a valid find, hence the test for >= 0 and not for a nonzero result.
bool has_parameter(sgml_element& element, uint32_t token) {
  return sgml_data::find_parameter(&element.data, token, 0) >= 0;
}

// Yields 0xFFFFFFFF for a parameter that cannot be read. The value is set again after a failure,
// so whatever the call left in the word cannot pass for a real setting.
uint32_t word_of(sgml_element& element, uint32_t token) {
  uint32_t word = 0xFFFFFFFFu;
  if (sgml_element::get_parameter(&element.data, token, &word) < 0) word = 0xFFFFFFFFu;
  return word;
}

// A missing parameter becomes an empty text. The size must be at least 1, as the terminator is
// written before anything is read.
void text_of(sgml_element& element, uint32_t token, char* out, int size) {
  out[0] = 0;
  if (element.get_parameter(token, out, size) < 0) out[0] = 0;
}

}  // namespace

// Lays a pool over the record's own text area, so the strings live inside the record and their
// pointers hold only while it stays in place; a plain copy of the record still points into the
// first one. The area is wiped here, so a caller that needs the old texts must copy them
// beforehand, as apply_to_break does.
int hpb_text_area_pool(hpb_entry_p_s* record, xStringPool* pool) {
  if (!record || !pool) return ERROR_PARAMETER;
  std::memset(record->text_area, 0, sizeof record->text_area);
  record->text_area[0] = '-';
  record->text_area[1] = '-';
  pool->set_silent_memory_errors();
  return pool->set_pool_pointer(record->text_area, 2, HPB_TEXT_AREA_SIZE);
}

// The top five bits must match 0x38000000 and the low 16 bits select the code; the bits between
// are ignored. So 0x38000002 and 0x3801000A give 1, while 0x38000003 gives 0.
int html_page_break::is_css_page_break(uint32_t value) {
  if ((value & 0xF8000000u) != 0x38000000u) return 0;
  switch (value & 0xFFFFu) {
    case 2: case 8: case 9: case 10: case 12: case 13: return 1;
    default: return 0;
  }
}

// The checks run in a fixed order and the first match wins: field comments, the PGBRK DIV, then
// break-before, break-after and break-inside properties. An element with both a before and an
// after property is therefore reported as HPB_KIND_CSS_BEFORE.
int html_page_break::get_page_break_type(const char* text) {
  if (!access) {
    mb::internal("html_page_break::get_page_break_type", 1, -1);
    return ERROR_CONDITION;
  }
  sgml_parse& p = access->parse;
  if (!text) text = p.item_buffer ? p.item_buffer : access->get_item_buffer();
  // The comment has to start the text. The semicolon in the first pattern keeps a Page-Caption
  // field from matching as a Page field, and any other comment is settled here without reaching
  // the property tests.
  if (text && std::strncmp(text, "<!--", 4) == 0) {
    if (std::strstr(text, "<!-- Field: Page;")) return HPB_KIND_PAGE_FIELD;
    if (std::strstr(text, "<!-- Field: Page-Caption;")) return HPB_KIND_PAGE_CAPTION;
    return HPB_KIND_NONE;
  }
  // From here on the answer comes from the parser's current item and the shared element, not from
  // the text passed in, so both must still describe the item being asked about.
  if (p.item_type != SPI_TYPE_TAG) return HPB_KIND_NONE;
  sgml_element& e = access->element;
  if (e.data.element == hpb_detail::DIV) {
    char id[64];
    text_of(e, hpb_detail::A_ID, id, sizeof id);
    if (std::strcmp(id, "PGBRK") == 0) return HPB_KIND_LEGACY_GROUP;
  }
  // Each kind of CSS break has two property tokens, and either one is enough.
  if (has_parameter(e, hpb_detail::P_BREAK_BEFORE) || has_parameter(e, hpb_detail::P_PAGE_BREAK_BEFORE))
    return HPB_KIND_CSS_BEFORE;
  if (has_parameter(e, hpb_detail::P_BREAK_AFTER) || has_parameter(e, hpb_detail::P_PAGE_BREAK_AFTER))
    return HPB_KIND_CSS_AFTER;
  if (has_parameter(e, hpb_detail::P_BREAK_INSIDE) || has_parameter(e, hpb_detail::P_PAGE_BREAK_INSIDE))
    return HPB_KIND_CSS_INSIDE;
  return HPB_KIND_NONE;
}

// ---- Areas ----

// From the opening Page field to the first closing one; another opening
// field on the way means the break is not closed.
int html_page_break::page_field_area(edit_area_s* area) {
  // Expects the opening field to be the current item already, since the first read moves past it.
  // A nonzero result from next_item goes back unchanged, with the area ending at the last tag
  // seen.
  sgml_parse& p = access->parse;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  for (;;) {
    const int rc = p.next_item(buffer, size);
    if (rc > 0) return rc;
    if (rc < 0) return rc;
    // Field comments arrive as tags too, so skipping the other item types cannot miss the closing
    // field.
    if (p.item_type != SPI_TYPE_TAG) continue;
    // Moved before the tests below, so that the closing comment itself lies inside the area.
    area->end_x = p.item_end_x;
    area->end_y = p.item_end_y;
    // The blank after the name matters: a closing comment for a longer name such as /Page-Caption
    // does not match.
    if (std::strstr(buffer, "<!-- Field: /Page ")) return 1;
    if (std::strstr(buffer, "<!-- Field: Page;")) return ERROR_EOD;
  }
}

// The DIVs nested in a legacy group up to the end of its opening DIV.
int html_page_break::legacy_group_area(edit_area_s* area) {
  // The opening DIV has been read by now, which is why depth and divs start at 1. With two DIVs
  // side by side inside the group, depth runs 1, 2, 1, 2, 1, 0 and the walk stops at the last
  // closing tag.
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  int depth = 1, divs = 1, tables = 0;
  for (;;) {
    const int rc = p.next_item(buffer, size);
    if (rc != 0) return rc;
    if (p.item_type != SPI_TYPE_TAG) continue;
    area->end_x = p.item_end_x;
    area->end_y = p.item_end_y;
    const uint32_t token = e.data.element;
    if (token == hpb_detail::DIV) {
      char id[64];
      text_of(e, hpb_detail::A_ID, id, sizeof id);
      // A second PGBRK before the first one closes is treated as a broken group, just like too
      // many DIVs.
      if (++divs > LEGACY_DIV_LIMIT || hpb_detail::equal_no_case(id, "PGBRK")) return ERROR_SYNTAX;
      ++depth;
    } else if (token == hpb_detail::closing(hpb_detail::DIV)) {
      if (--depth == 0) return 1;
    } else if (token == hpb_detail::TABLE && ++tables > LEGACY_TABLE_LIMIT) {
      return ERROR_SYNTAX;
    }
  }
}

// For a kind other than a Page field or a legacy group, the area is just the current item and the
// kind is returned. For those two the result is that of the walk, 1 when the closing tag was
// found, and the parser is then left at that tag.
int html_page_break::get_page_break_area(edit_area_s* area, int /*reserved*/) {
  if (!area) return ERROR_PARAMETER;
  if (!access) {
    mb::internal("html_page_break::get_page_break_area", 1, -1);
    return ERROR_CONDITION;
  }
  sgml_parse& p = access->parse;
  // The start is saved now because the walk overwrites the parser's item positions, and a failed
  // walk needs it to go back.
  const int sx = p.item_start_x, sy = p.item_start_y;
  *area = edit_area_s{sx, sy, p.item_end_x, p.item_end_y};
  const int kind = get_page_break_type(nullptr);
  if (kind < 0) return kind;
  if (kind != HPB_KIND_PAGE_FIELD && kind != HPB_KIND_LEGACY_GROUP) return kind;
  const int rc = kind == HPB_KIND_PAGE_FIELD ? page_field_area(area) : legacy_group_area(area);
  if (rc >= 0) return rc;
  // Back to the first item, read again, as the caller left it.
  *area = edit_area_s{sx, sy, -1, -1};
  // Setting the position alone would leave the element and item data of the last tag read; reading
  // the item once more brings them back in step with the position.
  if (p.set_parse_position(sx, sy) >= 0) p.next_item(access->get_item_buffer(), access->get_item_buffer_size());
  return rc;
}

// ---- Reading a Page field ----

int html_page_break::next_tag(char* buffer, int size) {
  // Passes over spaces and text, so whatever stands before a block's DIV is ignored. Zero means
  // that a tag is in the buffer; any other result is next_item's own.
  sgml_parse& p = access->parse;
  for (;;) {
    const int rc = p.next_item(buffer, size);
    if (rc != 0) return rc;
    if (p.item_type == SPI_TYPE_TAG) return 0;
  }
}

// Works on the element just parsed, so it has to run before the next item is read. Sides go top,
// right, bottom, left, and the same index serves the token tables and the borders.
int html_page_break::read_break_style(hpb_style_s* style) {
  sgml_element& e = access->element;
  uint32_t* paddings[4] = {&style->padding_top, &style->padding_right, &style->padding_bottom,
                           &style->padding_left};
  for (int side = 0; side < 4; ++side) *paddings[side] = word_of(e, hpb_detail::P_PADDING[side]);
  for (int side = 0; side < 4; ++side) {
    hpb_border_s& border = style->borders[side];
    text_of(e, hpb_detail::P_BORDER[side][0], border.color, sizeof border.color);
    border.style = word_of(e, hpb_detail::P_BORDER[side][1]);
    border.width = word_of(e, hpb_detail::P_BORDER[side][2]);
  }
  text_of(e, hpb_detail::P_BACKGROUND_COLOR, style->background_color, sizeof style->background_color);
  return 0;
}

// Called for a TABLE tag, and it overwrites all font fields: a later table in the block replaces
// the fonts of an earlier one, and one without font properties leaves an empty family and a size
// of 0xFFFFFFFF.
int html_page_break::read_break_font_style(hpb_style_s* style) {
  sgml_element& e = access->element;
  text_of(e, hpb_detail::P_FONT_FAMILY, style->font_family, sizeof style->font_family);
  style->font_size = word_of(e, hpb_detail::P_FONT_SIZE);
  const uint32_t weight = word_of(e, hpb_detail::P_FONT_WEIGHT), slant = word_of(e, hpb_detail::P_FONT_STYLE);
  // Any weight other than these two values counts as bold, and the slant follows the same rule for
  // italic. An absent property arrives as 0xFFFFFFFF and gives 0.
  style->bold = weight != 0xFFFFFFFFu && weight != 0xFFFFFFFCu ? 1 : 0;
  style->italic = slant != 0xFFFFFFFFu && slant != 0xFFFFFFFCu ? 1 : 0;
  return 0;
}

// The raw text of a cell up to the end of its TD, TR or TABLE (or of the
// block's DIV, so that a cell left open cannot run into the next block).
int html_page_break::read_break_cell(std::string* text, int* ended_by) {
  // Tags that do not end the cell fall through to the append below, so inner markup stays in the
  // text. The ending tag is not stored; its token goes to the caller, which may still have to
  // count it.
  sgml_parse& p = access->parse;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  text->clear();
  for (;;) {
    const int rc = p.next_item(buffer, size);
    if (rc != 0) return rc;
    if (p.item_type == SPI_TYPE_TAG) {
      const uint32_t token = access->element.data.element;
      if (token == hpb_detail::closing(hpb_detail::TD) || token == hpb_detail::closing(hpb_detail::TR) ||
          token == hpb_detail::closing(hpb_detail::TABLE) || token == hpb_detail::closing(hpb_detail::DIV)) {
        *ended_by = static_cast<int>(token);
        return 0;
      }
    }
    // Spaces before the first content are dropped, and each later space item becomes a single
    // blank, whatever its length in the source.
    if (p.item_type == SPI_TYPE_SPACE) {
      if (!text->empty()) *text += ' ';
      continue;
    }
    text->append(buffer, static_cast<size_t>(p.item_length));
  }
}

// One footer or header DIV: its space and block style, then its free-form
// content or the cells of its table.
int html_page_break::read_break_block(xStringPool* pool, hpb_group_s* group, bool header, int base) {
  // Failures are reported as base plus a step code, so the number tells both the block and the
  // step: base + 1 means that the first tag was not a DIV. A failed put_string of a cell returns
  // the pool's own code instead.
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  if (next_tag(buffer, size) != 0) return base + READ_DIV;
  if (e.data.element != hpb_detail::DIV) return base + NOT_DIV;
  // The space is the margin on the side facing the break: below a header, above a footer.
  group->space = word_of(e, header ? hpb_detail::P_MARGIN_BOTTOM : hpb_detail::P_MARGIN_TOP);
  read_break_style(&group->style_default);
  // The mode comes from this object's flags, not from the markup. In free form everything up to
  // the closing DIV is kept as one text and no cells are looked for.
  if (flags & HPB_FREE_FORM) {
    std::string content(static_cast<size_t>(HPB_TEXT_SIZE) + 1, '\0');
    if (p.find_closing_element(nullptr, content.data(), HPB_TEXT_SIZE + 1, 0x10, nullptr) < 0)
      return base + NO_FREE_END;
    char* address = nullptr;
    // A full area does not fail the read here: the text stays null and read_break_correct_nulls
    // later turns it into an empty one.
    if (pool->put_string(content.c_str(), -1, &address) >= 0) group->text_free = address;
    group->format = HPB_FORMAT_FREE;
    return 0;
  }
  // Counts only DIVs nested in the block, as its own DIV has already been read. With one nested
  // DIV, depth goes to 1, its closing tag brings it back to 0, and the next closing tag ends the
  // loop.
  int depth = 0;
  // Remembers which code to report if the next read fails: before the first item, right after a
  // cell, or anywhere else.
  int failure = FIRST_ITEM;
  std::string cell;
  for (;;) {
    if (p.next_item(buffer, size) != 0) return base + failure;
    failure = OTHER_ITEM;
    if (p.item_type != SPI_TYPE_TAG) continue;
    uint32_t token = e.data.element;
    if (token == hpb_detail::TABLE) {
      read_break_font_style(&group->style_default);
    } else if (token == hpb_detail::TD) {
      // Taken before the cell is read, because read_break_cell moves the parser on and the element
      // then describes another tag.
      const uint32_t align = word_of(e, hpb_detail::P_TEXT_ALIGN);
      int ended_by = 0;
      if (read_break_cell(&cell, &ended_by) != 0) return base + CELL;
      // Alignment picks the slot: left is A, center B, right C. A cell with another or no
      // alignment goes to B if that is free; otherwise it is read but not stored. Of two unaligned
      // cells, only the first is kept.
      char** place = align == hpb_detail::ALIGN_LEFT     ? &group->text_a
                     : align == hpb_detail::ALIGN_CENTER ? &group->text_b
                     : align == hpb_detail::ALIGN_RIGHT  ? &group->text_c
                     : group->text_b                     ? nullptr
                                                         : &group->text_b;
      if (place) {
        if (int rc = pool->put_string(cell.c_str(), static_cast<int>(cell.size()), place); rc < 0) return rc;
      }
      failure = AFTER_CELL;
      // The cell reader has consumed its ending tag, so the token is handed on; a closing DIV that
      // ended the cell must still count below.
      token = static_cast<uint32_t>(ended_by);
    }
    if (token == hpb_detail::DIV) ++depth;
    if (token == hpb_detail::closing(hpb_detail::DIV) && depth-- == 0) break;
  }
  // The layout follows from which slots were filled. Combinations not listed, such as A and B
  // without C, leave the format as it was.
  const bool a = group->text_a, b = group->text_b, c = group->text_c;
  if (a && !b && !c) group->format = HPB_FORMAT_LEFT;
  else if (a && !b && c) group->format = HPB_FORMAT_LEFT_RIGHT;
  else if (a && b && c) group->format = HPB_FORMAT_THREE;
  else if (!a && b && !c) group->format = HPB_FORMAT_CENTER;
  else if (!a && !b && c) group->format = HPB_FORMAT_RIGHT;
  return 0;
}

// Takes the parser over for the given area and does not restore its position. The record must come
// in cleared, because properties missing from the field are not written.
int html_page_break::read_break_string(xStringPool* pool, edit_area_s* area, hpb_entry_p_s* record) {
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  p.set_comment_mode(2);
  if (p.set_data_range(area) < 0) return HPB_READ_FIRST_ITEM;
  int rc = 0;
  while ((rc = p.next_item(buffer, size)) == 0 && p.item_type == SPI_TYPE_SPACE) {
  }
  if (rc != 0) return HPB_READ_FIRST_ITEM;
  sgml_field field;
  field.set_sgml_access(access);
  if (p.item_type != SPI_TYPE_TAG || e.data.element != hpb_detail::COMMENT || !sgml_field::is_field(buffer) ||
      field.sgml_element_to_field(&e) < 0)
    return HPB_READ_NOT_FIELD;
  if (field.name_token != SGML_FIELD_NAME_PAGE_DATA) return HPB_READ_NOT_PAGE;
  char text[256];
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), text, sizeof text) >= 0) {
    // The searches below are case-sensitive, so the options are lowered in place first; 'F' (70)
    // becomes 'f' (102).
    for (char* c = text; *c; ++c)
      if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c + 32);
    record->sns_flag = std::strstr(text, "newsection") ? 1 : 0;
    record->first_flag = std::strstr(text, "first") ? 1 : 0;
    record->last_flag = std::strstr(text, "last") ? 1 : 0;
  }
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_SEQUENCE), text, sizeof text) >= 0)
    record->sequence = std::atoi(text);
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_VALUE), text, sizeof text) >= 0)
    record->page_no = std::atoi(text);
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_SECTION), text, sizeof text) >= 0) {
    // strncpy adds no terminator when the text fills the field, so the next line sets one.
    std::strncpy(record->section, text, sizeof record->section - 1);
    record->section[sizeof record->section - 1] = 0;
  }
  // A first break carries no footer and a last one no header. Reading the absent block would take
  // the other block's DIV for it. The footer comes first because that is the order in the text.
  if (!record->first_flag) {
    if ((rc = read_break_block(pool, &record->footer, false, HPB_READ_FOOTER_BASE)) < 0) return rc;
  }
  if (!record->last_flag) {
    if ((rc = read_break_block(pool, &record->header, true, HPB_READ_HEADER_BASE)) < 0) return rc;
  }
  return 0;
}

int html_page_break::read_break_string(edit_area_s* area, hpb_entry_p_s* record) {
  if (!area || !record) return ERROR_PARAMETER;
  if (!access) {
    mb::internal("html_page_break::read_break_string", 1, -1);
    return ERROR_CONDITION;
  }
  // Clears only the base part of the record; the text area behind it is reset by
  // hpb_text_area_pool.
  std::memset(static_cast<hpb_entry_s*>(record), 0, sizeof(hpb_entry_s));
  xStringPool pool;
  if (int rc = hpb_text_area_pool(record, &pool); rc < 0) return rc;
  const int rc = read_break_string(&pool, area, record);
  // Runs after a failed read as well, so callers never find a null among the eight texts.
  read_break_correct_nulls(&pool, record);
  return rc;
}

// All missing texts share one empty string. Change such a text by setting its pointer, not by
// writing through it, or the others change too.
int html_page_break::read_break_correct_nulls(xStringPool* pool, hpb_entry_p_s* record) {
  if (!pool || !record) return ERROR_PARAMETER;
  char** texts[8];
  hpb_detail::texts_of(record, texts);
  char* empty = nullptr;
  for (char** text : texts) {
    if (*text) continue;
    if (!empty && pool->put_string("", 0, &empty) < 0) {
      // A full area still ends with its terminator: point at that.
      empty = record->text_area + HPB_TEXT_AREA_SIZE - 1;
      *empty = 0;
    }
    *text = empty;
  }
  return 0;
}
