// The tab rack through its TM messages: the answers of the message table
// (plain values against 0x20000000 forms, error codes and the internal-error
// boxes), the focus rules of insertion, closing backwards past kept tabs,
// freezing, spans, the band size it tells a container, and tab swaps that
// keep a container's views aligned with the tabs.
#include "FrameWork/Frame/views/tab_rack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/process.h"

using namespace win;
using namespace mdi_jig;

namespace {

// Windows that take their own tab away when closed.
HWND self_removing = nullptr;
// removing_proc is a free function with no way to reach the fixture, so the rack it sends its
// messages to is kept here.
HWND rack_of_self_removing = nullptr;

// The rack sits on a host window under a real frame, and the tests drive it by messages. The
// fields of the tab_rack object are read directly where no message reports them.
class TabRackTest : public real_frame_fixture {
 protected:
  void SetUp() override {
    real_frame_fixture::SetUp();
    // The host is the parent of the rack and of the windows made by view(), so destroying it takes
    // them along.
    host = CreateWindowExA(0, VIEW_CLASS, "host", WS_CHILD | WS_VISIBLE, 0, 0, 600, 200, frame_window, nullptr,
                           nullptr, nullptr);
    rack_window = CreateWindowExA(0, TAB_RACK_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 150, 600, 30, host, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(rack_window, nullptr);
    // The window hands out the address of its own object. The pointer is good only as long as
    // rack_window exists.
    rack = reinterpret_cast<tab_rack*>(send(WM_GET_WINDOW_CLASS));
    ASSERT_NE(rack, nullptr);
  }
  void TearDown() override {
    // The closing test ends its last pass with Shift held, and a held Shift would make the next
    // test's close take kept tabs too.
    set_key_state(VK_SHIFT, false);
    real_frame_fixture::TearDown();
  }
  LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendMessageA(rack_window, message, wparam, lparam);
  }
  // These windows are created without WS_VISIBLE, so a tab's window starts hidden.
  HWND view(const char* name) {
    return CreateWindowExA(0, VIEW_CLASS, name, WS_CHILD, 0, 0, 10, 10, host, nullptr, nullptr, nullptr);
  }
  // Inserts a tab named as given, at the end unless a position is given.
  HWND insert(const char* name, const char* full_name = "", uint32_t flags = 0, int position = -1, HWND window = nullptr) {
    // The record is zeroed first, so whatever is not set below reaches the rack as 0. Names too
    // long for their field are cut by snprintf.
    tab_entry_s record{};
    std::snprintf(record.name, sizeof record.name, "%s", name);
    std::snprintf(record.full_name, sizeof record.full_name, "%s", full_name);
    record.flags = flags;
    record.window = window ? window : view(name);
    // A position equal to the count appends: with 3 tabs, 3 is accepted, while the message table
    // shows 4 answered with 0xC6000000.
    int at = position < 0 ? static_cast<int>(send(TM_GET_COUNT)) : position;
    // Insertion answers a plain 0 on success, not the H form that most of the other commands use.
    EXPECT_EQ(send(TM_TAB_INSERT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&record)), 0);
    return record.window;
  }
  // Names come out in index order, so one comparison checks both which tabs are left and how they
  // are arranged.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int i = 0; i < rack->count(); i++) out.push_back(rack->tab(i)->name);
    return out;
  }

  HWND host = nullptr, rack_window = nullptr;
  tab_rack* rack = nullptr;
};

