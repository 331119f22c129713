// The ID manager on small documents, its dialog offscreen and worked by
// posted steps under a watchdog: the list and its statuses, duplicates
// across IDs and NAMEs, Make Serial and Make Unique, Edit ID and its
// refusal, marks, selection by wildcard, the status line, Cancel sending
// the view back, and the IDs written on OK, read again by the tokenizer.
#include "FrameWork/Forms/ids/id_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Forms/core/html_core.h"
#include "FrameWork/Forms/core/tests/forms_sheet_steps.h"
#include "FrameWork/Forms/core/tests/forms_test_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/window.h"

using namespace win;
using forms_test::dialog_script;
using forms_test::sheet::press;
using step = dialog_script::step;

namespace {

// The text edit window's messages as the manager sends them.
struct sent_s {
  UINT message;
  WPARAM wparam;
  // The two ints that lparam points to, copied while the message is handled; both are -1 when
  // lparam is null.
  int first, second;
  LPARAM lparam;
};
// At namespace scope because the window procedure is a plain function with no way to reach the
// fixture. It outlives each test, so SetUp empties it.
std::vector<sent_s> sent;
// The view position record the window answers 2330 with.
int32_t view_record[6] = {24, 0, 7, 0, 3, 0};

// Stands in for the text edit window. Two caret and view messages and the update notice are logged
// in order of arrival; the query for the view position is answered but not logged, so tests that
// compare the log need not allow for it.
LRESULT edit_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_EDIT_GET_VIEW_POSITION:
      // The answer is an address, not a value: the record has static storage, so the pointer stays
      // good after this procedure returns.
      return reinterpret_cast<LRESULT>(view_record);
    case WM_EDIT_SET_CARET:
    case WM_EDIT_SET_VIEW_POSITION: {
      // The pair is read here and now, since the sender's memory need not last beyond the message.
      const int* pair = reinterpret_cast<const int*>(lparam);
      sent.push_back({message, wparam, pair ? pair[0] : -1, pair ? pair[1] : -1, lparam});
      return 0;
    }
    case WM_EDIT_EXCHANGE_UPDATE:
      // The lparam is kept as a bare pointer and never followed, so a test can check which object
      // was passed by comparing addresses.
      sent.push_back({message, wparam, 0, 0, lparam});
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

// The dialog keeps its page in DWLP_USER as a dialog_page pointer, so the cast goes back to that
// base first and then down. The downcast is unchecked: pass only the manager's own dialog, not the
// Edit ID box.
id_manager_page* page_of(HWND dialog) {
  return static_cast<id_manager_page*>(reinterpret_cast<dialog_page*>(GetWindowLongPtrA(dialog, DWLP_USER)));
}
std::string cell(HWND dialog, int row, int column) {
  char text[4096] = "";
  dc_ctrl::get_cell_text(dialog, id_manager_page::GRID, row, column, text);
  return text;
}
std::string status(HWND dialog) {
  char text[256] = "";
  tc::get(dialog, id_manager_page::STATUS, text, sizeof text);
  return text;
}
// Selects a row, or deselects it with state 0. Selections add up, so a test that moves from one
// row to another must first clear the old one. The refresh lets the page catch up with a state set
// from code.
step select_row(int row, int state = 1) {
  return [row, state](HWND dialog) {
    dc_ctrl::set_row_multiselect_state(dialog, id_manager_page::GRID, row, state);
    page_of(dialog)->refresh();
  };
}
// Turns a direct call on the page into a dialog step. The callable is copied into the step, but
// locals it captures by reference must live until run() returns.
step on_page(std::function<void(id_manager_page*, HWND)> work) {
  return [work](HWND dialog) { work(page_of(dialog), dialog); };
}

class IdManager : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a platform already set in the environment, so the tests can still
    // be watched on a real screen. Qt reads the variable when its application object is created,
    // hence before anything else here.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = edit_window_proc;
    wc.lpszClassName = "id_manager_edit_window";
    // Done once for the suite, as a class name can be registered only once per process while it is
    // in use.
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    sent.clear();
    window = CreateWindowExA(0, "id_manager_edit_window", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
  }
  void TearDown() override {
    // The document lets go of the handle before the window is destroyed, so it never holds a dead
    // one.
    document.remove_window(window);
    DestroyWindow(window);
    platform::ui_set_quiet(false);
  }
  // Maps the text and ties document, exchange and window together, the state id_manager starts
  // from. Some tests call it again in a loop, each time with the same fixture objects. The gtest
  // ASSERT macros need the void return type here.
  void load(const std::string& html) {
    source = html;
    // Keeps tabs as they are in the text; the test with a tab inside an ID compares the written
    // name byte for byte.
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    // The text edit window of the document.
    document.register_window(window);
    exchange.window = window;
  }
  int run(std::vector<step> steps) {
    // The script has to exist before the command starts, because id_manager returns only once the
    // dialog is closed, and the steps are what closes it. Each list of steps therefore ends with a
    // press of OK or Cancel.
    dialog_script script("ID Manager", std::move(steps));
    html_core tool;
    const int result = tool.id_manager(&exchange);
    // Checked apart from the result, so a run whose steps did not reach the dialog fails even if
    // its return value happens to fit.
    EXPECT_FALSE(script.fired);
    EXPECT_TRUE(script.seen);
    return result;
  }
  // The ID of each start tag of the document ("-" for none).
  std::vector<std::string> ids() {
    // Reads the document's text again instead of asking the page, so it shows what was really
    // written. The order is that of the start tags, which lets tests compare by position.
    std::vector<std::string> out;
    for (const auto& tag : forms_test::start_tags(document_text(document))) {
      auto at = tag.attributes.find("ID");
      out.push_back(at == tag.attributes.end() ? "-" : at->second);
    }
    return out;
  }

