// The series and class library's reader and manager run offscreen, driven
// by posted messages under a watchdog: the filter by the submission's CIKs,
// the hidden sorting box, the tri-state check boxes and what OK selects,
// new entries under their owners, renames that move children, Remove,
// "NONE" alone in the SROS list, Cancel's question, the search and the
// reader's sizing; and the import's summary in the result list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Modules/EDGAR/access/sc_select_page.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/shell/libraries/sc_dialogs.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The reader and the editor carry the same caption, so the steps of both are registered under it.
constexpr char SCD_CAPTION[] = "Series/Class Library";

// Loaded back, the trusts come in order of their names.
const char SCD_LIBRARY[] =
    "Trust Name,Trust CIK,Series ID,Series Name,Class ID,Class Name,Ticker\r\n"
    "Alpha Trust,11,S000000001,Alpha Income,C000000001,Investor,AIIX\r\n"
    "Alpha Trust,11,S000000001,Alpha Income,C000000002,Institutional,AIJX\r\n"
    "Alpha Trust,11,S000000001,Alpha Income,C000000005,Retail Income,AIKX\r\n"
    "Alpha Trust,11,S000000002,Alpha Growth,C000000003,Retail,AGRX\r\n"
    "Beta Trust,22,S000000003,Beta Bond,C000000004,Only,BBOX\r\n"
    "Gamma Trust,33,,,,,\r\n"
    "Delta Trust,,S000000004,Delta Fund,C000000006,Delta A,DLTX\r\n";

HWND scd_tree(HWND d) { return GetDlgItem(d, 301); }

// With TVGN_ROOT or TVGN_CARET no item is needed, so the null default serves for the first root
// and for the selected item.
HTREEITEM scd_next_item(HWND tree, UINT relation, HTREEITEM item = nullptr) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Texts of up to 255 characters come back whole, which covers the 120-character name of the rename
// test.
std::string scd_item_text(HWND tree, HTREEITEM item) {
  char buffer[256] = {};
  TVITEMA info{};
  info.mask = TVIF_TEXT;
  info.hItem = item;
  info.pszText = buffer;
  info.cchTextMax = sizeof buffer;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
  return buffer;
}

// Searches depth first through `from` and its later siblings, or from the first root when `from`
// is null. The whole text must match, so "Retail" does not stop at "Retail Income". The recursive
// call is made with an existing child, so it cannot fall back to the root and loop.
HTREEITEM scd_find(HWND tree, const std::string& wanted, HTREEITEM from = nullptr) {
  for (HTREEITEM item = from ? from : scd_next_item(tree, TVGN_ROOT); item; item = scd_next_item(tree, TVGN_NEXT, item)) {
    if (scd_item_text(tree, item) == wanted) return item;
    if (HTREEITEM child = scd_next_item(tree, TVGN_CHILD, item))
      if (HTREEITEM inner = scd_find(tree, wanted, child)) return inner;
  }
  return nullptr;
}

std::vector<std::string> scd_roots(HWND tree) {
  std::vector<std::string> out;
  for (HTREEITEM item = scd_next_item(tree, TVGN_ROOT); item; item = scd_next_item(tree, TVGN_NEXT, item))
    out.push_back(scd_item_text(tree, item));
  return out;
}

// Gives an empty text both for a child that is not in the tree and for a root item.
std::string scd_parent_text(HWND tree, const std::string& child) {
  HTREEITEM item = scd_find(tree, child);
  HTREEITEM parent = item ? scd_next_item(tree, TVGN_PARENT, item) : nullptr;
  return parent ? scd_item_text(tree, parent) : "";
}

// Moving the caret makes the tree tell its dialog about the new selection, so the fields typed
// into afterwards belong to this item. A missing item ends just this helper: the failure is
// recorded and the step goes on.
void scd_select(HWND tree, const std::string& text) {
  HTREEITEM item = scd_find(tree, text);
  ASSERT_NE(item, nullptr) << text;
  SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

// The values, as the check box test reads them: 1 is clear, 2 is ticked, and 3 is an owner with
// some of its children ticked.
unsigned scd_box(HWND tree, const std::string& text) { return sc_tree::box_of(tree, scd_find(tree, text)); }

// A click on the item's check box: the pointer put over the box, the
// button let go there.
void scd_click_box(HWND tree, const std::string& text) {
  HTREEITEM item = scd_find(tree, text);
  ASSERT_NE(item, nullptr) << text;
  SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  RECT row{};
  // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle it is going to
  // fill. FALSE asks for the whole row, whose left part contains the box.
  std::memcpy(&row, &item, sizeof item);
  ASSERT_TRUE(SendMessageA(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row)));
  TVHITTESTINFO hit{};
  hit.pt.y = (row.top + row.bottom) / 2;
  // The box is looked for pixel by pixel with the tree's own hit test, so the helper assumes
  // nothing about indentation or image width. Reaching the right edge means that the row has no
  // box.
  for (hit.pt.x = 0; hit.pt.x < row.right; ++hit.pt.x) {
    SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.hItem == item && (hit.flags & TVHT_ONITEMSTATEICON)) break;
  }
  ASSERT_LT(hit.pt.x, row.right) << "no check box on " << text;
  POINT screen = hit.pt;
  ClientToScreen(tree, &screen);
  SetCursorPos(screen.x, screen.y);
  // The message is sent, not posted, so the boxes have already changed when the caller reads them
  // on its next line.
  SendMessageA(tree, WM_LBUTTONUP, 0, MAKELPARAM(hit.pt.x, hit.pt.y));
}