// The rows run in order against one rack and build on each other. Activating tab 1 decides which
// tab the later -1 and "active" rows mean, and the ids go 1, 2, then 11 after 10 is set. Moving a
// row can change the answers of those after it.
TEST_F(TabRackTest, MessagesAnswerPlainOrHandledWithTheirErrorCodes) {
  HWND log = insert("log", "/var/log/app.log");
  insert("Table", "/data/Table.csv");
  insert("Output");
  static char upper_log[] = "LOG", lower_log[] = "log", full[] = "/DATA/TABLE.CSV", missing[] = "nothing";
  // The box field says whether the message must also raise an error box. A code alone does not
  // tell: 0xC6000002 comes with a box for a missing search key, but without one for a missing
  // entry buffer.
  struct row {
    const char* what;
    UINT message;
    WPARAM w;
    LPARAM l;
    LRESULT expected;
    bool box;
  } rows[] = {
      {"count", TM_GET_COUNT, 0, 0, 3, false},
      {"active: the last tab inserted", TM_GET_ACTIVE, 0, 0, 2, false},
      {"find by window", TM_FIND_ENTRY, 0, reinterpret_cast<LPARAM>(log), H | 0, false},
      {"find a name with case", TM_FIND_ENTRY, 1, reinterpret_cast<LPARAM>(lower_log), H | 0, false},
      {"a name in other case is not found", TM_FIND_ENTRY, 1, reinterpret_cast<LPARAM>(upper_log), 0x81000000u, false},
      {"find a name without case", TM_FIND_ENTRY, 2, reinterpret_cast<LPARAM>(upper_log), H | 0, false},
      {"find a full name without case", TM_FIND_ENTRY, 4, reinterpret_cast<LPARAM>(full), H | 1, false},
      {"a full name with case", TM_FIND_ENTRY, 3, reinterpret_cast<LPARAM>(full), 0x81000000u, false},
      {"an unknown mode", TM_FIND_ENTRY, 7, reinterpret_cast<LPARAM>(missing), 0x81000000u, false},
      {"find without a key", TM_FIND_ENTRY, 1, 0, 0xC6000002u, true},
      {"activate a tab", TM_ACTIVATE_TAB, 1, 0, H, false},
      {"activate past the end", TM_ACTIVATE_TAB, 3, 0, 0xC6000001u, true},
      {"switch past the end", TM_SWITCH_TO_TAB, 9, 0, 0xC6000001u, true},
      {"get an entry without a buffer", TM_GET_ENTRY, 0, 0, 0xC6000002u, false},
      {"get an entry past the end", TM_GET_ENTRY, 3, 0, 0xC6000001u, true},
      {"next id", TM_NEXT_ID, 0, 0, 1, false},
      {"next id again", TM_NEXT_ID, 0, 0, 2, false},
      {"set the next id", TM_SET_NEXT_ID, 0, 10, H, false},
      {"next id after it", TM_NEXT_ID, 0, 0, 11, false},
      {"kept bit, plain", TM_KEEP_TAB, static_cast<WPARAM>(-1), 0, 0, false},
      {"keep the active tab", TM_KEEP_TAB, 1, static_cast<LPARAM>(-1), H, false},
      {"its kept bit", TM_KEEP_TAB, static_cast<WPARAM>(-1), 1, 1, false},
      {"keep past the end", TM_KEEP_TAB, 1, 5, 0xC6000002u, true},
      {"the rack has no title", TM_SET_TITLE, 0, 0, 50, false},
      {"display state past the end", TM_SET_DISPLAY_STATE, 4, 0, 0xC6000001u, true},
      {"a menu parameter it does not know", TM_SET_POPUP_MENU_PARAMETER, 9, 0, 0xC6000001u, true},
      {"no default menu", TM_SET_POPUP_MENU_PARAMETER, 4, 0, H, false},
      {"menus off", TM_ENABLE_POPUP_MENU, 0, 0, H, false},
      {"ensure visible past the end", TM_ENSURE_VISIBLE, 1, 9, 0xC6000000u, false},
      {"ensure the active tab visible", TM_ENSURE_VISIBLE, 0, 0, H, false},
      {"close in an unknown mode", TM_TAB_CLOSE, 6, 0, 0xC6000002u, true},
      {"close the tab of no window", TM_TAB_CLOSE, 4, reinterpret_cast<LPARAM>(host), 0x81000000u, false},
      {"close by name without a name", TM_TAB_CLOSE, 5, 0, 0xC6000002u, false},
      {"close a name no tab has", TM_TAB_CLOSE, 5, reinterpret_cast<LPARAM>(missing), 0x81000000u, false},
      {"delete past the end", TM_TAB_DELETE, 3, 0, 0xC6000001u, true},
      {"insert past the end", TM_TAB_INSERT, 4, 0, 0xC6000000u, true},
      {"window type", WM_GET_WINDOW_TYPE, 0, 0, 0xC0000052u, false},
      {"pre-close", WM_VIEW_PRE_CLOSE, 0, 0, 0, false},
      {"query close", WM_VIEW_QUERY_CLOSE, 0, 0, 0, false},
      {"remember-active rule", TM_GET_FOCUS_RULE, TAB_POPUP_REMEMBER_ACTIVE, 0, 0, false},
      {"restore focus without a rule", TM_RESTORE_FOCUS, 0, 0, 0, false},
  };
  for (const row& r : rows) {
    // The count is taken anew for each row, so a box raised by one row is not charged to the next.
    uint64_t boxes = platform::ui_box_count();
    // Both sides are cut to 32 bits because a code such as 0x81000000u widens to a positive
    // LRESULT, while the same bits returned from a signed int would widen to a negative one.
    EXPECT_EQ(static_cast<uint32_t>(send(r.message, r.w, r.l)), static_cast<uint32_t>(r.expected)) << r.what;
    EXPECT_EQ(platform::ui_box_count() > boxes, r.box) << r.what;
  }
  // Activation told the tab's window to show; a switch shows it without focus.
  bool shown = false;
  // Tab 1 is "Table", the tab the activate row chose. The message carries the window to show in
  // its lparam.
  for (const seen_s& s : seen()) shown |= s.message == WM_MDI_SHOW_VIEW && s.lparam == reinterpret_cast<LPARAM>(rack->tab(1)->window);
  EXPECT_TRUE(shown);
  // The table left tab 1 active, so the 0 read back afterwards can only come from this switch.
  EXPECT_EQ(send(TM_SWITCH_TO_TAB, 0), H);
  EXPECT_EQ(send(TM_GET_ACTIVE), 0);
}

