// The numbering dialog of print-image page breaks ("Auto Page Numbering
// Setup"): it works on a copy of the document's control, which OK copies
// back; the page-line templates for the left and right pages share one
// place in the dialog and take a page-number placeholder at the caret.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/controls.h"

namespace {

namespace numbering_controls {
// Runs a modal page over a copy of the document's page control and writes the copy back when the
// dialog's answer is not negative. load fills the widgets from the copy, action follows clicks and
// focus changes, and validate reads the widgets into the copy, all of them or none. apply_rules
// works out what is enabled and visible from the widgets alone, so it has to run after load has
// filled them and again after each action. insert_offset carries the caret of the template fields
// from one notification to the next.
constexpr int NUMBERING_ON = 201, TYPE = 202, NEXT_NUMBER = 203, SEPARATOR = 204, POSITION = 205, ALIGNMENT = 206,
              CONFORM = 207, BEFORE_LABEL = 208, LINES_BEFORE = 209, AFTER_LABEL = 210, LINES_AFTER = 211,
              LEFT_SIDE = 212, RIGHT_SIDE = 213, LEFT_STRING = 214, RIGHT_STRING = 215, PLACEHOLDER = 216;
constexpr int TYPE_LIST = 5000, SEPARATOR_LIST = 5010, POSITION_LIST = 5020, ALIGNMENT_LIST = 5030;
constexpr const char* NO_SEPARATOR = "(none)";
constexpr const char* FORM_FEED = "^L (page break)";
// An index, compared both with the list selection and with the stored alignment, so the list
// loaded from ALIGNMENT_LIST must keep this choice at 3.
constexpr int LEFT_AND_RIGHT = 3;
// A template longer than this takes no more placeholders.
constexpr int PLACEHOLDER_LIMIT = 1020;
}  // namespace numbering_controls

namespace nc = numbering_controls;

// Text that does not fit is cut and the result still ends in a null; size must be at least 1 and
// text must not overlap out.
void copy_field(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text); }

}  // namespace

// "PrintImageAutoPage01Dlg" over a copy of a document's control.
class pi_ip_props : public dialog_page {
 public:
  explicit pi_ip_props(const pi_page_control_s& from) : control(from) {
    std::snprintf(template_name, sizeof template_name, "%s", "PrintImageAutoPage01Dlg");
    module = editing::instance();
  }
  int load() override {
    HINSTANCE library = editing::instance();
    bc_set(nc::NUMBERING_ON, control.numbering_on ? 1 : 0);
    cb_load_list(library, nc::TYPE, nc::TYPE_LIST);
    cb_select_lb_item(nc::TYPE, control.numbering_type);
    // A stored page below 1 is shown as 1, the lowest number validate accepts, so the field passes
    // its check when left untouched.
    tc_set(nc::NEXT_NUMBER, std::max(control.next_page, 1));
    cb_load_list(library, nc::SEPARATOR, nc::SEPARATOR_LIST);
    // An empty separator or a form feed would not be readable in the edit field, so a label stands
    // in for it; validate turns the same two labels back into the stored values.
    const char* shown = control.separator[0] == 0                  ? nc::NO_SEPARATOR
                        : std::strcmp(control.separator, "\f") == 0 ? nc::FORM_FEED
                                                                    : control.separator;
    cb_set_edit_text(nc::SEPARATOR, shown);
    cb_load_list(library, nc::POSITION, nc::POSITION_LIST);
    cb_select_lb_item(nc::POSITION, control.position);
    cb_load_list(library, nc::ALIGNMENT, nc::ALIGNMENT_LIST);
    cb_select_lb_item(nc::ALIGNMENT, control.alignment);
    bc_set(nc::CONFORM, control.conform_spacing ? 1 : 0);
    // With spacing off the two counts are not filled in; action puts 4 into the blank ones once
    // the box is checked.
    if (control.conform_spacing) {
      tc_set(nc::LINES_BEFORE, control.lines_before);
      tc_set(nc::LINES_AFTER, control.lines_after);
    }
    ctrl_mono_font(nc::LEFT_STRING);
    ctrl_mono_font(nc::RIGHT_STRING);
    tc_set(nc::LEFT_STRING, control.left_string);
    tc_set(nc::RIGHT_STRING, control.right_string);
    bc_set(nc::LEFT_SIDE, 1);
    bc_set(nc::RIGHT_SIDE, 0);
    insert_offset = 0;
    apply_rules();
    return 1;
  }
  int action() override {
    const bool strings = c_id == nc::LEFT_STRING || c_id == nc::RIGHT_STRING;
    if (c_id == nc::CONFORM && c_ac == win::BN_CLICKED && bc_get(nc::CONFORM) == 1) {
      // Only an empty field gets the default, so a count typed earlier survives switching the box
      // off and on.
      for (int id : {nc::LINES_BEFORE, nc::LINES_AFTER})
        if (tc_get_size(id) == 0) tc_set(id, "4");
    } else if (strings && c_ac == win::EN_KILLFOCUS) {
      int start = 0;
      int end = 0;
      // A click on the placeholder button takes the focus from the template first, so the caret
      // has to be kept here. If the selection can't be read, the former offset stays.
      if (tc_get_select(c_id, &start, &end) >= 0) insert_offset = start;
    } else if (strings && c_ac == win::EN_SETFOCUS) {
      tc_select_text(c_id, insert_offset, insert_offset);
    } else if (c_id == nc::PLACEHOLDER && c_ac == win::BN_CLICKED) {
      insert_placeholder();
    }
    apply_rules();
    return 0;
  }
  int validate() override {
    char text[256] = "";
    int number = 0;
    tc_get(nc::NEXT_NUMBER, text, sizeof text);
    // This runs even with numbering off. A refusal leaves control as it was, and the result joins
    // ERROR_SOFT with the id of the refused field.
    if (tc_range_check(nc::NEXT_NUMBER, "Next Page Number", text, 1, INT_MAX, &number) != 0) {
      ctrl_focus(nc::NEXT_NUMBER);
      return static_cast<int>(ERROR_SOFT | nc::NEXT_NUMBER);
    }
    // Starting from control lets values that are not read below, such as the line counts with
    // spacing off, keep their former state.
    pi_page_control_s read = control;
    read.next_page = number;
    char separator[sizeof read.separator] = "";
    cb_get_edit_text(nc::SEPARATOR, separator, sizeof separator);
    if (std::strcmp(separator, nc::NO_SEPARATOR) == 0) separator[0] = 0;
    if (std::strcmp(separator, nc::FORM_FEED) == 0) copy_field(separator, sizeof separator, "\f");
    copy_field(read.separator, sizeof read.separator, separator);
    read.conform_spacing = bc_get(nc::CONFORM) == 1;
    if (read.conform_spacing) {
      struct { int id; const char* label; int32_t* value; } lines[] = {
          {nc::LINES_BEFORE, "Lines Before", &read.lines_before}, {nc::LINES_AFTER, "Lines After", &read.lines_after}};
      // A refusal of the second count drops the first as well, since both are still only in read.
      for (const auto& l : lines) {
        tc_get(l.id, text, sizeof text);
        if (tc_range_check(l.id, l.label, text, 0, 999, &number) != 0) {
          ctrl_focus(l.id);
          return static_cast<int>(ERROR_SOFT | l.id);
        }
        *l.value = number;
      }
    }
    read.numbering_on = bc_get(nc::NUMBERING_ON) == 1;
    // A list without a selection answers with a negative index, which is stored as 0.
    read.numbering_type = std::max(cb_get_lb_current_selection(nc::TYPE), 0);
    read.position = std::max(cb_get_lb_current_selection(nc::POSITION), 0);
    read.alignment = std::max(cb_get_lb_current_selection(nc::ALIGNMENT), 0);
    tc_get(nc::LEFT_STRING, read.left_string, sizeof read.left_string);
    read.right_string[0] = 0;
    // The right template is kept for alignment 3 alone; any other choice stores it empty, whatever
    // the hidden field holds.
    if (read.alignment == nc::LEFT_AND_RIGHT) tc_get(nc::RIGHT_STRING, read.right_string, sizeof read.right_string);
    control = read;
    return 0;
  }

