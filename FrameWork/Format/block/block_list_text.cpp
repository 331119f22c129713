// The block tool's list conversion: the list around the caret, nested lists
// included, mapped into item entries (number, numbering type, indent and
// font of each item) and written over the list as look-alike paragraphs
// with hanging indents, or as one borderless table per item.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"
#include "FrameWork/Support/strings/xstring_roman.h"

namespace bt = block_tokens;

namespace {

// -2000 hundredths is -20 px. Masked to 26 bits it becomes 0x03FFF830, which word_number turns
// back into -2000.
constexpr uint32_t LIST_HANG_INDENT = bt::PX | (static_cast<uint32_t>(-2000) & bt::MAGNITUDE_MASK);
constexpr uint32_t LIST_ZERO_POINTS = bt::PT;
// Percent values are held in hundredths too, so 10000 is 100%.
constexpr uint32_t LIST_FULL_WIDTH = bt::PERCENT | 10000u;

void clear_list_style(list_style_s* style) {
  *style = list_style_s{};
  // Value initialization leaves zeros, and zero is a real margin or size. The number words
  // therefore need NOT_SET to say "not given", while for family and color the empty string says
  // it.
  style->left = style->top = style->bottom = bt::NOT_SET;
  style->size = style->style = style->weight = bt::NOT_SET;
}

// Leaves the element untouched for NOT_SET, so a property the list never gave is not written out
// with a made-up value.
void set_when_given(sgml_element& element, uint32_t token, uint32_t word) {
  if (word != bt::NOT_SET) element.set_parameter(token, word);
}

// Writes out whatever access.element holds at the moment, so the caller must have finished setting
// parameters. On failure nothing is added to out and the negative code is passed on.
int append_tag(sgml_access& access, std::string* out) {
  std::vector<char> room;
  if (const int w = sgml_text::element_to_room(access.element, &room); w < 0) return w;
  *out += room.data();
  return 0;
}

// A value word's number (hundredths, or ten-thousandths for inches) with
// the sign of its 26 bits.
int word_number(uint32_t word) {
  // Bit 25 is the sign. For 0x03FFF830 the magnitude is 67106864, and taking off 0x04000000
  // (67108864) gives -2000.
  const uint32_t magnitude = word & bt::MAGNITUDE_MASK;
  return (magnitude & 0x02000000u) != 0 ? static_cast<int>(magnitude) - 0x04000000 : static_cast<int>(magnitude);
}
// Takes a bare unit or a whole value word, as everything but its unit bits is dropped. A negative
// number is wrapped into the 26 bits that word_number reads back.
uint32_t with_number(uint32_t unit, int number) {
  return (unit & bt::UNIT_MASK) | (static_cast<uint32_t>(number) & bt::MAGNITUDE_MASK);
}

}  // namespace

// ---- Markers ----

int block::list_make_text_item(int type, int number, char* buffer) {
  // The caller's buffer must hold 256 bytes, the bound used in each case below. It is emptied
  // first, so types without a marker yield an empty string.
  buffer[0] = 0;
  char letters[64] = "";
  switch (type) {
    // Type 0 is what list_map_list gives a container other than OL that names no type of its own.
    case 0: std::snprintf(buffer, 256, "%s", "&#9679;"); break;
    case 2: std::snprintf(buffer, 256, "%s", "&#8226;"); break;
    case 3: std::snprintf(buffer, 256, "%s", "&#9675;"); break;
    case 4: std::snprintf(buffer, 256, "%s", "&#9642;"); break;
    case 6: std::snprintf(buffer, 256, "%02d.", number); break;
    case 7:
    case 8:
      // The case is set afterwards, character by character, so both roman types share one
      // conversion: number 4 becomes "iv." for type 7 and "IV." for type 8.
      xString::int_to_roman(number, letters);
      for (char* c = letters; *c != 0; ++c)
        *c = static_cast<char>(type == 8 ? std::toupper(static_cast<unsigned char>(*c))
                                         : std::tolower(static_cast<unsigned char>(*c)));
      std::snprintf(buffer, 256, "%s.", letters);
      break;
    case 9:
    case 10:
      // The conversion is handed a count from zero, so the first item passes 0 and the second
      // passes 1.
      xString::int_to_alpha(number - 1, letters);
      for (char* c = letters; *c != 0; ++c)
        *c = static_cast<char>(type == 10 ? std::toupper(static_cast<unsigned char>(*c))
                                          : std::tolower(static_cast<unsigned char>(*c)));
      std::snprintf(buffer, 256, "%s.", letters);
      break;
    // Greek letters are written as character references counted from the one before alpha: item 1
    // gives 945, small alpha, and for type 14 it gives 913, capital alpha.
    case 13: std::snprintf(buffer, 256, "&#%d;.", 944 + number); break;
    case 14: std::snprintf(buffer, 256, "&#%d;.", 912 + number); break;
    // Type 5 is the default list_map_list gives an OL. The other types in this group are shown
    // with plain decimal numbers as well.
    case 5:
    case 11:
    case 12:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22: std::snprintf(buffer, 256, "%d.", number); break;
    default: break;  // None, Hebrew and anything else: no marker
  }
  return 0;
}

