// The Spelling dialog page and the spelling options page.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_segment.h"
#include "FrameWork/Tools/spell/sc_dialog.h"
#include "FrameWork/Tools/spell/spell_check.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Connects two dialog pages to the spelling code. The first shows the current mistake of a
// spell_check run: load fills the controls from the run and selects the word in the edit window,
// and action passes the user's choice back to the run, which does the work. The second edits a
// private copy of the option bits: load ticks the boxes from it, validate rebuilds it from the
// boxes and wrapup stores it in the shared opt_flags. validate therefore has to come before
// wrapup.
constexpr int SC_SEGMENT_SIZE = 256;
constexpr uint64_t SC_SELECT_ONE = 0x20000000;

std::string upper_case(const std::string& text) {
  std::string out = text;
  // The cast to unsigned char keeps bytes above 127 from turning into negative numbers.
  for (char& c : out) c = static_cast<char>(xString::ansi_upper(static_cast<unsigned char>(c)));
  return out;
}

std::string initial_capital_of(const std::string& text) {
  std::string out = text;
  if (!out.empty()) out[0] = static_cast<char>(xString::ansi_upper(static_cast<unsigned char>(out[0])));
  return out;
}

}  // namespace

sc_dialog::sc_dialog(spell_check* bound) : run(bound) {
  std::snprintf(template_name, sizeof template_name, "%s", "Spelling01aDlg");
  module = spell_check::instance();
}

sc_dialog::~sc_dialog() = default;

int sc_dialog::load() {
  if (run == nullptr || hw_page == nullptr) return 1;
  win::SetDlgItemTextA(hw_page, ID_WORD, run->word.c_str());
  // Emptied first, as a second load would otherwise add to the items of the one before.
  win::SendDlgItemMessageA(hw_page, ID_SUGGESTIONS, win::CB_RESETCONTENT, 0, 0);
  // The suggestions, in the word's case.
  const std::string& list = run->suggestions;
  int position = 0;
  int added = 0;
  char item[SC_SEGMENT_SIZE] = {};
  // next_segment moves position forward through the list; the loop ends at the end of the text or
  // when no segment is returned.
  while (!list.empty() && position < static_cast<int>(list.size()) &&
         xString::next_segment(list.c_str(), item, &position, SC_SEGMENT_SIZE) > 0) {
    std::string shown = item;
    if (run->flags.initial_capital) shown = initial_capital_of(shown);
    // Applied last, so all capitals win when both flags are set: "the" becomes "The", then "THE".
    if (run->flags.all_capitals) shown = upper_case(shown);
    win::SendDlgItemMessageA(hw_page, ID_SUGGESTIONS, win::CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    ++added;
  }
  // With the first suggestion selected, Change can use it without further input. Without
  // suggestions the field is cleared, so no earlier text is taken as the replacement.
  if (added > 0)
    win::SendDlgItemMessageA(hw_page, ID_SUGGESTIONS, win::CB_SETCURSEL, 0, 0);
  else
    win::SetDlgItemTextA(hw_page, ID_SUGGESTIONS, "");
  win::EnableWindow(win::GetDlgItem(hw_page, ID_UNDO), run->is_undo_available() ? TRUE : FALSE);
  // The edit window shows the word.
  if (run->window != nullptr) {
    int caret[2] = {run->range.start_column, run->range.start_line};
    // Sent rather than posted, because caret and area are locals that must still exist when the
    // window reads them. The caret pair holds the column first, then the line.
    win::SendMessageA(run->window, spell_messages::WM_EDIT_SET_CARET_POS, 2, reinterpret_cast<LPARAM>(caret));
    edit_area_s area{run->range.start_column, run->range.start_line, run->range.end_column, run->range.end_line};
    win::SendMessageA(run->window, spell_messages::WM_EDIT_SELECT, SC_SELECT_ONE, reinterpret_cast<LPARAM>(&area));
  }
  return 1;
}

int sc_dialog::cancel() {
  if (run != nullptr && run->window != nullptr)
    win::PostMessageA(run->window, spell_messages::WM_SPELL_CHECK_DONE, 0, 0);
  return 1;
}

// The comma expressions drop the result of the run's method, so the page returns 0 whatever came
// of it.
int sc_dialog::action() {
  if (run == nullptr) return 0;
  char replacement[REPLACEMENT_SIZE] = {};
  auto read_replacement = [&] {
    win::GetDlgItemTextA(hw_page, ID_SUGGESTIONS, replacement, REPLACEMENT_SIZE);
    replacement[REPLACEMENT_SIZE - 1] = 0;
  };
  switch (c_id) {
    case ID_IGNORE_ONCE: return run->ignore(0), 0;
    case ID_IGNORE_ALL: return run->ignore(1), 0;
    case ID_ADD: return run->add_word(), 0;
    case ID_CHANGE:
      read_replacement();
      return run->change(replacement, 0), 0;
    case ID_CHANGE_ALL:
      read_replacement();
      return run->change(replacement, 1), 0;
    case ID_UNDO: return run->undo(), 0;
    case ID_SUGGESTIONS:
      // Only a double-click on a suggestion changes the word; other notifications of the list do
      // nothing.
      if (c_ac == win::CBN_DBLCLK) {
        read_replacement();
        run->change(replacement, 0);
      }
      return 0;
    default: return 0;
  }
}

// Pairs each check box with its option bit. load and validate both walk this table, so a box added
// here is shown and read back alike.
const sp_options_page::box_s sp_options_page::boxes[5] = {
    {302, SPELL_IGNORE_CAPITALS},          {303, SPELL_IGNORE_NUMBERS}, {304, SPELL_IGNORE_SMALL_PARENTHESES},
    {305, SPELL_IGNORE_SMALL_PERIOD}, {301, SPELL_ON_SCREEN},
};

sp_options_page::sp_options_page(uint32_t given, void (*release_page)(dialog_page*)) : bits(given) {
  std::snprintf(template_name, sizeof template_name, "%s", "Spelling02Dlg");
  module = spell_check::instance();
  release = release_page;
}

sp_options_page::~sp_options_page() = default;

int sp_options_page::load() {
  for (const box_s& box : boxes)
    win::CheckDlgButton(hw_page, box.id, (bits & box.bit) ? win::BST_CHECKED : win::BST_UNCHECKED);
  return 1;
}

int sp_options_page::validate() {
  // Starting from the given bits preserves options that have no box on this page.
  uint32_t rebuilt = bits;
  for (const box_s& box : boxes) {
    if (win::IsDlgButtonChecked(hw_page, box.id) == win::BST_CHECKED)
      rebuilt |= box.bit;
    else
      rebuilt &= ~box.bit;
  }
  bits = rebuilt;
  return 0;
}

int sp_options_page::wrapup() {
  // The whole word is replaced, and nothing on this page touches the shared options before this
  // point.
  spell_check::opt_flags = bits;
  return 0;
}
