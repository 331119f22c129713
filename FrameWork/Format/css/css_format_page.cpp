// The format page: text alignment by bitmap buttons, the first indent, the
// margins and paddings, and the page breaks of both CSS levels.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/images.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace css_controls;

namespace {

// Adds text alignment and a check of the page breaks to the base's field table. The kind picks one
// of three templates, yet the same fifteen fields are bound for each; the base passes over those
// whose control is absent, so their values return to the element as they came. Alignment lives
// outside the table: a click changes text_align at once, and show_alignment redraws the buttons
// from it. load needs the element's data first, because the mixed button depends on it.
const char* const format_templates[] = {"CSSFormatProp01aDlg", "CSSFormatProp01bDlg", "CSSFormatProp01cDlg"};

struct alignment_s {
  int button;
  // show_alignment and action test for the default and mixed buttons before using this, so null
  // never reaches align_word.
  const char* keyword;  // null: not a keyword
  const char* text;
  const char* bitmap;
};
const alignment_s alignments[] = {
    {ALIGN_DEFAULT, nullptr, "Default", "ALIGN_DEFAULT"},
    {ALIGN_MIXED, nullptr, "Mixed", "ALIGN_MIXED"},
    {ALIGN_LEFT, "left", "Align Left", "ALIGN_TOP_LEFT"},
    {ALIGN_CENTER, "center", "Align Center", "ALIGN_TOP_CENTER"},
    {ALIGN_RIGHT, "right", "Align Right", "ALIGN_TOP_RIGHT"},
    {ALIGN_JUSTIFY, "justify", "Align Justify", "ALIGN_TOP_JUSTIFY"},
};

// The value word of a text-align keyword.
uint32_t align_word(const char* keyword) {
  sgml_dialog values;
  char text[32];
  std::snprintf(text, sizeof text, "%s", keyword);
  // The result of the call below is ignored; this is what the caller gets if no word is stored.
  uint32_t word = HE_NOT_SET;
  values.validate_value(format::css_property_token("text-align"), text, &word, "Alignment", SD_QUIET);
  return word;
}

// HE_MIXED counts as set, so a break that differs among the selected elements takes part in the
// conflict check.
bool is_set(uint32_t word) { return word != HE_NOT_SET; }

// The number of the "Break Before" control, put in the refusal when both levels are used.
constexpr int BREAK_CONFLICT_CONTROL = 220;

}  // namespace

// The range test is written twice because the base is constructed before kind has a value. A kind
// outside 0 to 2 becomes 0.
css_format_page::css_format_page(int given_kind)
    : css_page(format_templates[given_kind >= 0 && given_kind <= 2 ? given_kind : 0]),
      kind(given_kind >= 0 && given_kind <= 2 ? given_kind : 0) {
  text_align = HE_NOT_SET;
  // In the order validate reads them: paddings, indent and margins, breaks.
  bind_value(213, "Left Padding", "padding-left", &padding_left, &html_element::css_padding_left);
  bind_value(214, "Right Padding", "padding-right", &padding_right, &html_element::css_padding_right);
  bind_value(215, "Top Padding", "padding-top", &padding_top, &html_element::css_padding_top);
  bind_value(216, "Bottom Padding", "padding-bottom", &padding_bottom, &html_element::css_padding_bottom);
  // Reading stops at the first refusal, so a bad padding is reported before a bad indent.
  bind_value(208, "First Indent", "text-indent", &text_indent, &html_element::css_text_indent);
  bind_value(209, "Left Indent (margin)", "margin-left", &margin_left, &html_element::css_margin_left);
  bind_value(210, "Right Indent (margin)", "margin-right", &margin_right, &html_element::css_margin_right);
  bind_value(211, "Space Above (top margin)", "margin-top", &margin_top, &html_element::css_margin_top);
  bind_value(212, "Space After (bottom)", "margin-bottom", &margin_bottom, &html_element::css_margin_bottom);
  bind_value(220, "Break Before", "break-before", &break_before, &html_element::css_break_before);
  bind_value(221, "Break After", "break-after", &break_after, &html_element::css_break_after);
  bind_value(222, "Break Inside", "break-inside", &break_inside, &html_element::css_break_inside);
  bind_value(217, "Page Break Before", "page-break-before", &page_break_before, &html_element::css_page_break_before);
  bind_value(218, "Page Break After", "page-break-after", &page_break_after, &html_element::css_page_break_after);
  bind_value(219, "Page Break Inside", "page-break-inside", &page_break_inside, &html_element::css_page_break_inside);
}