// ---- Styles ----

int block::list_map_get_style(list_style_s* style) {
  // Cleared first because the results of the number reads below are not looked at: a property the
  // element lacks has to stay NOT_SET, which is what list_map_list tests for.
  clear_list_style(style);
  sgml_element& e = access.element;
  e.get_parameter(bt::P_MARGIN_LEFT, &style->left);
  e.get_parameter(bt::P_MARGIN_TOP, &style->top);
  e.get_parameter(bt::P_MARGIN_BOTTOM, &style->bottom);
  // A failed read may not be taken for a name, so the buffer is emptied; an empty string means
  // "not given" to the code that merges and writes styles.
  if (e.get_parameter(bt::P_FONT_FAMILY, style->family, sizeof style->family) < 0) style->family[0] = 0;
  if (e.get_parameter(bt::P_COLOR, style->color, sizeof style->color) < 0) style->color[0] = 0;
  e.get_parameter(bt::P_FONT_SIZE, &style->size);
  e.get_parameter(bt::P_FONT_STYLE, &style->style);
  e.get_parameter(bt::P_FONT_WEIGHT, &style->weight);
  return 0;
}

// Writes color and font and leaves the margins to the caller, since a paragraph carries the left
// indent as a margin and a table as column widths.
int block::list_map_set_style(const list_style_s& style) {
  sgml_element& e = access.element;
  if (style.family[0] != 0) e.set_parameter(bt::P_FONT_FAMILY, style.family);
  if (style.color[0] != 0) e.set_parameter(bt::P_COLOR, style.color);
  set_when_given(e, bt::P_FONT_SIZE, style.size);
  set_when_given(e, bt::P_FONT_STYLE, style.style);
  set_when_given(e, bt::P_FONT_WEIGHT, style.weight);
  return 0;
}

// ---- Mapping ----

int block::list_map_list_entry(list_item_entry_s* entry) {
  // Collects the item's text and markup into a slot of list_texts, starting behind the item's
  // start tag. Returns 1 when it stopped on a list tag the caller still has to handle, 0 at the
  // end of the data, or the parser's error.
  sgml_parse& parse = access.parse;
  // A reference, so it shows the token of whichever tag next_item read last.
  const uint32_t& token = access.element.data.element;
  bool first = true, blank = false;
  // The item's text ends where a nested list begins: markup it opened and
  // would close after that list (a DIV around the list) is closed here, as
  // its closing tag outside the item is passed over.
  auto finish = [&](int result) {
    // Index 0 stands for "no text": list_map_list keeps a placeholder there, which must not be
    // given closing tags.
    if (entry->text == 0) return result;
    std::string& text = list_texts[static_cast<size_t>(entry->text)];
    std::string closings, reopenings;
    bt::split_open_markup(text.c_str(), 0, static_cast<int>(text.size()), &closings, &reopenings);
    text += closings;
    return result;
  };
  // The continue further down also runs first = false, so just the one piece directly behind the
  // start tag counts as first.
  for (;; first = false) {
    const int r = parse.next_item();
    if (r == ERROR_EOD) return finish(0);
    if (r < 0) return r;
    // Start and closing tags both stop here, so a nested list, the item's own closing tag and the
    // next item each end the text. Other tags, such as B, are copied into the text.
    if (parse.item_type == SPI_TYPE_TAG &&
        (sgml_code::is_list_container(token) != 0 || sgml_code::is_list_item(token) != 0))
      return finish(1);
    // White space without a line end does not come in here; it is appended as it stands.
    if (parse.item_type == SPI_TYPE_SPACE && parse.line_end_count > 0) {
      // A line end directly after the start tag adds nothing; later ones
      // part the pieces of text by one blank.
      if (!first && entry->text != 0) blank = true;
      continue;
    }
    // The slot is made when the first real piece arrives, so an empty item keeps index 0 and is
    // later written as a non-breaking space.
    if (entry->text == 0) {
      list_texts.emplace_back();
      entry->text = static_cast<int32_t>(list_texts.size()) - 1;
    }
    // Taken after emplace_back, because growing the vector would leave an earlier reference
    // dangling.
    std::string& text = list_texts[static_cast<size_t>(entry->text)];
    // The blank is held back until another piece follows. "one", two line ends and "two" give "one
    // two", and line ends before the closing tag add nothing.
    if (blank) text += ' ';
    blank = false;
    text.append(parse.item_buffer, static_cast<size_t>(parse.item_length));
  }
}

