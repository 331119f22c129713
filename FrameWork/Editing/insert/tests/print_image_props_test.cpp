// The print-image numbering dialog run offscreen with steps posted into its
// modal loop (a watchdog cancels a dialog left open): what it shows of the
// document's control, its control rules, the page-number placeholder, and
// what OK writes back; a bad number keeps the dialog open, cancel changes
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

constexpr const char* NUMBERING_CAPTION = "Auto Page Numbering Setup";

// The dialog steps, in a namespace of their own: other test files of the
// library use the same short names.
namespace pip {

// Posts the notification instead of sending it, so the dialog handles it only once the running
// step has returned to the modal loop. A step therefore can't see the effect of its own clicks,
// and the tests read the result in the next step. The code goes in the high word and the control
// id in the low word: CBN_SELCHANGE (1) from control 206 becomes 0x000100CE.
void notify(HWND w, int id, UINT code) {
  win::PostMessageA(w, win::WM_COMMAND, static_cast<WPARAM>(code << 16 | static_cast<UINT>(id)),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(w, id)));
}
// BM_SETCHECK changes the mark without telling the dialog, so the click notification has to follow
// it. The state is given outright, not toggled.
void click(HWND w, int id, int state) {
  win::SendDlgItemMessageA(w, id, win::BM_SETCHECK, static_cast<WPARAM>(state), 0);
  notify(w, id, win::BN_CLICKED);
}
// CB_SETCURSEL likewise raises no CBN_SELCHANGE by itself. The index counts from 0.
void choose(HWND w, int id, int index) {
  win::SendDlgItemMessageA(w, id, win::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  notify(w, id, win::CBN_SELCHANGE);
}
void type(HWND w, int id, const char* text) { win::SetDlgItemTextA(w, id, text); }
// Returns at most 1099 characters; a longer text is cut.
std::string text_of(HWND w, int id) {
  char text[1100] = {};
  win::GetDlgItemTextA(w, id, text, sizeof text);
  return text;
}
// Carries the button id alone: the notification code is 0 and the control handle is null. Being
// posted, it comes after whatever the same step has posted before it.
void press(HWND w, int button) { win::PostMessageA(w, win::WM_COMMAND, static_cast<WPARAM>(button), 0); }
bool enabled(HWND w, int id) { return win::IsWindowEnabled(win::GetDlgItem(w, id)) != 0; }
// IsWindowVisible also looks at the parents, so this is true only while the dialog itself is
// showing.
bool visible(HWND w, int id) { return win::IsWindowVisible(win::GetDlgItem(w, id)) != 0; }
int checked(HWND w, int id) { return static_cast<int>(win::SendDlgItemMessageA(w, id, win::BM_GETCHECK, 0, 0)); }
int chosen(HWND w, int id) { return static_cast<int>(win::SendDlgItemMessageA(w, id, win::CB_GETCURSEL, 0, 0)); }

}  // namespace pip

class PrintImageNumberingDialog : public ::testing::Test {
 protected:
  // The last argument, 0, keeps a platform already set in the environment.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    ASSERT_EQ(editing::set_app_data(record.get()), 0);
    // Undo is mapped in and the single line "ab" gives the dialog a real document to work on.
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(FT_ANSI), 0), 0);
    ASSERT_EQ(document.insert_line(0, "ab"), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  }
  // The page control is looked up by the document's address, so it is forgotten before the
  // document goes; the next test's fixture may be built at the same address. The record is a
  // member and outlives this method, so it is still valid while the library lets go of it.
  void TearDown() override {
    editing::pi_ip_forget_control(&document);
    document.map_close();
    editing::keep_app_record(nullptr);
  }
  // Tests write through this pointer to set what the dialog will show, and ask for it again
  // afterwards to see what was stored.
  pi_page_control_s* control() { return editing::pi_ip_get_control(&document); }
  // Returns what the dialog command returned: 0 after OK, ERROR_CANCEL after cancel. The box count
  // is reset first, so a step that reads it sees only the boxes of this run. The steps run in
  // order, one for each turn of the modal loop.
  int run(const std::vector<std::function<void(HWND)>>& steps) {
    platform::ui_reset_box_count();
    editing tool;
    return modal_steps::run(NUMBERING_CAPTION, steps, [&] { return tool.pi_insert_page_props(&exchange); });
  }

  std::unique_ptr<dll_control_s> record;
  mapped_data document;
  edit_data_exchange exchange;
};

