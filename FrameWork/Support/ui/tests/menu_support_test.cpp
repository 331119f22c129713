// Function definitions: loading from a module's string table in append and
// replace mode, the error steps of malformed definitions, look-ups,
// descriptions, quick-key texts and the customisation lists.
#include "FrameWork/Support/ui/menu_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// A module of our own whose string table the tests fill.
HINSTANCE const menu_test_module = reinterpret_cast<HINSTANCE>(0x7E57AB1E);
std::map<int, std::string> entries;
// An id without an entry gives null, which the loader passes over: the wide range 10000 to 20000
// loads just the four entries present. An entry holding an empty string is something else, a
// malformed definition. The pointer leads into the map's own string, so it lasts only until that
// entry is replaced.
const char* read_entry(int id) {
  auto it = entries.find(id);
  return it == entries.end() ? nullptr : it->second.c_str();
}

// Nine fields between eight bars. The tab before each bar is dropped on loading, while the tab
// inside the menu text stays, since it parts the caption from its key.
const char* const next_message =
    "INFOVIEW_MESSAGE_NEXT\t|D\t|infoview_message_next\t|InfoView\t|\t|&Next Message\tSh+F2\t|Next Message\t|\t|"
    "<B>Next Message (Sh + F2)</B>\r\rMove to next message and display it.";

// Each test gets a new table and the same four definitions. Quiet mode keeps the error boxes of
// failing loads from waiting for an answer, yet their text can still be read back.
class MenuSupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::register_string_table(menu_test_module, read_entry);
    platform::ui_set_quiet(true);
    // Assigning replaces the whole map, so definitions a previous test put there do not leak into
    // the next one.
    entries = {
        {11200, "FILE_POPUP\t|G\t|\t|File\t|\t|&File\t|\t|\t|Access file and related application functions"},
        {11201, "file_exit\t|C\t|file_exit\t|File\t|X\t|E&xit\t|Exit\t|Exit the program\t|<B>Exit</B>\rLeave."},
        {12402, next_message},
        {16011, "F1_KEY\t|K\t|\t|M\t|\t|\t|\t|F1\t|Quick Key F1 (Generally for Help)"},
    };
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    support::register_string_table(menu_test_module, nullptr);
  }
  std::string last_report() { return platform::ui_last_box_text(); }
  menu_support table;
};

// The application record's menu pointer may name another object: it is
// refused without its bytes being read as a menu's, even when they look like
// one (the sanitizer build reads any such access as an error).
TEST_F(MenuSupportTest, AnythingButALiveObjectIsRefusedUnread) {
  alignas(menu_support) unsigned char lookalike[sizeof(menu_support)];
  // The class has virtual functions, so it may not be copied bytewise as an object; the cast to a
  // void pointer makes this a plain copy of bytes into storage where no menu_support was ever
  // constructed.
  std::memcpy(lookalike, static_cast<const void*>(&table), sizeof lookalike);
  EXPECT_EQ(menu_support::is_valid_class(reinterpret_cast<const menu_support*>(lookalike)), 0);
  EXPECT_EQ(menu_support::is_valid_class(&table), 1);
  auto* gone = new menu_support();
  EXPECT_EQ(menu_support::is_valid_class(gone), 1);
  delete gone;
}