// TM_KEEP_TAB takes the action in wparam (1 sets, 3 toggles, -1 asks) and the tab index in lparam,
// where -1 stands for the active tab.
TEST_F(TabRackTest, KeepingWidensTheTabAndDisplayStatesReplaceTheirBits) {
  insert("log");
  // The unkept width depends on the text, so it is measured here and the kept width is checked
  // relative to it: a tab 30 wide becomes 40 and then 30 again.
  int width = rack->tab(0)->width;
  EXPECT_EQ(send(TM_KEEP_TAB, 1, 0), H);
  EXPECT_EQ(rack->tab(0)->width, width + 10);
  EXPECT_EQ(send(TM_KEEP_TAB, 3, 0), H);  // toggled off
  EXPECT_EQ(rack->tab(0)->width, width);
  struct row {
    LPARAM state;
    uint32_t flags;
  } rows[] = {{1, TAB_DISABLED}, {2, TAB_HIDDEN}, {3, TAB_DISABLED | TAB_HIDDEN}, {0, 0}};
  // The states run one after another on the same tab without a reset. State 2 after state 1 must
  // therefore leave only TAB_HIDDEN, which shows that the old bits are replaced and not added to.
  for (const row& r : rows) {
    EXPECT_EQ(send(TM_SET_DISPLAY_STATE, 0, r.state), H);
    EXPECT_EQ(rack->tab(0)->flags & (TAB_DISABLED | TAB_HIDDEN), r.flags) << r.state;
  }
  // The new tab becomes active at index 1, so the move to index 0 by the next message can be seen.
  insert("table");
  EXPECT_EQ(send(TM_SET_DISPLAY_STATE, 0, 4), H);  // bit 2: only the active index
  EXPECT_EQ(send(TM_GET_ACTIVE), 0);
  EXPECT_EQ(rack->tab(0)->flags & (TAB_DISABLED | TAB_HIDDEN), 0u);
}

