// The tab order dialog run by posted input under a watchdog: the move
// buttons held back by fixed tabs and by the caller's callback, rows moved
// and accepted (tabs, the container's views and the edit manager's entry
// in the new order), Cancel, the refusals before any dialog opens, and a
// failure after OK that leaves tabs and views as they were.
#include "FrameWork/Frame/views/tab_order.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Frame/views/tests/mdi_jig.h"

using namespace win;
using namespace mdi_jig;

namespace {

constexpr int GRID = tab_order_page::GRID, UP = tab_order_page::UP, DOWN = tab_order_page::DOWN;

HWND dialog_window() { return FindWindowA(nullptr, TAB_ORDER_TITLE); }

// Selects a row as the user would: the grid's selection notice follows.
void select_row(int row) {
  HWND d = dialog_window();
  dc_ctrl::set_row_selection(d, GRID, row);
  SendMessageA(d, WM_COMMAND, static_cast<WPARAM>(GRID | (1 << 16)), reinterpret_cast<LPARAM>(GetDlgItem(d, GRID)));
}

void press(int id) { PostMessageA(dialog_window(), WM_COMMAND, static_cast<WPARAM>(id), 0); }

// "up down" for the two buttons' states, as 1 (enabled) or 0.
std::string buttons() {
  HWND d = dialog_window();
  return std::to_string(IsWindowEnabled(GetDlgItem(d, UP)) ? 1 : 0) + " " +
         std::to_string(IsWindowEnabled(GetDlgItem(d, DOWN)) ? 1 : 0);
}

int refuse_up(void*, int, int direction) { return direction == 1 ? -1 : 0; }

class TabOrderTest : public real_frame_fixture {
 protected:
  void SetUp() override {
    real_frame_fixture::SetUp();
    fw_create_window_s* r = request(FW_MDI_CHILD, FW_VIEWS_ONE_AT_A_TIME, 3);
    std::strcpy(r->bottom_band_class, TAB_RACK_CLASS);
    document = create_window(r);
    container = container_of(document);
    ASSERT_NE(container, nullptr);
    band = container->bottom_band;
    ASSERT_NE(band, nullptr);
    rack = reinterpret_cast<tab_rack*>(SendMessageA(band, WM_GET_WINDOW_CLASS, 0, 0));
    for (int i = 0; i < 3; i++) views[i] = container->views[i].view;
    ASSERT_EQ(manager.init(), 0);
    support::app()->edit_manager = &manager;
    ASSERT_EQ(manager.new_entry(&entry), 0);
    manager.get_entry(entry, 0)->container = document;
  }
  void TearDown() override {
    support::app()->edit_manager = nullptr;
    real_frame_fixture::TearDown();
  }
  void add_tabs(int count, const std::vector<uint32_t>& flags = {}) {
    const char* names[3] = {"first", "second", "third"};
    for (int i = 0; i < count; i++) {
      tab_entry_s record{};
      std::strcpy(record.name, names[i]);
      std::snprintf(record.full_name, sizeof record.full_name, "/docs/%s.txt", names[i]);
      record.window = views[i];
      record.flags = i < static_cast<int>(flags.size()) ? flags[static_cast<size_t>(i)] : 0;
      SendMessageA(band, TM_TAB_INSERT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&record));
    }
    SendMessageA(band, TM_ACTIVATE_TAB, 0, 0);
  }
  // Opens the dialog with the steps; its answer as the control gives it.
  uint32_t run(std::vector<std::function<void()>> steps, tab_order_request_s* request = nullptr) {
    bool fired = false;
    uint32_t answer = 0;
    posted_steps::run(TAB_ORDER_TITLE, {TAB_ORDER_TITLE}, std::move(steps), [&] {
      answer = static_cast<uint32_t>(SendMessageA(band, TM_SET_TAB_ORDER, 0, reinterpret_cast<LPARAM>(request)));
      return 0;
    }, &fired);
    EXPECT_FALSE(fired);
    return answer;
  }
  std::vector<std::string> tab_names() {
    std::vector<std::string> out;
    for (int i = 0; i < rack->count(); i++) out.push_back(rack->tab(i)->name);
    return out;
  }

  HWND document = nullptr, band = nullptr;
  mdi_container* container = nullptr;
  tab_rack* rack = nullptr;
  HWND views[3] = {};
  edit_manager manager;
  int entry = -1;
};

TEST_F(TabOrderTest, ButtonsFollowFixedTabsAndTheCallback) {
  // Two tabs, the second fixed: up off on the first row, down off before
  // the fixed tab; both off on the fixed row.
  add_tabs(2, {0, TAB_FIXED});
  std::vector<std::string> states;
  EXPECT_EQ(run({[&] { states.push_back(buttons()); },
                 [&] { select_row(1); states.push_back(buttons()); },
                 [] { press(IDCANCEL); }}),
            0x82000000u);
  EXPECT_EQ(states, (std::vector<std::string>{"0 0", "0 0"}));
  // Three free tabs with a callback that refuses every move up.
  SendMessageA(band, TM_TAB_DELETE, 1, 0);
  SendMessageA(band, TM_TAB_DELETE, 0, 0);
  add_tabs(3);
  tab_order_request_s request{nullptr, nullptr, nullptr, refuse_up};
  states.clear();
  EXPECT_EQ(run({[&] { states.push_back(buttons()); },
                 [&] { select_row(1); states.push_back(buttons()); },
                 [&] { select_row(2); states.push_back(buttons()); },
                 [] { press(IDCANCEL); }},
                &request),
            0x82000000u);
  EXPECT_EQ(states, (std::vector<std::string>{"0 1", "0 1", "0 0"}));
}

