// Quick parts and big parts over lists in a template folder of the test's
// own: which lines become entries, the popup they build (snapshotted while
// it is open), the text each choice inserts in text, HTML and Inline XBRL
// documents, and the refusals of the HTML splice. The popup runs on an
// offscreen message-only frame, driven by keys posted to it, with a
// watchdog that ends a menu the keys failed to close.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

namespace {

namespace fs = std::filesystem;

// A backslash escape in the list is written as the two characters.
const char* const QUICK_PARTS =
    ",Top,Top text\r\n"
    "Signs,Check,Line one\\r\\nLine two\r\n"
    ",Bye,,<B>Bye</B>\r\n"
    "-- a comment line is never offered\r\n"
    ",Tab,a\\tb   \t\r\n"
    "   \r\n"
    "Caf--e,Never\r\n"
    "Empty\r\n";

// Fields are the menu text, the text file and the HTML file. The second line has no menu text and
// so yields no entry, and nofile.txt is deliberately not written to the folder.
const char* const BIG_PARTS =
    "Letter,letter.txt,letter.htm\r\n"
    ",orphan.txt\r\n"
    "Only text,memo.txt\r\n"
    "Missing,nofile.txt\r\n";

const char* const PARTS_HTML_DOCUMENT =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><BODY>\n<P>one two</P>\n"
    "<TABLE><TR><TD>cell</TD></TR></TABLE>\n</BODY></HTML>";

// Ends an open menu so that a test whose keys went astray fails with a wrong result and does not
// hang.
void end_parts_popup(HWND, UINT, win::UINT_PTR, DWORD) { win::EndMenu(); }

// The open popup as text: "Top=100 | Signs>[Check=101, ...]".
std::string describe_menu(win::HMENU menu) {
  // Walks the menu by position and calls itself for submenus, so groups come out nested, and a
  // group without items appears as "Empty>[]".
  std::string out;
  const int count = win::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[128] = {};
    win::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, win::MF_BYPOSITION);
    if (i) out += ", ";
    // An item that opens a submenu has no command id to report (GetMenuItemID gives -1), so its
    // contents are listed in place of a number.
    if (win::HMENU sub = win::GetSubMenu(menu, i))
      out += std::string(text) + ">[" + describe_menu(sub) + "]";
    else
      out += std::string(text) + "=" + std::to_string(win::GetMenuItemID(menu, i));
  }
  return out;
}

// A timer callback has no argument for user data, so the menu to look at and the resulting text
// travel through these two file-level places.
menu_support* snapshot_menus = nullptr;
std::string& snapshot() {
  static std::string text;
  return text;
}
// Runs inside the popup's own message loop. The description has to be taken before EndMenu, since
// the popup is no longer open to be read after that.
void take_snapshot(HWND, UINT, win::UINT_PTR timer, DWORD) {
  // A timer repeats until it is killed, and this one is meant to fire once.
  win::KillTimer(nullptr, timer);
  // If no popup is open the snapshot stays empty, and the caller's comparison fails with an empty
  // string.
  if (snapshot_menus != nullptr && snapshot_menus->get_current_popup_menu() != nullptr)
    snapshot() = describe_menu(snapshot_menus->get_current_popup_menu());
  win::EndMenu();
}