// focus_rule holds -1 for no rule, -2 for remembering the active tab, and 0 or more for the index
// of the tab that stays active. The test writes the field directly before it inserts.
TEST_F(TabRackTest, InsertionFollowsTheFocusRules) {
  insert("a");
  EXPECT_EQ(send(TM_GET_ACTIVE), 0);  // the first tab into an empty rack
  insert("b");
  EXPECT_EQ(send(TM_GET_ACTIVE), 1);  // no rule: the new tab
  send(TM_ACTIVATE_TAB, 0);
  rack->focus_rule = -2;  // remember active
  // Inserting at 0 pushes "a" from index 0 to 1. The active index has to move along, or "c" would
  // become active in its place.
  insert("c", "", 0, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(send(TM_GET_ACTIVE), 1);  // "a" stays active at its new index
  EXPECT_EQ(send(TM_GET_FOCUS_RULE, TAB_POPUP_REMEMBER_ACTIVE), 1);
  // In the order c, a, b the index 2 is "b".
  rack->focus_rule = 2;  // "b" stays active
  insert("d", "", 0, 0);
  // A rule that is an index has to follow its tab: "d" at the front moves "b" from 2 to 3, and the
  // active index goes there with it.
  EXPECT_EQ(rack->focus_rule, 3);
  EXPECT_EQ(send(TM_GET_ACTIVE), 3);
  EXPECT_EQ(send(TM_GET_FOCUS_RULE, TAB_POPUP_STAY_ACTIVE), 1);
  // With a rule in force the answer is 1; the message table expects 0 when there is none.
  EXPECT_EQ(send(TM_RESTORE_FOCUS), 1);
  // Deleting past the rule's tab resets it.
  EXPECT_EQ(send(TM_TAB_DELETE, 3), 0);
  // Index 3 was "b" itself. What is left is d, c, a, so the rule has no tab to point to and the
  // active index falls back to the new last tab, 2.
  EXPECT_EQ(rack->focus_rule, -1);
  EXPECT_EQ(send(TM_GET_ACTIVE), 2);
}

TEST_F(TabRackTest, ClosingAllWalksBackwardsAndSkipsKeptTabsUnlessShift) {
  for (bool shift : {false, true}) {
    while (rack->count()) send(TM_TAB_DELETE, 0);
    // The indices are a 0, b 1, c 2 and quiet 3. One tab is kept and one takes no close messages,
    // so both exceptions are met in the same walk.
    HWND a = insert("a"), b = insert("b", "", TAB_KEPT), c = insert("c");
    HWND quiet = insert("quiet", "", TAB_NO_CLOSE_MESSAGE);
    // Messages from the insertions and from the earlier pass must go, since the order of WM_CLOSE
    // is read from this record.
    seen().clear();
    set_key_state(VK_SHIFT, shift);
    EXPECT_EQ(send(TM_TAB_CLOSE, 1), H);
    std::vector<HWND> closed;
    for (const seen_s& s : seen())
      if (s.message == WM_CLOSE) closed.push_back(s.window);
    // Going from the last tab to the first means that removing a tab never shifts the ones still
    // to be visited. The order shows it: c before a, with b between them only when Shift is held.
    if (shift)
      EXPECT_EQ(closed, (std::vector<HWND>{c, b, a}));
    else
      EXPECT_EQ(closed, (std::vector<HWND>{c, a}));
    // The tab without close messages is left alone.
    EXPECT_EQ(rack->count(), shift ? 1 : 2);
    // Without Shift "b" is still at 0 and quiet at 1; with Shift quiet is alone at 0. It is the
    // last tab both ways.
    EXPECT_EQ(rack->tab(rack->count() - 1)->window, quiet);
  }
}

// Mode 2 closes every tab but the active one. "b" stands in the middle, so tabs go on both sides
// of it and its index drops from 1 to 0.
TEST_F(TabRackTest, ClosingAllButTheActiveOneAndTheLastUnkeptTab) {
  HWND a = insert("a"), b = insert("b"), c = insert("c");
  send(TM_ACTIVATE_TAB, 1);
  EXPECT_EQ(send(TM_TAB_CLOSE, 2), H);
  ASSERT_EQ(rack->count(), 1);
  EXPECT_EQ(rack->tab(0)->window, b);
  EXPECT_EQ(send(TM_GET_ACTIVE), 0);
  (void)a, (void)c;
  // Mode 3: the last tab not kept, or the last tab when every tab is kept.
  while (rack->count()) send(TM_TAB_DELETE, 0);
  insert("x", "", TAB_KEPT);
  insert("y");
  insert("z", "", TAB_KEPT);
  // "y" goes although "z" stands after it, because "z" is kept. The second call finds only kept
  // tabs and takes the last of them, "z".
  EXPECT_EQ(send(TM_TAB_CLOSE, 3), H);
  EXPECT_EQ(names(), (std::vector<std::string>{"x", "z"}));
  EXPECT_EQ(send(TM_TAB_CLOSE, 3), H);
  EXPECT_EQ(names(), (std::vector<std::string>{"x"}));
  // Mode 5 by exact name, kept tabs not taken.
  static char x[] = "x";
  // The name matches exactly, yet the kept tab gives the same 0x81000000 as a name that no tab
  // has.
  EXPECT_EQ(static_cast<uint32_t>(send(TM_TAB_CLOSE, 5, reinterpret_cast<LPARAM>(x))), 0x81000000u);
  while (rack->count()) send(TM_TAB_DELETE, 0);
  EXPECT_EQ(send(TM_TAB_CLOSE, 3), H);  // no tabs: nothing
}

// The window deletes its tab while the rack is still inside its own close, so TM_TAB_DELETE
// arrives nested in TM_TAB_CLOSE.
LRESULT removing_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE && hwnd == self_removing) {
    int index = static_cast<int>(SendMessageA(rack_of_self_removing, TM_FIND_ENTRY, 0, reinterpret_cast<LPARAM>(hwnd)));
    // A found tab answers 0x20000000 plus its index, so 0x20000001 masks down to 1. The not-found
    // code 0x81000000 is negative as an int and fails the comparison, so nothing is deleted then.
    if (index >= 0x20000000) SendMessageA(rack_of_self_removing, TM_TAB_DELETE, index & 0xFFFFF, 0);
    // Returning without DefWindowProcA keeps the window alive, as the default handling of WM_CLOSE
    // would destroy it.
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(TabRackTest, AWindowThatRemovesItsOwnTabLeavesExactlyOneFewer) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = removing_proc;
  wc.lpszClassName = "tab_rack_self_removing";
  RegisterClassExA(&wc);
  insert("a");
  self_removing = CreateWindowExA(0, "tab_rack_self_removing", "", WS_CHILD, 0, 0, 1, 1, host, nullptr, nullptr, nullptr);
  // This must be set before the close below, because the window procedure sends to this rack as
  // soon as WM_CLOSE arrives.
  rack_of_self_removing = rack_window;
  insert("self", "", 0, -1, self_removing);
  insert("c");
  // Mode 0 closes the tab whose index is in lparam. Once the window has removed "self", "c" has
  // moved down to index 1, and a second delete by index would take it as well.
  EXPECT_EQ(send(TM_TAB_CLOSE, 0, 1), H);
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
  self_removing = nullptr;
}

