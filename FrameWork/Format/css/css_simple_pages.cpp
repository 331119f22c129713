// The CSS property pages whose controls each show one value: spacing, box,
// position, grid item and container, element, flex, unsupported and SEC.
#include <cstdio>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dlg.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Ties dialog controls to page members and html_element members through css_page's bind calls, and
// leaves most of the value traffic to that base class. A page is built by its constructor, filled
// from an element by create_page through this template, and later writes back with
// page_to_element_data. A null element gives a page with its starting values. The template returns
// the page's own type, so the callers need no cast. Some pages add to this: flex switches control
// groups with the display type, box carries prefixed forms of one value, and SEC asks before
// accepting an unusual extract.
template <typename Page>
Page* made_for(Page* page, html_element* element) {
  if (element != nullptr) page->element_data_to_page(element);
  return page;
}

// The keyword words of -sec-extract: its first keyword (exhibit) and second
// (summary).
constexpr uint32_t KEYWORD_FIRST = 0x38000001u;
constexpr uint32_t KEYWORD_SECOND = 0x38000002u;

}  // namespace

// ---- Spacing ----

css_spacing_page::css_spacing_page() : css_page("CSSSpacingProp01Dlg") {
  // A binding joins the control id, a label, the CSS property name, the page's member and the
  // html_element member. The last two must belong to the same property, as the compiler can't
  // notice a mix-up between members of one type.
  bind_value(201, "Letter Spacing", "letter-spacing", &letter_spacing, &html_element::css_letter_spacing);
  bind_value(202, "Word Spacing", "word-spacing", &word_spacing, &html_element::css_word_spacing);
  bind_value(203, "Line Height", "line-height", &line_height, &html_element::css_line_height);
}

// The second parameter has no name and is ignored; spacing needs nothing but the element.
css_spacing_page* css_spacing_page::create_page(html_element* element, int) {
  return made_for(new css_spacing_page, element);
}

// ---- Box ----

css_box_page::css_box_page() : css_page("CSSBoxProp01Dlg") {
  bind_value(201, "Optimal Width", "width", &width, &html_element::css_width);
  bind_value(202, "Optimal Height", "height", &height, &html_element::css_height);
  bind_value(203, "Minimum Width", "min-width", &min_width, &html_element::css_min_width);
  bind_value(204, "Minimum Height", "min-height", &min_height, &html_element::css_min_height);
  bind_value(205, "Maximum Width", "max-width", &max_width, &html_element::css_max_width);
  bind_value(206, "Maximum Height", "max-height", &max_height, &html_element::css_max_height);
  bind_value(207, "Overflow", "overflow", &overflow, &html_element::css_overflow);
  bind_value(208, "Word Wrap", "word-break", &word_break, &html_element::css_word_break);
  bind_value(209, "Content Sizing", "box-sizing", &box_sizing, &html_element::css_box_sizing);
  // These two have no control and no binding, so they need a starting value here; create_page
  // fills them from the element.
  moz_box_sizing = webkit_box_sizing = HE_NOT_SET;
}

css_box_page* css_box_page::create_page(html_element* element) {
  css_box_page* page = made_for(new css_box_page, element);
  if (element != nullptr) {
    // Copied by hand because made_for goes through the bindings, which don't cover the prefixed
    // forms.
    page->moz_box_sizing = element->css_moz_box_sizing;
    page->webkit_box_sizing = element->css_webkit_box_sizing;
  }
  return page;
}

int css_box_page::page_to_element_data(html_element* element) {
  if (element == nullptr) return 0;
  // Read before the base class writes the page's values into the element; afterwards the old value
  // would be gone and the comparison below could not see a change.
  const uint32_t loaded = element->css_box_sizing;
  css_page::page_to_element_data(element);
  // The one control also stands for the two prefixed forms, once changed.
  if (box_sizing != loaded) {
    // If the element has only a -moz- value and the control is left alone, that value stays as it
    // is. If the user picks a new box-sizing, all three become equal; going back to HE_NOT_SET
    // unsets all three as well.
    element->css_moz_box_sizing = box_sizing;
    element->css_webkit_box_sizing = box_sizing;
  }
  return 0;
}