TEST_F(TabOrderTest, OkReordersTabsViewsAndTheEditManagerTogether) {
  add_tabs(3);
  std::vector<std::string> rows;
  std::vector<int> data;
  EXPECT_EQ(run({[] { press(DOWN); },  // "first" below "second"
                 [] { press(DOWN); },  // and below "third"
                 [&] {
                   HWND d = dialog_window();
                   for (int r = 0; r < 3; r++) {
                     char text[300] = {};
                     dc_ctrl::get_cell_text(d, GRID, r, 1, text);
                     rows.push_back(text);
                     data.push_back(dc_ctrl::get_row_data(d, GRID, r));
                   }
                   rows.push_back(buttons());  // the last row is selected
                 },
                 [] { press(IDOK); }}),
            H);
  EXPECT_EQ(rows, (std::vector<std::string>{"/docs/second.txt", "/docs/third.txt", "/docs/first.txt", "1 0"}));
  EXPECT_EQ(data, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(tab_names(), (std::vector<std::string>{"second", "third", "first"}));
  HWND expected[3] = {views[1], views[2], views[0]};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(container->views[i].view, expected[i]) << i;
    EXPECT_EQ(rack->tab(i)->window, expected[i]) << i;
    EXPECT_EQ(manager.get_entry(entry, 0)->views[i], expected[i]) << i;
  }
  EXPECT_EQ(SendMessageA(band, TM_GET_ACTIVE, 0, 0), 2);  // still on "first"
  EXPECT_EQ(rack->focus_rule, -1);
}

TEST_F(TabOrderTest, CancelChangesNothing) {
  add_tabs(3);
  EXPECT_EQ(run({[] { press(DOWN); }, [] { press(IDCANCEL); }}), 0x82000000u);
  EXPECT_EQ(tab_names(), (std::vector<std::string>{"first", "second", "third"}));
  for (int i = 0; i < 3; i++) EXPECT_EQ(container->views[i].view, views[i]);
}

TEST_F(TabOrderTest, RefusalsBeforeAnyDialog) {
  // One tab: message 3101.
  add_tabs(1);
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(band, TM_SET_TAB_ORDER, 0, 0)), H);
  ASSERT_FALSE(box_texts().empty());
  EXPECT_NE(box_texts().back().find("requires more than one tab"), std::string::npos);
  // A second tab whose window belongs to another container: message 3102.
  fw_create_window_s* r = request(FW_MDI_CHILD, 0, 1);
  HWND other = create_window(r);
  tab_entry_s stranger{};
  std::strcpy(stranger.name, "stranger");
  stranger.window = container_of(other)->views[0].view;
  SendMessageA(band, TM_TAB_INSERT, 1, reinterpret_cast<LPARAM>(&stranger));
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(band, TM_SET_TAB_ORDER, 0, 0)), H);
  EXPECT_NE(box_texts().back().find("not supported for this window"), std::string::npos);
  // Two tabs for one view cannot both be placed: 3102 too.
  stranger.window = views[0];
  SendMessageA(band, TM_SET_ENTRY, 1, reinterpret_cast<LPARAM>(&stranger));
  size_t texts = box_texts().size();
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(band, TM_SET_TAB_ORDER, 0, 0)), H);
  EXPECT_EQ(box_texts().size(), texts + 1);
  // A first tab whose window's parent is no container: a broken link.
  stranger.window = CreateWindowExA(0, VIEW_CLASS, "loose", WS_CHILD, 0, 0, 1, 1, frame_window, nullptr, nullptr, nullptr);
  SendMessageA(band, TM_SET_ENTRY, 0, reinterpret_cast<LPARAM>(&stranger));
  uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(band, TM_SET_TAB_ORDER, 0, 0)), 0xC8000000u);
  EXPECT_GT(platform::ui_box_count(), boxes);
  EXPECT_NE(platform::ui_last_box_text().find("tab_rack::set_tab_order"), std::string::npos);
}

TEST_F(TabOrderTest, AFailureAfterOkLeavesTabsAndViewsAlone) {
  add_tabs(3);
  manager.get_entry(entry, 0)->container = nullptr;  // the document's entry is gone
  uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(run({[] { press(DOWN); }, [] { press(IDOK); }}), 0xC8000000u);
  EXPECT_GT(platform::ui_box_count(), boxes);
  EXPECT_EQ(tab_names(), (std::vector<std::string>{"first", "second", "third"}));
  for (int i = 0; i < 3; i++) EXPECT_EQ(container->views[i].view, views[i]);
}

}  // namespace
