// The font page: face, style (font-style and font-weight in one box), size,
// colours, vertical alignment, the decoration line and its style, the
// variant and the text transform. A group the user leaves as shown keeps
// the values it was loaded with.
#include <strings.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Font/tables/font_table.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace css_controls;

namespace {

// Moves font settings between an element, the page's members and the controls. Members bound in
// the constructor travel through the base's field table, while face, style, weight, variant,
// decoration line and transform are carried by hand in the overrides. load fills the controls and
// then records what they show, action keeps related check boxes consistent, and validate
// recomputes a hand-carried group when it differs from that record. So load has to run before
// validate, and page_to_element_data after it.
constexpr uint32_t KEYWORD = 0x38000000u;
uint32_t keyword(int index) { return KEYWORD | static_cast<uint32_t>(index); }
// Gives -1 for a word of another kind, so callers can compare with keyword numbers without testing
// the kind first. For example 0x380000F6 gives 246; bits 16 to 23 are ignored.
int keyword_index(uint32_t word) { return (word & 0xFF000000u) == KEYWORD ? static_cast<int>(word & 0xFFFF) : -1; }

// Whether the face list holds the face (in any case).
bool face_listed(HWND page, const char* face) {
  const int count = lb::get_item_count(page, FONT_FACE_LIST);
  for (int i = 0; i < count; ++i) {
    // The buffer below holds 511 characters and the terminator, so a longer entry is passed over
    // and counts as not listed.
    if (lb::get_item_size(page, FONT_FACE_LIST, i) >= 512) continue;
    char item[512] = "";
    lb::get_item_text(page, FONT_FACE_LIST, i, item);
    if (strcasecmp(item, face) == 0) return true;
  }
  return false;
}

// The decoration line keywords by the three boxes (underline, overline,
// strike-through).
struct decoration_s {
  int keyword;
  bool underline, overline, strike;
};
// Seven of the eight box combinations. All three off is absent, so looking it up finds nothing and
// the line stays HE_NOT_SET. load searches by keyword and validate by boxes, so one row serves
// both directions.
const decoration_s decorations[] = {{1, true, false, false}, {2, false, false, true}, {3, false, true, false},
                                    {4, true, false, true},  {5, true, true, false},  {6, true, true, true},
                                    {7, false, true, true}};
constexpr int DECORATION_NONE = 246;

// Builds the single text for two values, weight first. Weight keyword 2 with style keyword 2 gives
// "Bold Italic"; weight 12 also reads "Bold", so the text alone can't restore the exact weight.
// Keywords outside these cases add nothing, and the result may be empty. validate therefore keeps
// both words while the text is unchanged.
std::string style_text(uint32_t style, uint32_t weight) {
  if (style == HE_NOT_SET && weight == HE_NOT_SET) return "(default)";
  if (style == HE_MIXED || weight == HE_MIXED) return "(mixed)";
  std::string text;
  const int w = keyword_index(weight), s = keyword_index(style);
  if (w == 1) text = "Normal";
  if (w == 2 || w == 3 || (w >= 10 && w <= 14)) text = "Bold";
  if (s == 1 && text.rfind("Bold", 0) != 0) text = "Normal";
  if (s == 2 || s == 3) text += text.empty() ? "Italic" : " Italic";
  return text;
}

// The state of a group of check boxes, to tell whether the user changed it.
int box_states(HWND page, std::initializer_list<int> ids) {
  // Packs two bits for each box, the first id lowest, since a box may be 0, 1 or 2 (undetermined).
  // For states 0, 1, 0, 1 the result is 4 + 64 = 68. Two results compare only if the ids were
  // given in the same order.
  int state = 0, shift = 0;
  for (int id : ids) {
    state |= (bc::get(page, id) & 3) << shift;
    shift += 2;
  }
  return state;
}

}  // namespace