  HWND window = nullptr;
  std::string source;
  mapped_data document;
  edit_data_exchange exchange;
};

TEST_F(IdManager, ADocumentWithoutIdsHasAnEmptyList) {
  // A NAME alone makes no row: the list holds ID attributes only, though NAMEs count when
  // duplicates are looked for.
  load("<P NAME=x>one</P><P>two</P>");
  std::string line;
  int rows = -1;
  EXPECT_GE(run({[&](HWND d) {
                   line = status(d);
                   rows = dc_ctrl::get_row_count(d, id_manager_page::GRID);
                 },
                 press(IDOK)}),
            0);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(line, "No items with IDs");
  EXPECT_EQ(document_text(document), source);
}

TEST_F(IdManager, IdsSharingANameWithAnIdOrANameAreDuplicates) {
  // Five elements give three rows. The two IDs a collide with each other, b collides with the NAME
  // of an anchor, and the anchors themselves are not listed.
  load("<P ID=a>1</P><P ID=b>2</P><DIV ID=a>3</DIV><A NAME=b>4</A><A NAME=c>5</A>");
  std::vector<std::vector<std::string>> shown;
  std::string line;
  EXPECT_EQ(run({[&](HWND d) {
                   for (int row = 0; row < dc_ctrl::get_row_count(d, id_manager_page::GRID); ++row)
                     shown.push_back({cell(d, row, 0), cell(d, row, 1), cell(d, row, 2), cell(d, row, 3)});
                   line = status(d);
                 },
                 press(IDCANCEL)}),
            ERROR_CANCEL);
  const std::vector<std::vector<std::string>> expected = {
      {"0", "p", "Duplicate", "a"}, {"1", "p", "Duplicate", "b"}, {"2", "div", "Duplicate", "a"}};
  ASSERT_EQ(shown.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i][0], expected[i][0]);
    // The case of the element name is left open by comparing both sides in upper case; the other
    // cells must match exactly.
    EXPECT_EQ(forms_test::upper(shown[i][1]), forms_test::upper(expected[i][1]));
    EXPECT_EQ(shown[i][2], expected[i][2]);
    EXPECT_EQ(shown[i][3], expected[i][3]);
  }
  EXPECT_EQ(line, "3 items with IDs");
}

