// The element dispatch: a tag's CSS properties by a small cascade over the
// palette, the head and document elements, the presentational attributes,
// and the opening or closing of the element's box by its display type
// (blocks, inline boxes, list items, tables, rows and cells).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// Turns the tag the parser has just read into layout work. compose_type is the entry: it fills
// current_props through the cascade and offers the tag to element_head, which may finish it there.
// A closing tag then goes to element_close, which picks the closing call from the display type
// kept in the box stack. An opening tag passes through element_actions, which fills in
// presentational defaults, then dispatch_display, and ends in element_open. The steps share
// current_props, the box stack and table_mode, whose scan bit selects the measuring or the layout
// routine for a table part.
constexpr uint32_t DISPATCH_START_TAG = 0x10000000u, DISPATCH_END_TAG = 0x20000000u;
constexpr uint32_t DISPATCH_KIND_MASK = 0xF0000000u, DISPATCH_CODE_MASK = 0x0000FFFFu;

// Display codes of the DTD's display keywords.
constexpr uint8_t DD_BLOCK = 1, DD_COMPACT = 2, DD_CONTENTS = 3, DD_FLEX = 4, DD_GRID = 5, DD_INLINE = 6,
                  DD_INLINE_TABLE = 11, DD_LIST_ITEM = 12, DD_MARKER = 13, DD_NONE = 14, DD_RUBY = 15,
                  DD_RUN_IN = 16, DD_TABLE = 17, DD_CELL = 19, DD_ROW = 25;
constexpr uint8_t ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 3, ALIGN_JUSTIFY = 4;
constexpr uint8_t DISPATCH_UNDERLINE = 1;
constexpr uint8_t CURSOR_POINTER = 3, CURSOR_GLOBAL_KEYWORDS = 240;
constexpr uint32_t LINK_BLUE = 0x00FF0000u;
constexpr int HTML_SIZES = 7;
constexpr int ID_SIZE = 4096, CLASS_SIZE = 256;
constexpr int32_t REVISION_INSERTED = 2, REVISION_DELETED = 3;

// The elements the dispatch knows by name.
enum dispatch_name : int {
  E_A, E_AREA, E_BASE, E_BASEFONT, E_BDO, E_BODY, E_BR, E_CENTER, E_DEL, E_DIR, E_DIV, E_FONT, E_H1, E_H2, E_H3,
  E_H4, E_H5, E_H6, E_HEAD, E_HR, E_HTML, E_IMG, E_INS, E_LI, E_LINK, E_MAP, E_META, E_NOFRAMES, E_NOSCRIPT, E_OL,
  E_P, E_SCRIPT, E_STYLE, E_TITLE, E_UL, E_TABLE, E_COUNT
};
// Indexed by dispatch_name, so the order must match the enum exactly. A name added to one list and
// not at the same place in the other shifts the codes of the elements after it.
const char* const dispatch_names[E_COUNT] = {
    "A",  "AREA", "BASE", "BASEFONT", "BDO", "BODY", "BR",  "CENTER", "DEL",  "DIR",      "DIV",      "FONT", "H1",
    "H2", "H3",   "H4",   "H5",       "H6",  "HEAD", "HR",  "HTML",   "IMG",  "INS",      "LI",       "LINK", "MAP",
    "META", "NOFRAMES", "NOSCRIPT", "OL", "P", "SCRIPT", "STYLE", "TITLE", "UL", "TABLE"};
static_assert(E_COUNT <= 64);

// Token 0 stands for "no such attribute": it is what remains when there is no DTD or the lookup
// sets nothing, and dispatch_text treats it as absent.
uint32_t dispatch_attribute(sgml_access* access, const char* name) {
  uint32_t token = 0;
  if (access->get_dtd()) access->get_dtd()->attribute_to_token(name, &token);
  return token;
}

// An attribute's text; false when the element does not give it.
bool dispatch_text(sgml_access* access, const char* name, char* out, int size) {
  // The buffer is a valid empty string on each failing path, so callers may read it without
  // checking the result. A true result can still come with empty text, which is why callers that
  // need content also test the first character.
  out[0] = 0;
  const uint32_t token = dispatch_attribute(access, name);
  if (!token || access->element.get_parameter(token, out, size) < 0) {
    out[0] = 0;
    return false;
  }
  // Ends the text even when the value filled the whole buffer.
  out[size - 1] = 0;
  return true;
}

