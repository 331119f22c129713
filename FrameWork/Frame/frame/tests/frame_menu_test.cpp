// The frame's menu object: its two tables, function status without a view,
// menu states over a whole menu and the status line.
#include <map>
#include <set>

#include "FrameWork/Frame/frame/frame_menu.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "Platform/win/menu.h"

namespace {

using frame_jig::FrameTest;
using namespace win;

// The item is found by its id, not its position. An id that is not in the menu leaves the zeroed
// state, which reads as enabled, so a check for "not greyed" alone does not prove that the item
// exists.
UINT state_of(HMENU m, UINT id) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE;
  GetMenuItemInfoA(m, id, FALSE, &info);
  return info.fState;
}

// Both tables end with an id of 0. Each id of the function list must also have a status row, while
// the status table holds many rows the list does not name.
TEST(FrameMenuTables, TheFrameFunctionsAreAllStatusRows) {
  std::set<int> rows;
  int count = 0;
  for (const menu_status_s* s = menu::frame_status_table(); s->id; ++s, ++count) rows.insert(s->id);
  EXPECT_EQ(count, 173);
  // A set keeps one copy of each id, so a repeated row would leave it smaller than the row count.
  EXPECT_EQ(static_cast<int>(rows.size()), count) << "a row is listed twice";
  int functions = 0;
  for (const int* id = menu::frame_functions(); *id; ++id, ++functions) EXPECT_TRUE(rows.count(*id)) << *id;
  EXPECT_EQ(functions, 41);
  for (int id : {16401, 16410, 16421, 16430, 11018, 11042, 10898, 11632}) EXPECT_TRUE(rows.count(id)) << id;
}

TEST(FrameMenuTables, OnlyTheNamedRowsTakeTheirStatusFromElsewhere) {
  // Every row not listed here is always enabled.
  const std::map<int, uint8_t> sourced = {
      {10261, MSR_PROJECT},      {10262, MSR_PROJECT},      {10223, MSR_EDGAR},
      {10224, MSR_PROJECT_ITEM}, {10225, MSR_PROJECT},      {10284, MSR_EDGAR},
      {10285, MSR_PROJECT_ITEM}, {10286, MSR_PROJECT},      {11205, MSR_FRAME},
      {11206, MSR_FRAME},        {11208, MSR_FRAME},        {11306, MSR_FRAME},
      {11307, MSR_FRAME},        {11344, MSR_FRAME},        {14774, MSR_FRAME},
      {14775, MSR_FRAME},        {11309, MSR_APP_WINDOW},   {10802, MSR_APP_WINDOW},
      {10834, MSR_APP_WINDOW},   {10838, MSR_APP_WINDOW},   {14708, MSR_APP_WINDOW},
      {14805, MSR_APP_WINDOW},   {14806, MSR_APP_WINDOW},   {14702, MSR_INFO_VIEW},
      {14703, MSR_MGMT_VIEW}};
  // The count closes the other direction: the loop checks each row against the map, and reaching
  // all 25 entries shows that no listed id is absent from the table.
  int found = 0;
  for (const menu_status_s* s = menu::frame_status_table(); s->id; ++s) {
    auto rule = sourced.find(s->id);
    if (rule == sourced.end()) {
      EXPECT_EQ(s->rules, 0) << s->id;
    } else {
      EXPECT_EQ(s->rules, rule->second) << s->id;
      found++;
    }
  }
  EXPECT_EQ(found, static_cast<int>(sourced.size()));
}

class MenuTest : public FrameTest {
 protected:
  // The base class saves the shared record first. Its TearDown puts the whole record back, and
  // with it the former menu pointer, before this object is destroyed.
  void SetUp() override {
    FrameTest::SetUp();
    support::app()->menu = &object;
  }
  menu object;
};

TEST_F(MenuTest, WithoutAViewFrameRowsAreGreyed) {
  HWND window = make_frame(1 | FW_STATUS_BAR);
  ASSERT_NE(window, nullptr);
  // Status 0 means not available: there is no view that could answer for either id.
  EXPECT_EQ(object.get_function_status_for_frame(11205, 0), 0);
  EXPECT_EQ(object.get_function_status_for_view(12000, 0), 0);
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, MF_STRING, 11205, "Close");
  AppendMenuA(m, MF_STRING, 11209, "Exit");
  AppendMenuA(m, MF_STRING, 14775, "Close All");
  AppendMenuA(m, MF_STRING, 11018, "Find");          // a row of its own: always enabled
  AppendMenuA(m, MF_STRING, 12402, "Next Message");  // no row: the view decides
  // The walk greys 11205 and 14775, whose rows depend on the frame's view, and 12402, which has no
  // row. 11209 and 11018 have rows without a rule and stay enabled.
  EXPECT_EQ(object.set_menu_state(m), 0);
  EXPECT_TRUE(state_of(m, 11205) & MF_GRAYED);
  EXPECT_FALSE(state_of(m, 11209) & MF_GRAYED);
  EXPECT_TRUE(state_of(m, 14775) & MF_GRAYED);
  EXPECT_FALSE(state_of(m, 11018) & MF_GRAYED);
  EXPECT_TRUE(state_of(m, 12402) & MF_GRAYED);
  // The menu was never attached to a window, so nothing else destroys it.
  DestroyMenu(m);
}

