// Menus of menu_support: building from texts and id lists, items with the
// family's owner drawing, substitutes for resource menus, popups with their
// return codes (driven by keys posted before the loop, each loop under a
// watchdog), the extensions popup and loading a tool control.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

HINSTANCE const menus_module = reinterpret_cast<HINSTANCE>(0x5748E);
std::map<int, std::string> menus_entries;
const char* read_menus_entry(int id) {
  auto it = menus_entries.find(id);
  return it == menus_entries.end() ? nullptr : it->second.c_str();
}

// The frame: records the commands it receives and hands measuring and
// drawing of menu items to the application's menu_support.
std::vector<WPARAM> commands;
LRESULT frame_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) commands.push_back(wparam);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void end_menu_watchdog(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

class menu_state_frame : public menu_support {
 public:
  int set_menu_state(HMENU menu) override {
    state_menus.push_back(menu);
    popup_open_seen = (support::app()->menu_flags & MENU_POPUP_OPEN) != 0;
    return 0;
  }
  std::vector<HMENU> state_menus;
  bool popup_open_seen = false;
};

// A menu template: "Popup" > { "&Cut" 301, "&Copy" 302 }.
std::vector<uint8_t> popup_template() {
  std::vector<uint8_t> bytes{0, 0, 0, 0};
  auto word = [&](uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  };
  auto text = [&](const char* t) {
    for (; *t; ++t) word(static_cast<uint8_t>(*t));
    word(0);
  };
  word(MF_POPUP | MF_END);
  text("Popup");
  word(0);
  word(301);
  text("&Cut");
  word(MF_END);
  word(302);
  text("&Copy");
  return bytes;
}

class MenuBuilding : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = frame_proc;
    wc.lpszClassName = "menus_test_frame";
    RegisterClassExA(&wc);
    auto bytes = popup_template();
    add_menu_resource(menus_module, "EditPopup", bytes.data(), bytes.size());
  }
  void SetUp() override {
    saved = *support::app();
    platform::ui_set_quiet(true);
    support::register_string_table(menus_module, read_menus_entry);
    menus_entries = {
        {11201, "FILE_SAVE|||File||&Save|||<B>Save</B>"},
        {11300, "TOOLS_POPUP|||Tools||&Tools|||"},
        {17010, "EXT_ONE|||Extension Tools||One|||<B>One</B>"},
        {17011, "EXT_TWO|||extension||Two|||<B>Two</B>"},
        {17012, "NOT_EXT|||Other||Three|||"},
    };
    menu.load_functions(menus_module, 10000, 20000, 1);
    frame = CreateWindowExA(0, "menus_test_frame", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr, nullptr);
    support::app()->hwFrame = frame;
    support::app()->hAppInst = menus_module;
    support::app()->menu = &menu;
    support::app()->menu_flags = 0;
    commands.clear();
    watchdog = SetTimer(nullptr, 0, 3000, end_menu_watchdog);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    DestroyWindow(frame);
    win_testing::drop_posted_messages();
    support::register_string_table(menus_module, nullptr);
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }
  static std::string text_of(HMENU menu, int position) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
  }
  static UINT type_of(HMENU menu, int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
    return info.fType;
  }
  static uintptr_t data_of(HMENU menu, int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
    return info.dwItemData;
  }
  void post_keys(std::initializer_list<WPARAM> keys) {
    for (WPARAM key : keys) PostMessageA(frame, WM_KEYDOWN, key, 0);
  }

  dll_control_s saved;
  menu_state_frame menu;
  HWND frame = nullptr;
  UINT_PTR watchdog = 0;
};