// An attribute's whole number; false when absent or not a number.
bool dispatch_number(sgml_access* access, const char* name, int32_t* out) {
  char text[64];
  if (!dispatch_text(access, name, text, sizeof text)) return false;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // No digits were consumed. Trailing text is accepted, so "12px" gives 12, while "abc" leaves the
  // caller's number untouched. Values outside 16 bits are clamped: "70000" gives 32767, which lets
  // the list counters narrow the result without loss.
  if (end == text) return false;
  *out = static_cast<int32_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
  return true;
}

bool dispatch_color(sgml_access* access, const char* name, uint32_t* rgb) {
  return compose::attribute_color(access, dispatch_attribute(access, name), rgb);
}

// ALIGN as a text-align code, 0 when the value is none of the four.
uint8_t dispatch_align(const char* text) {
  if (strcasecmp(text, "left") == 0) return ALIGN_LEFT;
  if (strcasecmp(text, "right") == 0) return ALIGN_RIGHT;
  if (strcasecmp(text, "center") == 0 || strcasecmp(text, "middle") == 0) return ALIGN_CENTER;
  if (strcasecmp(text, "justify") == 0) return ALIGN_JUSTIFY;
  return 0;
}

// OL and LI TYPE "1", "a", "A", "i", "I"; UL and LI TYPE Disc, Square, Circle.
uint8_t dispatch_list_type(const char* text, bool ordered, bool unordered) {
  // The ordered types are case sensitive, since "a" and "A" name different styles, and must be
  // exactly one character long. The unordered names below ignore case. LI passes both flags
  // because it can sit in either kind of list.
  if (ordered && text[0] && !text[1]) {
    switch (text[0]) {
      case '1': return LIST_STYLE_DECIMAL;
      case 'a': return LIST_STYLE_LOWER_ALPHA;
      case 'A': return LIST_STYLE_UPPER_ALPHA;
      case 'i': return LIST_STYLE_LOWER_ROMAN;
      case 'I': return LIST_STYLE_UPPER_ROMAN;
      default: break;
    }
  }
  if (unordered) {
    if (strcasecmp(text, "disc") == 0) return LIST_STYLE_DISC;
    if (strcasecmp(text, "square") == 0) return LIST_STYLE_SQUARE;
    if (strcasecmp(text, "circle") == 0) return LIST_STYLE_CIRCLE;
  }
  return 0;
}

// The display code the dispatch acts on: flex and grid are blocks, the
// inline variants inline boxes.
uint8_t dispatch_display(uint8_t display, uint32_t start, uint32_t table) {
  // Flex is treated as if no display had been given, so the element's own default type applies,
  // and block when that default is not positive.
  if (display == DD_FLEX) display = 0;
  if (display == 0) {
    const int fallback = sgml_code::get_default_display_type(start);
    display = fallback > 0 ? static_cast<uint8_t>(fallback) : DD_BLOCK;
  }
  // An inline-table stays a table only on the TABLE element itself; elsewhere it becomes an inline
  // box. The codes between DD_INLINE and DD_INLINE_TABLE also become inline, and the rest pass
  // through unchanged for element_open to sort out.
  switch (display) {
    case DD_COMPACT: case DD_GRID: return DD_BLOCK;
    case DD_INLINE_TABLE: return start == table ? DD_TABLE : DD_INLINE;
    case DD_CONTENTS: case DD_MARKER: case DD_RUBY: case DD_RUN_IN: return DD_INLINE;
    default: return display > DD_INLINE && display < DD_INLINE_TABLE ? DD_INLINE : display;
  }
}

// The second text need not end at length, as it can be a word inside a longer CLASS value.
// Comparing the lengths first keeps "note" from matching the start of "notes".
bool words_equal_no_case(const char* a, const char* b, size_t length) {
  return std::strlen(a) == length && strncasecmp(a, b, length) == 0;
}

}  // namespace

// ---- Element codes ----

void compose::dispatch_codes_load() {
  const void* vocabulary = access ? access->get_dtd() : nullptr;
  // The codes depend on the DTD, so they are looked up again only when the DTD pointer differs
  // from the one they were loaded for. This makes the call cheap enough to run for each tag.
  if (vocabulary == dispatch_codes_dtd) return;
  for (int i = 0; i < E_COUNT; ++i) dispatch_codes[static_cast<size_t>(i)] = start_code(dispatch_names[i]);
  dispatch_codes_dtd = vocabulary;
}

