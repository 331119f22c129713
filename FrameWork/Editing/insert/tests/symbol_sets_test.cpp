// The symbol popup driven by keys posted to an offscreen message-only frame
// (a watchdog ends a menu the keys failed to close), and the symbol sets and
// group lists as other modules reach them through the library's string
// tables. Every symbol row is checked against its peers in CTest
// (tools/symbol_sets.py); here the shape the picker relies on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

namespace {

// Ending the menu makes the popup return without a choice, so a row whose keys went wrong fails on
// its result and does not hang.
void end_symbol_popup(HWND, UINT, win::UINT_PTR, DWORD) { win::EndMenu(); }

class SymbolSets : public ::testing::Test {
 protected:
  // The window class is registered once for the whole suite. The default procedure is enough, as
  // the frame only has to own the menu and receive keys.
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "editing_symbol_frame";
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    // The application record is shared by the whole process, so it is copied before any field is
    // changed and put back in TearDown.
    saved = *support::app();
    editing::keep_app_record(support::app());
    platform::ui_set_quiet(true);
    // A message-only window is never shown but still has a queue for posted keys.
    frame = win::CreateWindowExA(0, "editing_symbol_frame", "", 0, 0, 0, 300, 200, win::HWND_MESSAGE, nullptr,
                                 nullptr, nullptr);
    support::app()->hwFrame = frame;
    support::app()->menu = &menus;
    // With no window given, the timer gets a new id, and that returned id is the one KillTimer
    // needs. It fires after 3000 ms.
    watchdog = win::SetTimer(nullptr, 0, 3000, end_symbol_popup);
  }
  // The timer stops first, so it can't end a menu of a later test. Keys left in the queue are
  // dropped for the same reason, and the record is restored before the frame and menu members it
  // points to are gone.
  void TearDown() override {
    win::KillTimer(nullptr, watchdog);
    win::DestroyWindow(frame);
    win_testing::drop_posted_messages();
    platform::ui_set_quiet(false);
    *support::app() = saved;
    editing::keep_app_record(nullptr);
  }
  // A missing string becomes "(none)", so the end of a table can be compared like any other entry.
  static std::string entry(int id) {
    const char* text = support::load_module_string(editing::instance(), id);
    return text != nullptr ? text : "(none)";
  }
  dll_control_s saved;
  menu_support menus;
  HWND frame = nullptr;
  win::UINT_PTR watchdog = 0;
};

TEST_F(SymbolSets, ThePopupAnswersTheFunctionChosen) {
  using namespace win;
  struct row {
    const char* name;
    std::vector<WPARAM> keys;
    int result;
  };
  // Eighteen Downs reach the entry that holds the submenu, Right opens it on its first item and
  // Return picks that.
  std::vector<WPARAM> to_fixed_spaces(18, VK_DOWN);
  to_fixed_spaces.push_back(VK_RIGHT);
  to_fixed_spaces.push_back(VK_RETURN);
  const row rows[] = {
      {"the dialog, first", {VK_DOWN, VK_RETURN}, 12680},
      {"the trade mark, last", {VK_UP, VK_RETURN}, 12706},
      {"the first fixed space, in its submenu", to_fixed_spaces, 12660},
      {"no choice", {VK_ESCAPE}, ERROR_CANCEL},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    win_testing::drop_posted_messages();
    // The keys are queued before the popup opens; its own modal loop then takes them from the
    // queue. In the second row, Up with nothing selected yet wraps to the last entry.
    for (WPARAM key : r.keys) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
    const win::POINT at{10, 10};
    EXPECT_EQ(editing::html_symbol_popup(&at), r.result);
  }
  support::app()->menu = nullptr;
  const win::POINT at{10, 10};
  EXPECT_LT(editing::html_symbol_popup(&at), 0) << "no menu support";
}