TEST_F(MenuBuilding, MenusFromTexts) {
  const char* texts[] = {"&New", "separator", "-&Gone", "popup Sub", "Inner", "endpopup", "Last", nullptr};
  HMENU bar = menu_support::create_menu(texts, 0, nullptr);
  ASSERT_NE(bar, nullptr);
  HMENU popup = GetSubMenu(bar, 0);  // one untitled popup holds the entries
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(GetMenuItemCount(popup), 5);
  // The running id counts every text, separators and popup markers too.
  EXPECT_EQ(GetMenuItemID(popup, 0), 0x8000u);
  EXPECT_EQ(GetMenuItemID(popup, 1), 1u);
  EXPECT_EQ(GetMenuItemID(popup, 2), 0x8002u);
  EXPECT_EQ(GetMenuState(popup, 2, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(text_of(popup, 2), "&Gone");
  EXPECT_EQ(text_of(popup, 3), "Sub");
  EXPECT_EQ(GetMenuItemID(GetSubMenu(popup, 3), 0), 0x8004u);
  EXPECT_EQ(GetMenuItemID(popup, 4), 0x8006u);
  DestroyMenu(bar);

  const char* in_bar[] = {"A", "B", nullptr};
  const int ids[] = {501, 502};
  bar = menu_support::create_menu(in_bar, CM_MENU_BAR, ids);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetMenuItemID(bar, 1), 502u);
  DestroyMenu(bar);

  // Broken nesting leaves no menu and the error as the thread's last error.
  struct {
    std::vector<const char*> texts;
    bool built;
  } cases[] = {
      {{"popup File", "New", "endpopup", "endpopup", nullptr}, false},
      {{"popup", "popup", "popup", "popup", "popup", nullptr}, false},  // a fifth open submenu
      {{"popup", "popup", "popup", "popup", "x", "endpopup", nullptr}, true},
  };
  for (auto& c : cases) {
    SetLastError(0);
    HMENU made = menu_support::create_menu(c.texts.data(), 0, nullptr);
    EXPECT_EQ(made != nullptr, c.built) << c.texts.size();
    if (made) DestroyMenu(made);
    else EXPECT_EQ(static_cast<int>(GetLastError()), ERROR_OVERFLOW);
  }
}

TEST_F(MenuBuilding, MenusFromFunctionIds) {
  const int ids[] = {11201, CM_SEPARATOR, CM_POPUP, 11300, 17010, CM_END_POPUP, 0};
  HMENU bar = menu.create_menu(ids, 0);
  ASSERT_NE(bar, nullptr);
  HMENU popup = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(popup), 3);
  EXPECT_EQ(text_of(popup, 0), "[..]");
  EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(text_of(popup, 2), "&Tools");  // named by the function's menu text
  EXPECT_EQ(GetMenuItemID(GetSubMenu(popup, 2), 0), 17010u);
  DestroyMenu(bar);

  const int unknown_popup[] = {11201, CM_POPUP, 12999, 17010, 0};  // stops at the unknown name
  bar = menu.create_menu(unknown_popup, 0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 1);
  DestroyMenu(bar);
  const int unbalanced[] = {11201, CM_END_POPUP, 0};
  EXPECT_EQ(menu.create_menu(unbalanced, 0), nullptr);
  EXPECT_EQ(static_cast<int>(GetLastError()), ERROR_OVERFLOW);
}

