// The control wrappers against the window layer's real controls: results,
// reports (counted, not shown), list loading from every source, searches
// and the typed values of edits, up-down controls and date pickers.
#include "FrameWork/Support/ui/control_wrappers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Calls the wrappers on real child controls of a hidden page window and compares their results
// with what the controls then hold. SetUp builds the page with one control for each id in this
// list, and TearDown destroys it, so a test begins with empty controls. fill and item talk to the
// controls by plain messages, without the wrappers under test. A box_counter tallies error boxes
// from the point where it is created, which separates reporting calls from quiet ones.
enum : int { LIST = 100, COMBO = 101, DROP = 102, EDIT = 103, SPIN = 104, PICKER = 105, OPTIONAL_PICKER = 106,
             PAIR_TEXT = 109, PAIR_LIST = 110, BAR = 111, TABS = 112, BUTTON = 113, IP = 114, PROGRESS = 115 };

class ControlWrappersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "control_wrappers_page";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    page = CreateWindowExA(0, "control_wrappers_page", "", 0, 0, 0, 400, 300, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    add(WC_LISTBOX, 0, LIST);
    add(WC_COMBOBOX, CBS_DROPDOWN, COMBO);
    // Unlike CBS_DROPDOWN above, CBS_DROPDOWNLIST has no edit field, so calls that select text in
    // the edit part must fail on this one.
    add(WC_COMBOBOX, CBS_DROPDOWNLIST, DROP);
    add(WC_EDIT, 0, EDIT);
    add(UPDOWN_CLASS, 0, SPIN);
    add(DATETIMEPICK_CLASS, 0, PICKER);
    add(DATETIMEPICK_CLASS, DTS_SHOWNONE, OPTIONAL_PICKER);
    // select_pair gets the list's id alone, and the text turns up in the edit whose id is one
    // lower, so PAIR_TEXT and PAIR_LIST must stay neighbours.
    add(WC_EDIT, 0, PAIR_TEXT);
    add(WC_LISTBOX, 0, PAIR_LIST);
    add(WC_SCROLLBAR, 0, BAR);
    add(WC_TABCONTROL, 0, TABS);
    add(WC_BUTTON, BS_AUTOCHECKBOX, BUTTON);
    add(WC_IPADDRESS, 0, IP);
    add(PROGRESS_CLASS, 0, PROGRESS);
  }
  void TearDown() override {
    DestroyWindow(page);
    if (!ini_path.empty()) std::remove(ini_path.c_str());
  }
  // The assertion leaves this helper, not SetUp, so the remaining controls are still created;
  // GoogleTest then skips the test body because of the recorded failure. For a child window the
  // menu argument carries the control id.
  void add(const char* cls, DWORD style, int id) {
    ASSERT_NE(CreateWindowExA(0, cls, "", WS_CHILD | style, 0, 0, 120, 24, page,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr),
              nullptr);
  }
  void fill(int id, std::initializer_list<const char*> items) {
    for (const char* item : items) SendDlgItemMessageA(page, id, id == LIST || id == PAIR_LIST ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  // The process id in the name keeps parallel runs apart. The unnamed stream is destroyed at the
  // end of its statement, so the text is written out before the path is returned. A later call
  // overwrites the same file.
  std::string write_ini(const std::string& body) {
    const char* folder = std::getenv("TMPDIR");
    ini_path = std::string(folder && *folder ? folder : "/tmp") + "/control_wrappers_" + std::to_string(getpid()) + ".ini";
    std::ofstream(ini_path) << body;
    return ini_path;
  }
  std::string item(int id, int index) {
    char text[256] = "";
    SendDlgItemMessageA(page, id, id == LIST || id == PAIR_LIST ? UINT{LB_GETTEXT} : UINT{CB_GETLBTEXT},
                        static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
  }
  HWND page = nullptr;
  std::string ini_path;
};

TEST_F(ControlWrappersTest, IniListsReadNumberedKeysUpToTheFirstGap) {
  // Keys count in hexadecimal, so 00A follows 009 and makes the tenth item. In the second case 004
  // is absent, so reading stops at three items and 005 is not seen. Default counts from one: 2
  // selects index 1, while 0 or a word selects nothing.
  struct { const char* body; int items; int selected; } cases[] = {
      {"[L]\nEntry 001=a\nEntry 002=b\nEntry 003=c\nEntry 004=d\nEntry 005=e\nEntry 006=f\nEntry 007=g\n"
       "Entry 008=h\nEntry 009=i\nEntry 00A=j\n", 10, CB_ERR},
      {"[L]\nEntry 001=a\nEntry 002=b\nEntry 003=c\nEntry 005=e\nDefault=2\n", 3, 1},
      {"[L]\nEntry 001=a\nDefault=0\n", 1, CB_ERR},
      {"[L]\nEntry 001=a\nDefault=first\n", 1, CB_ERR},
      {"[L]\nEntry 001=a\nEntry 002=\nEntry 003=c\n", 1, CB_ERR},  // an empty value ends the list too
  };
  for (const auto& c : cases) {
    cb::reset(page, COMBO);
    cb::select_lb_item(page, COMBO, 0, 1);
    EXPECT_EQ(cb::load_list_ini(page, COMBO, write_ini(c.body).c_str(), "L", nullptr), 0) << c.body;
    EXPECT_EQ(cb::get_lb_item_count(page, COMBO), c.items) << c.body;
    EXPECT_EQ(cb::get_lb_current_selection(page, COMBO), c.selected) << c.body;
  }
  write_ini("[L]\nItem 1=x\nItem 2=y\n");
  cb::reset(page, COMBO);
  EXPECT_EQ(cb::load_list_ini(page, COMBO, ini_path.c_str(), "L", "Item %d"), 0);
  EXPECT_EQ(cb::get_lb_item_count(page, COMBO), 2);
  box_counter boxes;
  EXPECT_EQ(cb::load_list_ini(page, COMBO, ini_path.c_str(), "", nullptr), ERROR_PARAMETER);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(ControlWrappersTest, ListsLoadFromEverySource) {
  // The list ends at an empty string; here the literal's own terminator supplies the second zero
  // after "three".
  EXPECT_EQ(cb::load_list(page, COMBO, "one\0two\0three\0"), 0);
  EXPECT_EQ(cb::get_lb_item_count(page, COMBO), 3);
  EXPECT_EQ(cb::load_list(page, COMBO, ""), 0);
  const char* array[] = {"x", "y", ""};
  EXPECT_EQ(lb::load_list(page, LIST, array), 0);
  EXPECT_EQ(lb::get_item_count(page, LIST), 2);

  xStringPool pool;
  box_counter boxes;
  EXPECT_EQ(cb::load_list(page, DROP, &pool), ERROR_CONDITION);  // no index yet
  EXPECT_EQ(boxes.count(), 1u);
  ASSERT_GE(pool.index_initialize(4, 4), 0);
  for (const char* text : {"red", "green"}) {
    int offset = 0;
    ASSERT_GE(pool.put_string(text, -1, &offset), 0);
    int used = 0;
    // The index is an array of offsets into the pool. The new offset goes behind the entries in
    // use, and then the count is raised: "red" takes entry 0 and the count becomes 1, "green"
    // takes entry 1.
    static_cast<int32_t*>(pool.index_get_pointer(&used))[used] = offset;
    pool.index_set_last_position(used + 1);
  }
  EXPECT_EQ(cb::load_list(page, DROP, &pool), 0);
  EXPECT_EQ(item(DROP, 1), "green");

}

// A combo box whose list refuses the items named "full" (no room) and
// "bad" (an error), as a control short of memory or broken answers.
WNDPROC combo_proc = nullptr;
// Messages other than the two refused strings go on to the combo's former procedure, so combo_proc
// must be set as soon as this one is installed. CallWindowProcA is used because the saved value
// may be a handle and not a plain function address.
LRESULT refusing_combo(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == CB_ADDSTRING && lparam) {
    std::string text = reinterpret_cast<const char*>(lparam);
    if (text == "full") return CB_ERRSPACE;
    if (text == "bad") return CB_ERR;
  }
  return CallWindowProcA(combo_proc, hwnd, message, wparam, lparam);
}

TEST_F(ControlWrappersTest, RefusalsAreReportedAndEndTheLoad) {
  HWND combo = GetDlgItem(page, COMBO);
  combo_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(refusing_combo)));
  box_counter boxes;
  EXPECT_EQ(cb::add_string(page, COMBO, "full"), ERROR_MEMORY);
  EXPECT_EQ(cb::add_string(page, COMBO, "bad"), ERROR_WINDOWS_API);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(cb::add_string(page, COMBO, "bad", 1), ERROR_WINDOWS_API);  // quiet: same result, no box
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(cb::load_list(page, COMBO, "a\0bad\0c\0"), ERROR_WINDOWS_API);
  EXPECT_EQ(cb::load_list(page, COMBO, "full\0c\0"), ERROR_MEMORY);
  // The item is "a" from the first load. The second load stops at its first string, and the count
  // shows that loading adds to the list without clearing it.
  EXPECT_EQ(cb::get_lb_item_count(page, COMBO), 1);  // what came before the failure stays
  EXPECT_EQ(boxes.count(), 4u);
}

