// Menu state: function status by the rules and the derived class, binding
// submenu records to the main menu, enabling items from an edit state, the
// status texts of WM_MENUSELECT, file-history entries and the key chord.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/file_history.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

HINSTANCE const state_module = reinterpret_cast<HINSTANCE>(0x5747E);
std::map<int, std::string> state_entries;
const char* read_state_entry(int id) {
  auto it = state_entries.find(id);
  return it == state_entries.end() ? nullptr : it->second.c_str();
}

// The frame's menu class as far as these tests need it: it answers for the
// frame 0, for docks 17 and for views 1, and keeps the status text.
class status_frame_menu : public menu_support {
 public:
  int get_function_status_for_frame(int, uint32_t) override { return 0; }
  int get_function_status_for_dock(int, uint32_t) override { return 17; }
  int get_function_status_for_view(int, uint32_t) override { return 1; }
  int set_status(const char* text) override {
    status = text;
    return 0;
  }
  std::string status;
};

const menu_status_s status_rules[] = {{11001, MSR_FRAME}, {11002, MSR_PROJECT}, {11003, MSR_EDGAR},
                                      {11004, MSR_INFO_VIEW}, {11005, 0}, {0, 0}};

class MenuState : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = *support::app();
    platform::ui_set_quiet(true);
    support::register_string_table(state_module, read_state_entry);
    state_entries = {
        {11001, "FRAME_THING||||||||<B>Frame thing</B>"},
        {11200, "FILE_POPUP|G||File||&File|||<B>File menu</B>\rFiles."},
        {11201, "FILE_SAVE|||||&Save|||<B>Save (Ctrl+S)</B>\rSaves."},
        {11202, "EDIT_UNDO|||||&Undo|||"},
        {11203, "EDIT_GRAYED|||||&Grayed|||"},
        {11204, "NOT_IN_MENU|||||&Absent|||"},
    };
    menu.load_functions(state_module, 10000, 20000, 1);
    menu.set_status_table(status_rules);
  }
  void TearDown() override {
    support::register_string_table(state_module, nullptr);
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }
  dll_control_s saved;
  status_frame_menu menu;
};

HMENU menu_with_popups(int count) {
  HMENU bar = CreateMenu();
  for (int i = 0; i < count; ++i) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(20000 + i), "item");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "popup");
  }
  return bar;
}

TEST_F(MenuState, FunctionStatusByRulesAndTheDerivedClass) {
  struct {
    int id;
    uint32_t flags;
    int status;
  } cases[] = {
      {17001, 0, 0},        {17002, 0, 1}, {17499, 0, 1}, {9005, 0, 1}, {11088, 0, 0},
      {11001, 0, 0},        // rule 0x1: the frame says no
      {11002, 0, 0},        // no project open
      {11003, 0, 0},        // no EDGAR library
      {11004, 0, 1},        // no information view
      {11005, 0, 1},        // a rule without bits
      {12345, 0, 1},        // in no table: the view
      {12345, MF_DOCK, 17},  // with the dock bit: the dock
  };
  for (auto& c : cases) EXPECT_EQ(menu.get_function_status(c.id, c.flags), c.status) << c.id;
  support::app()->l_m_id = 11201;
  std::strcpy(support::app()->fnProject, "/p/project.vxp");
  EXPECT_EQ(menu.get_function_status(11088, 0), 1);
  EXPECT_EQ(menu.get_function_status(11002, 0), 1);
  support::app()->flags |= 1ull << 44;  // everything available
  EXPECT_EQ(menu.get_function_status(17001, 0), 1);
}