TEST_F(MenuBuilding, ItemsAndOwnerDrawing) {
  HMENU popup = CreatePopupMenu();
  ASSERT_EQ(menu_support::append_item(popup, 10, "Plain", 0), 0);
  support::app()->menu_flags = MENU_OWNER_DRAW;
  ASSERT_EQ(menu_support::append_item(popup, 11, "Drawn", 0), 0);
  ASSERT_EQ(menu_support::append_item(popup, 12, "Refused", 1), 0);
  ASSERT_EQ(menu_support::append_item(popup, 0, 0), 0);  // owner-drawn separator
  ASSERT_EQ(menu_support::insert_item(popup, 0, 9, "First", 0), 0);
  EXPECT_EQ(type_of(popup, 0) & MFT_OWNERDRAW, static_cast<UINT>(MFT_OWNERDRAW));
  EXPECT_EQ(type_of(popup, 1) & MFT_OWNERDRAW, 0u);
  EXPECT_EQ(type_of(popup, 2) & MFT_OWNERDRAW, static_cast<UINT>(MFT_OWNERDRAW));
  EXPECT_EQ(text_of(popup, 2), "Drawn");  // the text stays for the drawing
  EXPECT_EQ(type_of(popup, 3) & MFT_OWNERDRAW, 0u);
  EXPECT_EQ(data_of(popup, 4), MI_SEPARATOR);
  EXPECT_EQ(menu_support::find_command(popup, 12), 3);
  EXPECT_EQ(menu_support::find_command(popup, 77), ERROR_EOD);
  EXPECT_EQ(menu_support::delete_item(popup, 77), ERROR_EOD);
  ASSERT_EQ(menu_support::disable_item(popup, 12), 0);
  EXPECT_EQ(GetMenuState(popup, 12, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  menu_support::enable_item(popup, 12);
  EXPECT_EQ(GetMenuState(popup, 12, MF_BYCOMMAND) & MF_GRAYED, 0u);
  DestroyMenu(popup);

  // find_submenu answers 0 for a match at 0 and for no match alike.
  HMENU bar = CreateMenu();
  menu_support::append_item_popup(bar, "File");
  menu_support::insert_item_popup(bar, 1, "Edit");
  EXPECT_EQ(menu_support::find_submenu(bar, "EDIT"), 1);
  EXPECT_EQ(menu_support::find_submenu(bar, "file"), 0);
  EXPECT_EQ(menu_support::find_submenu(bar, "View"), 0);
  DestroyMenu(bar);
}

TEST_F(MenuBuilding, DuplicateSeparatorsGo) {
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(popup, MF_STRING, 1, "One");
  AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(popup, MF_STRING, 2, "Two");
  support::app()->menu_flags = MENU_OWNER_DRAW;
  menu_support::append_item(popup, 0, 0);  // owner-drawn: not recognised
  AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  ASSERT_EQ(menu_support::delete_duplicate_separators(popup), 0);
  ASSERT_EQ(GetMenuItemCount(popup), 4);
  EXPECT_EQ(GetMenuItemID(popup, 0), 1u);
  EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuItemID(popup, 2), 2u);
  EXPECT_EQ(data_of(popup, 3), MI_SEPARATOR);
  DestroyMenu(popup);
}

TEST_F(MenuBuilding, SubstitutesReplaceResourceMenus) {
  EXPECT_EQ(menu.find_substitute_menu("EditPopup"), ERROR_EOD);  // before the first registration
  HMENU loaded = menu.load_menu_object(menus_module, "EditPopup");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(loaded, 0), 0), 301u);
  DestroyMenu(loaded);

  const int ids[] = {11201, 17010, 0};
  ASSERT_EQ(menu.add_substitute_menu("EditPopup", ids), 0);
  ASSERT_EQ(menu.add_substitute_menu("Other", ids), 0);
  EXPECT_EQ(menu.find_substitute_menu("EditPopup"), 0);
  EXPECT_EQ(menu.find_substitute_menu("editpopup"), ERROR_EOD);  // exact comparison
  loaded = menu.load_menu_object(menus_module, "EditPopup");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(loaded, 0), 1), 17010u);
  DestroyMenu(loaded);
  const int replaced[] = {17011, 0};
  ASSERT_EQ(menu.add_substitute_menu("EditPopup", replaced), 0);  // same entry, new list
  EXPECT_EQ(menu.find_substitute_menu("EditPopup"), 0);
  loaded = menu.load_menu_object(menus_module, "EditPopup");
  EXPECT_EQ(GetMenuItemID(GetSubMenu(loaded, 0), 0), 17011u);
  DestroyMenu(loaded);

  EXPECT_EQ(menu.delete_substitute_menu("EditPopup"), 0);
  EXPECT_EQ(menu.delete_substitute_menu("EditPopup"), ERROR_EOD);
  EXPECT_EQ(menu.find_substitute_slot(), 0);
  ASSERT_EQ(menu.add_substitute_menu("Third", ids), 0);  // takes the free entry
  EXPECT_EQ(menu.find_substitute_menu("Third"), 0);
  EXPECT_EQ(menu.add_substitute_menu(std::string(64, 'n').c_str(), ids), ERROR_OVERFLOW);
  EXPECT_EQ(menu.find_substitute_menu(std::string(64, 'n').c_str()), ERROR_EOD);
  EXPECT_EQ(menu.add_substitute_menu(std::string(63, 'n').c_str(), ids), 0);

  uint64_t boxes = platform::ui_box_count();
  SetLastError(0);
  EXPECT_EQ(menu.load_menu_object(menus_module, "Missing"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINDOWS_API | 1814));
  EXPECT_GT(platform::ui_box_count(), boxes);
  EXPECT_NE(platform::ui_last_box_text().find("Missing"), std::string::npos);
}

TEST_F(MenuBuilding, PopupsReturnOrSendTheCommand) {
  POINT at{10, 10};
  post_keys({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(menu_support::present_popup_menu(menus_module, "EditPopup", &at, 0), 0x20000000 | 302);
  EXPECT_EQ(menu.state_menus.size(), 1u);
  EXPECT_EQ(menu.get_current_popup_menu(), nullptr);  // only while tracking

  post_keys({VK_ESCAPE});
  EXPECT_EQ(static_cast<uint32_t>(menu_support::present_popup_menu(menus_module, "EditPopup", &at, PP_NO_MENU_STATE)),
            0xA2000000u);
  EXPECT_EQ(menu.state_menus.size(), 1u);  // not asked for the menu state

  // Flags 0x4: the system sends the command to the frame.
  support::app()->menu_flags = MENU_MARK_POPUP;
  post_keys({VK_DOWN, VK_RETURN});
  EXPECT_EQ(menu_support::present_popup_menu(menus_module, "EditPopup", &at, PP_SEND_COMMAND), 0);
  EXPECT_TRUE(menu.popup_open_seen);
  EXPECT_EQ(support::app()->menu_flags & MENU_POPUP_OPEN, 0u);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0] & 0xFFFF, 301u);

  post_keys({VK_DOWN, VK_RETURN});
  EXPECT_EQ(menu.track_popup_return_code(menus_module, "EditPopup", &at), 301);
  post_keys({VK_ESCAPE});
  EXPECT_EQ(menu.track_popup_return_code(menus_module, "EditPopup", &at), ERROR_CANCEL);
  HMENU own = CreatePopupMenu();
  AppendMenuA(own, MF_STRING, 44, "Own");
  post_keys({VK_DOWN, VK_RETURN});
  EXPECT_EQ(menu.track_popup(own, &at, nullptr, PP_RETURN_COMMAND), 44);
  EXPECT_TRUE(IsMenu(own));  // the caller's menu stays
  DestroyMenu(own);

  // Failures: a missing resource, no application object, no frame window.
  EXPECT_EQ(menu_support::present_popup_menu(menus_module, "Missing", &at, 0), ERROR_WINDOWS_API | 1814);
  EXPECT_EQ(support::app()->menu_flags & MENU_POPUP_OPEN, 0u);
  EXPECT_EQ(menu.track_popup(menus_module, "Missing", &at, nullptr), ERROR_WINDOWS_API | 1814);
  support::app()->hwFrame = nullptr;
  EXPECT_EQ(menu.track_popup_return_code(own, &at), ERROR_CONTEXT);
  support::app()->menu = nullptr;
  EXPECT_EQ(menu_support::present_popup_menu(menus_module, "EditPopup", &at, 0), ERROR_EOD);
}