  pi_page_control_s control;

 private:
  bool left_and_right() { return cb_get_lb_current_selection(nc::ALIGNMENT) == nc::LEFT_AND_RIGHT; }
  // The template the placeholder goes into: the checked side's, when the
  // two sides are offered.
  int string_in_use() {
    // All three conditions must hold for the right template; a checked right side has no effect
    // while numbering is off or another alignment is chosen.
    return bc_get(nc::NUMBERING_ON) == 1 && left_and_right() && bc_get(nc::RIGHT_SIDE) == 1 ? nc::RIGHT_STRING
                                                                                           : nc::LEFT_STRING;
  }
  void set_enabled(int id, bool on) { on ? ctrl_enable(id) : ctrl_disable(id); }
  void apply_rules() {
    const bool conform = bc_get(nc::CONFORM) == 1;
    for (int id : {nc::BEFORE_LABEL, nc::LINES_BEFORE, nc::AFTER_LABEL, nc::LINES_AFTER}) set_enabled(id, conform);
    const bool on = bc_get(nc::NUMBERING_ON) == 1;
    for (int id : {nc::TYPE, nc::NEXT_NUMBER, nc::POSITION, nc::ALIGNMENT}) set_enabled(id, on);
    const bool sides = on && left_and_right();
    set_enabled(nc::LEFT_SIDE, sides);
    set_enabled(nc::RIGHT_SIDE, sides);
    const int shown = string_in_use();
    ctrl_show(shown);
    // The other field is hidden in the same pass, so just one of the two overlapping fields shows.
    ctrl_hide(shown == nc::LEFT_STRING ? nc::RIGHT_STRING : nc::LEFT_STRING);
  }
  void insert_placeholder() {
    const int id = string_in_use();
    char text[1100] = "";
    tc_get(id, text, sizeof text);
    std::string value = text;
    // A template of 1020 characters still grows to 1023, which with its null fits the 1100 bytes
    // of text.
    if (static_cast<int>(value.size()) > nc::PLACEHOLDER_LIMIT) return;
    // Both templates share one offset, so it may come from the longer one and lie past the end of
    // this one. It is held within 0 and the length: offset 5 in "Page " gives "Page [#]" and a new
    // offset of 8.
    const size_t at = std::min(static_cast<size_t>(std::max(insert_offset, 0)), value.size());
    value.insert(at, "[#]");
    tc_set(id, value.c_str());
    // Moved on before the focus changes, because the focus notification puts the caret back at
    // insert_offset.
    insert_offset = static_cast<int>(at) + 3;
    ctrl_focus(id);
    tc_select_text(id, insert_offset, insert_offset);
  }

  int insert_offset = 0;
};

int editing::pi_insert_page_props(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  // This points at the document's own control, which stays unchanged until the final assignment; a
  // cancelled or failed dialog returns before it.
  pi_page_control_s* control = pi_ip_get_control(given->document);
  if (control == nullptr) return ERROR_CONDITION;
  pi_ip_props page(*control);
  dialog box;
  box.hinstance = instance();
  box.mode = dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", "Auto Page Numbering Setup");
  box.pages[0] = &page;
  const int answer = box.open();
  box.pages[0] = nullptr;
  if (answer < 0) return answer;
  *control = page.control;
  return 0;
}