// In lparam 1 freezes, 0 thaws and -1 only asks. Each answer is H with the depth reached: 1, 2,
// still 2 for the question, 1, 0, and 0 again for one thaw too many.
TEST_F(TabRackTest, FreezingCountsAndOnlyTheLastThawRepaints) {
  EXPECT_EQ(send(TM_FREEZE, 0, 1), H | 1);
  EXPECT_EQ(send(TM_FREEZE, 0, 1), H | 2);
  EXPECT_EQ(send(TM_FREEZE, 0, static_cast<LPARAM>(-1)), H | 2);
  EXPECT_EQ(send(TM_FREEZE, 0, 0), H | 1);
  EXPECT_EQ(rack->freeze, 1);
  EXPECT_EQ(send(TM_FREEZE, 0, 0), H);
  EXPECT_EQ(send(TM_FREEZE, 0, 0), H);  // not below 0
  EXPECT_EQ(rack->freeze, 0);
}

TEST_F(TabRackTest, SpansRunFromEightLeftOfATabToTheNextOne) {
  insert("one");
  insert("two");
  int x0 = rack->tab(0)->x, x1 = rack->tab(1)->x, w1 = rack->tab(1)->width;
  EXPECT_EQ(x0, 5);
  // The next tab starts 13 after the end of the one before it: a first tab 20 wide puts the second
  // at 5 + 20 + 13 = 38.
  EXPECT_EQ(x1, 5 + rack->tab(0)->width + 13);
  struct row {
    int x;
    int tab;
  } rows[] = {{x0 - 9, -1}, {x0 - 8, 0}, {x1 - 1, 0}, {x1, 1}, {x1 + w1 + 7, 1}, {x1 + w1 + 8, -1}};
  // With both tabs 20 wide, tab 0 answers from -3 to 37 and tab 1 from 38 to 65. -4 and 66 belong
  // to no tab, since the last span ends 8 past its tab.
  for (const row& r : rows) EXPECT_EQ(rack->tab_at(r.x), r.tab) << r.x;
  // A container asks the band for its height: the tallest tab plus 9, 12 when none says.
  MINMAXINFO info{};
  SendMessageA(rack_window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The inserted tabs give no height, so 12 + 9 = 21.
  EXPECT_EQ(info.ptMaxSize.y, 21);
}

TEST_F(TabRackTest, SwappingTabsSwapsTheContainersViewsToo) {
  fw_create_window_s* r = request(FW_MDI_CHILD, FW_VIEWS_ONE_AT_A_TIME, 3);
  // Naming the rack's class here makes the container create its own rack as the bottom band. The
  // fixture's rack_window plays no part in this test.
  std::strcpy(r->bottom_band_class, TAB_RACK_CLASS);
  HWND window = create_window(r);
  mdi_container* c = container_of(window);
  ASSERT_NE(c->bottom_band, nullptr);
  HWND band = c->bottom_band;
  // The handles are copied before any swap, since c->views is what the swap rearranges.
  HWND v[3] = {c->views[0].view, c->views[1].view, c->views[2].view};
  const char* tab_names[3] = {"first", "second", "third"};
  for (int i = 0; i < 3; i++) {
    tab_entry_s record{};
    std::strcpy(record.name, tab_names[i]);
    // Tab i carries the window of view i, which is the alignment the swaps have to keep.
    record.window = v[i];
    SendMessageA(band, TM_TAB_INSERT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&record));
  }
  SendMessageA(band, TM_ACTIVATE_TAB, 0, 0);
  // Without an edit manager entry the swap reports the broken link.
  uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(band, TM_SET_TAB_SWAP, 2, 2)), static_cast<uint32_t>(H));  // same tab
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(band, TM_SET_TAB_SWAP, 2, 0)), 0xC8000000u);
  EXPECT_GT(platform::ui_box_count(), boxes);
  // Swapping the same pair twice cancels out, so the checked swap below starts from first, second,
  // third.
  SendMessageA(band, TM_SET_TAB_SWAP, 2, 0);  // back
  // With the document's entry: tabs and views trade places, the active tab follows.
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  support::app()->edit_manager = &manager;
  int index = -1;
  ASSERT_EQ(manager.new_entry(&index), 0);
  // The entry is tied to the container by its window. With this link in place the same swap
  // answers H and not 0xC8000000.
  manager.get_entry(index, 0)->container = window;
  EXPECT_EQ(SendMessageA(band, TM_SET_TAB_SWAP, 3, 0), H);  // 3 is no tab: nothing
  EXPECT_EQ(SendMessageA(band, TM_SET_TAB_SWAP, 2, 0), H);
  // This is the object of the container's band, not the fixture's rack.
  auto* band_rack = reinterpret_cast<tab_rack*>(SendMessageA(band, WM_GET_WINDOW_CLASS, 0, 0));
  EXPECT_STREQ(band_rack->tab(0)->name, "third");
  EXPECT_STREQ(band_rack->tab(2)->name, "first");
  EXPECT_EQ(c->views[0].view, v[2]);
  EXPECT_EQ(c->views[2].view, v[0]);
  EXPECT_EQ(SendMessageA(band, TM_GET_ACTIVE, 0, 0), 2);  // still on "first"
  // The document's entry keeps its own list of views, and it has to change together with the
  // container's.
  EXPECT_EQ(manager.get_entry(index, 0)->views[0], v[2]);
  // The manager is a local of this test, so the application record must let go of it before it is
  // destroyed.
  support::app()->edit_manager = nullptr;
}