TEST_F(MenuSupportTest, DefinitionsLoadIntoRecords) {
  EXPECT_EQ(menu_support::is_valid_class(&table), 1);
  EXPECT_EQ(menu_support::is_valid_class(nullptr), 0);
  ASSERT_EQ(table.load_functions(menu_test_module, 10000, 20000, 1), 0);
  ASSERT_EQ(table.get_function_count(), 4);
  menu_function_s r;
  int id = 0;
  // The look-up returns the record's index, not its id. Records lie in the order of their ids
  // here: 11200 is 0, 11201 is 1, 12402 is 2 and 16011 is 3.
  EXPECT_EQ(table.find_function("INFOVIEW_MESSAGE_NEXT", &id, &r), 2);
  EXPECT_EQ(id, 12402);
  EXPECT_EQ(r.ControlFlags, MF_DOCK);
  EXPECT_STREQ(r.BitmapName, "infoview_message_next");
  EXPECT_STREQ(r.FunctionClass, "InfoView");
  EXPECT_STREQ(r.RibbonShortcut, "");
  EXPECT_STREQ(r.MenuEntryText, "&Next Message\tSh+F2");
  EXPECT_STREQ(r.RibbonText, "Next Message");
  EXPECT_STREQ(r.LongDescription, "<B>Next Message (Sh + F2)</B>\r\rMove to next message and display it.");

  // Code names are stored in upper case and compared exactly.
  EXPECT_EQ(table.find_function("file_exit", &id, nullptr), ERROR_EOD);
  EXPECT_EQ(table.find_function("FILE_EXIT", &id, nullptr), 1);
  // Filled beforehand to show that a failed look-up by id empties the caller's buffer instead of
  // leaving the old text in it.
  char code[48] = "junk";
  EXPECT_EQ(table.find_function(99999, code, nullptr), ERROR_EOD);
  EXPECT_STREQ(code, "");
  EXPECT_EQ(table.find_function(16011, code, &r), 3);
  EXPECT_STREQ(code, "F1_KEY");
  EXPECT_EQ(r.ControlFlags, MF_KEY);
  // Four records make 0 to 3 the valid indexes, so 4 and -1 are the nearest values outside on
  // either side.
  EXPECT_EQ(table.get_function_record(4, &r), ERROR_RANGE);
  EXPECT_EQ(table.get_function_record(-1, &r), ERROR_RANGE);
}

TEST_F(MenuSupportTest, ReplaceModeKeepsOneRecordWithBothFlagSets) {
  ASSERT_EQ(table.load_functions(menu_test_module, 11201, 11202, 1), 0);
  menu_function_s r;
  table.get_function_record(0, &r);
  std::strcpy(r.QuickKey, "Ctrl+Q");
  table.set_quick_key_text(0, "Ctrl+Q");
  // The old definition had the letter C and this one has B and T. The flags of both are joined,
  // but the texts are overwritten, even by an empty field: the bitmap name file_exit becomes "".
  entries[11201] = "FILE_EXIT|BT||File||Quit||Quit now|<B>Quit</B>";
  ASSERT_EQ(table.load_functions(menu_test_module, 11201, 11202, 0), 0);
  ASSERT_EQ(table.get_function_count(), 1);
  table.get_function_record(0, &r);
  EXPECT_EQ(r.ControlFlags, MF_CUSTOMISE | MF_BOLD | MF_TBD);
  EXPECT_STREQ(r.MenuEntryText, "Quit");
  EXPECT_STREQ(r.BitmapName, "");
  EXPECT_STREQ(r.QuickKey, "Ctrl+Q");  // not carried by a definition

  // Append mode searches on from the previous entry's place and never looks
  // back: 11200 is appended, and 11201, which lies before it, once more.
  ASSERT_EQ(table.load_functions(menu_test_module, 11200, 11202, 1), 0);
  EXPECT_EQ(table.get_function_count(), 3);
  // The table now holds 11201, 11200 and 11201 again. A look-up by id stops at the first match, so
  // 11201 still answers with index 0 and the later copy at index 2 is reached by index only.
  EXPECT_EQ(table.find_function(11200, nullptr, nullptr), 1);
  EXPECT_EQ(table.find_function(11201, nullptr, nullptr), 0);
}