uint32_t compose::dispatch_code(int name) { return dispatch_codes[static_cast<size_t>(name)]; }

// ---- Step 2: the cascade ----

int compose::element_properties(uint32_t start) {
  sgml_access* a = access.get();
  // Starts from unset values, because the later steps read "unset" as leave to apply an HTML
  // attribute or a default. Properties left from the previous tag would block those.
  css::css_props_init(&current_props);
  // a. ID and CLASS.
  char id[ID_SIZE], classes[CLASS_SIZE];
  const bool has_id = dispatch_text(a, "ID", id, sizeof id) && id[0];
  const bool has_class = dispatch_text(a, "CLASS", classes, sizeof classes) && classes[0];
  // d. The element's entry, each class in order, the id; then STYLE.
  const int own = find_palette_element(start);
  if (own >= 0) css::css_foldin_props(&current_props, &palette_entry(own).props);
  auto qualified = [&](uint8_t qualifier, const char* word, size_t length) {
    // Looks only past the built-in entries and stops at the first match, so one class word or id
    // contributes at most one palette entry.
    for (int i = PALETTE_BUILT_IN; i < palette_count(); ++i) {
      const css_sel_parts_s* parts = palette_entry(i).selector.parts;
      const uint32_t element = parts[0].element;
      // A selector without an element name, or with the universal one, fits whatever the tag is;
      // otherwise its element has to equal this start code.
      const bool any = element == 0 || element == CSS_ELEMENT_UNIVERSAL || element == CSS_ELEMENT_NONE;
      if (parts[0].qualifier != qualifier || (!any && element != start)) continue;
      // Only selectors of a single part count here. One with a second part depends on surrounding
      // elements, which this search does not look at.
      if ((parts[1].element != 0 && parts[1].element != CSS_ELEMENT_NONE) || parts[1].qualifier != CSS_Q_NONE) continue;
      if (parts[0].text && words_equal_no_case(parts[0].text, word, length)) {
        css::css_foldin_props(&current_props, &palette_entry(i).props);
        return;
      }
    }
  };
  if (has_class) {
    // Words are folded in as they stand in the attribute, not in style sheet order. For
    // CLASS="note big" the entry for note goes in first and the one for big second. Runs of blanks
    // and tabs are stepped over, and a trailing blank yields a zero length that is ignored.
    for (const char* word = classes; *word;) {
      while (*word == ' ' || *word == '\t') ++word;
      size_t length = 0;
      while (word[length] && word[length] != ' ' && word[length] != '\t') ++length;
      if (length) qualified(CSS_Q_CLASS, word, length);
      word += length;
    }
  }
  if (has_id) qualified(CSS_Q_ID, id, std::strlen(id));
  // The STYLE attribute comes last, after the element, class and id entries. Results that are not
  // severe are dropped, so a doubtful declaration does not stop the layout.
  const int result = css::css_element_to_props(&a->element.data, &current_props, 0, 1, nullptr);
  return IsSevere(result) ? result : 0;
}

// ---- Step 3: head and document elements ----