// Scans up to the caret to find an open list, then parses again from that list's start tag and
// records one entry per item, with a counter and inherited style for each nesting level. The area
// grows with the tags read until it spans what list_to_text will replace.
int block::list_map_list(std::vector<list_item_entry_s>* entries, edit_area_s* area) {
  // 1.
  const int x = exchange->caret_column, y = exchange->caret_line;
  html_file_scan scanner;
  scanner.set_control_flags(HFS_SILENT);
  if (const int bound = scanner.set_mapped_data(document); bound < 0) return bound;
  // One character past the caret, so that a start tag the caret is on is read.
  scanner.set_end_point(x + 1, y);
  // Reaching the end of the data is no failure here; the stack of open elements built so far is
  // still used.
  if (const int scanned = scanner.scan_section(); scanned < 0 && scanned != ERROR_EOD) return scanned;
  const cfs_stack_s* list = nullptr;
  for (int i = 0; i < scanner.stack_count() && list == nullptr; ++i) {
    const cfs_stack_s* entry = scanner.stack_entry(i);
    if (entry != nullptr && sgml_code::is_list_container(entry->element_token) == 1) list = entry;
  }
  if (list == nullptr) return LIST_MAP_NO_LIST;
  *area = edit_area_s{list->s_x, list->s_y, list->s_x, list->s_y};
  // 2.
  entries->clear();
  // Slot 0 is taken up so that a text index of 0 can mean "none". The assignment also drops the
  // texts of an earlier run.
  list_texts.assign(1, "--");
  // The state of one open list: the number its next item gets, its numbering type, and the style
  // its items start from. Leaving a nested list returns to the outer level, whose counter simply
  // goes on.
  struct level_s {
    int counter;
    int numbering;
    list_style_s style;
    uint32_t container;
  };
  // Depth counts from 1 and level 0 stays unused, hence the extra element.
  level_s levels[LIST_MAP_DEEPEST + 1] = {};
  int depth = 0;
  // 3.
  sgml_parse& parse = access.parse;
  const uint32_t& token = access.element.data.element;
  // The range is open to the end of the data; the loop stops by itself at the closing tag of this
  // list.
  parse.set_data_range(list->s_x, list->s_y, -1, -1);
  bool on_tag = false;  // the item's text ended at a tag not handled yet
  for (;;) {
    // After a result of 1 from list_map_list_entry the parser already holds the tag that ended the
    // item. Reading on would lose it, for instance the start of a nested list.
    if (!on_tag) {
      const int r = parse.next_item();
      // A list that is never closed is still accepted, with the area ending where the last
      // extension put it.
      if (r == ERROR_EOD) break;
      if (r < 0) return r;
    }
    on_tag = false;
    if (parse.item_type == SPI_TYPE_SPACE) continue;
    // Text outside an item belongs to no entry and would vanish when the list is written over, so
    // the mapping is given up instead.
    if (parse.item_type != SPI_TYPE_TAG) return LIST_MAP_STRAY_TEXT;
    const int container = sgml_code::is_list_container(token);
    if (container == 1) {
      // Checked before depth is raised, so the index cannot pass the end of levels.
      if (depth >= LIST_MAP_DEEPEST) return LIST_MAP_TOO_DEEP;
      access.element.normalize_to_css(0);
      level_s& level = levels[++depth];
      level.container = token;
      level.counter = 1;
      int start = 0;
      char written[32] = "";
      if (access.element.get_parameter(bt::A_START, &start) >= 0) {
        level.counter = start;
      } else if (access.element.get_parameter(bt::A_START, written, sizeof written) >= 0 && written[0] != 0) {
        // A START the vocabulary refuses as a number (0 or less) is still
        // the list's first number.
        char* end = nullptr;
        const long number = std::strtol(written, &end, 10);
        // The end test catches text without digits, where the first number stays 1. The limits
        // keep the value well inside an int: "0" numbers the items 0, 1, 2.
        if (end != written && number > -1000000 && number < 1000000) level.counter = static_cast<int>(number);
      }
      level.numbering = token == bt::OL ? 5 : 0;
      uint32_t type = bt::NOT_SET;
      // A type that is no keyword, or lies beyond the known names, leaves the default chosen
      // above. The low 16 bits of the word are the type number that list_make_text_item switches
      // on.
      if (access.element.get_parameter(bt::P_LIST_STYLE_TYPE, &type) >= 0 && sgml_element::is_keyword(type) &&
          (type & 0xFFFFu) <= static_cast<uint32_t>(bt::LIST_STYLE_LAST))
        level.numbering = static_cast<int>(type & 0xFFFFu);
      list_map_get_style(&level.style);
      // The list's own space above and below belongs to the whole list, not to every item, so it
      // is not handed down.
      level.style.top = level.style.bottom = bt::NOT_SET;
      // A list without a left margin gets 40 px for each level: 4000 hundredths at depth 1, 8000
      // at depth 2. A margin the list does give is used as it is, without adding the outer one.
      if (level.style.left == bt::NOT_SET) level.style.left = bt::PX | (4000u * static_cast<uint32_t>(depth));
      area->end_x = parse.item_end_x;
      area->end_y = parse.item_end_y;
      continue;
    }
    if (container == 2) {
      area->end_x = parse.item_end_x;
      area->end_y = parse.item_end_y;
      // The closing tag of the outermost list ends the mapping, and the area already takes it in.
      if (depth <= 1) break;
      --depth;
      continue;
    }
    // Closing item tags and other markup between the items are passed over here.
    if (sgml_code::is_list_item(token) != 1 || depth == 0) continue;
    level_s& level = levels[depth];
    list_item_entry_s entry{};
    entry.element = token;
    entry.start[0] = parse.item_start_x;
    entry.start[1] = parse.item_start_y;
    entry.number = level.counter++;
    entry.numbering = level.numbering;
    // The entry starts from the list's style, and the properties the item gives itself then
    // replace it one by one.
    entry.style = level.style;
    access.element.normalize_to_css(0);
    list_style_s own{};
    list_map_get_style(&own);
    if (own.left != bt::NOT_SET) entry.style.left = own.left;
    if (own.family[0] != 0) std::memcpy(entry.style.family, own.family, sizeof own.family);
    if (own.color[0] != 0) std::memcpy(entry.style.color, own.color, sizeof own.color);
    if (own.size != bt::NOT_SET) entry.style.size = own.size;
    if (own.style != bt::NOT_SET) entry.style.style = own.style;
    if (own.weight != bt::NOT_SET) entry.style.weight = own.weight;
    // Space above and below comes from the item alone, so it may well be NOT_SET.
    entry.style.top = own.top;
    entry.style.bottom = own.bottom;
    area->end_x = parse.item_end_x;
    area->end_y = parse.item_end_y;
    // Everything needed from the start tag has been copied by now, since this call moves the
    // parser on and overwrites access.element.
    const int collected = list_map_list_entry(&entry);
    if (collected < 0) return collected;
    on_tag = collected == 1;
    int px = 0, py = 0;
    parse.get_parse_position(&px, &py);
    // With a tag in hand the item ends where that tag begins; at the end of the data it ends at
    // the parse position.
    entry.end[0] = on_tag ? parse.item_start_x : px;
    entry.end[1] = on_tag ? parse.item_start_y : py;
    if (!on_tag) {
      area->end_x = px;
      area->end_y = py;
    }
    entries->push_back(entry);
  }
  // 4.
  return 0;
}