TEST_F(ControlWrappersTest, SearchesByCodeWordAndExactText) {
  fill(DROP, {"EN English", "ENG Other", "DE German"});
  // The first word is compared whole and without regard to case, so "en" finds "EN English" and
  // "eng" passes over it to item 1.
  EXPECT_EQ(cb::find_string_section(page, DROP, "en"), 0);
  EXPECT_EQ(cb::find_string_section(page, DROP, "eng"), 1);
  EXPECT_EQ(cb::find_string_section(page, DROP, "fr"), ERROR_EOD);
  cb::reset(page, DROP);
  fill(DROP, {"A x", "", "B y"});
  EXPECT_EQ(cb::find_string_section(page, DROP, "b"), ERROR_EOD);  // the empty item ends the search

  fill(LIST, {"same", "b", "c", "same"});
  EXPECT_EQ(lb::find_string(page, LIST, "same"), 3);
  EXPECT_EQ(lb::find_string(page, LIST, "none"), ERROR_EOD);

  cb::reset(page, COMBO);
  fill(COMBO, {"hit", "1", "2", "3", "4", "hit", "6"});
  // "hit" stands at 0 and 5. From 1 or 2 the search reaches 5; from 6 it wraps round to 0. Start 0
  // gives 0, so item 0 itself is not passed over, the same answer as for -1.
  struct { int start; int selected; } cases[] = {{2, 5}, {6, 0}, {-1, 0}, {0, 0}, {1, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(cb::select_lb_string_exact(page, COMBO, c.start, "hit"), 0) << c.start;
    EXPECT_EQ(cb::get_lb_current_selection(page, COMBO), c.selected) << c.start;
  }
  EXPECT_EQ(cb::select_lb_string_exact(page, COMBO, 0, "miss"), ERROR_EOD);
  EXPECT_EQ(cb::find_string(page, COMBO, "6"), 6);
}

TEST_F(ControlWrappersTest, ComboSelectionsAndTheirReports) {
  fill(COMBO, {"a", "b"});
  box_counter boxes;
  EXPECT_EQ(cb::select_lb_item(page, COMBO, 1), 0);
  char text[16];
  EXPECT_EQ(cb::get_lb_current_selection(page, COMBO, text), 1);
  EXPECT_STREQ(text, "b");
  EXPECT_EQ(cb::select_lb_item(page, COMBO, -5), 0);  // no selection
  EXPECT_EQ(cb::get_lb_current_selection(page, COMBO, text), ERROR_EOD);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(cb::select_lb_item(page, COMBO, 7, 1), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 0u);
  // The same index, 7, now gives another code: the quiet call answered ERROR_EOD, the reporting
  // one answers ERROR_PARAMETER. Deleting makes the same distinction, with ERROR_WINDOWS_API for
  // the reporting call.
  EXPECT_EQ(cb::select_lb_item(page, COMBO, 7), ERROR_PARAMETER);
  EXPECT_EQ(cb::delete_string(page, COMBO, 9), ERROR_WINDOWS_API);
  EXPECT_EQ(cb::delete_string(page, COMBO, 9, 1), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(cb::insert_string(page, COMBO, 9, "far"), ERROR_RANGE);
  EXPECT_EQ(cb::insert_string(page, COMBO, 0, "first"), 0);
  EXPECT_EQ(cb::add_string(page, COMBO, "c"), 3);
  EXPECT_EQ(cb::limit_edit_size(page, COMBO, 4), 0);
  cb::set_edit_text(page, COMBO, 1234);
  EXPECT_EQ(cb::set_edit_select(page, COMBO, 1, 3), 0);
  int start = 0, end = 0;
  EXPECT_EQ(cb::get_edit_select(page, COMBO, &start, &end), 0);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(cb::set_edit_select(page, DROP, 1, 3), -1);  // no edit part
  EXPECT_LT(cb::get_edit_select(page, 999, &start, &end), 0);
}

TEST_F(ControlWrappersTest, ListPairsAndMultipleSelection) {
  fill(PAIR_LIST, {"left", "right"});
  EXPECT_EQ(lb::select_pair(page, PAIR_LIST, 1), 0);
  char text[16];
  EXPECT_EQ(tc::get(page, PAIR_TEXT, text, sizeof text), 5);
  EXPECT_STREQ(text, "right");
  lb::select_pair(page, PAIR_LIST, -1);
  EXPECT_EQ(tc::get(page, PAIR_TEXT, text, sizeof text), 0);
  EXPECT_EQ(lb::get_current_selection(page, PAIR_LIST), LB_ERR);
  lb::replace_string(page, PAIR_LIST, 0, "LEFT");
  EXPECT_EQ(item(PAIR_LIST, 0), "LEFT");
  EXPECT_EQ(lb::get_item_count(page, PAIR_LIST), 2);
  EXPECT_EQ(lb::get_item_size(page, PAIR_LIST, 9), 0);
  EXPECT_EQ(lb::multi_get_select_count(page, PAIR_LIST), 0);  // a single-selection list answers LB_ERR
}

TEST_F(ControlWrappersTest, EditTextsTrimmedAndConverted) {
  tc::set(page, EDIT, "abc   ");
  char text[32];
  EXPECT_EQ(tc::get(page, EDIT, text, sizeof text), 3);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(tc::get(page, EDIT, text, sizeof text, 1), 6);
  wchar16 wide[32];
  EXPECT_EQ(tc::get(page, EDIT, wide, 32), 3);

  EXPECT_EQ(tc::set_utf(page, EDIT, "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80  "), 0);  // été, an emoji, two blanks
  // Counted in 16-bit units: four for the letters and the blank, two for the emoji, two for the
  // trailing blanks, which the last argument 1 keeps.
  EXPECT_EQ(tc::get(page, EDIT, wide, 32, 1), 8);  // the emoji is a surrogate pair
  char utf[32];
  int length = tc::get_utf(page, EDIT, utf, sizeof utf);
  EXPECT_EQ(std::string(utf, length), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80");
  tc::set(page, EDIT, static_cast<const char*>(nullptr));
  EXPECT_EQ(tc::get(page, EDIT, text, sizeof text), 0);

  // Reading skips leading blanks, takes a sign and stops at the first other character; without
  // digits the number is 0. 2147483648 is one past the largest int and comes out as the smallest,
  // written as a subtraction because its magnitude does not fit an int literal.
  struct { const char* text; int number; } numbers[] = {
      {"42", 42}, {"  -17xyz", -17}, {"+8", 8}, {"abc", 0}, {"", 0}, {"2147483648", -2147483647 - 1}};
  for (const auto& c : numbers) {
    tc::set(page, EDIT, c.text);
    int number = 99;
    EXPECT_EQ(tc::get(page, EDIT, &number), 0);
    EXPECT_EQ(number, c.number) << c.text;
  }
  tc::printf(page, EDIT, "%s-%03d", "n", 7);
  xStringPool pool;
  EXPECT_EQ(tc::get(page, EDIT, &pool), 0);
  EXPECT_STREQ(pool.get_string_pointer(0), "n-007");
  EXPECT_EQ(tc::get(page, 999, &pool), ERROR_SOFT);
  std::string longer(3000, 'z');
  tc::printf(page, EDIT, "%s", longer.c_str());
  EXPECT_EQ(GetWindowTextLengthA(GetDlgItem(page, EDIT)), 2047);
}

TEST_F(ControlWrappersTest, UpDownPositionsAreWords) {
  box_counter boxes;
  // A position has to fit 16 bits. The low digit of the error is the number of the offending
  // argument: position is the third.
  struct { int position; int result; } cases[] = {{-1, ERROR_PARAMETER | 3}, {65536, ERROR_PARAMETER | 3}, {65535, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(udc::set_position(page, SPIN, c.position), c.result) << c.position;
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(udc::set_range(page, SPIN, 70000, 0), ERROR_PARAMETER | 3);
  EXPECT_EQ(udc::set_range(page, SPIN, 10, -2), ERROR_PARAMETER | 4);
  // The upper limit goes in first, as the errors above show: 70000 fails as argument 3, -2 as
  // argument 4. get_range hands them back the other way round, lower before upper.
  EXPECT_EQ(udc::set_range(page, SPIN, 50, 5), 0);
  int lower = 0, upper = 0;
  udc::get_range(page, SPIN, &lower, &upper);
  EXPECT_EQ(lower, 5);
  EXPECT_EQ(upper, 50);
  EXPECT_EQ(udc::set_position(page, SPIN, 20), 0);
  int position = 0;
  EXPECT_EQ(udc::get_position(page, SPIN, &position), 0);
  EXPECT_EQ(position, 20);
}

TEST_F(ControlWrappersTest, DatePickerValuesAsText) {
  char text[64];
  EXPECT_EQ(dtc::set_time_value(page, PICKER, "13:45:00"), 0);
  SYSTEMTIME value{};
  EXPECT_EQ(dtc::get_value(page, PICKER, &value), 0);
  // A bare time says nothing of the date, and the picker then holds 1 January 2015.
  EXPECT_EQ(value.wYear, 2015);
  EXPECT_EQ(value.wMonth, 1);
  EXPECT_EQ(value.wDay, 1);
  EXPECT_EQ(value.wHour, 13);
  EXPECT_EQ(value.wMinute, 45);
  EXPECT_EQ(dtc::set_time_value(page, PICKER, "2024-05-06T07:08:09"), 0);
  EXPECT_EQ(dtc::get_value(page, PICKER, text), 0);
  EXPECT_STREQ(text, "2024-05-06");
  EXPECT_EQ(dtc::get_time_value(page, PICKER, text), 0);
  EXPECT_STREQ(text, "07:08:09");
  EXPECT_LT(dtc::set_value(page, PICKER, "not a date"), 0);
  EXPECT_EQ(dtc::get_value(page, PICKER, text), 0);
  EXPECT_STREQ(text, "2024-05-06");  // unchanged

  EXPECT_EQ(dtc::set_value(page, OPTIONAL_PICKER, ""), 0);  // no date
  std::snprintf(text, sizeof text, "junk");
  EXPECT_EQ(dtc::get_value(page, OPTIONAL_PICKER, text), ERROR_EOD);
  EXPECT_STREQ(text, "");
  // SYSTEMTIME puts the weekday before the day, so this is 1 January 2024. The null upper limit
  // leaves that side open, and get_range shows it as year 0.
  SYSTEMTIME low{2024, 1, 0, 1, 0, 0, 0, 0}, range[2]{};
  EXPECT_EQ(dtc::set_range(page, PICKER, &low, nullptr), 0);
  dtc::get_range(page, PICKER, range);
  EXPECT_EQ(range[0].wYear, 2024);
  EXPECT_EQ(range[1].wYear, 0);
}

TEST_F(ControlWrappersTest, SmallControls) {
  EXPECT_EQ(sb::set_range(page, BAR, 50), 0);
  EXPECT_EQ(sb::set_page_size(page, BAR, 10), 0);
  EXPECT_EQ(sb::set_position(page, BAR, 60), 0);
  // A Win32 scroll bar stops at maximum minus page size plus one: 50 - 10 + 1 = 41, so 60 is
  // pulled back.
  EXPECT_EQ(sb::get_position(page, BAR), 41);
  EXPECT_EQ(sb::get_position(page, 999), ERROR_SOFT);
  EXPECT_EQ(tab::add_tab(page, TABS, "one"), 0);
  EXPECT_EQ(tab::add_tab(page, TABS, "two"), 0);
  EXPECT_EQ(tab::insert_tab(page, TABS, 0, "zero"), 0);
  EXPECT_EQ(tab::get_count(page, TABS), 3);
  // The answer is the tab selected before. "one" became selected as the first tab, and inserting
  // "zero" in front moved it from 0 to 1.
  EXPECT_EQ(tab::select_tab(page, TABS, 2), 1);
  EXPECT_EQ(tab::get_selection(page, TABS), 2);
  bc::set(page, BUTTON, BST_CHECKED);
  EXPECT_EQ(bc::get(page, BUTTON), BST_CHECKED);
  bc::set_text(page, BUTTON, std::string(300, 'b').c_str());
  char text[300];
  EXPECT_EQ(bc::get_text(page, BUTTON, text), 255);
  EXPECT_EQ(ipac::set_address(page, IP, MAKEIPADDRESS(10, 0, 0, 1)), TRUE);
  uint32_t address = 0;
  EXPECT_EQ(ipac::get_address(page, IP, &address), 4);
  EXPECT_EQ(address, MAKEIPADDRESS(10, 0, 0, 1));
  // A progress bar answers with its former state: the default range 0 to 100 here, and position 4
  // in the last call.
  EXPECT_EQ(pc::set_range(page, PROGRESS, 0, 10), MAKELPARAM(0, 100));
  EXPECT_EQ(prg::set_position(page, PROGRESS, 4), 0);
  EXPECT_EQ(pc::set_position(page, PROGRESS, 5), 4);
}

// A menu template: one pop-up holding "&Copy" 301 and "&Paste" 302.
std::vector<uint8_t> drop_template() {
  std::vector<uint8_t> bytes{0, 0, 0, 0};
  auto word = [&](uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  };
  auto text = [&](const char* t) {
    for (; *t; ++t) word(static_cast<uint8_t>(*t));
    word(0);
  };
  // A pop-up entry has no id word, just flags and text. MF_END marks the last entry of a level, so
  // it appears both on the single pop-up and on "&Paste".
  word(MF_POPUP | MF_END); text("Edit");
  word(0); word(301); text("&Copy");
  word(MF_END); word(302); text("&Paste");
  return bytes;
}

void end_menu_watchdog(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

TEST_F(ControlWrappersTest, DropMenusUnderButtons) {
  // drop_menu returns once the menu has closed, so a menu that ignores its keys would hang the
  // test; after three seconds the timer ends it. With no window given, the returned id is what
  // KillTimer needs.
  UINT_PTR watchdog = SetTimer(nullptr, 0, 3000, end_menu_watchdog);
  auto module = reinterpret_cast<HINSTANCE>(0x7000);
  auto bytes = drop_template();
  ASSERT_TRUE(add_menu_resource(module, "ButtonMenu", bytes.data(), bytes.size()));
  int gray[] = {301, 0};
  struct { std::initializer_list<WPARAM> keys; const int* gray; int result; } cases[] = {
      {{VK_DOWN, VK_DOWN, VK_RETURN}, nullptr, 302},
      {{VK_ESCAPE}, nullptr, ERROR_CANCEL},
      {{VK_DOWN, VK_RETURN}, gray, ERROR_CANCEL},  // the gray item cannot be chosen
  };
  for (const auto& c : cases) {
    // The keys have to be in the queue before drop_menu starts, because its menu loop is what
    // reads them.
    for (WPARAM key : c.keys) PostMessageA(page, WM_KEYDOWN, key, 0);
    EXPECT_EQ(bc::drop_menu(page, BUTTON, module, "ButtonMenu", c.gray, nullptr), c.result);
  }
  HMENU menu = LoadMenuA(module, "ButtonMenu");
  PostMessageA(page, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(bc::drop_menu(page, BUTTON, menu), 0);  // the handle form answers 0 when dismissed
  DestroyMenu(menu);
  box_counter boxes;
  EXPECT_EQ(bc::drop_menu(page, BUTTON, module, "NoSuchMenu", nullptr, nullptr), ERROR_WINDOWS_API | 1814);
  EXPECT_EQ(boxes.count(), 1u);
  KillTimer(nullptr, watchdog);
}

}  // namespace
