// The border page: a current line (style, colour, thickness) that the side
// buttons and presets apply, each side's button cycling through cleared,
// the current line and, for a side that had a border, as loaded.
#include <strings.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/border_control.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

using namespace css_controls;

namespace {

// Member pointers let the loops treat the sides by index. The order top, right, bottom, left is
// shared by these arrays, the sides array, the indexes in action() and the preview's side numbers,
// and must change in all of them together.
he_css_border_s html_element::*const side_members[4] = {&html_element::border_top, &html_element::border_right,
                                                        &html_element::border_bottom, &html_element::border_left};
const int side_buttons[4] = {BORDER_TOP, BORDER_RIGHT, BORDER_BOTTOM, BORDER_LEFT};
const char* const side_names[4] = {"Top: ", "Right: ", "Bottom: ", "Left: "};
// Indexed by the style number, 1 to 10, with an empty entry at 0. It runs parallel to style_words:
// style 5 is "solid" here and "Solid " there, the trailing blank separating it from the width.
const char* const style_keywords[11] = {"",       "none",   "hidden", "dotted", "dashed", "solid",
                                        "double", "groove", "ridge",  "inset",  "outset"};
const char* const style_words[11] = {"",        "None ",  "Hidden ", "Dotted ", "Dashed ", "Solid ",
                                     "Double ", "Grove ", "Ridge ",  "Inset ",  "Outset "};
constexpr int STYLE_COUNT = 10;

// Turns a value's text into the word the element stores, checked quietly against the named
// property. A text that fails the check gives HE_NOT_SET, so callers cannot tell a bad value from
// an unset one. Only the first 63 characters are looked at.
uint32_t keyword_word(const char* property, const char* text) {
  sgml_dialog values;
  char copy[64];
  std::snprintf(copy, sizeof copy, "%s", text);
  uint32_t word = HE_NOT_SET;
  if (values.validate_value(format::css_property_token(property), copy, &word, "", SD_QUIET) != 0) return HE_NOT_SET;
  return word;
}

}  // namespace

// One line is kept for the whole run and shared by all border pages. It is returned by reference
// because validate() overwrites it.
css_border_page::line_s& css_border_page::remembered_line() {
  static line_s kept;
  return kept;
}

css_border_page::css_border_page() : css_page("CSSBorderProp01Dlg") {
  // The page works on a copy, so a dialog that is cancelled leaves the remembered line as it was.
  line = remembered_line();
  // Starts the sides as unset for a page made without an element; otherwise element_data_to_page()
  // replaces these values.
  for (side_s& side : sides) {
    side.style = side.width = HE_NOT_SET;
    css_copy_text(side.color, sizeof side.color, "(default)");
  }
}

css_border_page* css_border_page::create_page(html_element* element) {
  auto* page = new css_border_page;
  if (element != nullptr) page->element_data_to_page(element);
  return page;
}

int css_border_page::element_data_to_page(html_element* element) {
  if (element == nullptr) return 0;
  for (int i = 0; i < 4; ++i) {
    he_css_border_s& border = element->*side_members[i];
    side_s& side = sides[i];
    side.style = border.style;
    side.width = border.width;
    css_text_from_element(element, border.color, side.color, sizeof side.color);
    // Emptied before the conversion, so nothing from an earlier load can remain in the form
    // show_preview() draws.
    side.border = bc_border_s{};
    css::css_border_to_dialog_border(&border, &side.border);
    // One mixed part is enough: a side with a single style but differing widths counts as mixed as
    // a whole.
    side.started_mixed = border.style == HE_MIXED || border.width == HE_MIXED || border.color == element->mixed_marker;
    // Any one part makes the side set, for example a width without a style or colour. This flag
    // decides whether the side goes back to its loaded state when the line changes.
    side.started_set = side.started_mixed || border.style != HE_NOT_SET || border.width != HE_NOT_SET ||
                       std::strcmp(side.color, "(default)") != 0;
    side.state = side.started_set ? AS_LOADED : CLEARED;
  }
  return 0;
}