int block::list_map_list_dump(const std::vector<list_item_entry_s>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const list_item_entry_s& e = entries[i];
    // Entries without text print as empty rather than as the placeholder in slot 0.
    const char* text = e.text > 0 && static_cast<size_t>(e.text) < list_texts.size()
                           ? list_texts[static_cast<size_t>(e.text)].c_str()
                           : "";
    support::adm_printf("%3d %08X %4d:%4d %4d:%4d %2d %2d %2d %s", static_cast<int>(i), e.element, e.start[0],
                        e.start[1], e.end[0], e.end[1], e.reserved, e.number, e.numbering, text);
  }
  return 0;
}

// ---- Coding ----

int block::list_make_para(const list_item_entry_s& entry, std::string* out) {
  const list_style_s& style = entry.style;
  sgml_element& e = access.element;
  // Each tag is built in access.element, the same object the parser fills, so the mapping has to
  // be complete before any coding starts.
  e.clear_element(bt::P, 0);
  set_when_given(e, bt::P_MARGIN_LEFT, style.left);
  // The negative first-line indent pulls the marker out to the left: with a margin of 40 px it
  // begins at 20 px, while the following lines begin at 40 px.
  e.set_parameter(bt::P_TEXT_INDENT, LIST_HANG_INDENT);
  // Zero is written out rather than left off, because browsers give a P space above and below by
  // default and the lines would drift apart.
  e.set_parameter(bt::P_MARGIN_TOP, style.top != bt::NOT_SET ? style.top : LIST_ZERO_POINTS);
  e.set_parameter(bt::P_MARGIN_BOTTOM, style.bottom != bt::NOT_SET ? style.bottom : LIST_ZERO_POINTS);
  list_map_set_style(style);
  if (const int r = append_tag(access, out); r < 0) return r;
  char marker[256];
  list_make_text_item(entry.numbering, entry.number, marker);
  *out += marker;
  *out += "&nbsp;&nbsp;";
  *out += entry.text > 0 ? list_texts[static_cast<size_t>(entry.text)] : std::string(access.get_nbsp());
  return bt::append_closing_tag(access, bt::P, out);
}