// ---- Position ----

css_position_page::css_position_page() : css_page("CSSPositionProp01Dlg") {
  bind_value(201, "Position", "position", &position, &html_element::css_position);
  bind_value(203, "Top Position", "top", &top, &html_element::css_top);
  // The ids don't follow the order of the bindings: top is 203, bottom 205, left 207 and right
  // 209. Take them from the dialog template and not by counting on.
  bind_value(209, "Right Position", "right", &right, &html_element::css_right);
  bind_value(205, "Bottom Position", "bottom", &bottom, &html_element::css_bottom);
  bind_value(207, "Left Position", "left", &left, &html_element::css_left);
  bind_value(210, "Float", "float", &css_float, &html_element::css_float);
  bind_value(211, "Clear", "clear", &clear, &html_element::css_clear);
  bind_value(212, "Z-Index", "z-index", &z_index, &html_element::css_z_index);
}

css_position_page* css_position_page::create_page(html_element* element) {
  return made_for(new css_position_page, element);
}

// ---- Grid ----

css_grid_item_page::css_grid_item_page() : css_page("CSSGridProp01bDlg") {
  // Start and end are bound as four separate properties, so an item can have a start line without
  // an end line.
  bind_value(201, "Column Start", "grid-column-start", &grid_column_start, &html_element::css_grid_column_start);
  bind_value(202, "Column End", "grid-column-end", &grid_column_end, &html_element::css_grid_column_end);
  bind_value(203, "Row Start", "grid-row-start", &grid_row_start, &html_element::css_grid_row_start);
  bind_value(204, "Row End", "grid-row-end", &grid_row_end, &html_element::css_grid_row_end);
}

css_grid_item_page* css_grid_item_page::create_page(html_element* element) {
  return made_for(new css_grid_item_page, element);
}

css_grid_box_page::css_grid_box_page() : css_page("CSSGridProp01aDlg") {
  // bind_shared takes no page member, unlike bind_value. The display type, gaps and alignment
  // values bound this way are also bound by the flex page to the same html_element members, so a
  // change to one page's binding concerns the other too.
  bind_shared(201, "Display Type", "display", &html_element::css_display);
  bind_shared(203, "Column Gap", "column-gap", &html_element::css_column_gap);
  bind_shared(205, "Row Gap", "row-gap", &html_element::css_row_gap);
  bind_value(207, "Auto Flow", "grid-auto-flow", &grid_auto_flow, &html_element::css_grid_auto_flow);
  // The text is kept in a character array of the page, and sizeof passes its whole length. If the
  // member became a pointer, sizeof would give the pointer's size instead.
  bind_text(209, "Auto Columns", "grid-auto-columns", grid_auto_columns, sizeof grid_auto_columns,
            &html_element::css_grid_auto_columns);
  bind_text(211, "Auto Rows", "grid-auto-rows", grid_auto_rows, sizeof grid_auto_rows,
            &html_element::css_grid_auto_rows);
  bind_text(213, "Template Columns", "grid-template-columns", grid_template_columns, sizeof grid_template_columns,
            &html_element::css_grid_template_columns);
  bind_text(215, "Template Rows", "grid-template-rows", grid_template_rows, sizeof grid_template_rows,
            &html_element::css_grid_template_rows);
  bind_text(217, "Named Areas", "grid-template-areas", grid_template_areas, sizeof grid_template_areas,
            &html_element::css_grid_template_areas);
  bind_shared(218, "Align Content", "align-content", &html_element::css_align_content);
  bind_shared(220, "Align Items", "align-items", &html_element::css_align_items);
  bind_shared(222, "Justify Content", "justify-content", &html_element::css_justify_content);
}

css_grid_box_page* css_grid_box_page::create_page(html_element* element) {
  return made_for(new css_grid_box_page, element);
}

// ---- Element ----

