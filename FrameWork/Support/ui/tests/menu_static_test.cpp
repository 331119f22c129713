// The static forwards to the application's menu_support: they answer as
// the object does, and without a valid object they report the forward's
// own name and give its failure value.
#include "FrameWork/Support/ui/menu_static.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"

using namespace win;

namespace {

// An arbitrary handle, not a loaded module. It ties the registered reader to load_functions, so
// both must get the same value.
HINSTANCE const static_module = reinterpret_cast<HINSTANCE>(0x574AE);
// Answers one id; nullptr stands for no entry at the other ids.
const char* read_static_entry(int id) { return id == 11201 ? "FILE_SAVE|||File||&Save|||<B>Save</B>" : nullptr; }

class MenuStatic : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests change the menu pointer in the shared record, so the whole record is copied here
    // and put back in TearDown, before the fixture's own menu object is destroyed.
    saved = *support::app();
    platform::ui_set_quiet(true);
    support::register_string_table(static_module, read_static_entry);
    // The reader must be registered by now, since the load takes its entries from it.
    menu.load_functions(static_module, 11000, 12000, 1);
  }
  void TearDown() override {
    support::register_string_table(static_module, nullptr);
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }
  dll_control_s saved;
  menu_support menu;
};

TEST_F(MenuStatic, ForwardsToTheApplicationsObject) {
  support::app()->menu = &menu;
  int id = 0;
  EXPECT_EQ(menu_static::find_function("FILE_SAVE", &id, nullptr), 0);
  EXPECT_EQ(id, 11201);
  char code[64] = {};
  EXPECT_EQ(menu_static::find_function(11201, code, nullptr), 0);
  EXPECT_STREQ(code, "FILE_SAVE");
  // 17001 is outside the loaded range 11000 to 12000, yet the status call returns 0.
  EXPECT_EQ(menu_static::get_function_status(17001, 0), 0);
  HMENU popup = CreatePopupMenu();
  EXPECT_EQ(menu_static::append_item(popup, 5, "x", 1), 0);
  EXPECT_EQ(menu_static::find_command(popup, 5), 0);
  DestroyMenu(popup);
}

TEST_F(MenuStatic, WithoutAnObjectEachForwardReportsItsName) {
  // The lambdas capture nothing, so they convert to plain function pointers. The failure value
  // differs: 0 for append_file_history and load_menu_object, ERROR_CONDITION for the others.
  struct {
    const char* name;
    int (*call)();
    int failure;
  } cases[] = {
      {"menu_static::find_function", [] { return menu_static::find_function("X", nullptr, nullptr); }, ERROR_CONDITION},
      {"menu_static::find_function", [] { return menu_static::find_function(1, nullptr, nullptr); }, ERROR_CONDITION},
      {"menu_static::get_function_status", [] { return menu_static::get_function_status(1, 0); }, ERROR_CONDITION},
      {"menu_static::append_file_history", [] { return menu_static::append_file_history(nullptr, 9001); }, 0},
      {"menu_static::load_menu_object",
       [] { return menu_static::load_menu_object(static_module, "Any") ? 1 : 0; }, 0},
      {"menu_static::release_icon_cache", [] { return menu_static::release_icon_cache(); }, ERROR_CONDITION},
  };
  support::app()->menu = nullptr;
  for (auto& c : cases) {
    // Read anew for each case, so that boxes + 1 means exactly one report per call, even in quiet
    // mode.
    uint64_t boxes = platform::ui_box_count();
    EXPECT_EQ(c.call(), c.failure) << c.name;
    EXPECT_EQ(platform::ui_box_count(), boxes + 1) << c.name;
    EXPECT_NE(platform::ui_last_box_text().find(c.name), std::string::npos) << platform::ui_last_box_text();
  }
  // The second find_function form reports step 2.
  menu_static::find_function(1, nullptr, nullptr);
  // The loop ended with release_icon_cache's text as the last one; the repeated call above brings
  // back the text to be checked.
  EXPECT_NE(platform::ui_last_box_text().find("error 2 at"), std::string::npos) << platform::ui_last_box_text();
}

}  // namespace