// Codes one item as a one-row table of three cells: an empty spacer, the marker and the text. The
// left indent is not written as a margin but divided over the first two columns.
int block::list_make_table(const list_item_entry_s& entry, std::string* out) {
  const list_style_s& style = entry.style;
  // The indent split into a first column and the marker's column.
  const uint32_t indent = style.left;
  const uint32_t unit = indent & bt::UNIT_MASK;
  const int number = indent == bt::NOT_SET ? 0 : word_number(indent);
  // The marker's width is fixed per unit, in the scale of the value word: 2500 is 0.25 in, 635 is
  // 6.35 mm, 2000 is 20 px. An indent of 40 px gives 20 px and 20 px; one of 15 px gives an empty
  // first column and still 20 px for the marker.
  int marker_width = 0;
  if (indent == bt::NOT_SET)
    marker_width = 0;
  else if (unit == bt::PC)
    marker_width = 200;
  else if (indent >= bt::PT && indent < 0x88000000u)
    marker_width = 2400;
  else if (unit == bt::IN)
    marker_width = 2500;
  else if (unit == bt::MM)
    marker_width = 635;
  else if (unit == bt::CM)
    marker_width = 64;
  else if (unit == bt::PX)
    marker_width = 2000;
  else
    marker_width = number / 2;
  // A first column narrower than nothing is made empty.
  const int first_width = number - marker_width > 0 ? number - marker_width : 0;
  sgml_element& e = access.element;
  // 1.
  e.clear_element(bt::TABLE, 0);
  // Padding and spacing are taken away so that the column widths alone make up the indent.
  e.set_parameter(bt::A_CELLPADDING, "0");
  e.set_parameter(bt::A_CELLSPACING, "0");
  e.set_parameter(bt::P_WIDTH, LIST_FULL_WIDTH);
  // The body size steps in when the item has none. It is not overwritten below, as
  // list_map_set_style skips a size that is NOT_SET.
  if (style.size == bt::NOT_SET) set_when_given(e, bt::P_FONT_SIZE, list_body_font_size);
  list_map_set_style(style);
  set_when_given(e, bt::P_MARGIN_TOP, style.top);
  set_when_given(e, bt::P_MARGIN_BOTTOM, style.bottom);
  if (const int r = append_tag(access, out); r < 0) return r;
  // 2.
  e.clear_element(bt::TR, 0);
  e.set_parameter(bt::P_VERTICAL_ALIGN, bt::keyword(1));
  if (const int r = append_tag(access, out); r < 0) return r;
  // 3. and 4.
  char marker[256];
  list_make_text_item(entry.numbering, entry.number, marker);
  const struct {
    int width;
    const char* text;
  } cells[2] = {{first_width, ""}, {marker_width, marker}};
  for (const auto& cell : cells) {
    e.clear_element(bt::TD, 0);
    // Both widths go out in the unit of the original indent. Without an indent the cells carry no
    // width at all.
    if (indent != bt::NOT_SET) e.set_parameter(bt::P_WIDTH, with_number(unit, cell.width));
    if (const int r = append_tag(access, out); r < 0) return r;
    *out += cell.text;
    if (const int r = bt::append_closing_tag(access, bt::TD, out); r < 0) return r;
  }
  // 5.
  e.clear_element(bt::TD, 0);
  // The text cell is given no width, so it takes what the other two leave of the full table width.
  if (const int r = append_tag(access, out); r < 0) return r;
  *out += entry.text > 0 ? list_texts[static_cast<size_t>(entry.text)] : std::string(access.get_nbsp());
  if (const int r = bt::append_closing_tag(access, bt::TD, out); r < 0) return r;
  // 6.
  if (const int r = bt::append_closing_tag(access, bt::TR, out); r < 0) return r;
  return bt::append_closing_tag(access, bt::TABLE, out);
}