// Tests change the shared application record freely (frame, menu, flags, template path), because
// SetUp keeps a full copy and TearDown writes it back. Lists and part files live in a folder made
// for one test and removed after it.
class Parts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // The default procedure is enough, because the frame's job is to own the popup and receive the
    // posted keys.
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "editing_parts_frame";
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    // Has to come before the assignments below, or the copy would preserve the test's own values.
    saved = *support::app();
    editing::keep_app_record(support::app());
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    frame = win::CreateWindowExA(0, "editing_parts_frame", "", 0, 0, 0, 300, 200, win::HWND_MESSAGE, nullptr,
                                 nullptr, nullptr);
    support::app()->hwFrame = frame;
    support::app()->menu = &menus;
    // This bit is what the splice test sets for its EDGAR row, so the tests start with it off.
    support::app()->flags &= ~uint64_t{0x1000000};
    // The clock ticks in the name keep runs that overlap from sharing a folder.
    folder = fs::temp_directory_path() / ("editing_parts_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::snprintf(support::app()->template_path, sizeof support::app()->template_path, "%s/",
                  folder.string().c_str());
    write("QuickParts.csv", QUICK_PARTS);
    write("Letters.csv", BIG_PARTS);
    // The line break inside the letter shows whether a part file of two lines arrives as two
    // document lines.
    write("letter.txt", "Dear Sir,\r\nYours");
    write("letter.htm", "<P>Dear Sir,</P>");
    write("memo.txt", "Memo");
    write("Tables.csv", "Table,table.htm\r\nXHTML,xhtml.htm\r\n");
    // Lower-case tags and a self-closing break differ from the test document's HTML, which gives
    // the conversion to its DTD something to change.
    write("xhtml.htm", "<p>a<br/>b</p>");
    write("table.htm", "<TABLE><TR><TD>x</TD></TR></TABLE>");
    watchdog = win::SetTimer(nullptr, 0, 3000, end_parts_popup);
  }
  // The watchdog goes first so that it cannot fire into a later test, and the part files go last,
  // after the document is closed and the record restored.
  void TearDown() override {
    win::KillTimer(nullptr, watchdog);
    win::DestroyWindow(frame);
    // Keys that the menu did not consume would otherwise still be in the queue for the next test.
    win_testing::drop_posted_messages();
    document.map_close();
    platform::ui_set_quiet(false);
    *support::app() = saved;
    editing::keep_app_record(nullptr);
    fs::remove_all(folder);
  }
  // Binary mode writes the CR LF pairs exactly as given. The stream is a temporary, so the file is
  // flushed and closed by the end of the statement.
  void write(const char* name, const char* text) { std::ofstream(folder / name, std::ios::binary) << text; }
  void keys(std::initializer_list<WPARAM> list) {
    win_testing::drop_posted_messages();
    for (WPARAM key : list) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
  }
  // Replaces the document that the tests reuse from row to row. The exchange is set up last, from
  // the finished text, and callers that need another caret than 0,0 call caret() afterwards.
  void load(const std::string& text, uint32_t file_type) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(file_type), 0), 0);
    document.file_type = file_type;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    if (file_type != FT_ANSI) {
      // Plain text needs no DTD. For the other types, what the previous load attached is released
      // before the DTD for the new text is set.
      dtd::release_edit_file_dtd(&document);
      ASSERT_EQ(dtd::set_edit_file_dtd(&document, 0, 0), 0);
    }
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    caret(0, 0);
  }
  // Moves caret and edit position together and drops a selection, so a row does not inherit the
  // one before it.
  void caret(int column, int line) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  // The popup of a list while it is open.
  std::string popup_of(const char* list, int quick) {
    // Builds the index as the commands do, then opens the popup and lets the timer describe and
    // close it. No keys are posted, so the result has to be the cancel code.
    xStringPool pool;
    mem_object index;
    EXPECT_EQ(pool.append_from_file((folder / list).c_str()), 0);
    EXPECT_GE(editing::load_parts_index(&pool, &index, quick), 0);
    snapshot().clear();
    // Set before the timer is started and cleared once the popup is closed, so the callback has a
    // menu to read just during this call.
    snapshot_menus = &menus;
    // present_parts_popup does not return while the popup is open, so the snapshot has to be
    // arranged beforehand. 30 ms is far below the watchdog's 3000.
    win::SetTimer(nullptr, 0, 30, take_snapshot);
    const win::POINT at{10, 10};
    EXPECT_EQ(editing::present_parts_popup(&index, &at, quick), ERROR_CANCEL);
    snapshot_menus = nullptr;
    return snapshot();
  }

  dll_control_s saved;
  menu_support menus;
  HWND frame = nullptr;
  win::UINT_PTR watchdog = 0;
  fs::path folder;
  mapped_data document;
  edit_data_exchange exchange;
};