int compose::element_head(uint32_t start, bool end_tag, bool* done) {
  *done = true;
  sgml_parse& parse = access->parse;
  // The table layout pass reads a table's markup again: what the head
  // elements in it gave was taken when it was measured.
  const bool again = (table_mode & TABLE_MODE_ON) && (table_mode & TABLE_MODE_SCAN) == 0;
  if (start == dispatch_code(E_BASE)) return end_tag ? 0 : base_element();
  if (start == dispatch_code(E_BASEFONT)) return end_tag ? 0 : body_attributes(true);
  if (start == dispatch_code(E_BODY)) {
    if (!end_tag) return body_element();
    // The closing BODY tag closes no box here: it records where the tag stood and sets a flag. As
    // done stays true, element_close is not reached for it.
    doc.body_end = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
    doc.flags |= DOC_AFTER_BODY;
    return 0;
  }
  if (start == dispatch_code(E_HTML)) {
    const doc_position_s at = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
    if (end_tag) {
      doc.html_end = at;
      doc.flags |= DOC_AFTER_HTML;
    } else {
      doc.html_start = at;
    }
    return 0;
  }
  if (start == dispatch_code(E_HEAD) || start == dispatch_code(E_BDO) || start == dispatch_code(E_AREA)) return 0;
  if (start == dispatch_code(E_LINK)) return end_tag || again ? 0 : link_element();
  if (start == dispatch_code(E_META)) {
    if (!end_tag) meta_attributes();
    return 0;
  }
  if (start == dispatch_code(E_SCRIPT)) {
    if (end_tag) return 0;
    xStringPool pool("Compose");
    // The content is read on both table passes, since reading is what moves the parser past it.
    // Only the storing below depends on the pass; without that test a script inside a table would
    // be appended twice.
    const int result = read_script_element(&pool);
    if (IsSevere(result)) return result;
    if (!again && pool.is_data_available()) script_text += pool.get_string_pointer(0);
    return 0;
  }
  if (start == dispatch_code(E_STYLE)) {
    if (end_tag) return 0;
    xStringPool pool("Compose");
    int result = read_style_element(&pool);
    if (IsSevere(result)) return result;
    if (!again && pool.is_data_available()) {
      result = add_style_sheet(pool.get_string_pointer(0), start & DISPATCH_CODE_MASK, false);
      if (IsSevere(result)) return result;
    }
    return 0;
  }
  if (start == dispatch_code(E_TITLE)) {
    // The title flag brackets the title's content: set by the opening tag, and replaced by the
    // done flag at the closing one.
    if (end_tag) doc.flags = (doc.flags & ~DOC_IN_TITLE) | DOC_TITLE_DONE;
    else doc.flags |= DOC_IN_TITLE;
    return 0;
  }
  // The end tags of empty elements close nothing.
  if (end_tag && (start == dispatch_code(E_BR) || start == dispatch_code(E_HR) || start == dispatch_code(E_IMG)))
    return 0;
  *done = false;
  return 0;
}

// ---- Step 4: closing tags ----

void compose::list_level_refresh() {
  // Searching from box_depth + 1 includes the top box. The result is the level for content inside
  // the nearest open list: 1 within an outermost list, whose own level is 0, and 0 when no list is
  // open.
  const int container = list_container_below(box_depth + 1);
  const int32_t level = container >= 0 ? box_stack[static_cast<size_t>(container)].list_level + 1 : 0;
  list_level = static_cast<uint8_t>(std::clamp<int32_t>(level, 0, 255));
}

int compose::element_close(uint32_t start) {
  // Finds the innermost open box of this element by comparing the code bits only. Slot 0 is never
  // matched, so at == 0 means the element has no open box, and the tag is then handled as a block
  // close.
  int32_t at = box_depth;
  while (at > 0 && (box_stack[static_cast<size_t>(at)].element & DISPATCH_CODE_MASK) != (start & DISPATCH_CODE_MASK))
    --at;
  // The display comes from the box and not from current_props, which compose_type has just reset
  // for the closing tag.
  const uint8_t display = at > 0 ? box_stack[static_cast<size_t>(at)].display : DD_BLOCK;
  const bool tables = (table_mode & TABLE_MODE_ON) != 0, scan = (table_mode & TABLE_MODE_SCAN) != 0;
  switch (display) {
    case DD_TABLE: return element_table_close();
    case DD_CELL:
      if (!tables) return 0;
      return scan ? table_cell_scan_end() : table_cell_close();
    case DD_ROW:
      if (!tables) return 0;
      return scan ? table_row_scan_end() : table_row_close();
    case DD_INLINE: case DD_NONE: return inline_close(start);
    default: {
      // Has to be read before block_close, which can take the box off the stack. The level is
      // refreshed afterwards, so that it reflects the boxes still open.
      const bool list = at > 0 && (box_stack[static_cast<size_t>(at)].flags & BOX_LIST_CONTAINER) != 0;
      const int result = block_close(start, 1);
      if (list) list_level_refresh();
      return result;
    }
  }
}

// ---- Step 5: what an opening tag does before its box ----