TEST_F(MenuState, SyncMenuBindsSubmenuRecords) {
  // Records with 'P' take the submenus in depth-first order.
  HMENU two = menu_with_popups(2);
  menu_function_s r{};
  struct {
    HMENU main;
    int p_records;
    int result;
    const char* step;
  } cases[] = {
      {two, 1, ERROR_CONDITION, "error 3 at"},
      {menu_with_popups(1), 2, ERROR_CONDITION, "error 2 at"},
      {menu_with_popups(65), 0, ERROR_OVERFLOW, "error 1 at"},
  };
  for (auto& c : cases) {
    status_frame_menu fresh;
    fresh.load_functions(state_module, 11200, 11201, 1);
    for (int i = 0; i < c.p_records; ++i) {
      r = {};
      r.FunctionID = 11500 + i;
      std::strcpy(r.EnableState, "P");
      fresh.add_function_record(&r);
    }
    EXPECT_EQ(fresh.sync_menu(c.main), c.result);
    EXPECT_NE(platform::ui_last_box_text().find(c.step), std::string::npos) << platform::ui_last_box_text();
    DestroyMenu(c.main);
  }

  HMENU main = menu_with_popups(1);
  HMENU file = GetSubMenu(main, 0);
  AppendMenuA(file, MF_STRING, 11201, "&Save");
  status_frame_menu fresh;
  fresh.load_functions(state_module, 11200, 11205, 1);
  r = {};
  r.FunctionID = 11600;
  std::strcpy(r.EnableState, "P");
  std::strcpy(r.LongDescription, "<B>The popup</B>");
  fresh.add_function_record(&r);
  ASSERT_EQ(fresh.sync_menu(main), 0);
  EXPECT_EQ(fresh.get_popup_count(), 1);
  fresh.find_function(11600, nullptr, &r);
  EXPECT_EQ(r.PopupHandle, file);
  fresh.find_function(11201, nullptr, &r);
  EXPECT_EQ(r.ControlFlags & MF_IN_MAIN_MENU, MF_IN_MAIN_MENU);
  fresh.find_function(11204, nullptr, &r);
  EXPECT_EQ(r.ControlFlags & MF_IN_MAIN_MENU, 0u);

  // The status text of a submenu is its record's description.
  fresh.menu_select((static_cast<WPARAM>(MF_POPUP) << 16) | 0, reinterpret_cast<LPARAM>(main));
  EXPECT_EQ(fresh.status, "<B>The popup</B>");
  DestroyMenu(main);
}

