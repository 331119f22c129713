// The AutoFormat options page: the options into the controls, the
// dependent controls following their check boxes, and the controls back
// into the working copy with the two number fields range-checked.
#include "FrameWork/Format/reformat/reformat_options_pages.h"

#include <algorithm>

#include "FrameWork/Format/reformat/reformat_strings.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// States are compared for equality with this value, so anything else bc_get returns counts as not
// ticked.
constexpr int STATE_CHECKED = 1;

}  // namespace

// The states are read from the controls and not from the options, so this works both after load
// has filled the page and after a click that has not been stored yet.
void rt_options_text::follow_check_boxes() {
  const bool fill = bc_get(ID_FILL_BLANKS) == STATE_CHECKED;
  const bool capitals = bc_get(ID_CAPITALS) == STATE_CHECKED;
  const bool reflow = bc_get(ID_REFLOW) == STATE_CHECKED;
  for (int id : {ID_THRESHOLD_LABEL, ID_THRESHOLD}) fill ? ctrl_enable(id) : ctrl_disable(id);
  for (int id : {ID_BOLD, ID_ITALIC, ID_UNDERLINE}) capitals ? ctrl_enable(id) : ctrl_disable(id);
  for (int id : {ID_RIGHT_MARGIN, ID_FULL_JUSTIFY}) reflow ? ctrl_enable(id) : ctrl_disable(id);
}

int rt_options_text::load() {
  HINSTANCE strings = reformat_strings::instance();
  cb_load_list(strings, ID_SCOPE, no_selection ? LIST_SCOPES_NO_SELECTION : LIST_SCOPES);
  if (options->scope > RT_SCOPE_SELECTION) cb_load_list(strings, ID_SCOPE, STRING_SCOPE_CLIPBOARD);
  if (no_selection) {
    // Without a selection the scope is shown but locked, and validate leaves the stored scope
    // alone.
    cb_select_lb_item(ID_SCOPE, static_cast<int>(options->scope));
    ctrl_disable(ID_SCOPE);
  } else {
    // With a selection the list opens on "Selected Area Only".
    cb_select_lb_item(ID_SCOPE, options->scope > RT_SCOPE_SELECTION ? static_cast<int>(options->scope)
                                                                      : static_cast<int>(RT_SCOPE_SELECTION));
  }
  bc_set(ID_EDGAR_TAGS, options->add_edgar_tags ? 1 : 0);
  cb_load_list(strings, ID_CHARACTER_SET, LIST_CHARACTER_SETS);
  // The stored mode is used directly as the list position, and validate stores the position back.
  // Reordering the list would change the meaning of saved values.
  cb_select_lb_item(ID_CHARACTER_SET, options->character_set_mode);
  bc_set(ID_QUOTES, options->convert_multi_character_quotes ? 1 : 0);
  bc_set(ID_WHITE_TEXT, options->convert_white_text ? 1 : 0);
  bc_set(ID_FILL_BLANKS, options->fill_blank_spaces_mode != 0 ? 1 : 0);
  // With the option off the field is left alone, as 0 is the mark for off and lies outside the 3
  // to 40 that validate checks against.
  if (options->fill_blank_spaces_mode != 0) tc_set(ID_THRESHOLD, options->fill_blank_spaces_mode);
  // The value does two jobs: nonzero ticks the main box, and its bits tick the styles. For
  // example, 3 ticks capitals, bold and italic.
  const uint32_t capitals = options->capital_character_flag;
  bc_set(ID_CAPITALS, capitals != 0 ? 1 : 0);
  bc_set(ID_BOLD, (capitals & 0x01) ? 1 : 0);
  bc_set(ID_ITALIC, (capitals & 0x02) ? 1 : 0);
  bc_set(ID_UNDERLINE, (capitals & 0x04) ? 1 : 0);
  bc_set(ID_REFLOW, options->reflow_right_margin != 0 ? 1 : 0);
  if (options->reflow_right_margin != 0) tc_set(ID_RIGHT_MARGIN, options->reflow_right_margin);
  bc_set(ID_FULL_JUSTIFY, options->full_justify ? 1 : 0);
  bc_set(ID_SINGLE_LINE, options->single_line_paragraph ? 1 : 0);
  cb_load_list(strings, ID_INDENT_MODE, LIST_INDENT_MODES);
  cb_select_lb_item(ID_INDENT_MODE, options->indent_level_calculation);
  // This has to follow the bc_set calls above, because it reads the check boxes back to decide
  // what is enabled.
  follow_check_boxes();
  return 1;
}

// Just the three boxes with dependent controls need a response here; the other controls are read
// when validate runs.
int rt_options_text::action() {
  if (c_id == ID_FILL_BLANKS || c_id == ID_CAPITALS || c_id == ID_REFLOW) follow_check_boxes();
  return 0;
}

// The values are gathered in a local record that is stored at the very end, so a failed range
// check leaves the working copy untouched. Starting from the current options preserves the fields
// this page has no control for.
int rt_options_text::validate() {
  auto checked = [this](int id) { return bc_get(id) == STATE_CHECKED ? 1 : 0; };
  // A negative position, as when nothing is selected, is taken as 0, the first entry.
  auto selected = [this](int id) { return std::max(cb_get_lb_current_selection(id), 0); };
  char text[64];
  rt_options_s values = *options;
  if (!no_selection) values.scope = static_cast<uint32_t>(selected(ID_SCOPE));
  values.add_edgar_tags = checked(ID_EDGAR_TAGS);
  values.character_set_mode = selected(ID_CHARACTER_SET);
  values.convert_multi_character_quotes = checked(ID_QUOTES);
  values.convert_white_text = checked(ID_WHITE_TEXT);
  // Zero is stored unless the box is ticked, and the text of the threshold field is then not
  // checked, so a bad number in a disabled field cannot block the page.
  values.fill_blank_spaces_mode = 0;
  if (checked(ID_FILL_BLANKS)) {
    tc_get(ID_THRESHOLD, text, sizeof text);
    int threshold = 0;
    int result = tc_range_check(ID_THRESHOLD, "Space Threashold", text, 3, 40, &threshold);
    if (result < 0) return result;
    values.fill_blank_spaces_mode = threshold;
  }
  values.capital_character_flag = 0;
  if (checked(ID_CAPITALS)) {
    // Bold and italic together give 0x01 | 0x02 = 0x03. With no style ticked the result is 0, the
    // same value as capitals switched off, and load then shows the main box unticked.
    values.capital_character_flag = (checked(ID_BOLD) ? 0x01u : 0u) | (checked(ID_ITALIC) ? 0x02u : 0u) |
                                    (checked(ID_UNDERLINE) ? UNDERLINE_STORED : 0u);
  }
  values.reflow_right_margin = 0;
  // Full justification depends on reflow: with reflow off it is stored as 0 even if its own box is
  // still ticked.
  values.full_justify = 0;
  if (checked(ID_REFLOW)) {
    tc_get(ID_RIGHT_MARGIN, text, sizeof text);
    int margin = 0;
    // A negative result ends validation here, before anything gathered so far reaches the working
    // copy.
    int result = tc_range_check(ID_RIGHT_MARGIN, "Right Margin", text, 40, 256, &margin);
    if (result < 0) return result;
    values.reflow_right_margin = margin;
    values.full_justify = checked(ID_FULL_JUSTIFY);
  }
  values.single_line_paragraph = checked(ID_SINGLE_LINE);
  values.indent_level_calculation = selected(ID_INDENT_MODE);
  *options = values;
  return 0;
}
