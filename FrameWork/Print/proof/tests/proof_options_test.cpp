// The proof options page run modally offscreen through proof::run_options,
// driven by timed steps under a watchdog: what the text view's and the
// project's availability bits offer, the bits kept or cleared on OK, the
// revision lists, the summary and CCC boxes, the column limit, the title
// and Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Print/proof/proof_options.h"
#include "FrameWork/Print/proof/tests/dialog_fixture.h"
#include "tests/support/dialog_steps.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

using step = dialog_steps::page_step;
using dialog_steps::checked;
using dialog_steps::choose;
using dialog_steps::click;
using dialog_steps::enabled;
using dialog_steps::press;
using dialog_steps::selected;

// Fixture that runs the options page for real and operates it through steps. The dialog is modal,
// so a list of steps has to end with one that closes it; otherwise the watchdog does.
class ProofOptions : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Folders that do not exist keep the machine's own browsers out of the table, so the title
    // does not depend on what is installed.
    proof::set_browser_folders("/nonexistent", "/nonexistent", "/nonexistent");
    proof::reset_browser_table();
  }
  void TearDown() override {
    proof::set_browser_folders("", "", "");
    proof::reset_browser_table();
    DialogTest::TearDown();
  }
  // run_options with the steps on the open dialog; its result.
  int drive(proof* target, const char* caption, std::vector<step> steps) {
    // Compared below with the number of steps that ran. A dialog that closed early would otherwise
    // pass without its remaining checks.
    const size_t count = steps.size();
    bool fired = false;
    // run_options blocks until the page closes, so the steps are handed over first and run from
    // inside its message loop.
    const int result = posted_steps::run(caption, {caption}, dialog_steps::on(caption, steps),
                                         [&] { return target->run_options(nullptr, nullptr, 0); }, &fired);
    EXPECT_FALSE(fired) << caption << " ran into its watchdog";
    EXPECT_EQ(posted_steps::current().next, count) << "every step ran on the open dialog";
    return result;
  }

  // The title when the proof has no browser function. It must match the page's title for the steps
  // to reach it.
  static constexpr const char* CAPTION = "Proof To Default Browser Options";
};

using P = prf_options;

// The availability bits decide which controls are enabled. Bits chosen earlier for controls that
// are not offered are dropped on OK, unless PRF_KEEP_UNOFFERED is set.
TEST_F(ProofOptions, TheTextViewsBitsOfferOnlyItsControls) {
  // Chosen earlier: cover, summary, XBRL documentation, headers, page breaks.
  const uint64_t chosen = PRF_ADD_COVER_PAGE | PRF_ADD_SUMMARY | PRF_SHOW_XBRL_DOCUMENTATION | PRF_ADD_FILE_HEADER |
                          PRF_PAGE_BREAK_BEFORE_TAG;
  for (const bool keep : {false, true}) {
    proof run;
    run.options = PRF_TEXT_VIEW_AVAILABLE | chosen | (keep ? PRF_KEEP_UNOFFERED : 0);
    std::vector<bool> seen;
    ASSERT_EQ(drive(&run, CAPTION,
                  {[&](HWND page) {
                     for (int id : {P::ID_FILE_HEADERS, P::ID_PAGE_HEADERS, P::ID_PAGE_BREAKS, P::ID_HIDE_EDGAR,
                                    P::ID_TEXT})
                       EXPECT_TRUE(enabled(page, id)) << id;
                     for (int id : {P::ID_COVER, P::ID_EMBED, P::ID_HTML, P::ID_DELETIONS, P::ID_SUMMARY,
                                    P::ID_HIDE_CCCS, P::ID_HIDE_CIKS, P::ID_DOCUMENTATION, P::ID_SPLIT_TABLES,
                                    P::ID_COLUMNS, P::ID_NPORT, P::ID_ZEROES})
                       EXPECT_FALSE(enabled(page, id)) << id;
                     EXPECT_TRUE(checked(page, P::ID_FILE_HEADERS));
                     EXPECT_TRUE(checked(page, P::ID_PAGE_BREAKS));
                     // The facts control is hidden here, not merely disabled like the ones above.
                     EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, P::ID_XBRL_FACTS)));
                   },
                   press(IDOK)}),
              0);
    const uint64_t offered = PRF_ADD_FILE_HEADER | PRF_PAGE_BREAK_BEFORE_TAG;
    const uint64_t unoffered = PRF_ADD_COVER_PAGE | PRF_ADD_SUMMARY | PRF_SHOW_XBRL_DOCUMENTATION;
    // Without the keep bit just the two offered choices remain; with it all five come back.
    EXPECT_EQ(run.options & (offered | unoffered), keep ? offered | unoffered : offered) << keep;
    EXPECT_TRUE(run.options & PRF_NPORT_SEC_STYLE);  // the first NPORT format when the list is not offered
  }
}

// Pressing OK clears the bit even though the user changed nothing. A run without the dialog has no
// OK, so the bit stays.
TEST_F(ProofOptions, HideOptionalDataIsClearedByOkOnly) {
  proof run;
  run.options = PRF_TEXT_VIEW_AVAILABLE | PRF_HIDE_OPTIONAL_DATA;
  ASSERT_EQ(drive(&run, CAPTION, {press(IDOK)}), 0);
  EXPECT_FALSE(run.options & PRF_HIDE_OPTIONAL_DATA);

  char parameters[] = "NoQuery: true";
  support::app()->c_function_params = parameters;
  proof silent;
  silent.options = PRF_TEXT_VIEW_AVAILABLE | PRF_HIDE_OPTIONAL_DATA;
  // Has to come before run_options, since it reads the NoQuery parameter that suppresses the page.
  silent.load_menu_function_parameter(nullptr);
  // Called directly and not through drive: no page opens, so there would be nothing for the steps
  // to act on.
  ASSERT_EQ(silent.run_options(nullptr, nullptr, 0), 0);
  EXPECT_TRUE(silent.options & PRF_HIDE_OPTIONAL_DATA);
}