css_font_page::css_font_page() : css_page("CSSFontProp01Dlg") {
  bind_color(FONT_COLOR, "Color", "color", color, sizeof color, &html_element::css_color);
  bind_value(FONT_SIZE, "Font Size", "font-size", &font_size, &html_element::css_font_size);
  // Has to follow the bind_value for FONT_SIZE, because give_list searches the fields already
  // bound.
  give_list(FONT_SIZE, FONT_SIZE_LIST, format::LIST_FONT_SIZES);
  bind_value(FONT_VERTICAL_ALIGN, "Vertical Align", "vertical-align", &vertical_align,
             &html_element::css_vertical_align);
  bind_value(FONT_LINE_STYLE, "Text Line Style", "text-decoration-style", &text_decoration_style,
             &html_element::css_text_decoration_style);
  bind_color(FONT_LINE_COLOR, "Text Line Color", "text-decoration-color", decoration_color, sizeof decoration_color,
            &html_element::css_text_decoration_color);
  // These members are not in the field table, so they get their unset values here and need their
  // own lines in load, validate and both element copies.
  css_copy_text(font_family, sizeof font_family, "(default)");
  font_style = font_variant = font_weight = text_decoration_line = text_transform = HE_NOT_SET;
}

// The page is allocated here and belongs to the caller; the release hook set by the base deletes
// it.
css_font_page* css_font_page::create_page(html_element* element) {
  auto* page = new css_font_page;
  if (element != nullptr) page->element_data_to_page(element);
  return page;
}

int css_font_page::element_data_to_page(html_element* element) {
  css_page::element_data_to_page(element);
  if (element == nullptr) return 0;
  css_text_from_element(element, element->css_font_family, font_family, sizeof font_family);
  font_style = element->css_font_style;
  font_weight = element->css_font_weight;
  font_variant = element->css_font_variant;
  text_decoration_line = element->css_text_decoration_line;
  text_transform = element->css_text_transform;
  // Mixed is told by the pointer being the element's own marker, not by comparing text.
  face_mixed = element->css_font_family == element->mixed_marker;
  style_mixed = font_style == HE_MIXED || font_weight == HE_MIXED;
  size_mixed = font_size == HE_MIXED;
  align_mixed = vertical_align == HE_MIXED;
  line_mixed = text_decoration_line == HE_MIXED;
  variant_mixed = font_variant == HE_MIXED;
  transform_mixed = text_transform == HE_MIXED;
  return 0;
}

// Copies the members as they stand, without reading a control, so edits reach the element only
// after validate has stored them.
int css_font_page::page_to_element_data(html_element* element) {
  css_page::page_to_element_data(element);
  if (element == nullptr) return 0;
  css_text_to_element(element, font_family, &element->css_font_family);
  element->css_font_style = font_style;
  element->css_font_weight = font_weight;
  element->css_font_variant = font_variant;
  element->css_text_decoration_line = text_decoration_line;
  element->css_text_transform = text_transform;
  return 0;
}

namespace {
// What load showed, to keep what the user left alone.
struct shown_s {
  std::string face, style;
  int line = 0, variant = 0, transform = 0;
};
}  // namespace

// Finds the record by the page's address, adding an empty one if there is none. The reference
// points into a vector and is good only until the next call that adds an entry. An address may be
// reused by a later page, which is harmless to load because it overwrites all five members.
static shown_s& shown_of(const css_font_page* page) {
  static thread_local std::vector<std::pair<const css_font_page*, shown_s>> table;
  for (auto& entry : table)
    if (entry.first == page) return entry.second;
  // Drops the oldest record once 65 are held, so the table doesn't grow without end.
  if (table.size() > 64) table.erase(table.begin());
  table.emplace_back(page, shown_s{});
  return table.back().second;
}