css_format_page* css_format_page::create_page(html_element* element, int kind) {
  auto* page = new css_format_page(kind);
  if (element != nullptr) page->element_data_to_page(element);
  return page;
}

int css_format_page::element_data_to_page(html_element* element) {
  css_page::element_data_to_page(element);
  if (element != nullptr) text_align = element->css_text_align;
  // Remembers the state at the start, since text_align itself changes with the first click; load
  // uses it to decide whether the mixed button is offered.
  align_started_mixed = text_align == HE_MIXED;
  return 0;
}

int css_format_page::page_to_element_data(html_element* element) {
  css_page::page_to_element_data(element);
  // Only kind 0 sets up the alignment buttons, so the other kinds leave the element's alignment
  // alone.
  if (element != nullptr && kind == 0) element->css_text_align = text_align;
  return 0;
}

// Sets every button from text_align, which makes the group act like radio buttons without reading
// any of them back. A keyword outside the table presses none, and the label still says "Default".
void css_format_page::show_alignment() {
  if (!has_control(ALIGN_TEXT)) return;
  const char* name = "Default";
  for (const alignment_s& a : alignments) {
    bool pressed = false;
    if (a.button == ALIGN_DEFAULT)
      pressed = text_align == HE_NOT_SET;
    else if (a.button == ALIGN_MIXED)
      pressed = text_align == HE_MIXED;
    else
      pressed = text_align == align_word(a.keyword);
    bc::set(hw_page, a.button, pressed ? 1 : 0);
    if (pressed) name = a.text;
  }
  tc::set(hw_page, ALIGN_TEXT, name);
}

int css_format_page::load() {
  css_page::load();
  if (kind == 0 && has_control(ALIGN_TEXT)) {
    for (const alignment_s& a : alignments) set_button_bitmap(a.button, a.bitmap);
    // Without a mixed start there is nothing for the button to return to.
    if (!align_started_mixed) ctrl_hide(ALIGN_MIXED);
    show_alignment();
  }
  return 1;
}

int css_format_page::action() {
  for (const alignment_s& a : alignments) {
    if (c_id != a.button) continue;
    // Stored in the page at once, so validate has no alignment to read; the element is changed
    // only by page_to_element_data.
    text_align = a.button == ALIGN_DEFAULT ? HE_NOT_SET : a.button == ALIGN_MIXED ? HE_MIXED : align_word(a.keyword);
    show_alignment();
  }
  return 0;
}

int css_format_page::validate() {
  // Runs first so that the tests below see the values just typed, not those from before.
  if (const int result = css_page::validate(); result != 0) return result;
  const bool level_3 = is_set(break_before) || is_set(break_after) || is_set(break_inside);
  const bool level_2 = is_set(page_break_before) || is_set(page_break_after) || is_set(page_break_inside);
  // Any property of one level conflicts with any of the other: break-before with page-break-after
  // is enough. Answer 1 accepts both; otherwise the page is refused, though the values read stay
  // in its members.
  if (level_3 && level_2 && mb::ok_cancel(format::instance(), format::MESSAGE_BREAK_LEVELS) != 1)
    return static_cast<int>(ERROR_SOFT | BREAK_CONFLICT_CONTROL);
  return 0;
}