// The list index maps to bits: 0 sets none, 1 the HTML bit, 2 the HTML and the tag bit together.
// Deletions can be chosen with index 1 only.
TEST_F(ProofOptions, RevisionListsAndDeletions) {
  const struct {
    int index;
    uint64_t bits;
    bool deletions_enabled;
  } cases[] = {{0, 0, false}, {1, PRF_SHOW_HTML_REVISIONS, true},
               {2, PRF_SHOW_HTML_REVISIONS | PRF_SHOW_REVISION_TAGS, false}};
  for (const auto& c : cases) {
    proof run;
    run.options = PRF_PROJECT_VIEW_AVAILABLE;
    ASSERT_EQ(drive(&run, CAPTION,
                  {[](HWND page) {
                     EXPECT_EQ(selected(page, P::ID_HTML), 0);
                     char text[64] = {};
                     // Reads the third item's text from the list to make sure the tag is displayed
                     // literally.
                     SendDlgItemMessageA(page, P::ID_HTML, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
                     EXPECT_STREQ(text, "Show <R></R>");
                   },
                   choose(P::ID_HTML, c.index),
                   [&](HWND page) { EXPECT_EQ(enabled(page, P::ID_DELETIONS), c.deletions_enabled) << c.index; },
                   choose(P::ID_TEXT, 1), press(IDOK)}),
              0);
    EXPECT_EQ(run.options & (PRF_SHOW_HTML_REVISIONS | PRF_SHOW_REVISION_TAGS), c.bits) << c.index;
    EXPECT_TRUE(run.options & PRF_SHOW_REVISION_MARKERS);
  }
}

// PRF_CCCS_WITH_SUMMARY ties the CCC box to the summary box. The summary starts checked, so one
// click turns it off, which also unchecks and disables the CCC box. OK then clears both bits.
TEST_F(ProofOptions, SummaryGovernsHideCccs) {
  proof run;
  run.options = PRF_AVAIL_SUMMARY | PRF_AVAIL_HIDE_CCCS | PRF_CCCS_WITH_SUMMARY | PRF_ADD_SUMMARY | PRF_HIDE_CCCS;
  ASSERT_EQ(drive(&run, CAPTION,
                {[](HWND page) {
                   EXPECT_TRUE(enabled(page, P::ID_HIDE_CCCS));
                   EXPECT_TRUE(checked(page, P::ID_HIDE_CCCS));
                 },
                 click(P::ID_SUMMARY),
                 [](HWND page) {
                   EXPECT_FALSE(enabled(page, P::ID_HIDE_CCCS));
                   EXPECT_FALSE(checked(page, P::ID_HIDE_CCCS));
                 },
                 press(IDOK)}),
            0);
  EXPECT_FALSE(run.options & (PRF_ADD_SUMMARY | PRF_HIDE_CCCS));
}

// The field shows 10 even when no limit is set, and that number counts only while the split box is
// checked: unchecked, OK stores 0. The second run uses the same proof, checks the box and stores
// 25.
TEST_F(ProofOptions, ColumnLimit) {
  proof run;
  run.options = PRF_AVAIL_XBRL;
  ASSERT_EQ(drive(&run, CAPTION,
                {[](HWND page) {
                   EXPECT_FALSE(checked(page, P::ID_SPLIT_TABLES));
                   char text[16] = {};
                   GetDlgItemTextA(page, P::ID_COLUMNS, text, sizeof text);
                   EXPECT_STREQ(text, "10");
                 },
                 press(IDOK)}),
            0);
  EXPECT_EQ(run.column_limit, 0);
  ASSERT_EQ(drive(&run, CAPTION,
                {click(P::ID_SPLIT_TABLES), [](HWND page) { SetDlgItemTextA(page, P::ID_COLUMNS, "25"); },
                 press(IDOK)}),
            0);
  EXPECT_EQ(run.column_limit, 25);
}

// The header box is unchecked before Cancel. The exact comparison shows that neither this click
// nor the defaults OK would fill in reach the options.
TEST_F(ProofOptions, CancelLeavesTheOptions) {
  proof run;
  run.options = PRF_TEXT_VIEW_AVAILABLE | PRF_ADD_FILE_HEADER;
  const int result = drive(&run, CAPTION, {click(P::ID_FILE_HEADERS), press(IDCANCEL)});
  EXPECT_LT(result, 0);
  EXPECT_EQ(run.options, PRF_TEXT_VIEW_AVAILABLE | PRF_ADD_FILE_HEADER);
}

TEST_F(ProofOptions, TheTitleNamesTheCommandsBrowser) {
  // The entry needs a program that exists to be accepted, and /bin/sh serves for that.
  std::snprintf(print_dll_options::browser_entry(0), BROWSER_ENTRY_SIZE, "Edge,/bin/sh,0,");
  // Discards the table so that it is built again with the new entry.
  proof::reset_browser_table();
  proof run;
  run.options = PRF_TEXT_VIEW_AVAILABLE;
  run.browser_function = FILE_SEND_A;
  EXPECT_EQ(drive(&run, "Proof to Edge Options", {press(IDOK)}), 0);
  // The entry is shared with later tests and SetUp does not blank it, so it is removed here and
  // the table dropped once more.
  print_dll_options::browser_entry(0)[0] = 0;
  proof::reset_browser_table();
}

}  // namespace