int css_font_page::load() {
  css_page::load();
  // Vertical alignment offers the module's list (the size list is filled
  // with the size).
  offer_list(FONT_VERTICAL_ALIGN, format::LIST_VERTICAL_ALIGN);
  // The application's font table, or the font library's standard faces.
  font_table::lb_load_font_list(hw_page, FONT_FACE_LIST);
  // The five style names have consecutive string numbers; one that can't be loaded is left out of
  // the list.
  for (int id = format::LIST_FONT_STYLES; id < format::LIST_FONT_STYLES + 5; ++id) {
    if (const char* text = support::load_module_string(module, id)) lb::add_string(hw_page, FONT_STYLE_LIST, text);
  }
  tc::set(hw_page, FONT_FACE, font_family);
  const std::string style = style_text(font_style, font_weight);
  tc::set(hw_page, FONT_STYLE, style.c_str());
  // The check boxes.
  auto check = [&](int id, int state) { bc::set(hw_page, id, state); };
  // A mixed line is shown by the undetermined state of the "none" box alone; the three line boxes
  // stay as they are.
  if (text_decoration_line == HE_MIXED) {
    check(FONT_NONE_LINK, 2);
  } else if (keyword_index(text_decoration_line) == DECORATION_NONE) {
    check(FONT_NONE_LINK, 1);
  } else {
    for (const decoration_s& d : decorations)
      if (keyword_index(text_decoration_line) == d.keyword) {
        check(FONT_UNDERLINE, d.underline);
        check(FONT_OVERLINE, d.overline);
        check(FONT_STRIKE, d.strike);
      }
  }
  // These boxes are shortcuts for three of the keywords. Other alignments appear only in the combo
  // box, which is what validate reads.
  switch (keyword_index(vertical_align)) {
    case 4: check(FONT_BASELINE, 1); break;
    case 5: check(FONT_SUB, 1); break;
    case 6: check(FONT_SUPER, 1); break;
  }
  if (font_variant == HE_MIXED) check(FONT_NORMAL, 2);
  if (keyword_index(font_variant) == 1) check(FONT_NORMAL, 1);
  if (keyword_index(font_variant) == 2) check(FONT_SMALL_CAPS, 1);
  if (text_transform == HE_MIXED) check(FONT_NO_TRANSFORM, 2);
  // Indexed directly by keyword number, hence the unused entry 0; the range test below keeps other
  // numbers, and -1, out of the array.
  const int transforms[] = {0, FONT_CAPITALIZE, FONT_UPPER, FONT_LOWER, FONT_NO_TRANSFORM};
  if (const int t = keyword_index(text_transform); t >= 1 && t <= 4) check(transforms[t], 1);
  shown_s& shown = shown_of(this);
  shown.face = font_family;
  shown.style = style;
  // Taken from the controls after the last box has been set, so that validate sees a difference
  // only if a box was changed later.
  shown.line = box_states(hw_page, {FONT_NONE_LINK, FONT_UNDERLINE, FONT_OVERLINE, FONT_STRIKE});
  shown.variant = box_states(hw_page, {FONT_NORMAL, FONT_SMALL_CAPS});
  shown.transform = box_states(hw_page, {FONT_NO_TRANSFORM, FONT_CAPITALIZE, FONT_UPPER, FONT_LOWER});
  return 1;
}