int css_border_page::page_to_element_data(html_element* element) {
  if (element == nullptr) return 0;
  for (int i = 0; i < 4; ++i) {
    he_css_border_s& border = element->*side_members[i];
    const side_s& side = sides[i];
    // The state alone decides what is written. Loaded values pass through unchanged, so a mixed
    // side that was not touched stays mixed in the element.
    switch (side.state) {
      case AS_LOADED:
        border.style = side.style;
        border.width = side.width;
        css_text_to_element(element, side.color, &border.color);
        break;
      case CLEARED:
        border.style = border.width = HE_NOT_SET;
        // The cleared colour takes the element's own default marker, the counterpart of the mixed
        // marker tested on load.
        border.color = element->default_marker;
        break;
      case CURRENT_LINE:
        // The top side's property names serve all four sides, since the border style and width
        // properties take the same values on every side.
        border.style = keyword_word("border-top-style", style_keywords[line.style]);
        border.width = keyword_word("border-top-width", line.thickness);
        css_text_to_element(element, line.color, &border.color);
        break;
    }
  }
  return 0;
}

int css_border_page::load() {
  // The line style is picked from the border style control's samples.
  win::SendDlgItemMessageA(hw_page, BORDER_STYLE, BS_SET_STYLE, 0, line.style);
  load_color(BORDER_COLOR, line.color, &line_color_shown, line_color_text);
  // The widths must have consecutive ids in the string table: the first id without a string ends
  // the list.
  for (int id = format::LIST_BORDER_WIDTHS;; ++id) {
    const char* text = support::load_module_string(module, id);
    if (text == nullptr) break;
    cb::add_string(hw_page, BORDER_WIDTH, text);
  }
  cb::set_edit_text(hw_page, BORDER_WIDTH, line.thickness);
  // The presets show their pictures; the sides keep their names.
  static const struct {
    int control;
    const char* bitmap;
  } pictures[] = {{BORDER_NONE, "BORDER_NONE"},
                  {BORDER_OUTLINE, "BORDER_OUTLINE"},
                  {BORDER_TOP_BOTTOM, "BORDER_TOP_BOTTOM"},
                  {BORDER_LEFT_RIGHT, "BORDER_LEFT_RIGHT"}};
  for (const auto& picture : pictures) set_button_bitmap(picture.control, picture.bitmap);
  // Without the flag only the preset that clears all sides stays visible. The flag has to be set
  // before load(), as declaration_dialog() does right after making the page.
  if (!(flags & ALL_PRESETS))
    for (int id : {BORDER_OUTLINE, BORDER_TOP_BOTTOM, BORDER_LEFT_RIGHT}) ctrl_hide(id);
  show_sides();
  return 1;
}

// The current line from the controls: 0, or ERROR_SOFT with the thickness
// box after message 1021.
int css_border_page::read_line(bool report) {
  const int style = static_cast<int>(win::SendDlgItemMessageA(hw_page, BORDER_STYLE, BS_GET_STYLE, 0, 0) & 0xFFFF);
  // Anything outside 1 to 10 is ignored and the earlier style stays, which keeps line.style usable
  // as an index into the style tables.
  if (style >= 1 && style <= STYLE_COUNT) line.style = style;
  char color[64];
  // line.color goes in as an argument, so the result is collected in a separate buffer and copied
  // afterwards instead of being written over its own input.
  read_color(BORDER_COLOR, line_color_shown, line_color_text, line.color, color, sizeof color);
  std::snprintf(line.color, sizeof line.color, "%s", color);
  char thickness[64] = "";
  tc::get(hw_page, BORDER_WIDTH, thickness, sizeof thickness);
  bool valid =
      strcasecmp(thickness, "thin") == 0 || strcasecmp(thickness, "medium") == 0 || strcasecmp(thickness, "thick") == 0;
  if (!valid) {
    uint32_t word = 0;
    // A thickness other than the three words must not start with a minus, must parse as a value,
    // must not be of the excluded kind, and must be accepted as a border width.
    valid = thickness[0] != '-' && xString::string_to_pvalue(thickness, &word) >= 0 &&
            (word & 0xFF000000u) != 0x38000000u && keyword_word("border-top-width", thickness) != HE_NOT_SET;
  }
  if (!valid) {
    if (report) mb::ok(format::instance(), format::MESSAGE_PICK_FROM_LIST, "Border Thickness");
    // By now the style and colour have been taken into the line; only line.thickness keeps its
    // former text.
    ctrl_focus(BORDER_WIDTH);
    return static_cast<int>(ERROR_SOFT | BORDER_WIDTH);
  }
  std::snprintf(line.thickness, sizeof line.thickness, "%s", thickness);
  return 0;
}