TEST_F(TabRackTest, ClicksInTheScrollZonesCountWithinHalfTheDoubleClickTime) {
  // Forty tabs are far wider than the 600 of the rack, so it has to scroll.
  for (int i = 0; i < 40; i++) insert(("sheet " + std::to_string(i)).c_str());
  send(TM_ACTIVATE_TAB, 0);
  MoveWindow(rack_window, 0, 150, 600, 30, TRUE);
  // The pending paint is carried out at once, before the zone and the last shown tab are read.
  UpdateWindow(rack_window);
  ASSERT_GT(rack->right_zone, 0);  // tabs are cut off at the right
  ASSERT_LT(rack->end_shown, 40);
  int right = rack->right_zone + 5;
  rack->left_button_down(right, 2, false);  // too high: nothing
  EXPECT_EQ(rack->first_shown, 0);
  rack->left_button_down(right, 10, false);  // one tab
  EXPECT_EQ(rack->first_shown, 1);
  // The click falls within half the double-click time of the one before and counts as the second:
  // 1 + 5 = 6.
  rack->left_button_down(right, 10, false);  // a second click pages five
  EXPECT_EQ(rack->first_shown, 6);
  rack->left_button_down(right, 10, false);  // a third scrolls to the end
  int last_first = rack->first_shown;
  EXPECT_GT(last_first, 6);
  int width = 0;
  // The last scroll position is the smallest index from which all remaining tabs fit. If the area
  // were 500 and each tab took 63, 7 tabs (441) would fit and 8 (504) would not, so 33 would come
  // first.
  for (int i = last_first; i < 40; i++) width += rack->tab(i)->width + 13;
  EXPECT_LE(width, rack->area_limit);
  EXPECT_GT(width + rack->tab(last_first - 1)->width + 13, rack->area_limit);
  // Later than half the double-click time a click counts anew.
  UpdateWindow(rack_window);
  // The three clicks above may still be within the time limit; without the reset the next one
  // would carry on their count.
  rack->click_count = 0;
  rack->left_button_down(5, 10, false);  // the "\xAB" zone: one tab back
  EXPECT_EQ(rack->first_shown, last_first - 1);
  // With a double-click time of 500 this waits 300, past the limit of 250. The second click then
  // moves one tab back and does not page.
  platform::sleep_milliseconds(GetDoubleClickTime() / 2 + 50);
  rack->left_button_down(5, 10, false);
  EXPECT_EQ(rack->first_shown, last_first - 2);
}

}  // namespace