int css_font_page::action() {
  // An undetermined box (2) becomes checked, not cleared, because only state 1 turns off.
  auto toggle = [&](int id) { bc::set(hw_page, id, bc::get(hw_page, id) == 1 ? 0 : 1); };
  // Leaves out the clicked box, so a caller can name the whole group and still keep the state just
  // toggled.
  auto clear = [&](std::initializer_list<int> ids) {
    for (int id : ids)
      if (id != c_id) bc::set(hw_page, id, 0);
  };
  switch (c_id) {
    case FONT_FACE_LIST:
    case FONT_STYLE_LIST:
    case FONT_SIZE_LIST: {
      char text[256] = "";
      lb::get_current_selection(hw_page, c_id, text);
      // Relies on the edit box having the number just below its list's; renumbering one of the
      // controls without the other would send the text elsewhere.
      tc::set(hw_page, c_id - 1, text);
      if (c_ac == 2) post_ok();
      return 0;
    }
    case FONT_NONE_LINK:
      toggle(FONT_NONE_LINK);
      clear({FONT_UNDERLINE, FONT_OVERLINE, FONT_STRIKE});
      return 0;
    case FONT_UNDERLINE:
    case FONT_OVERLINE:
    case FONT_STRIKE:
      toggle(c_id);
      // Lines may be combined with each other but not with "none". Turning a line off leaves
      // "none" unchecked, which means not set.
      if (bc::get(hw_page, c_id) == 1) bc::set(hw_page, FONT_NONE_LINK, 0);
      return 0;
    case FONT_BASELINE:
    case FONT_SUPER:
    case FONT_SUB: {
      toggle(c_id);
      clear({FONT_BASELINE, FONT_SUPER, FONT_SUB});
      // Read after the toggle: a second click on the same box turns it off and puts "(default)"
      // back in the combo box.
      const bool on = bc::get(hw_page, c_id) == 1;
      const char* text = !on ? "(default)" : c_id == FONT_BASELINE ? "Baseline" : c_id == FONT_SUPER ? "Super" : "Sub";
      cb::set_edit_text(hw_page, FONT_VERTICAL_ALIGN, text);
      return 0;
    }
    case FONT_NORMAL:
    case FONT_SMALL_CAPS:
      toggle(c_id);
      clear({FONT_NORMAL, FONT_SMALL_CAPS});
      return 0;
    case FONT_NO_TRANSFORM:
    case FONT_CAPITALIZE:
    case FONT_UPPER:
    case FONT_LOWER:
      toggle(c_id);
      clear({FONT_NO_TRANSFORM, FONT_CAPITALIZE, FONT_UPPER, FONT_LOWER});
      return 0;
    default: return 0;
  }
}

