// The reporting-owner dialogs offscreen: the reader's opening item, its
// tri-state ticks, the selection text and the caller's issuer CIK and
// ticker, messages 6117 and 6118; the manager's duplicate CIKs (6105),
// Remove against Cancel, 6106 on OK, the relation paste; the relations
// dialog's limit of 20 and its refusal of an over-long officer title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/shell/libraries/ro_dialogs.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Modules/EDGAR/shell/libraries/sc_tree.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

using win::HTREEITEM;

namespace {

// The steps find their dialog by its caption, so these have to match the titles exactly.
constexpr char READER_CAPTION[] = "Retrieve Reporting Owner(s)";
constexpr char RO_MANAGER_CAPTION[] = "Reporting Owner Library";
constexpr char RELATIONS_CAPTION[] = "Edit Relationships";

// Jane Doe relates to Acme and Bolt, John Smith to Acme, Zed Corp to none.
const char RO_DIALOG_LINES[] =
    "0000000011,,Jane Doe,,,,,,0000000100,Acme,0,1,0,0,,,Jane D.,ACME\r\n"
    "0000000011,,Jane Doe,,,,,,0000000200,Bolt,0,0,1,0,CFO,,,BLT\r\n"
    "0000000022,,John Smith,,,,,,0000000100,Acme,1,0,0,0,,,,ACME\r\n"
    "0000000033,,Zed Corp,,,,,,,,0,0,0,0,,,,\r\n";

// TVGN_ROOT and TVGN_CARET start from no item, hence the null default; the other relations need
// one.
HTREEITEM rd_next(HWND tree, UINT relation, HTREEITEM item = nullptr) {
  return reinterpret_cast<HTREEITEM>(win::SendMessageA(tree, win::TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}
// The control copies the label into the buffer given here, so a label longer than 255 characters
// would arrive cut.
std::string rd_text(HWND tree, HTREEITEM item) {
  char buffer[256] = {};
  win::TVITEMA info{};
  info.mask = win::TVIF_TEXT;
  info.hItem = item;
  info.pszText = buffer;
  info.cchTextMax = sizeof buffer;
  win::SendMessageA(tree, win::TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
  return buffer;
}
// The top-level item whose label begins with `start`.
HTREEITEM rd_issuer(HWND tree, const char* start) {
  for (HTREEITEM item = rd_next(tree, win::TVGN_ROOT); item != nullptr; item = rd_next(tree, win::TVGN_NEXT, item))
    if (rd_text(tree, item).rfind(start, 0) == 0) return item;
  return nullptr;
}
// Counts the items present in the tree, not the owners in the library: an issuer whose owners were
// not filled in yet gives 0.
int rd_children(HWND tree, HTREEITEM item) {
  int n = 0;
  for (HTREEITEM child = rd_next(tree, win::TVGN_CHILD, item); child != nullptr; child = rd_next(tree, win::TVGN_NEXT, child)) ++n;
  return n;
}

class RoDialogs : public library_testing::LibraryFolder {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  // Each test starts from a library written to disk by a real close. That object is gone before
  // the test begins, so the dialogs open the file themselves and meet no lock.
  void SetUp() override {
    LibraryFolder::SetUp();
    platform::ui_set_quiet(true);
    // The dialogs hold a grid and use the clipboard, so the window classes and the formats are
    // registered before the first one opens.
    dialog_module::register_window_classes();
    clipboard::register_formats();
    ro_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    ASSERT_EQ(lib.load_lines(RO_DIALOG_LINES, 9), 0);
    // Loading lines does not by itself stand for a change here; the flag makes the close write
    // them.
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
    // The bytes as first saved, for tests that must show the file untouched.
    saved = test_files::read_file(file("rodata.bin"));
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    LibraryFolder::TearDown();
  }
  // The reader over the library with `given` as the form's issuer; `steps`
  // run with the page at hand.
  int run_reader_page(const char* given, const std::vector<std::function<void(HWND, ro_rdr_dlg&)>>& steps) {
    std::strcpy(issuer, given);
    // A value no issuer has, so a test can tell a ticker that was cleared from one never written.
    ticker[0] = 'x';
    ticker[1] = 0;
    EXPECT_EQ(reader_lib.open(0, 0), 0);
    ro_rdr_dlg page;
    page.library = &reader_lib;
    // The page gets the fixture's own buffers and writes its result into them, which is where the
    // tests read issuer and ticker after the run.
    page.issuer_cik = issuer;
    page.ticker = ticker;
    std::vector<std::function<void(HWND)>> bound;
    // The step is copied into the new function, while the page is taken by reference; the page
    // outlives the run, so that reference holds.
    for (const auto& step : steps) bound.push_back([&page, step](HWND d) { step(d, page); });
    const int result = modal_steps::run(READER_CAPTION, bound, [&] {
      ::dialog box;
      box.hinstance = library_dialogs::module();
      box.mode = ::dialog::MODAL;
      box.pages[0] = &page;
      const int r = box.open();
      // The page belongs to this function, so the dialog lets go of it before either is destroyed.
      box.pages[0] = nullptr;
      return r;
    });
    reader_lib.close();
    return result;
  }
  // Still readable after the library was closed, which is when the tests ask for it.
  std::string selection() const { return reader_lib.selection.get(); }

  std::string saved;
  ro_library reader_lib;
  char issuer[64] = {};
  char ticker[64] = {};
};

void rd_ok(HWND d) { win::SendMessageA(d, win::WM_COMMAND, win::IDOK, 0); }
// Posted, so that the step calling it can finish before the dialog goes away.
void rd_cancel(HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0); }

}  // namespace

TEST_F(RoDialogs, TheReaderOpensOnTheGivenIssuerOrOnNoRelation) {
  const struct {
    const char* given;
    const char* current;
    // Zed Corp is the one owner without a relation and Jane Doe the one owner of Bolt, so both
    // give 1. An issuer the library does not know leaves no current item and gives 0.
    int filled;
  } cases[] = {{"", "(No Relation)", 1}, {"0000000200", "0000000200 - Bolt", 1}, {"0000000999", "", 0}};
  for (const auto& c : cases) {
    // Neither start value is expected by a case, so a step that never ran is noticed.
    std::string current = "none";
    int filled = -1;
    run_reader_page(c.given, {[&](HWND d, ro_rdr_dlg& page) {
                      HTREEITEM item = rd_next(page.tree, win::TVGN_CARET);
                      current = item != nullptr ? rd_text(page.tree, item) : "";
                      filled = item != nullptr ? rd_children(page.tree, item) : 0;
                      rd_cancel(d);
                    }});
    EXPECT_EQ(current, c.current) << c.given;
    EXPECT_EQ(filled, c.filled) << c.given;
  }
}

// The children are counted after the tick and are still 0: the selection comes from the library's
// relations, not from the items in the tree.
TEST_F(RoDialogs, TickingAnUnexpandedIssuerChoosesAllItsOwners) {
  int children = -1;
  const int result = run_reader_page("", {[&](HWND d, ro_rdr_dlg& page) {
                                        HTREEITEM acme = rd_issuer(page.tree, "0000000100");
                                        page.toggle_item(acme);
                                        children = rd_children(page.tree, acme);
                                        rd_ok(d);
                                      }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(children, 0);
  // A record is the library line without the issuer's CIK, name and ticker:
  // "...,0000000100,Acme,0,1,0,0,,,Jane D.,ACME" becomes "...,0,1,0,0,,,Jane D.". Line ends stand
  // between the records, with none after the last.
  EXPECT_EQ(selection(), "0000000011,,Jane Doe,,,,,,0,1,0,0,,,Jane D.\r\n0000000022,,John Smith,,,,,,1,0,0,0,,,");
  EXPECT_STREQ(issuer, "0000000100");
  EXPECT_STREQ(ticker, "ACME");
}

TEST_F(RoDialogs, OwnerTicksMakeTheirIssuerPartlyTickedOrTicked) {
  std::vector<unsigned> states;
  std::string labels;
  run_reader_page("", {[&](HWND d, ro_rdr_dlg& page) {
                    HTREEITEM acme = rd_issuer(page.tree, "0000000100");
                    // The owner items do not exist until the issuer is filled, and without them
                    // there would be nothing to tick.
                    page.fill_owners(acme);
                    HTREEITEM first = rd_next(page.tree, win::TVGN_CHILD, acme);
                    HTREEITEM second = rd_next(page.tree, win::TVGN_NEXT, first);
                    labels = rd_text(page.tree, first) + "|" + rd_text(page.tree, second);
                    page.toggle_item(first);
                    states.push_back(sc_tree::box_of(page.tree, acme));
                    page.toggle_item(second);
                    states.push_back(sc_tree::box_of(page.tree, acme));
                    page.toggle_item(first);
                    states.push_back(sc_tree::box_of(page.tree, acme));
                    rd_ok(d);
                  }});
  // One of two owners ticked gives the mixed box, both give the full tick, and unticking the first
  // goes back to mixed, with only John Smith left for the selection.
  EXPECT_EQ(states, (std::vector<unsigned>{sc_tree::BOX_MIXED, sc_tree::BOX_CHECKED, sc_tree::BOX_MIXED}));
  // The name is turned round for the label, Jane Doe to "Doe, Jane", and the relation flags become
  // words: 0,1,0,0 reads Director and 1,0,0,0 reads 10% Owner.
  EXPECT_EQ(labels, "Doe, Jane (0000000011) Director|Smith, John (0000000022) 10% Owner");
  EXPECT_EQ(selection(), "0000000022,,John Smith,,,,,,1,0,0,0,,,");
}

TEST_F(RoDialogs, TwoIssuersGiveTwoRecordsAndNoIssuerForTheCaller) {
  run_reader_page("", {[&](HWND d, ro_rdr_dlg& page) {
                    page.toggle_item(rd_issuer(page.tree, "0000000100"));
                    page.toggle_item(rd_issuer(page.tree, "0000000200"));
                    rd_ok(d);
                  }});
  // Jane Doe appears once for each issuer, each time with the flags and titles of that relation.
  // With two issuers there is no single one to hand back, so both buffers are emptied, the "x" in
  // the ticker included.
  EXPECT_EQ(selection(),
            "0000000011,,Jane Doe,,,,,,0,1,0,0,,,Jane D.\r\n0000000022,,John Smith,,,,,,1,0,0,0,,,\r\n"
            "0000000011,,Jane Doe,,,,,,0,0,1,0,CFO,,");
  EXPECT_STREQ(issuer, "");
  EXPECT_STREQ(ticker, "");
  EXPECT_TRUE(boxes.ids.empty());
}

TEST_F(RoDialogs, NothingChosenShows6117AndAnotherIssuerAsks6118) {
  bool open_after_nothing = false, open_after_no = false;
  // Taken in this order: OK for 6117, then No for 6118.
  boxes.answers = {mb::IDOK, mb::IDNO};
  run_reader_page("0000000100", {[&](HWND d, ro_rdr_dlg& page) {
                                   // OK is sent, so the refusal is over and the window can be
                                   // tested on the next line.
                                   rd_ok(d);
                                   open_after_nothing = win::IsWindow(d) != 0;
                                   // Bolt is not the issuer the form gave, which is what raises
                                   // 6118; the No keeps the dialog open.
                                   page.toggle_item(rd_issuer(page.tree, "0000000200"));
                                   rd_ok(d);
                                   open_after_no = win::IsWindow(d) != 0;
                                   rd_cancel(d);
                                 }});
  EXPECT_TRUE(open_after_nothing);
  EXPECT_TRUE(open_after_no);
  EXPECT_EQ(boxes.ids, (std::vector<int>{6117, 6118}));
  EXPECT_EQ(selection(), "");
  // Owners without relations ask nothing and give no issuer.
  boxes.ids.clear();
  run_reader_page("0000000100", {[&](HWND d, ro_rdr_dlg& page) {
                                   page.toggle_item(rd_issuer(page.tree, "(No Relation)"));
                                   rd_ok(d);
                                 }});
  EXPECT_TRUE(boxes.ids.empty());
  EXPECT_EQ(selection(), "0000000033,,Zed Corp,,,,,,0,0,0,0,,,");
  // The caller's CIK is cleared although one was given, because the chosen owner has no issuer.
  EXPECT_STREQ(issuer, "");
}

TEST_F(RoDialogs, RunReaderGivesTheDialogsResult) {
  ro_library lib;
  char cik[64] = "0000000100", symbol[64] = {};
  // The library was not opened beforehand: run_reader opens it itself, passes the dialog's result
  // on and leaves it closed even after a cancel.
  const int cancelled = modal_steps::run(READER_CAPTION, {rd_cancel}, [&] { return lib.run_reader(cik, symbol); });
  EXPECT_EQ(cancelled, ERROR_CANCEL);
  EXPECT_EQ(lib.is_open, 0);
}

// ---- The manager and the relations dialog ----

namespace {

void man_type(HWND d, int id, const char* text) { win::SetWindowTextA(win::GetDlgItem(d, id), text); }
// The notification code goes into the high word; 0 is that of a button press.
void man_command(HWND d, int id, int code = 0) { win::SendMessageA(d, win::WM_COMMAND, win::MAKEWPARAM(id, code), 0); }
// Selects the row of the owner at `position` in the table.
void man_select_owner(HWND d, int position) {
  // Finds the row by the owner's position stored with it, so the caller need not know in which
  // order the grid shows its rows. The command sent after it tells the dialog about the selection.
  dc_ctrl::set_row_selection(d, 301, dc_ctrl::find_row_data(d, 301, static_cast<unsigned long>(position), 0));
  man_command(d, 301, 1);
}
bool man_enabled(HWND d, int id) { return win::IsWindowEnabled(win::GetDlgItem(d, id)) != 0; }

}  // namespace

TEST_F(RoDialogs, AddingACaseDifferentCikReplacesTheOwnerAndItsRelations) {
  {
    ro_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    // A fourth owner whose CIK starts with a small x and who has one relation, so that the loss of
    // relations can be seen.
    ASSERT_EQ(lib.load_lines(std::string(RO_DIALOG_LINES) + "x000000044,,Lower Case,,,,,,0000000100,Acme,0,1,0,0,,,,\r\n", 9), 0);
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
  ro_library lib;
  const int result = modal_steps::run(RO_MANAGER_CAPTION, {[&](HWND d) {
                                        man_type(d, 201, "X000000044");
                                        man_type(d, 204, "Upper Case");
                                        // Add finds the small-x owner as a duplicate and asks
                                        // 6105, which the empty answer queue answers with Yes.
                                        man_command(d, 101);
                                        win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                                      }},
                                      [&] { return lib.run_editor(); });
  EXPECT_EQ(result, 0);
  EXPECT_NE(std::find(boxes.ids.begin(), boxes.ids.end(), 6105), boxes.ids.end());
  ro_library after;
  ASSERT_EQ(after.open(0, 1), 0);
  // Still four owners: the new one took the place of the old at position 3 and came without
  // relations.
  ASSERT_EQ(after.owners.size(), 4u);
  EXPECT_STREQ(after.text(after.owners[3].cik), "X000000044");
  EXPECT_STREQ(after.text(after.owners[3].name), "Upper Case");
  EXPECT_EQ(after.owners[3].relation_count, 0);
}

// Jane Doe is selected, but the CIK typed is that of Zed Corp. After the Yes to 6105 the edit
// lands on Zed Corp's record at position 2 with Jane's two relations, while her own record at
// position 0 stays as it was and no owner is added.
TEST_F(RoDialogs, ApplyingAnotherOwnersCikMovesTheEditAndTheRelationsThere) {
  ro_library lib;
  modal_steps::run(RO_MANAGER_CAPTION, {[&](HWND d) {
                     man_select_owner(d, 0);
                     man_type(d, 201, "0000000033");
                     man_type(d, 204, "Jane Q. Doe");
                     man_command(d, 103);
                     win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                   }},
                   [&] { return lib.run_editor(); });
  EXPECT_EQ(boxes.ids, std::vector<int>{6105});
  ro_library after;
  ASSERT_EQ(after.open(0, 1), 0);
  ASSERT_EQ(after.owners.size(), 3u);
  EXPECT_STREQ(after.text(after.owners[0].name), "Jane Doe");
  EXPECT_EQ(after.owners[0].relation_count, 2);
  EXPECT_STREQ(after.text(after.owners[2].cik), "0000000033");
  EXPECT_STREQ(after.text(after.owners[2].name), "Jane Q. Doe");
  EXPECT_EQ(after.owners[2].relation_count, 2);
}

TEST_F(RoDialogs, RemoveThenCancelLeavesTheFileAndRemoveThenOkDropsTheOwner) {
  // Cancel comes first: it must leave the file equal to `saved`, which no longer holds once the
  // round with OK has removed an owner.
  for (int press : {win::IDCANCEL, win::IDOK}) {
    ro_library lib;
    modal_steps::run(RO_MANAGER_CAPTION, {[&](HWND d) {
                       man_select_owner(d, 1);
                       man_command(d, 102);
                       win::PostMessageA(d, win::WM_COMMAND, static_cast<WPARAM>(press), 0);
                     }},
                     [&] { return lib.run_editor(); });
    if (press == win::IDCANCEL) {
      EXPECT_EQ(test_files::read_file(file("rodata.bin")), saved);
    } else {
      ro_library after;
      ASSERT_EQ(after.open(0, 1), 0);
      ASSERT_EQ(after.owners.size(), 2u);
      // Zed Corp moved up from position 2 to 1 after John Smith was dropped.
      EXPECT_STREQ(after.text(after.owners[1].name), "Zed Corp");
    }
  }
}

TEST_F(RoDialogs, TypedFieldsAsk6106OnOk) {
  ro_library lib;
  modal_steps::run(RO_MANAGER_CAPTION, {[&](HWND d) {
                     // The fields are typed but Add is never pressed. OK notices them and asks
                     // 6106, and the default Yes adds the owner before saving.
                     man_type(d, 201, "0000000055");
                     man_type(d, 204, "New Owner");
                     win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                   }},
                   [&] { return lib.run_editor(); });
  EXPECT_EQ(boxes.ids, std::vector<int>{6106});
  ro_library after;
  ASSERT_EQ(after.open(0, 1), 0);
  ASSERT_EQ(after.owners.size(), 4u);
  EXPECT_STREQ(after.text(after.owners[3].name), "New Owner");
}

TEST_F(RoDialogs, PastedRelationsAreSavedEvenWhenTheManagerIsCancelled) {
  ro_library lib;
  bool paste_enabled = false;
  // The steps run in this order, each in the dialog with its caption. The manager is listed again
  // after the import because it gets the control back when that dialog closes.
  modal_steps::run({{RO_MANAGER_CAPTION,
                     [&](HWND d) {
                       clipboard board;
                       ASSERT_GE(board.create_new(d), 0);
                       board.post_csv("Issuer CIK,Issuer Name\r\n0000000300,Cato\r\n");
                       // The clipboard has to be released before the manager can open it for the
                       // paste.
                       board.close();
                       // Zed Corp has no relations, so the one found later must come from the
                       // paste.
                       man_select_owner(d, 2);
                       paste_enabled = man_enabled(d, 108);
                       // Posted, because the command opens another modal dialog: sending it would
                       // keep this step from returning until that dialog had closed.
                       win::PostMessageA(d, win::WM_COMMAND, 108, 0);
                     }},
                    {"Import CSV Data", [](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0); }},
                    {RO_MANAGER_CAPTION, [](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0); }}},
                   [&] { return lib.run_editor(); });
  EXPECT_TRUE(paste_enabled);
  // Read from disk by a new object. The Cancel at the end does not undo the paste, since that is
  // saved at once.
  ro_library after;
  ASSERT_EQ(after.open(0, 1), 0);
  ASSERT_EQ(after.owners.size(), 3u);
  ASSERT_EQ(after.owners[2].relation_count, 1);
  EXPECT_STREQ(after.text(after.owners[2].relations[0].issuer_name), "Cato");
}

TEST_F(RoDialogs, TwentyRelationsDisableAddAndALongOfficerTitleIsRefused) {
  {
    ro_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    std::string lines;
    // Twenty relations to different issuers, 1000000000 to 1000000019, all on one owner, which is
    // the limit.
    for (int k = 0; k < 20; ++k) lines += "0000000011,,Jane Doe,,,,,," + std::to_string(1000000000 + k) + ",I,0,1,0,0,,,,\r\n";
    ASSERT_EQ(lib.load_lines(lines + "0000000022,,John Smith,,,,,,,,0,0,0,0,,,,\r\n", 9), 0);
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
  ro_library lib;
  // Each start value is the opposite of what is expected, so a step left out cannot pass.
  bool add_at_20 = true, add_at_19 = false;
  int relations_after_long = -1;
  modal_steps::run({{RO_MANAGER_CAPTION,
                     [&](HWND d) {
                       man_select_owner(d, 0);
                       win::PostMessageA(d, win::WM_COMMAND, 106, 0);
                     }},
                    {RELATIONS_CAPTION,
                     [&](HWND d) {
                       add_at_20 = man_enabled(d, 101);
                       // Setting the selection of a list box by message sends no notification, so
                       // LBN_SELCHANGE is sent by hand for the dialog to notice it.
                       win::SendMessageA(win::GetDlgItem(d, 301), win::LB_SETCURSEL, 0, 0);
                       man_command(d, 301, win::LBN_SELCHANGE);
                       // Removes the selected relation; with 19 left Add is available again.
                       man_command(d, 102);
                       add_at_19 = man_enabled(d, 101);
                       win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                     }},
                    {RO_MANAGER_CAPTION,
                     [&](HWND d) {
                       // John Smith has no relations, so Add is open to him and the title alone
                       // can cause the refusal.
                       man_select_owner(d, 1);
                       win::PostMessageA(d, win::WM_COMMAND, 106, 0);
                     }},
                    {RELATIONS_CAPTION,
                     [&](HWND d) {
                       win::SetWindowTextA(win::GetDlgItem(d, 201), "0000000100");
                       // One character more than the 30 allowed.
                       man_type(d, 206, std::string(31, 'T').c_str());
                       man_command(d, 101);
                       // Looks into the library while the dialog is still open, so the 0 shows
                       // that Add itself refused and not that the cancel threw the relation away.
                       relations_after_long = lib.owners[1].relation_count;
                       win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                     }},
                    {RO_MANAGER_CAPTION, [](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0); }}},
                   [&] { return lib.run_editor(); });
  EXPECT_FALSE(add_at_20);
  EXPECT_TRUE(add_at_19);
  EXPECT_EQ(relations_after_long, 0);
  ASSERT_FALSE(boxes.texts.empty());
  EXPECT_NE(boxes.texts.back().find("\"Officer Title\" can contain a maximum of 30 characters"), std::string::npos)
      << boxes.texts.back();
}

TEST_F(RoDialogs, AnImportReplacingTheLibraryIsSavedThoughTheManagerIsCancelled) {
  ro_library lib;
  modal_steps::run({{RO_MANAGER_CAPTION,
                     [&](HWND d) {
                       clipboard board;
                       ASSERT_GE(board.create_new(d), 0);
                       // One owner without relation columns. The import puts it in place of all
                       // three owners of the fixture instead of adding it to them.
                       board.post_csv("Reporting Owner CIK,Name\r\n0000000077,Only Owner\r\n");
                       board.close();
                       win::PostMessageA(d, win::WM_COMMAND, 10834, 0);
                     }},
                    {"Import CSV Data", [](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0); }},
                    {RO_MANAGER_CAPTION, [](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0); }}},
                   [&] { return lib.run_editor(); });
  // A new object reads the file, so the single owner shows that the import was on disk despite the
  // Cancel.
  ro_library after;
  ASSERT_EQ(after.open(0, 1), 0);
  ASSERT_EQ(after.owners.size(), 1u);
  EXPECT_STREQ(after.text(after.owners[0].name), "Only Owner");
  EXPECT_EQ(after.owners[0].relation_count, 0);
}

TEST_F(RoDialogs, A21stRelationThroughTheQuestionOnOkIsRefused) {
  {
    ro_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    std::string lines;
    for (int k = 0; k < 20; ++k) lines += "0000000011,,Jane Doe,,,,,," + std::to_string(1000000000 + k) + ",I,0,1,0,0,,,,\r\n";
    ASSERT_EQ(lib.load_lines(lines, 9), 0);
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
  ro_library lib;
  // Stays false if the relations step never runs, so the check after the run covers that too.
  bool still_open = false;
  modal_steps::run({{RO_MANAGER_CAPTION,
                     [&](HWND d) {
                       man_select_owner(d, 0);
                       win::PostMessageA(d, win::WM_COMMAND, 106, 0);
                     }},
                    {RELATIONS_CAPTION,
                     [&](HWND d) {
                       man_type(d, 204, "Extra Issuer");
                       // Tells the dialog that the field was edited, which is what makes OK ask
                       // about unsaved fields.
                       man_command(d, 204, win::EN_CHANGE);
                       // Here the limit is reached past the disabled Add button: OK asks 6106, the
                       // default Yes tries to add a 21st relation, and the refusal keeps the
                       // dialog open. It is sent so that the window can be tested right after.
                       win::SendMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                       still_open = win::IsWindow(d) != 0;
                       win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                     }},
                    {RO_MANAGER_CAPTION, [](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0); }}},
                   [&] { return lib.run_editor(); });
  EXPECT_TRUE(still_open);
  EXPECT_EQ(lib.owners[0].relation_count, 20);
  ASSERT_EQ(boxes.ids.size(), 2u);
  // The order matters: first the question, then the message about the limit, which is known by its
  // text.
  EXPECT_EQ(boxes.ids[0], 6106);
  EXPECT_NE(boxes.texts[1].find("An owner can hold at most 20 relations."), std::string::npos) << boxes.texts[1];
}

TEST_F(RoDialogs, AnEntryOfTheCikLibraryFillsTheOwnerFields) {
  {
    cik_library ciks;
    ciks.silent = 1;
    ASSERT_EQ(ciks.open(1, 0), 0);
    ASSERT_EQ(ciks.import_csv("CIK,Entry Name,City\r\n0000000088,Filer Eight,Springfield\r\n", 0), 0);
    ciks.modified = 1;
    ASSERT_EQ(ciks.close(), 0);
  }
  ro_library lib;
  std::string cik, name, city;
  modal_steps::run({{RO_MANAGER_CAPTION, [](HWND d) { win::PostMessageA(d, win::WM_COMMAND, 10841, 0); }},
                    {"CIK Library",
                     [](HWND d) {
                       // The library holds a single entry, so row 0 is that entry. The command
                       // after it tells the dialog, as in man_select_owner.
                       dc_ctrl::set_row_selection(d, 301, 0);
                       win::SendMessageA(d, win::WM_COMMAND, win::MAKEWPARAM(301, 1), 0);
                       win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                     }},
                    {RO_MANAGER_CAPTION,
                     [&](HWND d) {
                       // Runs when the manager is back on top and the chosen entry has filled its
                       // fields. The texts are copied out because the controls are gone once the
                       // dialog is cancelled.
                       char text[256] = {};
                       win::GetWindowTextA(win::GetDlgItem(d, 201), text, sizeof text);
                       cik = text;
                       win::GetWindowTextA(win::GetDlgItem(d, 204), text, sizeof text);
                       name = text;
                       win::GetWindowTextA(win::GetDlgItem(d, 214), text, sizeof text);
                       city = text;
                       win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                     }}},
                   [&] { return lib.run_editor(); });
  EXPECT_EQ(cik, "0000000088");
  EXPECT_EQ(name, "Filer Eight");
  EXPECT_EQ(city, "Springfield");
}

TEST_F(RoDialogs, TheToolsMenusHoldTheirFunctions) {
  const struct {
    // The ids are compared in order, so a moved item or separator fails as well as a missing one.
    const char* name;
    std::vector<unsigned> ids;  // 0: a separator
  } cases[] = {{"ROLibToolsMnu", {10831, 0, 10836, 10841, 0, 10832, 10833, 0, 10834, 10835, 10837, 10838, 10839, 10840}},
               {"ROLibRelToolsMnu", {10836, 10841}}};
  for (const auto& c : cases) {
    win::HMENU menu = win::LoadMenuA(library_dialogs::module(), c.name);
    ASSERT_NE(menu, nullptr) << c.name;
    // The loaded menu is only a bar; the functions are in its first popup.
    win::HMENU popup = win::GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr) << c.name;
    std::vector<unsigned> ids;
    // GetMenuItemID gives 0 for a separator, which is why the tables can use 0 for it.
    for (int i = 0; i < win::GetMenuItemCount(popup); ++i) ids.push_back(win::GetMenuItemID(popup, i));
    EXPECT_EQ(ids, c.ids) << c.name;
    // The menu belongs to no window, so nothing else would release it; the popup goes with it.
    win::DestroyMenu(menu);
  }
}