int compose::element_line_break() {
  int result = ensure_anonymous_block();
  if (IsSevere(result)) return result;
  // A result of 0 or less means no box can hold the line. An anonymous block is then opened and
  // the search repeated once, and a second miss is reported as an error.
  int r = compose_find_parent_box();
  if (r <= 0) {
    if ((result = block_open(BOX_ANONYMOUS_BLOCK)) < 0) return result;
    if ((r = compose_find_parent_box()) <= 0) return ERROR_CONDITION;
  }
  sgml_parse& parse = access->parse;
  // The break holds its line, empty or not, with a marker at the tag.
  if ((result = line_add_marker(parse.item_start_y, parse.item_start_x, 0)) < 0) return result;
  // The old line has to be finished before line_start begins the next one in the same box. The
  // break flag is set, and the open-line flag cleared, only after the new line has started, so a
  // failure on the way leaves both as they were.
  result = line_finish(LINE_END_OTHER | LINE_END_MARK_LAST);
  if (IsSevere(result)) return result;
  ++section_counts.breaks;
  box_state_s& box = box_stack[static_cast<size_t>(r)];
  if ((result = line_start(true, &box)) < 0) return result;
  box.flags |= BOX_BREAK_PENDING;
  box.flags &= ~BOX_LINE_OPEN;
  return 0;
}

int compose::element_actions(uint32_t start, dispatch_request_s* request, bool* done) {
  sgml_access* a = access.get();
  auto is_heading = [this](uint32_t code) {
    for (int name = E_H1; name <= E_H6; ++name)
      if (code == dispatch_code(name)) return true;
    return false;
  };
  *done = false;
  char text[256];
  // An absent or empty ALIGN is passed over in silence. The message below is kept for a value that
  // was given but not recognised, and only on elements that use ALIGN here; the tag is still laid
  // out without it.
  const bool align_given = dispatch_text(a, "ALIGN", text, sizeof text) && text[0];
  const uint8_t align = align_given ? dispatch_align(text) : 0;
  if (align_given && align == 0 &&
      (start == dispatch_code(E_DIV) || start == dispatch_code(E_P) || start == dispatch_code(E_CENTER) ||
       is_heading(start)))
    message(3, "Invalid ALIGN value");
  if (start == dispatch_code(E_A)) {
    if (dispatch_text(a, "HREF", text, sizeof text)) {
      // Link looks are defaults: underline, colour and pointer fill in only what the cascade left
      // unset. The colour is the document's link colour if it has one, else blue. A cursor in the
      // global keyword range counts as unset as well.
      if (current_props.text_decoration_line == 0) current_props.text_decoration_line = DISPATCH_UNDERLINE;
      if (current_props.color == CSS_PROPS_NO_COLOR)
        current_props.color = doc.link != CSS_PROPS_NO_COLOR ? doc.link : LINK_BLUE;
      if (current_props.cursor == 0 || current_props.cursor >= CURSOR_GLOBAL_KEYWORDS) current_props.cursor = CURSOR_POINTER;
      request->attribute_flags |= BOXA_LINK;
    }
    if (dispatch_text(a, "NAME", text, sizeof text)) request->attribute_flags |= BOXA_ANCHOR;
  } else if (start == dispatch_code(E_BR)) {
    *done = true;
    return element_line_break();
  } else if (start == dispatch_code(E_CENTER)) {
    // A text-align from the cascade wins over the element. Otherwise a valid ALIGN becomes the
    // text alignment, and plain CENTER asks for centring through the request, which element_open
    // hands to block_open.
    if (current_props.text_align == 0) {
      if (align) current_props.text_align = align;
      else request->alignment = ALIGN_CENTER;
    }
  } else if (start == dispatch_code(E_DIV)) {
    // Left, right and centre travel in the request, with left sent as 0, the value a request
    // starts with. Justify goes into the text alignment instead.
    if (current_props.text_align == 0 && align) {
      if (align == ALIGN_JUSTIFY) current_props.text_align = ALIGN_JUSTIFY;
      else request->alignment = align == ALIGN_LEFT ? 0 : align;
    }
  } else if (start == dispatch_code(E_P) || is_heading(start)) {
    if (current_props.text_align == 0 && align) current_props.text_align = align;
  } else if (start == dispatch_code(E_DEL)) {
    element_revision = REVISION_DELETED;
  } else if (start == dispatch_code(E_INS)) {
    element_revision = REVISION_INSERTED;
  } else if (start == dispatch_code(E_FONT)) {
    uint32_t rgb = 0;
    if (current_props.color == CSS_PROPS_NO_COLOR && dispatch_color(a, "COLOR", &rgb)) current_props.color = rgb;
    if (current_props.font_family[0] == 0)
      dispatch_text(a, "FACE", current_props.font_family, sizeof current_props.font_family);
    if (current_props.font_size == CSS_PROPS_NO_MEASURE && dispatch_text(a, "SIZE", text, sizeof text)) {
      char* end = nullptr;
      const long value = std::strtol(text, &end, 10);
      // A sign makes the size relative: "+2" is stored as a signed 200, and "+9" is first clamped
      // to 7 and stored as 700. The mask keeps a negative step from spilling into the type bits.
      // Without a sign, "3" is stored as keyword 3, while 0 or 8 leaves the size unset.
      if (end != text && (text[0] == '+' || text[0] == '-')) {
        const long step = std::clamp<long>(value, -HTML_SIZES, HTML_SIZES);
        current_props.font_size = static_cast<int32_t>(xString::PT_SIGNED_INT | (static_cast<uint32_t>(step * 100) & xString::PT_VALUE_MASK));
      } else if (end != text && value >= 1 && value <= HTML_SIZES) {
        current_props.font_size = static_cast<int32_t>(xString::PT_KEYWORD | static_cast<uint32_t>(value));
      }
    }
  } else if (start == dispatch_code(E_DIR)) {
    request->list = true;
  } else if (start == dispatch_code(E_OL)) {
    request->list = true;
    // START is kept apart from its flag because 0 and negative numbers are valid starts, so no
    // value of the number itself could mean "absent".
    request->start_given = dispatch_number(a, "START", &request->start);
    if (current_props.list_style_type == 0 && dispatch_text(a, "TYPE", text, sizeof text))
      current_props.list_style_type = dispatch_list_type(text, true, false);
  } else if (start == dispatch_code(E_UL)) {
    request->list = true;
    if (current_props.list_style_type == 0 && dispatch_text(a, "TYPE", text, sizeof text))
      current_props.list_style_type = dispatch_list_type(text, false, true);
  } else if (start == dispatch_code(E_LI)) {
    if (current_props.list_style_type == 0 && dispatch_text(a, "TYPE", text, sizeof text))
      current_props.list_style_type = dispatch_list_type(text, true, true);
    request->start_given = dispatch_number(a, "VALUE", &request->start);
  } else if (start == dispatch_code(E_HR)) {
    *done = true;
    // The rule is completed here and never reaches the step in compose_type that settles the
    // display type, so it is set by hand before the rule is opened.
    current_props.display = DD_BLOCK;
    hr_request_s rule{};
    int result = hr_attributes(&rule);
    return result < 0 ? result : hr_open(&rule);
  } else if (start == dispatch_code(E_IMG)) {
    *done = true;
    const int result = ensure_anonymous_block();
    if (IsSevere(result)) return result;
    return compose_image();
  } else if (start == dispatch_code(E_MAP)) {
    *done = true;
    return element_skip(start);
  }
  return 0;
}