TEST_F(IdManager, MakeSerialRenamesDuplicatesOnceAndPassesOverTakenNames) {
  struct row {
    const char* html;
    std::vector<std::string> written;
  } rows[] = {
      {"<P ID=a>1</P><P ID=a>2</P>", {"a_0001", "a_0002"}},
      {"<P ID=a>1</P><P ID=a_0001>2</P><P ID=a>3</P>", {"a_0002", "a_0001", "a_0003"}},
  };
  for (const row& r : rows) {
    load(r.html);
    int first = -1, second = -1;
    std::string first_box, second_box, status_cell;
    EXPECT_GE(run({on_page([&](id_manager_page* page, HWND d) {
                     first = page->tools_command(HTML_ID_MANAGER_TOOL_SERIAL);
                     // Read before the second call, which puts up a box of its own and replaces
                     // the last text.
                     first_box = platform::ui_last_box_text();
                     status_cell = cell(d, 0, 2);
                     second = page->tools_command(HTML_ID_MANAGER_TOOL_SERIAL);
                     second_box = platform::ui_last_box_text();
                   }),
                   press(IDOK)}),
              0);
    EXPECT_EQ(first, 2) << r.html;
    EXPECT_NE(first_box.find("2 items updated. Note that existing ID references must be manually adjusted"),
              std::string::npos)
        << first_box;
    // The trailing space belongs to the status text.
    EXPECT_EQ(status_cell, "Edited ");
    // The new names no longer collide, so a second pass finds nothing to rename and leaves the
    // names of the first pass alone.
    EXPECT_EQ(second, 0);
    EXPECT_NE(second_box.find("Nothing to fix."), std::string::npos) << second_box;
    EXPECT_EQ(ids(), r.written) << r.html;
  }
}

TEST_F(IdManager, MakeUniqueAddsFourLowerCaseHexDigits) {
  load("<P ID=a>1</P><P ID=a>2</P><P ID=b>3</P>");
  EXPECT_GE(run({on_page([](id_manager_page* page, HWND) { page->tools_command(HTML_ID_MANAGER_TOOL_UNIQUE); }),
                 press(IDOK)}),
            0);
  const std::vector<std::string> written = ids();
  ASSERT_EQ(written.size(), 3u);
  // The digits themselves are not fixed, so only their form is checked, and that the two results
  // differ. The ID b has no double and stays as it was.
  const std::regex suffix("a_[0-9a-f]{4}");
  EXPECT_TRUE(std::regex_match(written[0], suffix)) << written[0];
  EXPECT_TRUE(std::regex_match(written[1], suffix)) << written[1];
  EXPECT_NE(written[0], written[1]);
  EXPECT_EQ(written[2], "b");
}

// Edit ID refuses the name of another ID entry, even one marked for delete;
// an empty ID removes the attribute.
TEST_F(IdManager, EditIdRefusesATakenNameAndAnEmptyOneRemovesTheId) {
  load("<P ID=a>1</P><P ID=b>2</P><P ID=c>3</P>");
  std::string refusal, edit_status;
  // Works the Edit ID box, which is a window of its own and so is found by its title, not through
  // the dialog handed to the step. The button is posted, not sent, so the step returns before the
  // box deals with it. Without a box the step does nothing and the later expectations fail.
  auto edit = [](const char* text, int button) {
    return [text, button](HWND) {
      HWND box = FindWindowA(nullptr, "Edit ID");
      if (!box) return;
      tc::set(box, id_manager_edit_page::ID, text);
      PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
    };
  };
  // Row 1 (b) is marked first, then b is tried for row 0. The refusal leaves the box open, so the
  // next step can cancel it, and the empty text typed there is dropped: a survives. The same empty
  // text confirmed with OK on row 2 marks c for delete.
  EXPECT_GE(run({select_row(1), press(id_manager_page::MARK), select_row(1, 0), select_row(0),
                 press(id_manager_page::EDIT), edit("b", IDOK),
                 [&](HWND) { refusal = platform::ui_last_box_text(); }, edit("", IDCANCEL), select_row(0, 0),
                 select_row(2), press(id_manager_page::EDIT), edit("", IDOK),
                 [&](HWND d) { edit_status = cell(d, 2, 2); }, press(IDOK)}),
            0);
  EXPECT_NE(refusal.find("ID 'b' is a duplicate item name."), std::string::npos) << refusal;
  EXPECT_EQ(edit_status, "Deleted");
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "-", "-"}));
}