void scd_type(HWND d, int id, const std::string& text) { SetWindowTextA(GetDlgItem(d, id), text.c_str()); }
// SendMessage returns after the dialog has handled the command. When the command opens another
// dialog, that is after the other dialog has closed, so the line after a call can look at the
// result.
void scd_command(HWND d, int id, int code = 0) { SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, code), 0); }
std::string scd_field(HWND d, int id) {
  char text[512] = {};
  GetWindowTextA(GetDlgItem(d, id), text, sizeof text);
  return text;
}
// LB_GETSEL gives a positive number for a selected line, 0 for an unselected one and LB_ERR, which
// is -1, for a bad index; the comparison makes both of the latter false.
bool scd_sros_selected(HWND d, int index) {
  return SendMessageA(GetDlgItem(d, 207), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}
// Selecting by message does not notify the parent as a user's click does. The notification, code 1
// or LBN_SELCHANGE, is therefore sent by hand; without it the dialog would not apply its rule
// about "NONE".
void scd_sros_click(HWND d, int index, bool on) {
  SendMessageA(GetDlgItem(d, 207), LB_SETSEL, on ? 1 : 0, index);
  scd_command(d, 207, 1);
}

struct scd_summary_s {
  int shown = 0;
  // -1 means that no summary was asked for yet, and so differs from both a merge (0) and a
  // replacement (1).
  int replace = -1;
  int lines = 0;
};
// The display hook is a plain function without a context pointer, so what it records has to live
// in shared state. SetUp clears it, which lets a test compare `shown` with a fixed count.
scd_summary_s& scd_summary() {
  static scd_summary_s summary;
  return summary;
}
// Takes the place of the summary dialog, which would otherwise wait for a user. It counts the call
// and returns 0.
int scd_capture_summary(info_view_log*, int replace) {
  ++scd_summary().shown;
  scd_summary().replace = replace;
  return 0;
}

class ScDialogs : public library_testing::LibraryFolder {
 protected:
  // The last argument 0 keeps a platform that is already set in the environment, so a run can be
  // watched on a real screen. It is set before the suite's first window is made.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    LibraryFolder::SetUp();
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    // The real display is kept for two uses: TearDown puts it back, and the merge test calls for
    // it by name.
    saved_display = sc_library::show_summary;
    sc_library::show_summary = scd_capture_summary;
    scd_summary() = {};
    // The library is filled through a CSV import, saved by close() and then dropped, so each test
    // starts from a file on disk: four trusts, four series and six classes.
    sc_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    ASSERT_EQ(lib.import_csv(SCD_LIBRARY, nullptr, 0, 1), 0);
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
    // The bytes of the fresh file, with which the Cancel test tells whether anything was written.
    saved = test_files::read_file(file("scdata.bin"));
  }
  void TearDown() override {
    sc_library::show_summary = saved_display;
    platform::ui_set_quiet(false);
    LibraryFolder::TearDown();
  }
  // The library as saved.
  static void reload(sc_library* lib) {
    // The lists stay filled after close(), so callers can go on reading them from the object while
    // the files are no longer open.
    ASSERT_EQ(lib->open(0, 1), 0);
    lib->close();
  }
  std::string saved;
  sc_library::summary_display saved_display = nullptr;
};

// Removed entries may still be in the list with their mark set, so they are passed over. The
// pointer leads into the library's own list and holds as long as that list is not changed.
const sc_class_s* scd_class_named(const sc_library& lib, const char* name) {
  for (const sc_class_s& c : lib.classes)
    if (!c.deleted && std::strcmp(c.name, name) == 0) return &c;
  return nullptr;
}

}  // namespace

TEST_F(ScDialogs, ThePlainReaderShowsEverythingWithTheFilterOffAndNoSorting) {
  sc_library lib;
  // The starting values are the opposite of what is expected. If the step did not run, the checks
  // below would fail instead of passing by chance.
  bool filter_enabled = true, sort_visible = true, label_visible = true;
  int filter_choice = -1;
  std::vector<std::string> roots;
  // The step runs inside the dialog's own message loop. It notes what it sees in locals and the
  // checks follow once the dialog is closed.
  const int result = modal_steps::run(SCD_CAPTION, {[&](HWND d) {
                                        filter_enabled = IsWindowEnabled(GetDlgItem(d, 302));
                                        filter_choice = static_cast<int>(SendMessageA(GetDlgItem(d, 302), CB_GETCURSEL, 0, 0));
                                        sort_visible = IsWindowVisible(GetDlgItem(d, 303));
                                        label_visible = IsWindowVisible(GetDlgItem(d, 903));
                                        roots = scd_roots(scd_tree(d));
                                        // OK is posted, so the step returns to the message loop
                                        // before the dialog starts to close. The other steps end
                                        // the same way.
                                        PostMessageA(d, WM_COMMAND, IDOK, 0);
                                      }},
                                      [&] { return lib.run_reader(); });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(filter_enabled);
  EXPECT_EQ(filter_choice, 0);
  EXPECT_FALSE(sort_visible);
  EXPECT_FALSE(label_visible);
  EXPECT_EQ(roots, (std::vector<std::string>{"Alpha Trust", "Beta Trust", "Delta Trust", "Gamma Trust"}));
  // Opened without a sort choice, the reader leaves reader_sort at -1, the value that goes with
  // the hidden box.
  EXPECT_EQ(lib.reader_sort, -1);
}