// The presets set every side outright to one of these two states, whatever it was before.
void css_border_page::set_side(int side, bool set) { sides[side].state = set ? CURRENT_LINE : CLEARED; }

void css_border_page::click_side(int i) {
  side_s& side = sides[i];
  switch (side.state) {
    case AS_LOADED: side.state = CLEARED; break;
    case CLEARED: side.state = CURRENT_LINE; break;
    // Only a side that started mixed returns to its loaded state by clicking: loaded, cleared,
    // current line, loaded. Other sides alternate between cleared and the current line once they
    // have left the loaded state.
    case CURRENT_LINE: side.state = side.started_mixed ? AS_LOADED : CLEARED; break;
  }
}

// Rebuilds the buttons, the description and the preview from the states, so it has to follow any
// change to a state or to the line.
void css_border_page::show_sides() {
  std::string description;
  for (int i = 0; i < 4; ++i) {
    const side_s& side = sides[i];
    // The button shows 2 for as loaded, 1 for the current line and 0 for cleared.
    bc::set(hw_page, side_buttons[i], side.state == AS_LOADED ? 2 : side.state == CURRENT_LINE ? 1 : 0);
    if (side.state == CLEARED) continue;
    if (!description.empty()) description += ", ";
    description += side_names[i];
    // A mixed side has no single value to describe.
    if (side.state == AS_LOADED && side.started_mixed) {
      description += "(None)";
      continue;
    }
    std::string width, color;
    int style = 0;
    if (side.state == CURRENT_LINE) {
      style = line.style;
      width = line.thickness;
      color = line.color;
    } else {
      // The style number comes from the converted border, because side.style holds the element's
      // own word and cannot index style_words.
      style = static_cast<int>(side.border.style & 0xFFFF);
      char text[64] = "";
      sgml_dialog values;
      // The loaded width is kept as a word and has to be turned back into text for the
      // description.
      values.pv_to_string(side.width, text, sizeof text, format::css_property_token("border-top-width"));
      width = text;
      color = side.color;
    }
    // Reached by a loaded side without a drawable style, such as one that only has a colour.
    if (style < 1 || style > STYLE_COUNT) {
      description += "(None)";
      continue;
    }
    for (char& c : width) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // 32 is the distance between small and capital letters in ASCII: 't' is 116 and 'T' is 84.
    // Style 5 with "medium" and "red" on the top side reads "Top: Solid Medium red"; other widths
    // stay in small letters.
    if (width == "thin" || width == "medium" || width == "thick") width[0] = static_cast<char>(width[0] - 32);
    description += std::string(style_words[style]) + width + " " + color;
  }
  tc::set(hw_page, BORDER_DESCRIPTION, description.c_str());
  show_preview();
}