TEST_F(SymbolSets, TheSetsHaveTheirHeadersRowsAndEnds) {
  HINSTANCE module = nullptr;
  int first = 0;
  // The id answered here is the first header of the third row below.
  EXPECT_EQ(editing::get_unicode_symbol_set(&module, &first), 0);
  EXPECT_EQ(module, editing::instance());
  EXPECT_EQ(first, 2000);
  struct row {
    // The symbol count leaves out the three headers. For 1500 with 99 symbols, the headers are
    // 1500 to 1502, the symbols 1503 to 1601, and 1602 must be missing.
    int first, symbols;
    const char* headers[3];
    const char* first_symbol;
  };
  const row rows[] = {
      {1500, 99, {"DisplayFont: Default", "Charset: ISO-8859", "Description: ISO-8859 Only"},
       "0x0026 | &amp; | ISO-8859-1 | & | Alt+0038 | AMPERSAND"},
      {1700, 189, {"DisplayFont: Symbol", "Charset: Symbol", "Description: Symbol"},
       "0x0020 |  | Symbols | 0x0020 |  | SPACE"},
      {2000, 1165, {"DisplayFont: Unicode", "Charset: Unicode", "Description: General Unicode Set"},
       "0x0020 |  | ASCII | 0x0020 | Alt+0032 | SPACE"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.first);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(entry(r.first + i), r.headers[i]);
    EXPECT_EQ(entry(r.first + 3), r.first_symbol);
    EXPECT_NE(entry(r.first + 2 + r.symbols), "(none)") << "the last symbol";
    EXPECT_EQ(entry(r.first + 3 + r.symbols), "(none)") << "the set ends";
    // Six fields, the picker's field sizes kept.
    for (int id = r.first + 3; id < r.first + 3 + r.symbols; ++id) {
      const std::string text = entry(id);
      std::vector<std::string> fields;
      size_t from = 0;
      // Splits on the three-character separator and keeps empty fields: in "0x0020 |  | Symbols"
      // the second search starts at the next separator and yields an empty string.
      for (size_t bar; (bar = text.find(" | ", from)) != std::string::npos; from = bar + 3)
        fields.push_back(text.substr(from, bar - from));
      // The last field has no separator after it, so the loop leaves it over.
      fields.push_back(text.substr(from));
      ASSERT_EQ(fields.size(), 6u) << text;
      // The lengths are in bytes, and the strict limits leave room for a terminating null.
      EXPECT_LT(fields[1].size(), 16u) << text;
      EXPECT_LT(fields[2].size(), 40u) << text;
      EXPECT_LT(fields[5].size(), 128u) << text;
    }
  }
  // The euro of the Windows-1252 block is its Unicode code with its byte.
  bool euro = false;
  // A prefix test finds the euro row of the ANSI group; its fourth field must hold the single byte
  // 0x80, not a UTF-8 sequence.
  for (int id = 2003; id < 2003 + 1165; ++id)
    if (entry(id).rfind("0x20AC | &euro; | ANSI", 0) == 0) euro = entry(id).find(" | \x80 | Alt+0128 | EURO SIGN") != std::string::npos;
  EXPECT_TRUE(euro);
}

TEST_F(SymbolSets, TheGroupListsEndWhereTheDialogStopsReading) {
  struct row {
    int first;
    std::vector<std::string> names;
  };
  const row rows[] = {
      {1200, {"ISO-8859-1"}},
      {1205, {"Symbols"}},
      {1210,
       {"All", "ASCII", "ANSI", "Currency", "Diacritical", "Drawing", "SGML/HTML", "Mathematical", "Symbols",
        "Typographical", "Arabic", "Cyrillic", "Greek", "Hebrew", "Latin"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.first);
    // The names sit on consecutive ids, and the first missing id marks the end. The fifteen names
    // from 1210 run to 1224, so 1225 must stay unused, as must 1201 and 1206 after the one-name
    // lists.
    for (size_t i = 0; i < r.names.size(); ++i) EXPECT_EQ(entry(r.first + static_cast<int>(i)), r.names[i]);
    EXPECT_EQ(entry(r.first + static_cast<int>(r.names.size())), "(none)");
  }
}

}  // namespace