// A menu object whose walk fails in one submenu.
class failing_menu : public menu {
 public:
  HMENU failing = nullptr;
  // The base walk enters submenus through this virtual method, so the override can fail for one
  // chosen handle and leave the rest of the walk as it is.
  int set_menu_state(HMENU target) override {
    if (target == failing) return static_cast<int>(0xC8000000u);
    return menu::set_menu_state(target);
  }
};

TEST_F(MenuTest, ANegativeSubmenuResultEndsTheWalk) {
  failing_menu walker;
  HMENU top = CreatePopupMenu(), sub = CreatePopupMenu();
  AppendMenuA(top, MF_STRING, 11205, "Close");
  AppendMenuA(sub, MF_STRING, 11209, "Exit");
  AppendMenuA(top, MF_POPUP, reinterpret_cast<uintptr_t>(sub), "More");
  // This item starts greyed although a finished walk enables it. If it is still greyed, the walk
  // ended before reaching it; the second walk, with no failure set, clears it.
  AppendMenuA(top, MF_STRING | MF_GRAYED, 11302, "Open");
  walker.failing = sub;
  EXPECT_EQ(walker.set_menu_state(top), static_cast<int>(0xC8000000u));
  EXPECT_TRUE(state_of(top, 11205) & MF_GRAYED);  // before the submenu: set
  EXPECT_TRUE(state_of(top, 11302) & MF_GRAYED);  // after it: untouched
  walker.failing = nullptr;
  EXPECT_EQ(walker.set_menu_state(top), 0);
  EXPECT_FALSE(state_of(top, 11302) & MF_GRAYED);
  // Destroying the top menu destroys its submenu too, so sub must not be destroyed separately.
  DestroyMenu(top);
}

TEST_F(MenuTest, TheSameStatusTwiceRepaintsOnce) {
  HWND window = make_frame(1 | FW_STATUS_BAR);
  ASSERT_NE(window, nullptr);
  // The bar is shared by the process and its counter runs on, so only the difference is checked.
  int before = status_bar::bar().repaint_count();
  EXPECT_EQ(object.set_status("Opening"), 0);
  EXPECT_EQ(object.set_status("Opening"), 0);
  EXPECT_EQ(status_bar::bar().repaint_count(), before + 1);
  char text[SB_TEXT_SIZE];
  status_bar::bar().get_left_message(text, nullptr);
  EXPECT_STREQ(text, "Opening");
}

// A range of -1 to -1 loads everything, while 10000 to 10000 asks for a single id. Zero and
// positive results both count as success.
TEST_F(MenuTest, LoadingTheFrameDefinitionsTakesTheWholeRange) {
  EXPECT_GE(object.load_frame_functions(-1, -1), 0);
  EXPECT_GE(object.load_frame_functions(10000, 10000), 0);
}

// Every function of the frame's status table is defined in the frame
// module's string table, under the code names the ribbon files use.
TEST_F(MenuTest, EveryFrameFunctionIsDefined) {
  ASSERT_EQ(object.load_frame_functions(-1, -1), 0);
  int rows = 0;
  // This goes from id to code name; the loop over the names below goes the other way.
  for (const menu_status_s* row = menu::frame_status_table(); row->id; ++row, ++rows) {
    char code[64] = "";
    EXPECT_GE(object.find_function(row->id, code, nullptr), 0) << row->id;
  }
  EXPECT_EQ(rows, 173);
  // Beside the status table's functions, the three of the series and class
  // library's Add menu (10891 to 10893), which have no status of the frame.
  EXPECT_EQ(object.get_function_count(), 173 + 3);
  struct named {
    const char* code;
    int id;
  };
  const named names[] = {{"HELP_POPUP", 11600},     {"FILE_SETTINGS_POPUP", 11365}, {"EDIT_PASTE_POPUP", 11043},
                         {"EDIT_PASTE_TO_NEW_FILE", 11068}, {"EDIT_FIND_POPUP", 11019}, {"EDIT_FIND_IN_FILES", 11021},
                         {"FILE_EXIT", 11209},      {"CADREL_POPUP_10", 16430}};
  for (const named& n : names) {
    // The id is reset for each name so that a failed lookup cannot pass with the previous result.
    int id = 0;
    EXPECT_GE(object.find_function(n.code, &id, nullptr), 0) << n.code;
    EXPECT_EQ(id, n.id) << n.code;
  }
}

}  // namespace