// The preview draws each side as the page would write it.
void css_border_page::show_preview() {
  // Lets the page work with a dialog that has no preview control.
  if (!has_control(BORDER_PREVIEW)) return;
  for (int i = 0; i < 4; ++i) {
    bc_border_s drawn{};
    const side_s& side = sides[i];
    if (side.state == AS_LOADED) {
      drawn = side.border;
    } else if (side.state == CURRENT_LINE) {
      // A width that cannot be read gets a fixed one below, so the side is still drawn.
      const uint32_t width = keyword_word("border-top-width", line.thickness);
      css::css_border_to_dialog_border(line.color, width == HE_NOT_SET ? 0x80000064u : width,
                                       0x38000000u | static_cast<uint32_t>(line.style), &drawn);
    }
    // Sides not drawn and mixed sides show nothing.
    if (drawn.style == 0xFFFFFFFFu || (drawn.style & 0xFFFF) == 0) drawn = bc_border_s{};
    // The sides are numbered from 2, top, to 5, left. The message is handled before the call
    // returns, so passing the address of a local is sound.
    win::SendDlgItemMessageA(hw_page, BORDER_PREVIEW, BC_SET_BORDER, static_cast<WPARAM>(2 + i),
                             reinterpret_cast<LPARAM>(&drawn));
  }
}

int css_border_page::action() {
  const int id = c_id;
  // Changing the line releases the sides, to be pressed again. A thickness
  // text that still reads as the current line is no change: the page's own
  // load writes the line's thickness into the box, and the sides a repeat
  // starts the page with must stay as they were remembered.
  bool line_changed = (id == BORDER_WIDTH && (c_ac == 1 || c_ac == 5)) ||
                      ((id == BORDER_STYLE || id == BORDER_COLOR) && c_ac == 0);
  if (line_changed && id == BORDER_WIDTH && c_ac == 5) {
    char thickness[64] = "";
    tc::get(hw_page, BORDER_WIDTH, thickness, sizeof thickness);
    // Case is ignored, so "Thin" in the box and "thin" in the line are the same thickness.
    line_changed = strcasecmp(thickness, line.thickness) != 0;
  }
  if (line_changed) {
    // A released side returns to its loaded border if it had one, else to cleared. The line itself
    // is not read here; the next press of a side or preset reads it from the controls.
    for (side_s& side : sides)
      if (side.state == CURRENT_LINE) side.state = side.started_set ? AS_LOADED : CLEARED;
    show_sides();
    return 0;
  }
  const bool is_side = id == BORDER_TOP || id == BORDER_RIGHT || id == BORDER_BOTTOM || id == BORDER_LEFT;
  const bool is_preset =
      id == BORDER_NONE || id == BORDER_OUTLINE || id == BORDER_TOP_BOTTOM || id == BORDER_LEFT_RIGHT;
  if (!is_side && !is_preset) return 0;
  // Clearing all sides needs no line, so it works even with a bad thickness in the box. For the
  // other buttons a line that cannot be read leaves every side as it was.
  if (id != BORDER_NONE && read_line(true) != 0) return 0;
  switch (id) {
    case BORDER_TOP: click_side(0); break;
    case BORDER_RIGHT: click_side(1); break;
    case BORDER_BOTTOM: click_side(2); break;
    case BORDER_LEFT: click_side(3); break;
    case BORDER_NONE:
      for (int i = 0; i < 4; ++i) set_side(i, false);
      break;
    case BORDER_OUTLINE:
      for (int i = 0; i < 4; ++i) set_side(i, true);
      break;
    case BORDER_TOP_BOTTOM:
      for (int i = 0; i < 4; ++i) set_side(i, i == 0 || i == 2);
      break;
    case BORDER_LEFT_RIGHT:
      for (int i = 0; i < 4; ++i) set_side(i, i == 1 || i == 3);
      break;
  }
  show_sides();
  return 0;
}

int css_border_page::validate() {
  // Read even when no side uses the line, so a bad thickness keeps the dialog open in any case.
  // page_to_element_data() later writes the values gathered here.
  if (const int result = read_line(true); result != 0) return result;
  bool applied = false;
  // A line that no side carries is not remembered for the next page.
  for (const side_s& side : sides) applied = applied || side.state == CURRENT_LINE;
  if (applied) remembered_line() = line;
  return 0;
}