// Each row breaks one rule, and the step number in the report tells which. Several rows sit right
// at a limit: a code name of 46 characters loads and one of 47 stops at step 1; a bitmap name may
// be empty or have two characters, but not one. In the last row 510 characters pass although
// blanks follow, because trailing white space does not count towards the length.
TEST_F(MenuSupportTest, MalformedDefinitionsStopTheLoadAtTheirStep) {
  std::string long46(46, 'A'), long47(47, 'A');
  struct {
    std::string entry;
    int step;  // 0: accepted
  } cases[] = {
      {"A|B|CC|D|E|F|G|H|I|J", 11},
      {"A|B|CC|D|E|F|G|H", 12},
      {"", 12},
      {long47 + "||||||||", 1},
      {long46 + "||||||||", 0},
      {"A||x||||||", 3},
      {"A||xy||||||", 0},
      {"A|||" + std::string(63, 'c') + "|||||", 6},
      {"A||||abc||||", 7},
      {"A|||||" + std::string(63, 'm') + "|||", 8},
      {"A||||||" + std::string(63, 'r') + "||", 9},
      {"A|||||||" + std::string(47, 's') + "|", 10},
      {"A||||||||" + std::string(511, 'l'), 13},
      {"A||||||||" + std::string(510, 'l') + " \t\r\n", 0},
  };
  for (auto& c : cases) {
    menu_support fresh;
    // The tested entry stands between two good ones. A count of 1 after a failure shows both that
    // the record before it was kept and that the load never went on to the one after it.
    entries = {{10001, "GOOD|||||||Before|"}, {10002, c.entry}, {10003, "AFTER||||||||"}};
    int result = fresh.load_functions(menu_test_module, 10000, 10004, 1);
    if (c.step == 0) {
      EXPECT_EQ(result, 0) << c.entry;
      EXPECT_EQ(fresh.get_function_count(), 3) << c.entry;
      continue;
    }
    EXPECT_EQ(result, ERROR_CONDITION) << c.entry;
    EXPECT_EQ(fresh.get_function_count(), 1) << c.entry;  // the record before stays
    std::string report = last_report();
    // The word after the number matters: without it, a search for step 1 would also be satisfied
    // by a report of step 11, 12 or 13.
    EXPECT_NE(report.find("error " + std::to_string(c.step) + " at"), std::string::npos) << c.entry;
    EXPECT_NE(report.find("menu_support::load_functions"), std::string::npos) << report;
  }
}

TEST_F(MenuSupportTest, RunTimeRecordsAndTextChanges) {
  // Zeroing the record makes all its text fields empty strings, so only the id and the code name
  // need filling in.
  menu_function_s r{};
  r.FunctionID = 17002;
  std::strcpy(r.FunctionCode, "USER_ONE");
  EXPECT_EQ(table.add_function_record(&r), ERROR_SOFT);  // nothing loaded yet
  // The upper end of the range is not loaded: 11201 has a definition, yet only 11200 comes in,
  // which is why the record added next gets index 1.
  table.load_functions(menu_test_module, 11200, 11201, 1);
  EXPECT_EQ(table.add_function_record(&r), 0);
  EXPECT_EQ(table.find_function("USER_ONE", nullptr, nullptr), 1);

  EXPECT_EQ(table.change_function_menu_name(17002, "&User"), 0);
  // A run-time change takes 63 characters, one more than a definition may have for the same field,
  // and refuses 64.
  EXPECT_EQ(table.change_function_ribbon_name(17002, std::string(63, 'r').c_str()), 0);
  EXPECT_EQ(table.change_function_menu_name(17002, std::string(64, 'm').c_str()), ERROR_CONDITION);
  EXPECT_EQ(table.change_function_menu_name(17003, "x"), ERROR_EOD);
  table.get_function_record(1, &r);
  // The refused text of 64 characters has left the earlier name in place.
  EXPECT_STREQ(r.MenuEntryText, "&User");
  EXPECT_EQ(std::strlen(r.RibbonText), 63u);
}