TEST_F(MenuBuilding, ExtensionFunctions) {
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 1, "Before");
  ASSERT_EQ(menu.append_extensions_popup(popup, nullptr, 1), 0);
  // Classes that begin with "Extension" in any case, after a separator.
  ASSERT_EQ(GetMenuItemCount(popup), 4);
  EXPECT_EQ(GetMenuItemID(popup, 2), 17010u);
  EXPECT_EQ(GetMenuItemID(popup, 3), 17011u);
  DestroyMenu(popup);

  POINT at{5, 5};
  post_keys({VK_DOWN, VK_DOWN, VK_RETURN});
  ASSERT_EQ(menu.display_extensions_popup(&at), 0);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0] & 0xFFFF, 17011u);
  // No function of the class: only the "none" entry.
  post_keys({VK_DOWN, VK_RETURN});
  ASSERT_EQ(menu.display_extensions_popup(&at, "Nothing"), 0);
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1] & 0xFFFF, static_cast<WPARAM>(EXTENSION_NONE));
}

struct tool_request_copy {
  int32_t kind, function_id, spacer_value;
  std::string description;
};
std::vector<tool_request_copy> tool_requests;
LRESULT tool_answer = 0x20000000;

LRESULT tool_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == 3072 && wparam == 0) {
    auto* words = reinterpret_cast<const int32_t*>(lparam);
    if (words[0] != 64) return static_cast<int32_t>(0x87000001u);
    const char* description = *reinterpret_cast<const char* const*>(reinterpret_cast<const char*>(lparam) + 56);
    tool_requests.push_back({words[1], words[2], words[4], description ? description : ""});
    return tool_answer;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(MenuBuilding, ToolControlTakesButtonsAndSpacers) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = tool_proc;
  wc.lpszClassName = "menus_test_tool";
  RegisterClassExA(&wc);
  HWND tool = CreateWindowExA(0, "menus_test_tool", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  tool_requests.clear();
  tool_answer = 0x20000000;
  const int ids[] = {11201, 0x50000 | 12, 17010, 0};
  ASSERT_EQ(menu.tool_control_load(tool, ids), 0);
  ASSERT_EQ(tool_requests.size(), 3u);
  EXPECT_EQ(tool_requests[0].kind, 0x20000);
  EXPECT_EQ(tool_requests[0].function_id, 11201);
  EXPECT_EQ(tool_requests[0].description, "<B>Save</B>");
  EXPECT_EQ(tool_requests[1].kind, 0x50000);
  EXPECT_EQ(tool_requests[1].spacer_value, 12);

  struct {
    std::vector<int> ids;
    LRESULT answer;
    int result;
  } cases[] = {
      {{11201, 12999, 0}, 0x20000000, ERROR_SOFT | 1},    // an unknown function after one sent
      {{0x70000 | 3, 0}, 0x20000000, ERROR_SOFT},         // an unknown kind
      {{11201, 0}, static_cast<int32_t>(0x87000001u), static_cast<int>(0x87000001u)},  // the control's error
      {{11201, 0}, 1, ERROR_SOFT},                        // an answer that is not "handled"
  };
  for (auto& c : cases) {
    tool_answer = c.answer;
    EXPECT_EQ(menu.tool_control_load(tool, c.ids.data()), c.result);
  }
  DestroyWindow(tool);
}

}  // namespace
