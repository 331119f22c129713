// Menus and strings compiled from a .rc text at build time, read back
// through the window layer's menus and the module string tables.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/string_table.h"
#include "Platform/win/menu.h"

int register_ui_test_resources(HINSTANCE module);

using namespace win;

namespace {

HINSTANCE test_module() {
  static const char mark = 0;
  return const_cast<char*>(&mark);
}

std::string item_text(HMENU menu, int position) {
  char text[128] = "";
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(CompiledResourcesTest, MenusKeepTheirTreeIdsAndOptions) {
  ASSERT_EQ(register_ui_test_resources(test_module()), 0);
  HMENU bar = LoadMenuA(test_module(), "main_menu");  // names ignore case
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(item_text(bar, 0), "&File");
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(item_text(file, 0), "&Open...\tCtrl+O");
  EXPECT_EQ(GetMenuItemID(file, 0), 101u);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  HMENU recent = GetSubMenu(file, 2);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(GetMenuItemID(recent, 0), 200u);
  EXPECT_TRUE(GetMenuState(recent, 200, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(recent, 201, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(GetMenuItemID(file, 3), 102u);
  EXPECT_EQ(GetMenuItemID(bar, 1), 103u);
  DestroyMenu(bar);
  EXPECT_EQ(LoadMenuA(test_module(), "OTHER_MENU"), nullptr);
}

TEST(CompiledResourcesTest, StringsKeepTheirEscapes) {
  ASSERT_EQ(register_ui_test_resources(test_module()), 0);
  struct { int id; const char* text; } cases[] = {
      {7400, "Hello, \"world\""}, {7401, "caf\xE9\nline two"}, {7403, "ABC"}, {7402, nullptr}};
  for (auto& c : cases) {
    const char* text = support::load_module_string(test_module(), c.id);
    if (!c.text) {
      EXPECT_EQ(text, nullptr) << c.id;
      continue;
    }
    ASSERT_NE(text, nullptr) << c.id;
    EXPECT_STREQ(text, c.text);
  }
}

}  // namespace