TEST_F(ScDialogs, TheFilterKeepsTheTrustsOfTheSubmissionsCiks) {
  mem_object co;
  ASSERT_EQ(co.alloc(16, "cor", "test", 0), 0);
  // The CIK is ten digits with NULs behind them, in a buffer of the same 16 bytes that alloc was
  // given.
  char element[16] = "0000000033";
  int at = -1;
  ASSERT_EQ(co.list_create_new_thread(element, &at), 0);
  sc_library lib;
  struct {
    int choice;
    std::vector<std::string> roots;
  } const cases[] = {
      {1, {"Alpha Trust", "Beta Trust", "Gamma Trust"}},
      {2, {"Alpha Trust"}},
      {3, {"Beta Trust"}},
      {4, {"Gamma Trust"}},
      {0, {"Alpha Trust", "Beta Trust", "Delta Trust", "Gamma Trust"}},
  };
  std::vector<std::vector<std::string>> seen;
  bool enabled = false;
  // Choice 1 takes the three CIKs together, 2 and 3 the two passed to run_reader, and 4 the one
  // from the list. Delta Trust has no CIK and so shows under choice 0 alone. That choice comes
  // last to prove that a narrowed tree fills up again.
  modal_steps::run(SCD_CAPTION, {[&](HWND d) {
                     enabled = IsWindowEnabled(GetDlgItem(d, 302));
                     for (const auto& c : cases) {
                       SendMessageA(GetDlgItem(d, 302), CB_SETCURSEL, static_cast<WPARAM>(c.choice), 0);
                       // Setting the choice by message sends no notification, so the selection
                       // change, code 1, is sent by hand to refill the tree.
                       scd_command(d, 302, 1);
                       seen.push_back(scd_roots(scd_tree(d)));
                     }
                     PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                   }},
                   [&] { return lib.run_reader("0000000011", "0000000022", &co); });
  EXPECT_TRUE(enabled);
  // The count is checked first because the loop below uses one index for both lists.
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].roots) << "choice " << cases[i].choice;
}