// Reads past the element's content to its closing tag, counting its own
// elements nested inside; the end of the data ends it too. An empty
// element has no content to pass.
int compose::element_skip(uint32_t start) {
  sgml_access* a = access.get();
  // Without this test an element that has no closing tag would swallow what follows it, up to the
  // end of the data.
  if (sgml_code::is_self_contained_element(start) == 1 || (a->element.data.flags & SGML_DATA_EMPTY_TAG)) return 0;
  char* buffer = a->get_item_buffer();
  const int size = a->get_item_buffer_size();
  const uint32_t code = start & DISPATCH_CODE_MASK;
  // The opening tag already read counts as depth 1. With a MAP nested in a MAP the depth runs 1,
  // 2, 1, 0, so the inner closing tag does not end the skip. On return the access object describes
  // the last item read and no longer the tag that started the skip.
  for (int depth = 1; depth > 0;) {
    const int read = a->parse.next_item(buffer, size);
    // A negative result that is not severe ends the skip quietly, so an element left unclosed is
    // passed over up to the end of the data.
    if (read < 0) return IsSevere(read) ? read : 0;
    if (a->parse.item_type != SPI_TYPE_TAG || (a->parse.item_result & SPI_RC_NO_CLOSE_ERROR)) continue;
    const uint32_t token = a->element.data.element;
    if ((token & DISPATCH_CODE_MASK) != code) continue;
    if ((token & DISPATCH_KIND_MASK) == DISPATCH_END_TAG) --depth;
    else if ((token & DISPATCH_KIND_MASK) == DISPATCH_START_TAG && (a->element.data.flags & SGML_DATA_EMPTY_TAG) == 0)
      ++depth;
  }
  return 0;
}

// ---- Step 7: the box by display type ----