// ---- Converting ----

int block::list_to_text(edit_data_exchange* given, int flag) {
  // 1.
  if (given != nullptr && given->select_mode != 0) {
    // The conversion works from the caret, so a selection is turned down before anything is read
    // or changed.
    mb::ok(format::instance(), bt::MESSAGE_LIST_SELECT, "a list container");
    return ERROR_CANCEL;
  }
  // 2.
  if (const int attached = setup(given); attached < 0 && exchange == nullptr) return attached;
  std::vector<list_item_entry_s> entries;
  edit_area_s area{};
  const int mapped = list_map_list(&entries, &area);
  if (mapped < 0) {
    // Severe errors go back without a message box; the soft ones from the mapping are explained to
    // the user first, by the number in their low 16 bits.
    if (bt::severe(mapped)) return mapped;
    const int detail = mapped & 0xFFFF;
    mb::ok(format::instance(), detail == 1   ? bt::MESSAGE_NO_LIST_START
                               : detail == 2 ? bt::MESSAGE_LIST_STRAY_TEXT
                                             : bt::MESSAGE_LIST_NOT_MAPPED);
    return mapped;
  }
  // 3.
  list_body_font_size = bt::NOT_SET;
  // The member was reset just before, so a size found by an earlier table conversion cannot leak
  // into this one.
  if (flag == 1) get_default_font_size(&list_body_font_size);
  // 4.
  std::string output;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) output += "\r\r";
    // Marks where this entry begins, so that line breaks are put into its code alone and the
    // entries already finished are not processed twice.
    const size_t from = output.size();
    const int r = flag == 1 ? list_make_table(entries[i], &output) : list_make_para(entries[i], &output);
    // A failure here leaves the document unchanged, as the transaction is opened after the last
    // entry is coded.
    if (r < 0) return r;
    // add_code_breaks works on a writable, zero-terminated buffer, so the entry is copied out and
    // then put back over its old text.
    std::vector<char> code(output.begin() + static_cast<std::ptrdiff_t>(from), output.end());
    code.push_back(0);
    sgml_code::add_code_breaks(code.data(), 0);
    output.replace(from, std::string::npos, code.data());
  }
  // 5.
  if (output.empty()) return ERROR_CONDITION;
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = area;
  // The segment points into output, which therefore has to stay alive and unchanged until
  // write_segment returns.
  segment.text = output.data();
  const int written = exchange->write_segment();
  // Closed before the result is tested, so a failed write does not leave the transaction open.
  exchange->transaction_close();
  if (written < 0) return written;
  exchange->update_window(0);
  return 0;
}