css_element_page::css_element_page() : css_page("CSSElementProp01Dlg") {
  // The display type is bound to the same html_element member as on the flex and grid container
  // pages, so the three pages show one value and not separate ones.
  bind_shared(201, "Display Type", "display", &html_element::css_display);
  bind_value(203, "Visibility", "visibility", &visibility, &html_element::css_visibility);
  bind_value(202, "Cursor", "cursor", &cursor, &html_element::css_cursor);
}

css_element_page* css_element_page::create_page(html_element* element) {
  return made_for(new css_element_page, element);
}

// ---- Flex ----

namespace {
// The ranges take in the bound controls, 212 to 224 for the container and 232 to 238 for the item,
// and the ids next to them. The display type, 201, lies outside both and is never disabled here. A
// control added outside the ranges would not be switched.
constexpr int FLEX_CONTAINER_FIRST = 211, FLEX_CONTAINER_LAST = 225;
constexpr int FLEX_ITEM_FIRST = 231, FLEX_ITEM_LAST = 239;
// The Display Type entries of the flex container values.
constexpr int FLEX_DISPLAY_ENTRY = 6, INLINE_FLEX_DISPLAY_ENTRY = 10;
}  // namespace

css_flex_page::css_flex_page() : css_page("CSSFlexProp01Dlg") {
  bind_shared(201, "Display Type", "display", &html_element::css_display);
  bind_shared(212, "Column Gap", "column-gap", &html_element::css_column_gap);
  bind_shared(214, "Row Gap", "row-gap", &html_element::css_row_gap);
  bind_value(216, "Flex Wrap", "flex-wrap", &flex_wrap, &html_element::css_flex_wrap);
  bind_value(218, "Flex Direction", "flex-direction", &flex_direction, &html_element::css_flex_direction);
  bind_shared(220, "Align Content", "align-content", &html_element::css_align_content);
  bind_shared(222, "Align Items", "align-items", &html_element::css_align_items);
  bind_shared(224, "Justify Content", "justify-content", &html_element::css_justify_content);
  bind_value(232, "Align Self", "align-self", &align_self, &html_element::css_align_self);
  // The element model keeps the basis in its "flex" value.
  bind_value(234, "Flex Basis", "flex", &flex_basis, &html_element::css_flex);
  bind_value(236, "Flex Grow", "flex-grow", &flex_grow, &html_element::css_flex_grow);
  bind_value(238, "Flex Shrink", "flex-shrink", &flex_shrink, &html_element::css_flex_shrink);
}

css_flex_page* css_flex_page::create_page(html_element* element) { return made_for(new css_flex_page, element); }

// Enables one group and disables the other by the position selected in the display list. Entry 6
// or 10 turns on 211 to 225 and turns off 231 to 239; another entry, or no selection (-1), does
// the reverse. The test is on the position and not the text, so reordering the list entries means
// changing the two constants.
void css_flex_page::enable_groups() {
  const int entry = static_cast<int>(win::SendDlgItemMessageA(hw_page, 201, win::CB_GETCURSEL, 0, 0));
  const bool container = entry == FLEX_DISPLAY_ENTRY || entry == INLINE_FLEX_DISPLAY_ENTRY;
  // Ids in the range without a control give a null handle and are skipped, so the numbering may
  // have gaps.
  for (int id = FLEX_CONTAINER_FIRST; id <= FLEX_CONTAINER_LAST; ++id)
    if (HWND control = win::GetDlgItem(hw_page, id)) win::EnableWindow(control, container);
  for (int id = FLEX_ITEM_FIRST; id <= FLEX_ITEM_LAST; ++id)
    if (HWND control = win::GetDlgItem(hw_page, id)) win::EnableWindow(control, !container);
}

int css_flex_page::load() {
  // The base class goes first, because enable_groups reads the current selection of control 201
  // and needs the page's value to be in it.
  css_page::load();
  enable_groups();
  return 1;
}

int css_flex_page::enterpage() {
  // The display type is shared with other pages and may have changed since this page was last
  // shown, so the groups are worked out again after the base class has done its part.
  css_page::enterpage();
  enable_groups();
  return 0;
}