TEST_F(ScDialogs, CheckBoxesFollowTheirChildrenAndOkSelectsTheTickedClasses) {
  {  // a class of a trust the filter hides, ticked before
    sc_library lib;
    ASSERT_EQ(lib.open(1, 1), 0);
    // "Only" belongs to Beta Trust, which the filter for CIK 11 hides. Its tick is saved here so
    // that the end of the test can show that OK did not clear it.
    for (sc_class_s& c : lib.classes) c.selected = std::strcmp(c.name, "Only") == 0 ? 1 : 0;
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
  mem_object co;
  ASSERT_EQ(co.alloc(16, "cor", "test", 0), 0);
  char element[16] = "0000000033";
  int at = -1;
  ASSERT_EQ(co.list_create_new_thread(element, &at), 0);
  sc_library lib;
  ASSERT_EQ(lib.open(0, 1), 0);
  lib.close();
  // A value other than -1 is what makes the sorting box visible, in contrast to the plain reader's
  // test.
  lib.reader_sort = 1;
  std::vector<std::string> states;
  // Writes one digit per item in a fixed order: the trust, its first series with three classes,
  // then its second series with one.
  auto record = [&](HWND tree) {
    std::string line;
    for (const char* name : {"Alpha Trust", "Alpha Income", "Investor", "Institutional", "Retail Income", "Alpha Growth",
                             "Retail"})
      line += std::to_string(scd_box(tree, name));
    states.push_back(line);
  };
  bool sort_visible = false;
  const int result = modal_steps::run(SCD_CAPTION, {[&](HWND d) {
                                        HWND tree = scd_tree(d);
                                        sort_visible = IsWindowVisible(GetDlgItem(d, 303));
                                        SendMessageA(GetDlgItem(d, 302), CB_SETCURSEL, 2, 0);  // the filer's CIK
                                        scd_command(d, 302, 1);
                                        scd_command(d, 14733);  // expand all
                                        record(tree);
                                        scd_click_box(tree, "Alpha Income");
                                        record(tree);
                                        scd_click_box(tree, "Alpha Growth");
                                        record(tree);
                                        scd_click_box(tree, "Retail");  // the last class of its series
                                        record(tree);
                                        scd_click_box(tree, "Retail Income");
                                        record(tree);
                                        // No notification follows this change, so reader_sort can
                                        // become 0 only if the box is read when OK is handled.
                                        SendMessageA(GetDlgItem(d, 303), CB_SETCURSEL, 0, 0);
                                        PostMessageA(d, WM_COMMAND, IDOK, 0);
                                      }},
                                      [&] { return lib.run_reader("0000000011", "0000000022", &co); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(sort_visible);
  // Ticking Alpha Income ticks its three classes and turns the trust to 3. Ticking Alpha Growth
  // completes the trust, all 2. Clearing Retail, the one class of its series, clears that series
  // and puts the trust back to 3. Clearing Retail Income leaves two of three classes, so Alpha
  // Income becomes 3 as well.
  EXPECT_EQ(states, (std::vector<std::string>{"1111111", "3222211", "2222222", "3222211", "3322111"}));
  EXPECT_EQ(lib.reader_sort, 0);
  const struct {
    const char* name;
    int selected;
  } words[] = {{"Investor", 1}, {"Institutional", 1}, {"Retail Income", 0}, {"Retail", 0}, {"Only", 1}, {"Delta A", 0}};
  // The boxes still ticked at OK were Investor and Institutional. "Only" keeps its earlier 1
  // because its trust was not in the tree.
  for (const auto& w : words) {
    const sc_class_s* c = scd_class_named(lib, w.name);
    ASSERT_NE(c, nullptr) << w.name;
    EXPECT_EQ(c->selected, w.selected) << w.name;
  }
}

TEST_F(ScDialogs, NewEntriesGoUnderTheOwnersOfTheSelection) {
  sc_library lib;
  std::string series_parent, class_parent, new_class_parent_series;
  modal_steps::reset();
  // The editor's step comes first and stays active while the later steps serve the dialogs it
  // opens, in the order in which it opens them.
  modal_steps::driver().steps = {
      {SCD_CAPTION,
       [&](HWND d) {
         HWND tree = scd_tree(d);
         // A series is selected here, so the new series becomes its sibling under the same trust.
         // Below, with a class selected, the new class goes into that class's series.
         scd_select(tree, "Alpha Growth");
         scd_command(d, 10892);  // New Series, its dialog the next step
         series_parent = scd_parent_text(tree, "Alpha Value");
         scd_select(tree, "Retail");
         scd_command(d, 10893);
         class_parent = scd_parent_text(tree, "Retail B");
         PostMessageA(d, WM_COMMAND, IDOK, 0);
       }},
      {"Add Series",
       [](HWND d) {
         scd_type(d, 201, "Alpha Value");
         scd_type(d, 204, "S000000009");
         scd_type(d, 205, "1231");
         PostMessageA(d, WM_COMMAND, IDOK, 0);
       }},
      {"Add Class",
       [](HWND d) {
         scd_type(d, 204, "C000000009");
         scd_type(d, 201, "Retail B");
         scd_type(d, 206, "RTBX");
         PostMessageA(d, WM_COMMAND, IDOK, 0);
       }},
  };
  EXPECT_EQ(modal_steps::run_queued([&] { return lib.run_editor(); }), 0);
  EXPECT_EQ(series_parent, "Alpha Trust");
  EXPECT_EQ(class_parent, "Alpha Growth");
  sc_library back;
  reload(&back);
  const int s = back.find_series("S000000009");
  // The result is negative when the ID is unknown, so it is checked before it is turned into an
  // unsigned index.
  ASSERT_GE(s, 0);
  EXPECT_STREQ(back.series[static_cast<size_t>(s)].trust_name, "Alpha Trust");
  EXPECT_STREQ(back.series[static_cast<size_t>(s)].fye, "1231");
  const int c = back.find_class("C000000009");
  ASSERT_GE(c, 0);
  // A class is tied to its owner by series ID; S000000002 is Alpha Growth, the series of the
  // "Retail" that was selected.
  EXPECT_STREQ(back.classes[static_cast<size_t>(c)].series_id, "S000000002");
  EXPECT_STREQ(back.classes[static_cast<size_t>(c)].ticker, "RTBX");
}

TEST_F(ScDialogs, ApplyRenamesMoveTheChildrenAndKeepLongNames) {
  sc_library lib;
  const std::string long_name(120, 'n');
  std::string class_text;
  modal_steps::run(SCD_CAPTION, {[&](HWND d) {
                     HWND tree = scd_tree(d);
                     // Series refer to their trust by name and classes to their series by ID.
                     // Changing either in the parent therefore has to rewrite the children, or
                     // they would be left without an owner after the reload.
                     scd_select(tree, "Alpha Trust");
                     scd_type(d, 201, "Alpha Trust II");
                     scd_command(d, 103);
                     scd_select(tree, "Alpha Income");
                     scd_type(d, 204, "S000000007");
                     scd_command(d, 103);
                     scd_select(tree, "Only");
                     scd_type(d, 201, long_name);
                     scd_command(d, 103);
                     // The caret is still on the renamed class, so this reads the text the tree
                     // holds after Apply.
                     class_text = scd_item_text(tree, scd_next_item(tree, TVGN_CARET));
                     PostMessageA(d, WM_COMMAND, IDOK, 0);
                   }},
                   [&] { return lib.run_editor(); });
  EXPECT_EQ(class_text, long_name);
  sc_library back;
  reload(&back);
  int alpha_series = 0, moved_classes = 0;
  for (const sc_series_s& s : back.series)
    if (std::strcmp(s.trust_name, "Alpha Trust II") == 0) ++alpha_series;
  for (const sc_class_s& c : back.classes)
    if (std::strcmp(c.series_id, "S000000007") == 0) ++moved_classes;
  // Alpha Trust had two series and Alpha Income three classes. All of them must have followed,
  // since the counts are taken from the saved file.
  EXPECT_EQ(alpha_series, 2);
  EXPECT_EQ(moved_classes, 3);
  EXPECT_NE(scd_class_named(back, long_name.c_str()), nullptr);
}

TEST_F(ScDialogs, RemovingATrustTakesItsSeriesAndClasses) {
  sc_library lib;
  std::vector<std::string> roots;
  bool gone = false;
  modal_steps::run(SCD_CAPTION, {[&](HWND d) {
                     HWND tree = scd_tree(d);
                     scd_select(tree, "Alpha Trust");
                     scd_command(d, 102);
                     // The tree is read before OK, so the removal has to show at once and not just
                     // after the save.
                     roots = scd_roots(tree);
                     gone = scd_find(tree, "Investor") == nullptr;
                     PostMessageA(d, WM_COMMAND, IDOK, 0);
                   }},
                   [&] { return lib.run_editor(); });
  EXPECT_EQ(roots, (std::vector<std::string>{"Beta Trust", "Delta Trust", "Gamma Trust"}));
  EXPECT_TRUE(gone);
  sc_library back;
  reload(&back);
  // The full sizes are compared, with no look at the deleted mark: what was removed is not in the
  // saved file at all. The trusts left have Beta Bond and Delta Fund, with one class each.
  EXPECT_EQ(back.trusts.size(), 3u);
  EXPECT_EQ(back.series.size(), 2u);
  EXPECT_EQ(back.classes.size(), 2u);
}

TEST_F(ScDialogs, NoneStaysAloneInTheSrosList) {
  sc_library lib;
  std::vector<std::string> steps;
  // One digit for each of the 13 lines of the list; the first line is "NONE".
  auto selection = [](HWND d) {
    std::string out;
    for (int i = 0; i < 13; ++i) out += scd_sros_selected(d, i) ? '1' : '0';
    return out;
  };
  modal_steps::run(SCD_CAPTION, {[&](HWND d) {
                     scd_select(scd_tree(d), "Alpha Income");
                     steps.push_back(selection(d));  // imported: NONE
                     scd_sros_click(d, 1, true);
                     steps.push_back(selection(d));
                     scd_sros_click(d, 2, true);
                     steps.push_back(selection(d));
                     scd_sros_click(d, 0, true);
                     steps.push_back(selection(d));
                     scd_sros_click(d, 3, true);
                     steps.push_back(selection(d));
                     PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                   }},
                   [&] { return lib.run_editor(); });
  EXPECT_EQ(steps, (std::vector<std::string>{"1000000000000", "0100000000000", "0110000000000", "1000000000000",
                                             "0001000000000"}));
}

TEST_F(ScDialogs, CancelAfterAChangeAsksAndNoLeavesTheFileChanged) {
  const struct {
    int answer;
    int result;
    bool saved;
  } cases[] = {{mb::IDNO, ERROR_CANCEL, false}, {mb::IDYES, 0, true}};  // No first: the file is still the first
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    sc_library lib;
    // The recorded questions are cleared for each case, so the check for exactly one question,
    // number 6103, does not count the case before.
    boxes.ids.clear();
    boxes.answers = {c.answer};
    const int result = modal_steps::run(SCD_CAPTION, {[&](HWND d) {
                                          scd_select(scd_tree(d), "Beta Trust");
                                          scd_command(d, 102);
                                          PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                                        }},
                                        [&] { return lib.run_editor(); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(boxes.ids, std::vector<int>{6103});
    // Comparing the bytes with those from SetUp shows whether the file was written: unchanged
    // after No, different after Yes.
    EXPECT_EQ(test_files::read_file(file("scdata.bin")) != saved, c.saved);
    // After No the change is still in memory, so the library reports itself as dirty although the
    // file is untouched.
    if (!c.saved) EXPECT_EQ(lib.is_dirty(), 1);
  }
}

TEST_F(ScDialogs, TheSearchFindsPartsOfTickersAndNamesInAnyCase) {
  sc_library lib;
  const struct {
    const char* text;
    const char* found;
  } cases[] = {{"ijX", "Institutional"}, {"beta t", "Beta Trust"}, {"1231999", "Institutional"}};
  std::vector<std::string> found;
  modal_steps::reset();
  modal_steps::driver().steps.push_back({SCD_CAPTION, [&](HWND d) {
                                           // The first search hits "IJX" within the ticker AIJX,
                                           // and the second "Beta T" at the start of a trust's
                                           // name, which "Beta Bond" does not contain. The last
                                           // text occurs nowhere.
                                           for (size_t i = 0; i < std::size(cases); ++i) {
                                             // The command returns when the search dialog has
                                             // closed, so the caret read next is the result of
                                             // this very search.
                                             scd_command(d, 10898);
                                             found.push_back(scd_item_text(scd_tree(d), scd_next_item(scd_tree(d), TVGN_CARET)));
                                           }
                                           PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                                         }});
  // One more step for each search, in the order of the cases. The text is copied into the step,
  // which runs later, inside run_queued.
  for (const auto& c : cases)
    modal_steps::driver().steps.push_back({"Locate Item", [text = std::string(c.text)](HWND d) {
                                             scd_type(d, 201, text);
                                             PostMessageA(d, WM_COMMAND, IDOK, 0);
                                           }});
  modal_steps::run_queued([&] { return lib.run_editor(); });
  // Without a match the selection stays where the last search left it.
  EXPECT_EQ(found, (std::vector<std::string>{"Institutional", "Beta Trust", "Beta Trust"}));
}

TEST_F(ScDialogs, TheReaderStretchesItsTreeAndKeepsItsFirstSizeAsTheSmallest) {
  sc_library lib;
  RECT tree_before{}, tree_after{}, ok_before{}, ok_after{}, client{};
  MINMAXINFO limits{};
  modal_steps::run(SCD_CAPTION, {[&](HWND d) {
                     // The client size is taken before the stretch, because the smallest size is
                     // checked against it at the end.
                     GetClientRect(d, &client);
                     GetWindowRect(scd_tree(d), &tree_before);
                     GetWindowRect(GetDlgItem(d, IDOK), &ok_before);
                     RECT frame{};
                     GetWindowRect(d, &frame);
                     // The window grows by 100 by 60 and its top left corner stays, so the screen
                     // rectangles from before and after can be subtracted directly.
                     SetWindowPos(d, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 60,
                                  SWP_NOMOVE | SWP_NOZORDER);
                     GetWindowRect(scd_tree(d), &tree_after);
                     GetWindowRect(GetDlgItem(d, IDOK), &ok_after);
                     // Asked after the window has grown, so a limit taken from the current size
                     // would be 100 too wide and fail.
                     SendMessageA(d, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
                     PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                   }},
                   [&] { return lib.run_reader(); });
  // The tree takes the whole growth in both directions, while the OK button keeps its distance
  // from the lower right corner.
  EXPECT_EQ(tree_after.right - tree_after.left, tree_before.right - tree_before.left + 100);
  EXPECT_EQ(tree_after.bottom - tree_after.top, tree_before.bottom - tree_before.top + 60);
  EXPECT_EQ(ok_after.left - ok_before.left, 100);
  EXPECT_EQ(ok_after.top - ok_before.top, 60);
  EXPECT_EQ(limits.ptMinTrackSize.x, client.right + 2 * GetSystemMetrics(SM_CXFRAME));
  EXPECT_GE(limits.ptMinTrackSize.y, client.bottom);
}

TEST_F(ScDialogs, AMergeShowsItsSummaryInTheResultList) {
  // Undoes the replacement made in SetUp for this test, so that the real result list opens and can
  // be closed by a step.
  sc_library::show_summary = saved_display;
  sc_library lib;
  lib.silent = 1;
  ASSERT_EQ(lib.open(1, 1), 0);
  std::string caption_seen;
  const int result = modal_steps::run("Merge CSV Data", {[&](HWND d) {
                                        char caption[64] = {};
                                        GetWindowTextA(d, caption, sizeof caption);
                                        caption_seen = caption;
                                        // import_csv waits until the list is closed, so without
                                        // this OK it would not return.
                                        PostMessageA(d, WM_COMMAND, IDOK, 0);
                                      }},
                                      [&] {
                                        return lib.import_csv("Trust Name,Series ID,Class ID\r\nOmega Trust,,\r\n",
                                                              nullptr, 0, 0);
                                      });
  lib.close();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(caption_seen, "Merge CSV Data");
}

namespace {

// A right click at the middle of the item's label, or below every item
// when `text` is empty.
void scd_right_click(HWND tree, const std::string& text) {
  // The x value serves the case of the empty text, where a point near the left edge is enough.
  POINT at{5, 0};
  if (!text.empty()) {
    HTREEITEM item = scd_find(tree, text);
    ASSERT_NE(item, nullptr) << text;
    RECT label{};
    std::memcpy(&label, &item, sizeof item);
    // TRUE limits the rectangle to the label, so the middle of it is on the text and not on a box
    // or button.
    ASSERT_TRUE(SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    at = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  } else {
    RECT client{};
    GetClientRect(tree, &client);
    // Three pixels above the lower edge is free space as long as the items do not fill the tree's
    // height.
    at.y = client.bottom - 3;
  }
  POINT screen = at;
  ClientToScreen(tree, &screen);
  SetCursorPos(screen.x, screen.y);
  // The menu runs inside this call. It returns when an entry has been chosen, so the keys that
  // choose it must already be in the queue.
  SendMessageA(tree, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// The state is masked to the one bit for an expanded item, so other state bits do not matter.
bool scd_expanded(HWND tree, const std::string& text) {
  return (SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(scd_find(tree, text)), TVIS_EXPANDED) &
          TVIS_EXPANDED) != 0;
}

// The keys are posted and wait in the queue until the menu's own loop takes them. Callers
// therefore post them before they open the menu; afterwards would be too late, because the opening
// call blocks.
void scd_keys(HWND owner, std::initializer_list<WPARAM> keys) {
  for (WPARAM key : keys) PostMessageA(owner, WM_KEYDOWN, key, 0);
}

}  // namespace

TEST_F(ScDialogs, ThePopupMenuExpandsTheItemClickedOrEverythingOffItems) {
  sc_library lib;
  bool alpha = false, beta_before = true, beta_after = false, income_after = false;
  modal_steps::run(SCD_CAPTION, {[&](HWND d) {
                     HWND tree = scd_tree(d);
                     scd_keys(d, {VK_DOWN, VK_RETURN});  // the first item that can be chosen
                     scd_right_click(tree, "Alpha Trust");
                     alpha = scd_expanded(tree, "Alpha Trust");
                     // Beta is read between the two clicks: the first may expand the clicked trust
                     // alone.
                     beta_before = scd_expanded(tree, "Beta Trust");
                     // Clicked off the items, the third stop is the entry that expands everything,
                     // as the separator is not a stop. Alpha Income, one level down, shows that
                     // this reaches below the trusts.
                     scd_keys(d, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});  // past the greyed Expand and Collapse
                     scd_right_click(tree, "");
                     beta_after = scd_expanded(tree, "Beta Trust");
                     income_after = scd_expanded(tree, "Alpha Income");
                     PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                   }},
                   [&] { return lib.run_editor(); });
  EXPECT_TRUE(alpha);
  EXPECT_FALSE(beta_before);
  EXPECT_TRUE(beta_after);
  EXPECT_TRUE(income_after);
}

TEST_F(ScDialogs, TheAddMenuWithNothingSelectedMakesATrust) {
  sc_library lib;
  std::string selected;
  modal_steps::reset();
  modal_steps::driver().steps = {
      {SCD_CAPTION,
       [&](HWND d) {
         // One step down lands on the menu's first entry, which adds a trust. The keys are queued
         // first because the next command opens the menu and waits for the choice.
         scd_keys(d, {VK_DOWN, VK_RETURN});
         scd_command(d, 101);
         selected = scd_item_text(scd_tree(d), scd_next_item(scd_tree(d), TVGN_CARET));
         PostMessageA(d, WM_COMMAND, IDOK, 0);
       }},
      {"Add Trust",
       [](HWND d) {
         scd_type(d, 201, "Zeta Trust");
         scd_type(d, 202, "99");
         PostMessageA(d, WM_COMMAND, IDOK, 0);
       }},
  };
  EXPECT_EQ(modal_steps::run_queued([&] { return lib.run_editor(); }), 0);
  EXPECT_EQ(selected, "Zeta Trust");
  sc_library back;
  reload(&back);
  ASSERT_EQ(back.trusts.size(), 5u);
  // Zeta is last by name, so it can be found at the end of the reloaded list. The "99" that was
  // typed is stored filled up to ten digits.
  EXPECT_STREQ(back.trusts.back().name, "Zeta Trust");
  EXPECT_STREQ(back.trusts.back().cik, "0000000099");
}

TEST_F(ScDialogs, TheMenusHoldTheirFunctionsWithTheirSeparators) {
  const struct {
    const char* name;
    std::vector<int> ids;  // 0: a separator
  } cases[] = {
      {"SCDBPopupMnu", {14731, 14732, 0, 14733, 14734, 0, 10898}},
      {"SCDBAddMnu", {10891, 10892, 10893}},
      {"SCDBToolsMnu", {10831, 0, 10898, 0, 10836, 0, 10834, 10835, 10838, 10839}},
  };
  for (const auto& c : cases) {
    HMENU menu = LoadMenuA(library_dialogs::module(), c.name);
    ASSERT_NE(menu, nullptr) << c.name;
    // The loaded menu is a bar with the popup as its first entry. The popup belongs to the bar, so
    // the one DestroyMenu at the end frees both.
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr) << c.name;
    std::vector<int> ids;
    // GetMenuItemID gives 0 for a separator, which is why 0 stands for one in the table.
    for (int i = 0; i < GetMenuItemCount(popup); ++i) ids.push_back(static_cast<int>(GetMenuItemID(popup, i)));
    EXPECT_EQ(ids, c.ids) << c.name;
    DestroyMenu(menu);
  }
}

TEST_F(ScDialogs, RetrievingSecDataMergesTheChosenSeriesWithoutASummary) {
  edgar_stand_in* site = api_test::shared_server();
  ASSERT_TRUE(site->ready());
  site->set_scenario("{}");
  // The process ID in the name keeps test runs at the same time from sharing one settings file.
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / ("sc_dialogs_ini_" + std::to_string(::getpid()) + ".ini");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the program is pointed to it.
  std::ofstream(settings, std::ios::binary) << "[EDGAR Hosts]\r\nCompany Database=" + site->site_end_point("companydb")
                                               << "\r\n";
  const std::string saved_ini = support::app()->ini_name;
  support::set_record_text(support::app()->ini_name, settings.string());
  sc_library lib;
  bool shown = false;
  modal_steps::reset();
  modal_steps::driver().steps = {
      {SCD_CAPTION,
       [&](HWND d) {
         scd_command(d, 10836);
         shown = scd_find(scd_tree(d), "STAND-IN TRUST") != nullptr;
         PostMessageA(d, WM_COMMAND, IDOK, 0);
       }},
      {"Import From SEC",
       [](HWND d) {
         // The lookup is posted, so this step ends before it runs; the next step, under the same
         // caption, works on the grid it has filled.
         SetWindowTextA(GetDlgItem(d, sc_select_page::CIK_FIELD), "12345");
         PostMessageA(d, WM_COMMAND, sc_select_page::LOOKUP, 0);
       }},
      {"Import From SEC",
       [](HWND d) {
         // The second series and its class ticked, as a click reports it.
         dc_ctrl::set_position(d, sc_select_page::GRID, 3, 0);
         dc_ctrl::set_cell_text(d, sc_select_page::GRID, 3, 0, "1");
         SendMessageA(d, WM_COMMAND, (static_cast<WPARAM>(DCN_CONTROL_CLICK) << 16) | sc_select_page::GRID,
                      reinterpret_cast<LPARAM>(GetDlgItem(d, sc_select_page::GRID)));
         PostMessageA(d, WM_COMMAND, IDOK, 0);
       }},
  };
  const int result = modal_steps::run_queued([&] { return lib.run_editor(); });
  // The settings are restored before the first check that could end the test early, so a failure
  // here does not leave later tests with a deleted settings file.
  support::set_record_text(support::app()->ini_name, saved_ini);
  std::filesystem::remove(settings);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(shown);
  // The count is still 0: this merge goes through without calling the display, unlike the import
  // from the clipboard.
  EXPECT_EQ(scd_summary().shown, 0);
  sc_library back;
  reload(&back);
  const int s = back.find_series("S000002222");
  ASSERT_GE(s, 0);
  EXPECT_STREQ(back.series[static_cast<size_t>(s)].trust_name, "STAND-IN TRUST");
  // Six classes from SetUp and the one that was ticked. The series that was offered but not ticked
  // must be missing, so its search gives -1.
  EXPECT_EQ(back.classes.size(), 7u);
  EXPECT_EQ(back.find_series("S000001111"), -1);
}

TEST_F(ScDialogs, AnImportFromTheClipboardReplacesTheLibraryAndRefillsTheTree) {
  clipboard::register_formats();
  {
    // The inner scope ends the test's own use of the clipboard before the editor reads from it.
    clipboard board;
    ASSERT_EQ(board.create_new(nullptr), 0);
    ASSERT_EQ(board.post_csv("Trust Name,Trust CIK,Series ID,Series Name,Class ID,Class Name\r\n"
                             "Omega Trust,44,S000000044,Omega Fund,C000000044,Omega A\r\n"),
              0);
    board.close();
  }
  sc_library lib;
  std::vector<std::string> roots;
  bool enabled = false;
  modal_steps::run(SCD_CAPTION, {[&](HWND d) {
                     scd_command(d, 10834);
                     roots = scd_roots(scd_tree(d));
                     // The tree must take input again after the import has refilled it.
                     enabled = IsWindowEnabled(scd_tree(d));
                     PostMessageA(d, WM_COMMAND, IDOK, 0);
                   }},
                   [&] { return lib.run_editor(); });
  EXPECT_EQ(roots, std::vector<std::string>{"Omega Trust"});
  EXPECT_TRUE(enabled);
  EXPECT_EQ(scd_summary().shown, 1);
  // 1 marks a replacement, which the reload confirms: of the four earlier trusts none is left.
  EXPECT_EQ(scd_summary().replace, 1);
  sc_library back;
  reload(&back);
  ASSERT_EQ(back.trusts.size(), 1u);
  EXPECT_STREQ(back.trusts[0].cik, "0000000044");
  EXPECT_EQ(back.classes.size(), 1u);
}

TEST_F(ScDialogs, AnInvalidIdAnsweredNoKeepsTheNewEntryDialogOpen) {
  sc_library lib;
  boxes.answers = {mb::IDNO};
  bool still_open = false, focused = false;
  modal_steps::reset();
  modal_steps::driver().steps = {
      {SCD_CAPTION,
       [&](HWND d) {
         scd_select(scd_tree(d), "Retail");
         scd_command(d, 10893);
         PostMessageA(d, WM_COMMAND, IDOK, 0);
       }},
      {"Add Class",
       [&](HWND d) {
         scd_type(d, 204, "bad");
         scd_type(d, 201, "Retail C");
         // This OK is sent, not posted, so the question has been asked and answered No before the
         // next lines look at the dialog and the focus.
         SendMessageA(d, WM_COMMAND, IDOK, 0);
         still_open = IsWindow(d) && IsWindowVisible(d);
         // After No the focus must be in the field with the invalid ID, ready for the correction.
         focused = GetFocus() == GetDlgItem(d, 204);
         scd_type(d, 204, "C000000077");
         PostMessageA(d, WM_COMMAND, IDOK, 0);
       }},
  };
  EXPECT_EQ(modal_steps::run_queued([&] { return lib.run_editor(); }), 0);
  EXPECT_TRUE(still_open);
  EXPECT_TRUE(focused);
  // One question in all: the corrected ID passes the second OK without being asked about.
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("Continue with invalid data?"), std::string::npos) << boxes.texts[0];
  sc_library back;
  reload(&back);
  // Six classes and the new one, so the refused attempt left no entry of its own.
  EXPECT_EQ(back.classes.size(), 7u);
  EXPECT_GE(back.find_class("C000000077"), 0);
}