TEST_F(MenuSupportTest, DescriptionsComeAsPlainText) {
  table.load_functions(menu_test_module, 10000, 20000, 1);
  char text[600];
  // A first argument of 1 asks for the short form, which ends at the first line break; 0 asks for
  // the whole text, with a double line break reduced to one. Tags and the bracketed key hint go in
  // both, and the blank before the bracket stays behind.
  EXPECT_EQ(table.get_function_description(1, 12402, text), 0);
  EXPECT_STREQ(text, "Next Message ");
  EXPECT_EQ(table.get_function_description(0, "INFOVIEW_MESSAGE_NEXT", text), 0);
  EXPECT_STREQ(text, "Next Message \rMove to next message and display it.");
  EXPECT_EQ(table.get_function_description(1, "FILE_EXIT", text), 0);
  EXPECT_STREQ(text, "Exit the program");  // the short description when there is one
  EXPECT_EQ(table.get_function_description(0, "NOPE", text), ERROR_EOD);
  EXPECT_STREQ(text, "");

  struct {
    int kind;
    const char* in;
    const char* out;
  } cases[] = {
      {0, "Words before (an open hint that never closes", "Words before "},
      {0, "<B>Title</B> body text", "Title body text"},
      {0, "a (b c) d", "a  d"},  // the blanks on both sides of the run stay
      {1, "Title\r\rBody", "Title"},
      {0, "", ""},
  };
  for (auto& c : cases) {
    menu_support::translate_description(c.kind, c.in, text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

// Follows a quick key from the record into the two texts shown to the user. The key replaces what
// stands after the tab in the menu text, and what stands in brackets in the bold title of the
// description.
TEST_F(MenuSupportTest, QuickKeyTexts) {
  entries = {{12410, "INFOVIEW_MARK|D||InfoView||&Mark Message\tShCtrl+F2|||<B>Mark Message (ShCtrl+F2)</B>\rMark it."},
             {12411, "PLAIN||||||||No bold title here"},
             {12412, "TITLE_ONLY||||||||<B>Title</B>\rBody"}};
  table.load_functions(menu_test_module, 12410, 12413, 1);
  char text[600];
  EXPECT_EQ(table.get_adjusted_popup_text(0, text), 0);  // no quick key yet
  EXPECT_STREQ(text, "<B>Mark Message (ShCtrl+F2)</B>\rMark it.");

  // A newly stored key returns its length, 6 for "Ctrl+M". The same text again returns 0, and a
  // different one is refused while a key is set, so the texts below still show Ctrl+M.
  EXPECT_EQ(table.set_quick_key_text(0, "Ctrl+M"), 6);
  EXPECT_EQ(table.set_quick_key_text(0, "Ctrl+M"), 0);
  EXPECT_EQ(table.set_quick_key_text(0, "Ctrl+N"), ERROR_SOFT | 1);
  EXPECT_EQ(table.get_adjusted_menu_text(0, text), 0);
  EXPECT_STREQ(text, "&Mark Message\tCtrl+M");
  EXPECT_EQ(table.get_adjusted_popup_text(0, text), 1);
  EXPECT_STREQ(text, "<B>Mark Message (Ctrl+M)</B>\rMark it.");

  EXPECT_EQ(table.set_quick_key_text(1, "F5"), 2);
  // The result 0 means the description came back unchanged: without a bold title there is no place
  // to put the key.
  EXPECT_EQ(table.get_adjusted_popup_text(1, text), 0);
  EXPECT_STREQ(text, "No bold title here");
  EXPECT_EQ(table.get_adjusted_menu_text(1, text), 0);
  EXPECT_STREQ(text, "\tF5");  // a tab is added before the key

  // The overflow result does not mean that nothing was stored. The first 23 of the 26 characters
  // are kept and used, and a title without brackets gets a pair added.
  EXPECT_EQ(table.set_quick_key_text(2, "A very long quick key text"), ERROR_OVERFLOW);
  EXPECT_EQ(table.get_adjusted_popup_text(2, text), 1);
  EXPECT_STREQ(text, "<B>Title (A very long quick key t)</B>\rBody");
  EXPECT_EQ(table.set_quick_key_text(3, "x"), ERROR_RANGE);
  EXPECT_EQ(table.get_adjusted_menu_text(3, text), ERROR_RANGE);
}

TEST_F(MenuSupportTest, GroupsAndCustomisationLists) {
  entries = {
      {10001, "A1|C||Alpha||One|||"}, {10002, "A2|||Alpha||Two|||"}, {10003, "B1|O||Beta||Three|||"},
      {10004, "B2|K||Beta||Four|||"}, {10005, "C1|C||Gamma||Five|||"}, {10006, "X||||||||"},
      {10007, "A3|||Alpha||Six|||"},
  };
  table.load_functions(menu_test_module, 10000, 10010, 1);
  int ids[8];
  EXPECT_EQ(table.get_functions_in_group("Alpha", ids, 8), 3);
  EXPECT_EQ(ids[2], 10007);
  // A null group matches every record, also 10006, which has no class at all.
  EXPECT_EQ(table.get_functions_in_group(nullptr, ids, 8), 7);
  EXPECT_EQ(table.get_functions_in_group("Alpha", ids, 0), ERROR_OVERFLOW);
  // The result joins the number of ids written, 2, with the overflow flag, so a caller must
  // separate the two before using the count.
  EXPECT_EQ(table.get_functions_in_group("Alpha", ids, 2), 2 | ERROR_OVERFLOW);

  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "menu_support_page";
  RegisterClassExA(&wc);
  HWND dialog = CreateWindowExA(0, "menu_support_page", "", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
  // For a child window the menu argument carries the control id, here 1 for the combo box and 2
  // for the list box; the item messages below address the controls by these ids.
  HWND combo = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | DWORD{CBS_DROPDOWNLIST}, 0, 0, 50, 50, dialog,
                               reinterpret_cast<HMENU>(1), nullptr, nullptr);
  HWND list = CreateWindowExA(0, WC_LISTBOX, "", WS_CHILD, 0, 0, 50, 50, dialog, reinterpret_cast<HMENU>(2), nullptr,
                              nullptr);
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(list, nullptr);
  // Reads back all lines of one control. Combo and list boxes have different messages for the
  // count and the text, so the caller passes the pair that fits.
  auto items = [&](int id, UINT count_message, UINT text_message) {
    std::vector<std::string> out;
    int n = static_cast<int>(SendDlgItemMessageA(dialog, id, count_message, 0, 0));
    char text[80];
    for (int i = 0; i < n; ++i) {
      SendDlgItemMessageA(dialog, id, text_message, i, reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  };
  // A class is listed once, though Alpha turns up again at 10007 after Gamma, and the record with
  // an empty class adds no line.
  table.cb_add_classes(dialog, 1, MS_FILTER_OMIT | MS_FILTER_TBD);
  EXPECT_EQ(items(1, CB_GETCOUNT, CB_GETLBTEXT), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  SendDlgItemMessageA(dialog, 1, CB_RESETCONTENT, 0, 0);
  table.cb_add_classes(dialog, 1, MS_FILTER_ONLY_C);
  EXPECT_EQ(items(1, CB_GETCOUNT, CB_GETLBTEXT), (std::vector<std::string>{"Alpha", "Gamma"}));

  // A -1 line marks each change of class between neighbouring listed records. Nothing is
  // regrouped, so Alpha gets a second break for 10007. Beta's two records and the one without a
  // class are left out, along with their breaks.
  table.lb_add_functions(dialog, 2, MS_FILTER_FUNCTIONS | MS_LIST_IDS | MS_LIST_CLASS_BREAKS, nullptr, nullptr);
  EXPECT_EQ(items(2, LB_GETCOUNT, LB_GETTEXT),
            (std::vector<std::string>{"-1", "10001", "10002", "-1", "10005", "-1", "10007"}));
  SendDlgItemMessageA(dialog, 2, LB_RESETCONTENT, 0, 0);
  // The list of excluded ids ends with a 0. Without the flag for ids the lines are the menu texts,
  // so dropping 10002 removes "Two".
  const int exclude[] = {10002, 0};
  table.lb_add_functions(dialog, 2, MS_FILTER_FUNCTIONS, "Alpha", exclude);
  EXPECT_EQ(items(2, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"One", "Six"}));
  DestroyWindow(dialog);
}

TEST(MenuSupport, PseudoFunctions) {
  struct {
    int id, pseudo;
  } cases[] = {{10099, 0}, {10100, 1}, {10189, 1}, {10190, 0}, {16499, 0}, {16500, 1}, {16599, 1}, {16600, 0}};
  // Both ranges include their ends: 10100 to 10189 and 16500 to 16599. The cases take the last
  // value outside and the first inside at each border.
  for (auto& c : cases) EXPECT_EQ(menu_support::is_pseudo_function(c.id), c.pseudo) << c.id;
}

}  // namespace