int css_font_page::validate() {
  // A copy, so later calls to shown_of can't invalidate it.
  const shown_s shown = shown_of(this);
  // 1. Face.
  char face[128] = "";
  tc::get(hw_page, FONT_FACE, face, sizeof face);
  std::string face_text = face;
  while (!face_text.empty() && face_text.back() == ' ') face_text.pop_back();
  uint32_t measure = 0;
  // Refuses a face that parses as a measure, such as "12pt", even if it was there at load.
  if (!sgml_dialog::is_mixed(face_text.c_str()) && !face_text.empty() && !sgml_dialog::is_default(face_text.c_str()) &&
      xString::string_to_pvalue(face_text.c_str(), &measure) >= 0) {
    mb::ok(format::instance(), format::MESSAGE_FONT_IS_MEASURE, face_text.c_str());
    ctrl_focus(FONT_FACE);
    return static_cast<int>(ERROR_SOFT | FONT_FACE);
  }
  // Asks only about a changed face. The whole text is compared with the list entries, so a family
  // list such as "Arial, serif" is asked about unless it is itself an entry.
  if (face_text != shown.face && !face_text.empty() && !sgml_dialog::is_default(face_text.c_str()) &&
      !sgml_dialog::is_mixed(face_text.c_str())) {
    if (!face_listed(hw_page, face_text.c_str()) && mb::ok_cancel(format::instance(), format::MESSAGE_FONT_NOT_LISTED, face_text.c_str()) != 1)
      return static_cast<int>(ERROR_SOFT | FONT_FACE);
  }
  // 2. Style.
  char style[64] = "";
  tc::get(hw_page, FONT_STYLE, style, sizeof style);
  // Held in locals until every check has passed, so a refusal further down leaves the page's style
  // and weight untouched.
  uint32_t new_style = font_style, new_weight = font_weight;
  if (shown.style != style) {
    struct mapping_s {
      const char* text;
      // A choice replaces both values: "bold" on an italic element clears the style to HE_NOT_SET,
      // while "normal" sets both to keyword 1.
      uint32_t style, weight;
    } mappings[] = {{"", HE_NOT_SET, HE_NOT_SET},           {"(default)", HE_NOT_SET, HE_NOT_SET},
                    {"(mixed)", HE_MIXED, HE_MIXED},        {"normal", keyword(1), keyword(1)},
                    {"bold", HE_NOT_SET, keyword(2)},       {"italic", keyword(2), HE_NOT_SET},
                    {"bold italic", keyword(2), keyword(2)}};
    bool known = false;
    for (const mapping_s& m : mappings)
      if (strcasecmp(m.text, style) == 0) {
        new_style = m.style;
        new_weight = m.weight;
        known = true;
      }
    if (!known) {
      mb::ok(format::instance(), format::MESSAGE_INVALID_VALUE, "Style");
      return static_cast<int>(ERROR_SOFT | FONT_STYLE);
    }
  }
  // 3 to 5, 7: size, colours, vertical alignment and line style.
  const uint32_t before_size = font_size;
  if (const int result = read_fields(false); result != 0) return result;
  if (font_size != before_size && (font_size & 0xFF000000u) == KEYWORD &&
      mb::ok_cancel(format::instance(), format::MESSAGE_SUBJECTIVE_SIZE) != 1) {
    // Restoring the old size makes the next attempt ask again, since the question depends on a
    // change. The other fields read above keep their new values.
    font_size = before_size;
    return static_cast<int>(ERROR_SOFT | FONT_SIZE);
  }
  // 6. Decoration line.
  if (box_states(hw_page, {FONT_NONE_LINK, FONT_UNDERLINE, FONT_OVERLINE, FONT_STRIKE}) != shown.line) {
    const int none = bc::get(hw_page, FONT_NONE_LINK);
    const bool u = bc::get(hw_page, FONT_UNDERLINE) == 1, o = bc::get(hw_page, FONT_OVERLINE) == 1,
               s = bc::get(hw_page, FONT_STRIKE) == 1;
    // Stays so when no line is checked. Underline with strike-through matches keyword 4 and
    // becomes 0x38000004.
    text_decoration_line = HE_NOT_SET;
    if (none == 1) {
      text_decoration_line = keyword(DECORATION_NONE);
    } else if (none == 2) {
      text_decoration_line = HE_MIXED;
    } else {
      for (const decoration_s& d : decorations)
        if (d.underline == u && d.overline == o && d.strike == s) text_decoration_line = keyword(d.keyword);
    }
    // A style or colour means nothing without a line. This has to come after read_fields, which
    // has just stored both from their controls.
    if (none == 1 || text_decoration_line == HE_NOT_SET) {
      text_decoration_style = HE_NOT_SET;
      std::snprintf(decoration_color, sizeof decoration_color, "(default)");
    }
  }
  // 8. Variant and transform.
  if (box_states(hw_page, {FONT_NORMAL, FONT_SMALL_CAPS}) != shown.variant) {
    font_variant = bc::get(hw_page, FONT_NORMAL) == 2       ? HE_MIXED
                   : bc::get(hw_page, FONT_NORMAL) == 1     ? keyword(1)
                   : bc::get(hw_page, FONT_SMALL_CAPS) == 1 ? keyword(2)
                                                            : HE_NOT_SET;
  }
  if (box_states(hw_page, {FONT_NO_TRANSFORM, FONT_CAPITALIZE, FONT_UPPER, FONT_LOWER}) != shown.transform) {
    // The numbers must agree with the transforms array in load: 1 capitalize, 2 upper, 3 lower, 4
    // none.
    text_transform = bc::get(hw_page, FONT_NO_TRANSFORM) == 2   ? HE_MIXED
                     : bc::get(hw_page, FONT_NO_TRANSFORM) == 1 ? keyword(4)
                     : bc::get(hw_page, FONT_CAPITALIZE) == 1   ? keyword(1)
                     : bc::get(hw_page, FONT_UPPER) == 1        ? keyword(2)
                     : bc::get(hw_page, FONT_LOWER) == 1        ? keyword(3)
                                                                : HE_NOT_SET;
  }
  if (face_text != shown.face)
    std::snprintf(font_family, sizeof font_family, "%s", face_text.empty() ? "(default)" : face_text.c_str());
  // Stored last, when nothing can refuse any more.
  font_style = new_style;
  font_weight = new_weight;
  return 0;
}