// Checks the parser without a popup: the return value has to equal the number of entries, and each
// entry has four fields, empty where the line has none.
TEST_F(Parts, TheIndexKeepsCountingLinesAndTheirFields) {
  struct row {
    const char* name;
    const char* list;
    int quick;
    std::vector<std::vector<std::string>> entries;
  };
  // In the first row "Caf--e,Never" is missing because "--" drops a line wherever it stands. The
  // blanks after "a\tb" are trimmed, while the escape itself is still two characters, since it is
  // replaced on insertion and not in the index.
  const row rows[] = {
      {"quick parts: a group or a menu text counts; '--' and blank lines never", QUICK_PARTS, 1,
       {{"", "Top", "Top text", ""},
        {"Signs", "Check", "Line one\\r\\nLine two", ""},
        {"", "Bye", "", "<B>Bye</B>"},
        {"", "Tab", "a\\tb", ""},
        {"Empty", "", "", ""}}},
      {"big parts: only a menu text counts", BIG_PARTS, 0,
       {{"Letter", "letter.txt", "letter.htm", ""}, {"Only text", "memo.txt", "", ""}, {"Missing", "nofile.txt", "", ""}}},
      {"quoted fields keep their commas; a fifth field is dropped", "A,\"x, y\",\"say \"\"hi\"\"\",4,5\n", 1,
       {{"A", "x, y", "say \"hi\"", "4"}}},
      {"an unclosed quote ends with its line", "A,\"open\nB,next\n", 0, {{"A", "open", "", ""}, {"B", "next", "", ""}}},
      {"a list without lines", "", 1, {}},
      {"LF and CR line ends alone", "A,1\rB,2\nC,3", 0, {{"A", "1", "", ""}, {"B", "2", "", ""}, {"C", "3", "", ""}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    xStringPool pool;
    // For the empty list the pool is left untouched, which covers an index made from no lines at
    // all.
    if (r.list[0] != 0) {
      ASSERT_GE(pool.append_string(r.list), 0);
    }
    mem_object index;
    // Asserted, because the loop reads as many entries from the index's memory as are expected.
    ASSERT_EQ(editing::load_parts_index(&pool, &index, r.quick), static_cast<int>(r.entries.size()));
    const auto* got = static_cast<const parts_entry_s*>(index.get_pointer());
    for (size_t i = 0; i < r.entries.size(); ++i)
      for (int f = 0; f < 4; ++f) EXPECT_EQ(got[i].field[f], r.entries[i][static_cast<size_t>(f)]) << i << ":" << f;
  }
}

TEST_F(Parts, ThePopupOpensASubmenuForEachGroup) {
  // Ids start at 100 and count the items that can be chosen, not the group names: Top is 100 and
  // Check, inside Signs, is 101. "Bye" and "Tab" have an empty first field and stay in the group
  // opened by the line before them.
  EXPECT_EQ(popup_of("QuickParts.csv", 1), "Top=100, Signs>[Check=101, Bye=102, Tab=103], Empty>[]");
  EXPECT_EQ(popup_of("Letters.csv", 0), "Letter=100, Only text=101, Missing=102");
}

TEST_F(Parts, QuickPartsInsertTheChosenTextAtTheCaret) {
  using namespace win;
  struct row {
    const char* name;
    uint32_t file_type;
    std::vector<WPARAM> keys;
    int result;
    const char* after;  // the document, its caret at "|"
  };
  // The keys walk the menu shown by the popup test. Down, Down, Right, Down, Return goes to Top,
  // to Signs, into its submenu at Check, to Bye, and chooses it. Up from the start wraps to the
  // last item, the group Empty, where Return chooses nothing and the escapes close the menu.
  const row rows[] = {
      {"a top-level entry", FT_ANSI, {VK_DOWN, VK_RETURN}, 0, "ab Top text|cd\nnext"},
      {"CR LF escapes make two lines", FT_ANSI, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, 0,
       "ab Line one\nLine two|cd\nnext"},
      {"without field 3 the menu text is inserted", FT_ANSI, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 0,
       "ab Bye|cd\nnext"},
      {"field 4 in an HTML document", FT_HTML, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 0,
       "ab <B>Bye</B>|cd\nnext"},
      {"a tab escape", FT_ANSI, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}, 0, "ab a\tb|cd\nnext"},
      {"no choice", FT_ANSI, {VK_ESCAPE}, ERROR_CANCEL, "ab |cd\nnext"},
      {"a group without items cannot be chosen", FT_ANSI, {VK_UP, VK_RETURN, VK_ESCAPE, VK_ESCAPE}, ERROR_CANCEL,
       "ab |cd\nnext"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load("ab cd\nnext", r.file_type);
    caret(3, 0);
    // A key left over from the previous row would move the selection before this row's own keys
    // arrive.
    win_testing::drop_posted_messages();
    // Posted before the call, because the command does not return until its menu has closed.
    for (WPARAM key : r.keys) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
    editing tool;
    const win::POINT at{10, 10};
    EXPECT_EQ(tool.insert_quick_parts(&exchange, &at), r.result);
    std::string text = document_text(document);
    const std::string expected = r.after;
    // Each expected text contains one bar. Taking it out gives the document, and the part before
    // it gives the caret.
    const size_t bar = expected.find('|');
    EXPECT_EQ(text, expected.substr(0, bar) + expected.substr(bar + 1));
    // The caret follows the text.
    const std::string before_caret = expected.substr(0, bar);
    const int line = static_cast<int>(std::count(before_caret.begin(), before_caret.end(), '\n'));
    const int column = static_cast<int>(before_caret.size() - (before_caret.rfind('\n') + 1));
    EXPECT_EQ(exchange.caret_line, line);
    EXPECT_EQ(exchange.caret_column, column);
  }
}

TEST_F(Parts, AMissingListOrMenuSupportIsReported) {
  editing tool;
  const win::POINT at{10, 10};
  load("text", FT_ANSI);
  fs::remove(folder / "QuickParts.csv");
  // Compared with the count afterwards, so boxes from before the call do not matter.
  const uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(tool.insert_quick_parts(&exchange, &at), ERROR_EOD);
  EXPECT_GT(platform::ui_box_count(), boxes) << "the template library's box";
  // Letters.csv is still in the folder, so this failure comes from the lacking menu support and
  // not from the list. TearDown restores the pointer.
  support::app()->menu = nullptr;
  EXPECT_EQ(tool.insert_big_parts(&exchange, &at, "Letters"), ERROR_CONDITION);
  EXPECT_NE(platform::ui_last_box_text().find("editing::present_parts_popup"), std::string::npos);
  EXPECT_EQ(document_text(document), "text");
}

TEST_F(Parts, BigPartsChooseTheirFileByTheDocumentsType) {
  using namespace win;
  struct row {
    const char* name;
    uint32_t file_type;
    std::vector<WPARAM> keys;
    int result;
    const char* after;
  };
  // Starting with Up reaches the last item, "Missing", whose file does not exist. The letter's CR
  // LF becomes one line break in the document, between "Dear Sir," and "Yours".
  const row rows[] = {
      {"a text document takes field 2 although field 3 is set", FT_ANSI, {VK_DOWN, VK_RETURN}, 0,
       "xDear Sir,\nYoursy"},
      {"an HTML document takes field 3", FT_HTML, {VK_DOWN, VK_RETURN}, 0, "x<P>Dear Sir,</P>y"},
      {"an HTML document takes field 2 when field 3 is empty", FT_HTML, {VK_DOWN, VK_DOWN, VK_RETURN}, 0, "xMemoy"},
      {"a part file that is missing", FT_ANSI, {VK_UP, VK_RETURN}, ERROR_EOD, "xy"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load("xy", r.file_type);
    caret(1, 0);
    win_testing::drop_posted_messages();
    for (WPARAM key : r.keys) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
    editing tool;
    const win::POINT at{10, 10};
    const uint64_t boxes = platform::ui_box_count();
    EXPECT_EQ(tool.insert_big_parts(&exchange, &at, "Letters"), r.result);
    EXPECT_EQ(document_text(document), r.after);
    // A failure has to show a box that names the command, and the comparison above has already
    // checked that the text is unchanged.
    if (r.result < 0) {
      EXPECT_GT(platform::ui_box_count(), boxes);
      EXPECT_NE(platform::ui_last_box_text().find("editing::insert_big_parts"), std::string::npos);
    }
  }
}

// Covers where a part may go: a paragraph is split around it, a cell takes it in as long as EDGAR
// mode is off, and a selection is refused in either case the command is given one here.
TEST_F(Parts, HtmlBigPartsAreSplicedAtTheInsertPoint) {
  using namespace win;
  struct row {
    const char* name;
    bool edgar;
    int column, line;
    bool selected;
    std::vector<WPARAM> keys;
    int result;
    const char* needle;  // found in the document afterwards (empty: unchanged)
  };
  const row rows[] = {
      {"inside a paragraph the part closes and reopens it", false, 6, 1, false, {VK_DOWN, VK_RETURN}, 0,
       "<P>one</P>\n\n<TABLE><TR><TD>x</TD></TR></TABLE>\n<P> two</P>"},
      {"inside a cell outside EDGAR mode the part stays in the cell", false, 17, 2, false, {VK_DOWN, VK_RETURN}, 0,
       "<TD>ce<TABLE><TR><TD>x</TD></TR></TABLE>ll</TD>"},
      {"the part's code is conformed to the document's DTD", false, 0, 2, false, {VK_DOWN, VK_DOWN, VK_RETURN}, 0,
       "\n<P>a<BR />b</P><TABLE>"},
      {"inside a cell in EDGAR mode", true, 17, 2, false, {VK_DOWN, VK_RETURN}, editing_messages::PARTS_REFUSED, ""},
      {"a selection", false, 4, 1, true, {}, editing_messages::PARTS_REFUSED, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The flag is written in both directions, so a row does not run in the mode of the one before
    // it.
    if (r.edgar)
      support::app()->flags |= 0x1000000;
    else
      support::app()->flags &= ~uint64_t{0x1000000};
    load(PARTS_HTML_DOCUMENT, FT_HTML);
    caret(r.column, r.line);
    if (r.selected) {
      exchange.set_select(3, 1, 6, 1, 1, 0);
      ASSERT_EQ(exchange.select_mode, 1);
    }
    // Taken from the loaded document and not from the constant, so the comparison does not depend
    // on how loading treats the text.
    const std::string before = document_text(document);
    win_testing::drop_posted_messages();
    for (WPARAM key : r.keys) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
    editing tool;
    const win::POINT at{10, 10};
    // Reset just before the call, so that a refusal can be held to exactly one box.
    platform::ui_reset_box_count();
    EXPECT_EQ(tool.html_insert_big_parts(&exchange, &at, "Tables"), r.result);
    const std::string after = document_text(document);
    if (r.needle[0] == 0) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(platform::ui_box_count(), 1u) << "the refusal's message";
    } else {
      EXPECT_NE(after.find(r.needle), std::string::npos) << after;
    }
  }
}

}  // namespace