int compose::list_container_below(int32_t from) const {
  // The search starts just below from and stops above slot 0. Passing box_depth leaves out the top
  // box; passing box_depth + 1 includes it. The limit keeps the index within the open boxes.
  for (int32_t at = std::min(from, box_depth + 1) - 1; at > 0; --at)
    if (box_stack[static_cast<size_t>(at)].flags & BOX_LIST_CONTAINER) return at;
  return -1;
}

int compose::element_list_request(uint32_t start, const dispatch_request_s& request) {
  box_state_s& box = top_box();
  // The list's own box is already on top, so the search begins beneath it to find the list around
  // it. For a UL in a UL the outer level is 0, this one becomes 1, and its default bullet is the
  // circle.
  const int container = list_container_below(box_depth);
  const int32_t level = container >= 0 ? box_stack[static_cast<size_t>(container)].list_level + 1 : 0;
  uint8_t code = current_props.list_style_type;
  if (code == 0) {
    if (start == dispatch_code(E_OL)) code = LIST_STYLE_DECIMAL;
    else if (start == dispatch_code(E_UL)) code = level == 0 ? LIST_STYLE_DISC : level == 1 ? LIST_STYLE_CIRCLE : LIST_STYLE_SQUARE;
  }
  box.list_level = static_cast<int16_t>(std::clamp<int32_t>(level, 0, INT16_MAX));
  box.list_counter = static_cast<int16_t>(request.start_given ? request.start : 1);
  box.list_style = code;
  box.flags |= BOX_LIST_CONTAINER;
  // What is inside the list sits one level deeper than the list box itself. An outermost list has
  // box level 0 and sets list_level to 1, and its entry goes into list_levels[1]. Levels past the
  // end of that array get no entry, though their box still carries style and counter.
  list_level = static_cast<uint8_t>(std::clamp<int32_t>(level + 1, 0, 255));
  if (level + 1 < LIST_LEVELS)
    list_levels[static_cast<size_t>(level + 1)] = list_level_s{start, code, code, box.list_counter};
  return 0;
}