int css_flex_page::action() {
  // Runs on any notification from the display list, not just a changed selection. Repeating it
  // does no harm, as the result depends on the current entry alone.
  if (c_id == 201) enable_groups();
  return 0;
}

int css_flex_page::validate() { return css_page::validate(); }

// ---- Unsupported ----

css_us_page::css_us_page() : css_page("CSSUnsupportedProp01Dlg") {
  bind_value(201, "Underline Style", "text-underline-style", &text_underline_style,
             &html_element::css_text_underline_style);
}

css_us_page* css_us_page::create_page(html_element* element) { return made_for(new css_us_page, element); }

// Gives 1 when the element has a value this page can show, and 0 for a null element or an unset
// underline style.
int css_us_page::check_page(const html_element* element) {
  return element != nullptr && element->css_text_underline_style != HE_NOT_SET ? 1 : 0;
}

// ---- SEC ----

css_sec_page::css_sec_page(bool explained) : css_page(explained ? "CSSSECProperties01bDlg" : "CSSSECProperties01aDlg") {
  // Both templates are served by these same bindings, so they must use ids 201 to 204 for the same
  // values.
  bind_value(201, "Extract", "-sec-extract", &sec_extract, &html_element::css_sec_extract);
  bind_value(202, "Redline", "-sec-ix-redline", &sec_ix_redline, &html_element::css_sec_ix_redline);
  bind_value(203, "Redact", "-sec-ix-redact", &sec_ix_redact, &html_element::css_sec_ix_redact);
  bind_text(204, "Hidden", "-sec-ix-hidden", sec_ix_hidden, sizeof sec_ix_hidden, &html_element::css_sec_ix_hidden);
}

css_sec_page* css_sec_page::create_page(html_element* element, int explained) {
  css_sec_page* page = made_for(new css_sec_page(explained != 0), element);
  // Kept for validate, which compares it with the tokens of "A" and "P"; the bindings don't carry
  // it.
  if (element != nullptr) page->element_token = element->element_token;
  return page;
}

int css_sec_page::check_page(const html_element* element) {
  // In this mode the answer is 1 before the element is looked at, so even a null element gives 1.
  if (format::is_edgar_mode()) return 1;
  if (element == nullptr) return 0;
  const char* hidden = element->css_sec_ix_hidden;
  // The hidden text counts as set if it is not null, not the element's default marker and not
  // empty. The marker is compared by address, so text that merely reads the same still counts as
  // set.
  const bool hidden_set = hidden != nullptr && hidden != element->default_marker && hidden[0] != 0;
  return element->css_sec_extract != HE_NOT_SET || element->css_sec_ix_redline != HE_NOT_SET ||
                 element->css_sec_ix_redact != HE_NOT_SET || hidden_set
             ? 1
             : 0;
}

int css_sec_page::validate() {
  // Saved before the base class validates, since that step may put the control's new choice into
  // sec_extract.
  const uint32_t before = sec_extract;
  if (const int result = css_page::validate(); result != 0) return result;
  // Asked when the extract is the wrong one for the element (both when the
  // element was not told).
  int question = 0;
  // The first keyword on a "P" element raises the exhibit question, and on an "A" element it
  // raises none. A token of 0 means the element is unknown, so the question is asked for either
  // keyword. At most one of the two tests can apply, as sec_extract holds a single value.
  if (sec_extract == KEYWORD_FIRST && (element_token == 0 || element_token != format::html_element_token("A")))
    question = format::MESSAGE_SEC_EXHIBIT;
  if (sec_extract == KEYWORD_SECOND && (element_token == 0 || element_token != format::html_element_token("P")))
    question = format::MESSAGE_SEC_SUMMARY;
  if (question != 0 && mb::ok_cancel(format::instance(), question) != 1) {
    // On refusal the earlier extract is put back and a nonzero result returned, so the declined
    // choice is not kept in the page's value.
    sec_extract = before;
    return static_cast<int>(ERROR_SOFT);
  }
  return 0;
}

int css_sec_page::page_to_element_data(html_element* element) { return css_page::page_to_element_data(element); }