TEST_F(PrintImageNumberingDialog, ItShowsTheControlAndFollowsItsRules) {
  struct row {
    const char* name;
    const char* separator;
    int next_page;
    const char* shown_separator;
    const char* shown_number;
  } rows[] = {
      {"form feed, a counter below 1", "\f", 0, "^L (page break)", "1"},
      {"no separator", "", 12, "(none)", "12"},
      {"a tag", "<PAGE>", 3, "<PAGE>", "3"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Cancel leaves the control alone, so values set for one row would still be there in the next.
    // Each row therefore sets the four fields it relies on.
    pi_page_control_s* c = control();
    std::strcpy(c->separator, r.separator);
    c->next_page = r.next_page;
    // The two strings differ so that the text of the visible field tells which side is shown.
    std::strcpy(c->left_string, "L[#]");
    std::strcpy(c->right_string, "R[#]");
    // The steps only record what they see; the expectations are checked after the dialog has
    // closed.
    std::string separator, number, left;
    bool off_rules = false, conform_fills = false, sides_rule = false, right_shown = false;
    EXPECT_EQ(run({[&](HWND w) {
                     separator = pip::text_of(w, 204);
                     number = pip::text_of(w, 203);
                     left = pip::text_of(w, 214);
                     // Numbering off: its controls are disabled, the left string shown.
                     off_rules = pip::checked(w, 201) == 0 && pip::chosen(w, 206) == 2 && pip::checked(w, 212) == 1 &&
                                 !pip::enabled(w, 202) && !pip::enabled(w, 203) && !pip::enabled(w, 205) &&
                                 !pip::enabled(w, 206) && !pip::enabled(w, 212) && !pip::enabled(w, 213) &&
                                 pip::visible(w, 214) && !pip::visible(w, 215) && !pip::enabled(w, 209) &&
                                 !pip::enabled(w, 211) && pip::text_of(w, 209).empty();
                     // Both clicks are only queued here. Their joint effect, the line counts 209
                     // and 211 enabled and filled, is read by the next step.
                     pip::click(w, 207, 1);
                     pip::click(w, 201, 1);
                   },
                   [&](HWND w) {
                     conform_fills = pip::enabled(w, 209) && pip::enabled(w, 211) && pip::text_of(w, 209) == "4" &&
                                     pip::text_of(w, 211) == "4";
                     pip::choose(w, 206, 3);  // "Left and Right"
                   },
                   [&](HWND w) {
                     // Alignment 3 is the one with two strings, so 212 and 213, which switch
                     // between the left field 214 and the right field 215, are now enabled.
                     sides_rule =
                         pip::enabled(w, 212) && pip::enabled(w, 213) && pip::enabled(w, 202) && pip::visible(w, 214);
                     // Setting a mark by message does not clear the other button of the pair, as a
                     // real click would, so the left one is cleared by hand first.
                     win::SendDlgItemMessageA(w, 212, win::BM_SETCHECK, 0, 0);
                     pip::click(w, 213, 1);
                   },
                   [&](HWND w) {
                     right_shown = pip::visible(w, 215) && !pip::visible(w, 214) && pip::text_of(w, 215) == "R[#]";
                     pip::press(w, win::IDCANCEL);
                   }}),
              ERROR_CANCEL);
    EXPECT_EQ(separator, r.shown_separator);
    EXPECT_EQ(number, r.shown_number);
    EXPECT_EQ(left, "L[#]");
    EXPECT_TRUE(off_rules);
    EXPECT_TRUE(conform_fills) << "checking conform fills the empty line counts with 4";
    EXPECT_TRUE(sides_rule);
    EXPECT_TRUE(right_shown);
    // Cancel leaves the control as it was.
    EXPECT_EQ(control()->numbering_on, 0);
    // In the first row the dialog showed "1" for a stored 0; the stored 0 must survive, so the
    // raised number belongs to the display only.
    EXPECT_EQ(control()->next_page, r.next_page);
    EXPECT_STREQ(control()->separator, r.separator);
  }
}

TEST_F(PrintImageNumberingDialog, ThePlaceholderGoesWhereTheCaretLeftTheString) {
  std::strcpy(control()->left_string, "Page of");
  std::string after_first, after_second;
  EXPECT_EQ(run({[&](HWND w) {
                   // Position 5 lies between "Page " and "of".
                   win::SendDlgItemMessageA(w, 214, win::EM_SETSEL, 5, 5);
                   // The focus does not really move in this test, so the notice that the field was
                   // left is posted by hand, ahead of the button press that depends on it.
                   pip::notify(w, 214, win::EN_KILLFOCUS);
                   pip::press(w, 216);
                 },
                 [&](HWND w) {
                   after_first = pip::text_of(w, 214);
                   // No caret is set this time. The placeholder is three characters long, so the
                   // insertion point has to have moved from 5 to 8 by itself.
                   pip::press(w, 216);  // after the placeholder just written
                 },
                 [&](HWND w) {
                   after_second = pip::text_of(w, 214);
                   // Numbering was not switched on in this test, yet OK still writes the left
                   // string back.
                   pip::press(w, win::IDOK);
                 }}),
            0);
  EXPECT_EQ(after_first, "Page [#]of");
  EXPECT_EQ(after_second, "Page [#][#]of");
  EXPECT_STREQ(control()->left_string, "Page [#][#]of");
}

TEST_F(PrintImageNumberingDialog, OkCopiesTheSettingsBackAndRefusesABadNumber) {
  struct row {
    const char* name;
    int alignment;
    const char* separator;  // typed or chosen
    const char* stored_separator;
    const char* right_stored;
  } rows[] = {
      {"left and right keep the right string", 3, "^L (page break)", "\f", "R[#]"},
      {"other alignments drop it", 1, "(none)", "", ""},
      {"a typed tag", 0, "<NEXTPAGE>", "<NEXTPAGE>", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Set again for each row, because the control is forgotten at the end of the loop.
    std::strcpy(control()->right_string, "R[#]");
    uint64_t boxes_after_bad = 0;
    EXPECT_EQ(run({[&](HWND w) {
                     // Numbering comes first, since the controls used below are disabled while it
                     // is off.
                     pip::click(w, 201, 1);
                     pip::choose(w, 202, 3);  // Roman
                     pip::choose(w, 205, 1);  // header
                     pip::choose(w, 206, r.alignment);
                     // The separator is entered as its display text; OK has to turn "^L (page
                     // break)" into a form feed and "(none)" into an empty string, and keep other
                     // text as typed.
                     win::SetDlgItemTextA(w, 204, r.separator);
                     // Conform fills both line counts with 4. The second step overwrites only 209,
                     // which is why 2 lines before and 4 lines after are expected.
                     pip::click(w, 207, 1);
                     pip::type(w, 203, "0");
                     pip::press(w, win::IDOK);
                   },
                   [&](HWND w) {
                     // That this step runs at all shows the dialog is still open after the first
                     // OK.
                     boxes_after_bad = platform::ui_box_count();
                     pip::type(w, 203, "7");
                     pip::type(w, 209, "2");
                     pip::type(w, 214, "- [#] -");
                     pip::press(w, win::IDOK);
                   }}),
              0);
    EXPECT_EQ(boxes_after_bad, 1u) << "a page number below 1 keeps the dialog open";
    const pi_page_control_s* c = control();
    EXPECT_EQ(c->numbering_on, 1);
    EXPECT_EQ(c->numbering_type, 3);
    EXPECT_EQ(c->position, 1);
    EXPECT_EQ(c->alignment, r.alignment);
    EXPECT_EQ(c->next_page, 7);
    EXPECT_EQ(c->conform_spacing, 1);
    EXPECT_EQ(c->lines_before, 2);
    EXPECT_EQ(c->lines_after, 4);
    EXPECT_STREQ(c->separator, r.stored_separator);
    EXPECT_STREQ(c->left_string, "- [#] -");
    EXPECT_STREQ(c->right_string, r.right_stored);
    EXPECT_EQ(c->document, &document);
    // Without this the next row would open the dialog on the settings just stored, with numbering
    // already on.
    editing::pi_ip_forget_control(&document);
  }
}

}  // namespace