TEST_F(MenuState, InitMenuEnablesByTheEditState) {
  HMENU main = menu_with_popups(1);
  HMENU file = GetSubMenu(main, 0);
  for (int id : {11201, 11202, 11203}) AppendMenuA(file, MF_STRING, static_cast<UINT_PTR>(id), "x");
  AppendMenuA(file, MF_STRING, 11204, "not synced");
  // Enable letters come with the run-time record: rebuild the table with them.
  status_frame_menu fresh;
  fresh.load_functions(state_module, 11200, 11201, 1);
  struct {
    int id;
    const char* letters;
  } records[] = {{11201, "C"}, {11202, "U"}, {11203, "D"}, {11600, "P"}};  // P: the File submenu
  for (auto& rec : records) {
    menu_function_s r{};
    r.FunctionID = rec.id;
    std::strcpy(r.EnableState, rec.letters);
    fresh.add_function_record(&r);
  }
  menu_function_s absent{};
  absent.FunctionID = 11204;
  std::strcpy(absent.EnableState, "D");
  ASSERT_EQ(fresh.sync_menu(main), 0);
  fresh.add_function_record(&absent);  // added after the sync: not in the menu
  menu_app_state_s state{};
  state.menu = main;
  state.undo = 1;
  ASSERT_EQ(fresh.init_menu(&state), 0);
  EXPECT_EQ(GetMenuState(main, 11201, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));  // no changes
  EXPECT_EQ(GetMenuState(main, 11202, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(GetMenuState(main, 11203, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));  // D: always
  EXPECT_EQ(GetMenuState(main, 11204, MF_BYCOMMAND) & MF_GRAYED, 0u);  // left alone
  state.changes = 3;
  fresh.init_menu(&state);
  EXPECT_EQ(GetMenuState(main, 11201, MF_BYCOMMAND) & MF_GRAYED, 0u);
  DestroyMenu(main);
}

TEST_F(MenuState, StatusTextsOfMenuSelect) {
  menu.set_quick_key_text(menu.find_function(11201, nullptr, nullptr), "Ctrl+Shift+S");
  struct {
    WPARAM wparam;
    LPARAM lparam;
    const char* text;
  } cases[] = {
      {0xFFFF0000, 0, "Ready"},
      {(0x2000ull << 16) | 0xF060, 1, "Close application window (exit)"},
      {(0x2000ull << 16) | 0xF000, 1, "Resize application window"},
      {(0x2010ull << 16) | 0, 1, "System Menu for Application"},
      {(0x2000ull << 16) | 0xF999, 1, "System menu item"},
      {11201, 1, "<B>Save (Ctrl+Shift+S)</B>\rSaves."},
      {12999, 1, ""},
  };
  for (auto& c : cases) {
    menu.menu_select(c.wparam, c.lparam);
    EXPECT_EQ(menu.status, c.text) << std::hex << c.wparam;
  }
  support::app()->dev_flag = 1;
  menu.menu_select(12999, 1);
  EXPECT_EQ(menu.status, "[12999]");
}

TEST_F(MenuState, FileHistoryEntries) {
  std::string folder = (std::filesystem::temp_directory_path() / "menu_state_history").string();
  std::filesystem::create_directories(folder);
  std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s/settings.ini", folder.c_str());
  file::fhl_destroy();

  HMENU empty = CreatePopupMenu();
  ASSERT_EQ(menu.append_file_history(empty, 9001), 0);
  char text[300];
  ASSERT_EQ(GetMenuItemCount(empty), 1);
  GetMenuStringA(empty, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "(none)");
  HMENU full = CreatePopupMenu();
  AppendMenuA(full, MF_STRING, 100, "Open");
  ASSERT_EQ(menu.append_file_history(full, 9001), 0);
  EXPECT_EQ(GetMenuItemCount(full), 1);  // nothing to add

  for (int i = 1; i <= 11; ++i) file::fhl_add_file((folder + "/file&" + std::to_string(i) + ".htm").c_str());
  ASSERT_EQ(menu.append_file_history(full, 9001), 0);
  EXPECT_EQ(GetMenuItemCount(full), 12);  // Open, a separator and ten entries
  GetMenuStringA(full, 9010, text, sizeof text, MF_BYCOMMAND);
  EXPECT_EQ(std::string(text).substr(0, 5), "1&0  ");
  GetMenuStringA(full, 9001, text, sizeof text, MF_BYCOMMAND);
  EXPECT_EQ(std::string(text).substr(0, 4), "&1  ");
  EXPECT_NE(std::string(text).find("/file&&"), std::string::npos) << text;  // '&' doubled
  // Appending again replaces the entries instead of adding more.
  ASSERT_EQ(menu.append_file_history(full, 9001), 0);
  EXPECT_EQ(GetMenuItemCount(full), 13);  // a second separator, the same ten entries
  // Without a menu: harmless while the list has not changed, a fault after.
  uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(menu.append_file_history(nullptr, 9001), 0);
  EXPECT_EQ(platform::ui_box_count(), boxes);
  file::fhl_add_file((folder + "/one_more.htm").c_str());
  EXPECT_LT(menu.append_file_history(nullptr, 9001), 0);
  EXPECT_NE(platform::ui_last_box_text().find("append_file_history"), std::string::npos);

  char path[4096];
  EXPECT_EQ(menu.get_file_history_menu_entry(9003, path), 0);
  menu.menu_select(9003, reinterpret_cast<LPARAM>(full));
  EXPECT_EQ(menu.status, std::string("<B>Open File/URL:   </B>") + path);
  EXPECT_EQ(menu.get_file_history_entry(10, path), ERROR_PARAMETER);
  DestroyMenu(empty);
  DestroyMenu(full);
  file::fhl_destroy();
  std::filesystem::remove_all(folder);
}

TEST_F(MenuState, KeyChordTakesTheSecondKey) {
  support::app()->menu = &menu;
  struct {
    UINT message;
    WPARAM key;
    int result;
  } cases[] = {
      {WM_CHAR, 13, 13},    // Enter
      {WM_CHAR, 1, 1},      // Ctrl+A
      {WM_CHAR, '7', '7'},  // a digit
      {WM_CHAR, 'x', ERROR_EOD},
      {WM_LBUTTONDOWN, 0, ERROR_EOD},  // a click ends the wait
  };
  for (auto& c : cases) {
    PostMessageA(nullptr, c.message, c.key, 0);
    EXPECT_EQ(menu_support::catch_control_key("Second key?"), c.result) << c.key;
    EXPECT_EQ(menu.status, "Ready");
  }
  support::app()->menu = nullptr;
}

// No message at all: the wait still ends (after its five seconds) instead
// of blocking for ever.
TEST_F(MenuState, KeyChordEndsWithoutAnyMessage) {
  win_testing::drop_posted_messages();
  MSG msg;
  EXPECT_EQ(menu_support::catch_control_key(nullptr), ERROR_EOD);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));  // no stray timer message
}

}  // namespace