int compose::element_table_open() {
  const int parent = compose_find_parent_box();
  if (parent < 0) {
    mb::internal("compose::compose_type_table_open", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // The scan bit is tested first because it is set together with the on bit. A table met while
  // measuring is measured too, and one met during the layout pass is opened directly.
  if (table_mode & TABLE_MODE_SCAN) return table_scan_start();
  if (table_mode & TABLE_MODE_ON) return table_open();
  // The outermost table: text before it ends its anonymous block, and the
  // measuring pass begins.
  const int result = close_anonymous_block();
  if (IsSevere(result)) return result;
  return table_scan_start();
}

int compose::element_table_close() {
  if ((table_mode & TABLE_MODE_ON) == 0) return 0;
  if (compose_find_parent_box() < 0) {
    mb::internal("compose::compose_type_table_close", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if ((table_mode & TABLE_MODE_SCAN) == 0) return table_close();
  // The end of the measuring pass leads straight into the layout pass, which goes through the same
  // markup again. Reaching the end of the data here counts as a normal end, with no layout pass
  // started.
  const int ended = table_scan_end();
  if (ended == ERROR_EOD) return 0;
  return ended < 0 ? ended : table_begin_layout_pass();
}

int compose::element_open(uint32_t start, const dispatch_request_s& request) {
  const bool tables = (table_mode & TABLE_MODE_ON) != 0, scan = (table_mode & TABLE_MODE_SCAN) != 0;
  int result = 0;
  switch (current_props.display) {
    case DD_BLOCK:
      if ((result = block_open(0, request.alignment)) < 0) return result;
      // A list-style-type is enough to make a block a list container, even when the element is not
      // OL, UL or DIR.
      if (request.list || current_props.list_style_type) return element_list_request(start, request);
      return 0;
    case DD_INLINE: case DD_NONE: return inline_open(request.attribute_flags);
    case DD_LIST_ITEM: {
      // An LI directly in an LI closes the first.
      for (int32_t at = box_depth; at > 0; --at) {
        const box_state_s& box = box_stack[static_cast<size_t>(at)];
        // Stopping at the list container protects outer items: an LI in a nested list meets that
        // list's box first, so the LI holding the nested list stays open.
        if (box.flags & BOX_LIST_CONTAINER) break;
        if (box.element == dispatch_code(E_LI)) {
          if (IsSevere(result = block_close(dispatch_code(E_LI), 1))) return result;
          break;
        }
      }
      if ((result = block_open()) < 0) return result;
      if (current_props.list_style_type) top_box().list_style = current_props.list_style_type;
      // Without a VALUE attribute, -1 is passed in place of an item number.
      return list_marker_open(request.start_given ? request.start : -1);
    }
    case DD_TABLE: return element_table_open();
    case DD_CELL:
      if (!tables) return 0;
      return scan ? table_cell_scan_start() : table_cell_open();
    case DD_ROW:
      if (!tables) return 0;
      return scan ? table_row_scan_start() : table_row_open();
    default: return 0;
  }
}

// ---- The dispatch ----

int compose::compose_type() {
  if (!access) return ERROR_CONDITION;
  dispatch_codes_load();
  const uint32_t token = access->element.data.element;
  const uint32_t kind = token & DISPATCH_KIND_MASK;
  // Comments, declarations and processing instructions lay nothing out.
  if (kind != DISPATCH_START_TAG && kind != DISPATCH_END_TAG) return 0;
  // From here on the tag is known by its start code, also when it is a closing tag, so one set of
  // comparisons serves both kinds.
  const uint32_t start = DISPATCH_START_TAG | (token & DISPATCH_CODE_MASK);
  const bool end_tag = kind == DISPATCH_END_TAG;
  // 1. Between the cells of a table being laid out only table parts count.
  // What the measuring pass read past (the content of SCRIPT, STYLE,
  // TITLE, MAP and hidden elements) is read past again, so that both passes
  // meet the same table parts.
  if ((table_mode & TABLE_MODE_ON) && (table_mode & TABLE_MODE_SCAN) == 0 && !table_allows_composing() &&
      sgml_code::is_table_element(start) != 1) {
    // The enclosing box is marked as having met an element outside the cells. Nothing is laid out
    // for it; the code below only moves the parser past the content that must not be read as table
    // parts.
    const int parent = compose_find_parent_box();
    if (parent >= 0) box_stack[static_cast<size_t>(parent)].flags |= BOX_ELEMENT_OUTSIDE_CELLS;
    if (end_tag) return 0;
    if (start == dispatch_code(E_SCRIPT) || start == dispatch_code(E_STYLE) || start == dispatch_code(E_TITLE)) {
      bool consumed = false;
      return element_head(start, false, &consumed);
    }
    if (start == dispatch_code(E_MAP)) return element_skip(start);
    // The cascade runs here only to learn the display type. A hidden element was skipped whole
    // while measuring, so table parts inside it must not turn up in this pass either.
    int result = element_properties(start);
    if (IsSevere(result)) return result;
    const uint8_t display = dispatch_display(current_props.display, start, dispatch_code(E_TABLE));
    if (display == DD_NONE && (options2 & COMPOSE_SHOW_HIDDEN) == 0 && !sgml_code::is_head_element(start))
      result = element_skip(start);
    return result;
  }
  // 2. The properties.
  int result = 0;
  // These elements produce no box of their own, so the cascade is spared for them. They and the
  // closing tags get cleared properties, so that nothing from the previous tag carries over.
  const bool own_properties = start != dispatch_code(E_HEAD) && start != dispatch_code(E_LINK) &&
                              start != dispatch_code(E_META) && start != dispatch_code(E_SCRIPT) &&
                              start != dispatch_code(E_STYLE) && start != dispatch_code(E_TITLE);
  if (end_tag || !own_properties) css::css_props_init(&current_props);
  else if (IsSevere(result = element_properties(start))) return result;
  // 3. and 4.
  bool done = false;
  // Must come before the closing step, because closing tags such as those of BODY, TITLE and BR
  // are settled there and would otherwise be matched against the box stack.
  result = element_head(start, end_tag, &done);
  if (done) return result;
  if (end_tag) return element_close(start);
  // 5.
  dispatch_request_s request{};
  result = element_actions(start, &request, &done);
  if (done || IsSevere(result)) return result;
  // 6. Hidden content is passed by unless the options show it.
  current_props.display = dispatch_display(current_props.display, start, dispatch_code(E_TABLE));
  // The display is settled only after element_actions, so elements completed there, such as BR and
  // IMG, do not pass this test. With the option set, hidden content is opened as an inline box.
  if (current_props.display == DD_NONE && (options2 & COMPOSE_SHOW_HIDDEN) == 0) return element_skip(start);
  // 7.
  return element_open(start, request);
}