TEST_F(IdManager, MarksToggleAndDeleteErrorsTakesEditedDuplicates) {
  load("<P ID=a>1</P><P ID=a>2</P><P ID=b>3</P>");
  std::vector<std::string> after_first, after_second, after_errors;
  std::string nothing_box, line;
  EXPECT_GE(run({on_page([&](id_manager_page* page, HWND d) {
                   // Nothing is selected yet, so this press only brings up the message.
                   page->mark_pressed();
                   nothing_box = platform::ui_last_box_text();
                   dc_ctrl::set_row_multiselect_state(d, id_manager_page::GRID, 2, 1);
                   page->mark_pressed();
                   after_first = {cell(d, 2, 2)};
                   page->mark_pressed();
                   after_second = {cell(d, 2, 2)};
                   // Deselected so that the status line read at the end has no part about selected
                   // rows.
                   dc_ctrl::set_row_multiselect_state(d, id_manager_page::GRID, 2, 0);
                   // After this edit the names are x and a, no longer equal, yet Delete Errors
                   // still marks both entries.
                   page->set_entry_name(0, "x");
                   page->menu_command(HTML_ID_MANAGER_DELETE_ERRORS);
                   after_errors = {cell(d, 0, 2), cell(d, 1, 2), cell(d, 2, 2)};
                   page->refresh();
                   line = status(d);
                 }),
                 press(IDOK)}),
            0);
  EXPECT_NE(nothing_box.find("Select something to mark."), std::string::npos) << nothing_box;
  EXPECT_EQ(after_first, std::vector<std::string>{"Deleted"});
  EXPECT_EQ(after_second, std::vector<std::string>{"OK"});
  // Entry 0 is both edited and marked; its cell shows the mark. The status line counts it under
  // both headings.
  EXPECT_EQ(after_errors, (std::vector<std::string>{"Deleted", "Deleted", "OK"}));
  EXPECT_EQ(line, "3 items with IDs, 2 marked for delete, 1 edited");
  // Marked and edited: the ID goes.
  EXPECT_EQ(ids(), (std::vector<std::string>{"-", "-", "b"}));
}

TEST_F(IdManager, SelectionByWildcardAndTheStatusLine) {
  load("<P ID=Alpha>1</P><P ID=beta>2</P><P ID=alps>3</P>");
  struct result {
    int matched;
    std::string line;
  };
  std::vector<result> results;
  EXPECT_EQ(run({on_page([&](id_manager_page* page, HWND d) {
                   // The flag asks for a case-sensitive match. Without it al* takes Alpha and
                   // alps, with it only alps; *ETA finds beta when case is ignored.
                   for (auto [pattern, exact] : {std::pair{"al*", false}, std::pair{"al*", true},
                                                 std::pair{"*ETA", false}, std::pair{"zz*", false}}) {
                     const int matched = page->select_matching(pattern, exact);
                     results.push_back({matched, status(d)});
                   }
                 }),
                 press(IDCANCEL)}),
            ERROR_CANCEL);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].matched, 2);
  EXPECT_EQ(results[0].line, "3 items with IDs, 2 selected");
  EXPECT_EQ(results[1].matched, 1);
  EXPECT_EQ(results[2].matched, 1);
  // One, not two: alps was selected by the pattern before, so each search replaces the selection
  // instead of adding to it.
  EXPECT_EQ(results[2].line, "3 items with IDs, 1 selected");
  EXPECT_EQ(results[3].matched, 0);
  EXPECT_NE(platform::ui_last_box_text().find("There were no matches."), std::string::npos);
  EXPECT_EQ(document_text(document), source);
}

// The pool of new names has a fixed size: when it is full Make Serial stops
// with message 4012, and the names given before it are written.
TEST_F(IdManager, MakeSerialStopsWhenThePoolOfNewNamesIsFull) {
  // Each new name takes 4,000 characters, five for the serial suffix and one for the end, 4,006
  // bytes. 65 of them use 260,390 bytes, and the 1,754 left cannot hold another, so 70 entries are
  // enough to fill the pool.
  const std::string id(4000, 'q');
  std::string html;
  for (int i = 0; i < 70; ++i) html += "<P ID=" + id + ">x</P>\n";
  load(html);
  int result = 0;
  std::string box;
  EXPECT_GE(run({on_page([&](id_manager_page* page, HWND) {
                   // This has to be the first use of the pool, which sets its size. Had an edit
                   // come first, 65,536 bytes would hold just 16 such names.
                   result = page->make_id_unique(0);
                   box = platform::ui_last_box_text();
                 }),
                 press(IDOK)}),
            0);
  // The call reports an error, not a count, although 65 entries did get new names.
  EXPECT_EQ(result, ERROR_SOFT);
  EXPECT_NE(box.find("Out of working space to store the new name."), std::string::npos) << box;
  int renamed = 0, kept = 0;
  for (const std::string& written : ids()) {
    // Names are told apart by their text: unchanged, or the old name followed by _00, which begins
    // all serials from 0001 to 0065.
    if (written == id) ++kept;
    else if (written.rfind(id + "_00", 0) == 0) ++renamed;
  }
  // 262,144 bytes hold 65 names of 4,006 bytes and their ends.
  EXPECT_EQ(renamed, 65);
  EXPECT_EQ(kept, 5);
}

// Names with control characters and tabs are shown and written as they are.
TEST_F(IdManager, NamesWithControlCharactersStayWhole) {
  // The quotes are needed because a tab would end an unquoted value. In the literal, the tab's
  // backslash also ends the hex escape; a b straight after it would be read as another hex digit.
  load("<P ID=\"a\x01\tb\">1</P><P ID=\"a\x01\tb\">2</P>");
  std::string shown;
  EXPECT_GE(run({[&](HWND d) { shown = cell(d, 0, 3); },
                 on_page([](id_manager_page* page, HWND) { page->make_id_unique(0); }), press(IDOK)}),
            0);
  EXPECT_EQ(shown, "a\x01\tb");
  EXPECT_EQ(ids(), (std::vector<std::string>{"a\x01\tb_0001", "a\x01\tb_0002"}));
}

// Clicking a row moves the caret to its element; Cancel sends the view
// back to where it was and the exchange's update notice; OK does not.
TEST_F(IdManager, CancelReturnsTheViewAndOkDoesNot) {
  // The ID sits on the second line, which the caret message gives as 1, counted from zero.
  const std::string html = "<P>x</P>\n<P ID=a>1</P>";
  for (bool cancel : {true, false}) {
    load(html);
    // Leaves only messages of this round, so the first entry is the caret move.
    sent.clear();
    run({select_row(0), on_page([](id_manager_page* page, HWND) {
           // Sets by hand the fields that action() goes by, as a click on the list would, since no
           // real click takes place.
           page->c_id = id_manager_page::GRID;
           page->c_ac = 1;
           page->action();
         }),
         press(cancel ? IDCANCEL : IDOK)});
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].message, WM_EDIT_SET_CARET);
    EXPECT_EQ(sent[0].wparam, 2u);
    EXPECT_EQ(sent[0].second, 1) << "the line of the element";
    std::vector<UINT> after;
    // Everything after the caret move is collected, so an extra message of a logged kind fails the
    // test too.
    for (size_t i = 1; i < sent.size(); ++i) after.push_back(sent[i].message);
    if (cancel) {
      ASSERT_EQ(after, (std::vector<UINT>{WM_EDIT_SET_VIEW_POSITION, WM_EDIT_EXCHANGE_UPDATE}));
      // The pair comes from the record the window handed out: 3 is its element 4 and 7 its element
      // 2, so they go back in reverse order.
      EXPECT_EQ(sent[1].first, 3);
      EXPECT_EQ(sent[1].second, 7);
      EXPECT_EQ(sent[2].wparam, 12u);
      EXPECT_EQ(sent[2].lparam, reinterpret_cast<LPARAM>(&exchange));
    } else {
      EXPECT_TRUE(after.empty());
    }
    // No name was edited or marked, so OK leaves the text as untouched as Cancel does.
    EXPECT_EQ(document_text(document), html);
  }
}

}  // namespace
