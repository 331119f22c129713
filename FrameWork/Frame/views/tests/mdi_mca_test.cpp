// The MDI client manager on the stand-in frame: entries and the tab strip's
// showing and hiding, the dock layout for dock orders of four docks, floating
// docks, and the choice of the view that runs a function.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/menu_support.h"

using namespace win;
using namespace mdi_jig;

namespace {

class MdiManagerTest : public frame_fixture {
 protected:
  HWND dock(int32_t side) { return create_window(request(FW_DOCKED_PANE, side, 1)); }
  HWND document() { return create_window(request(FW_MDI_CHILD, 0, 1)); }
  static RECT rect_in(HWND window, HWND parent) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

TEST_F(MdiManagerTest, RepeatedInitIsRefusedAndLeavesTheTable) {
  HWND window = document();
  uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(frame::get_mdi_class()->init(), ERROR_CONDITION);
  EXPECT_GT(platform::ui_box_count(), boxes);
  EXPECT_GE(frame::get_mdi_class()->find_entry(window), 0);
}

TEST_F(MdiManagerTest, EntriesAreFoundByWindowAndObjectAndSlotsAreReused) {
  mdi_mca* manager = frame::get_mdi_class();
  HWND a = document(), b = dock(FW_DOCK_TOP);
  EXPECT_EQ(manager->find_entry(a), 0);
  EXPECT_EQ(manager->find_entry(b), 1);
  EXPECT_EQ(manager->find_entry(static_cast<void*>(container_of(b))), 1);
  EXPECT_EQ(manager->is_mdi_doc(a), 1);
  EXPECT_EQ(manager->is_mdi_doc(b), 0);
  EXPECT_EQ(manager->dock_entry_count, 1);
  uint32_t first_order = manager->entry(0)->tab_order;
  EXPECT_EQ(manager->entry(1)->tab_order, first_order + 1);
  DestroyWindow(a);
  EXPECT_EQ(manager->find_entry(a), ERROR_EOD);
  EXPECT_EQ(manager->delete_entry(a), ERROR_EOD);
  HWND c = document();
  EXPECT_EQ(manager->find_entry(c), 0);  // the free slot is taken first
  EXPECT_EQ(manager->entry(0)->tab_order, first_order + 2);
  // An entry that owns its object frees it when deleted by object.
  mdi_control_s owned{};
  owned.kind = MDI_KIND_DOCUMENT;
  owned.object = std::malloc(16);
  owned.owns_object = 1;
  ASSERT_EQ(manager->add_entry(&owned), 0);
  EXPECT_EQ(manager->delete_entry(owned.object, 1), 0);
  EXPECT_EQ(manager->find_entry(owned.object), ERROR_EOD);
}

TEST_F(MdiManagerTest, TheStripShowsWithTheFirstDocumentAndHidesWithTheLast) {
  frame.flags |= 2;
  ASSERT_EQ(mdi_tab::strip().init(frame_window), 0);
  frame.area_x = 0, frame.area_y = 20, frame.area_width = 800, frame.area_height = 500;
  HWND pane = dock(FW_DOCK_BOTTOM);
  EXPECT_FALSE(mdi_tab::strip().is_visible());  // a dock first leaves it hidden
  HWND a = document();
  EXPECT_TRUE(mdi_tab::strip().is_visible());
  HWND b = document();
  EXPECT_EQ(mdi_tab::strip().style, 0u);
  DestroyWindow(a);
  EXPECT_TRUE(mdi_tab::strip().is_visible());
  seen().clear();
  DestroyWindow(b);
  EXPECT_FALSE(mdi_tab::strip().is_visible());  // docks remain
  EXPECT_TRUE(IsWindow(pane));
  EXPECT_EQ(frame.area_y, 0);  // the 20 pixels given back
  EXPECT_EQ(frame.area_height, 520);
  bool layout = false, ribbon = false;
  for (const seen_s& s : seen_by(frame_window)) {
    layout |= s.message == WM_COMMAND && s.wparam == FRAME_COMMAND_LAYOUT;
    ribbon |= s.message == WM_UPDATE_RIBBON_AVAILABILITY;
  }
  EXPECT_TRUE(layout && ribbon);
}

TEST_F(MdiManagerTest, TheTabListHoldsDocumentsHighestOrderFirst) {
  frame.flags |= 2;
  ASSERT_EQ(mdi_tab::strip().init(frame_window), 0);
  HWND a = document(), pane = dock(FW_DOCK_LEFT), b = document(), c = document();
  mdi_mca* manager = frame::get_mdi_class();
  mem_acd_s* table = manager->table();
  ASSERT_EQ(table->index_used[0], 3);
  std::vector<HWND> order;
  for (int i = 0; i < 3; i++) order.push_back(manager->entry(table->index_arrays[0][i])->hwnd);
  EXPECT_EQ(order, (std::vector<HWND>{c, b, a}));
  (void)pane;
}

// The frame's client is W by H with a 20-pixel status bar; docks: top 100
// high, bottom 80, left 150 wide, right 120.
TEST_F(MdiManagerTest, DockLayoutFollowsTheDockOrder) {
  frame.flags |= FW_STATUS_BAR;
  figures().status_height = 20;
  HWND top = dock(FW_DOCK_TOP), bottom = dock(FW_DOCK_BOTTOM), left = dock(FW_DOCK_LEFT), right = dock(FW_DOCK_RIGHT);
  RECT client{};
  GetClientRect(frame_window, &client);
  const int W = client.right, H = client.bottom - 20;  // H: above the status bar
  enum { T, B, L, R, N };
  HWND docks[4] = {top, bottom, left, right};
  struct rect_s {
    int x, y, w, h;
  };
  struct row {
    const char* what;
    int order[3];
    rect_s top, bottom, left, right, area;
  } rows[] = {
      {"left, top", {L, T, N},
       {150, 0, W - 150, 100}, {150, H - 80, W - 150, 80}, {0, 0, 150, H}, {W - 120, 100, 120, H - 180},
       {150, 100, W - 270, H - 180}},
      {"top, bottom, left", {T, B, L},
       {0, 0, W, 100}, {0, H - 80, W, 80}, {0, 100, 150, H - 180}, {W - 120, 100, 120, H - 180},
       {150, 100, W - 270, H - 180}},
      {"right, left, top", {R, L, T},
       {150, 0, W - 270, 100}, {150, H - 80, W - 270, 80}, {0, 0, 150, H}, {W - 120, 0, 120, H},
       {150, 100, W - 270, H - 180}},
      {"top, left", {T, L, N},
       {0, 0, W, 100}, {150, H - 80, W - 150, 80}, {0, 100, 150, H - 100}, {W - 120, 100, 120, H - 180},
       {150, 100, W - 270, H - 180}},
      {"bottom, right, top", {B, R, T},
       {0, 0, W - 120, 100}, {0, H - 80, W, 80}, {0, 100, 150, H - 180}, {W - 120, 0, 120, H - 80},
       {150, 100, W - 270, H - 180}},
      {"none", {N, N, N},
       {0, 0, W, 100}, {0, H - 80, W, 80}, {0, 100, 150, H - 180}, {W - 120, 100, 120, H - 180},
       {150, 100, W - 270, H - 180}},
  };
  for (const row& r : rows) {
    for (int i = 0; i < 3; i++) frame.dock_order[i] = r.order[i] == N ? nullptr : docks[r.order[i]];
    MoveWindow(top, 0, 0, 10, 100, FALSE);
    MoveWindow(bottom, 0, 0, 10, 80, FALSE);
    MoveWindow(left, 0, 0, 150, 10, FALSE);
    MoveWindow(right, 0, 0, 120, 10, FALSE);
    EXPECT_EQ(frame::get_mdi_class()->size_docks(nullptr), 0);
    const rect_s* expected[5] = {&r.top, &r.bottom, &r.left, &r.right, &r.area};
    for (int d = 0; d < 4; d++) {
      RECT got = rect_in(docks[d], frame_window);
      const rect_s& e = *expected[d];
      EXPECT_EQ(got.left, e.x) << r.what << " dock " << d;
      EXPECT_EQ(got.top, e.y) << r.what << " dock " << d;
      EXPECT_EQ(got.right - got.left, e.w) << r.what << " dock " << d;
      EXPECT_EQ(got.bottom - got.top, e.h) << r.what << " dock " << d;
    }
    EXPECT_EQ(frame.area_x, r.area.x) << r.what;
    EXPECT_EQ(frame.area_y, r.area.y) << r.what;
    EXPECT_EQ(frame.area_width, r.area.w) << r.what;
    EXPECT_EQ(frame.area_height, r.area.h) << r.what;
    RECT mdi = rect_in(this->client, frame_window);
    EXPECT_EQ(mdi.left, r.area.x) << r.what;
    EXPECT_EQ(mdi.bottom - mdi.top, r.area.h) << r.what;
  }
}

TEST_F(MdiManagerTest, BarsNarrowTheDockAreaAndAnAreaRectangleOnlyReceivesTheResult) {
  HWND top = dock(FW_DOCK_TOP);
  MoveWindow(top, 0, 0, 10, 100, FALSE);
  RECT client{};
  GetClientRect(frame_window, &client);
  figures().status_height = 20;
  figures().toolbar[FRAME_EDGE_TOP] = 30;
  figures().toolbar[FRAME_EDGE_LEFT] = 25;
  figures().toolbar[FRAME_EDGE_RIGHT] = 5;
  figures().toolbar[FRAME_EDGE_BOTTOM] = 10;
  figures().ribbon = 40;
  struct row {
    const char* what;
    uint32_t options;
    int x, y, w, h;
  } rows[] = {
      {"status bar", FW_STATUS_BAR, 0, 100, client.right, client.bottom - 20 - 100},
      {"toolbars", FW_TOOLBARS, 25, 130, client.right - 30, client.bottom - 40 - 100},
      {"ribbon", FW_RIBBON, 0, GetSystemMetrics(SM_CYMENU) + 40 + 100, client.right,
       client.bottom - GetSystemMetrics(SM_CYMENU) - 40 - 100},
      {"tab strip", 2, 0, 100 + 20, client.right, client.bottom - 100 - 20},
  };
  ASSERT_EQ(mdi_tab::strip().init(frame_window), 0);
  mdi_tab::strip().show();
  for (const row& r : rows) {
    frame.flags = 1 | r.options;
    frame::get_mdi_class()->size_docks(nullptr);
    EXPECT_EQ(frame.area_x, r.x) << r.what;
    EXPECT_EQ(frame.area_y, r.y) << r.what;
    EXPECT_EQ(frame.area_width, r.w) << r.what;
    EXPECT_EQ(frame.area_height, r.h) << r.what;
  }
  // With an area rectangle the rectangle gets the MDI area and the record
  // keeps what it had.
  frame.flags = 1;
  frame_window_s before = frame;
  RECT area{10, 20, 410, 320};
  frame::get_mdi_class()->size_docks(&area);
  EXPECT_EQ(area.left, 10);
  EXPECT_EQ(area.top, 120);
  EXPECT_EQ(area.right, 410);
  EXPECT_EQ(area.bottom, 320);
  EXPECT_EQ(frame.area_y, before.area_y);
  EXPECT_EQ(frame.area_height, before.area_height);
}

TEST_F(MdiManagerTest, FloatingDocksAreHiddenShownAboveAndPutBehind) {
  HWND docked = dock(FW_DOCK_LEFT);
  HWND floating = dock(0);
  mdi_mca* manager = frame::get_mdi_class();
  EXPECT_EQ(manager->hide_floats(), 0);
  EXPECT_FALSE(IsWindowVisible(floating));
  EXPECT_TRUE(IsWindowVisible(docked));
  EXPECT_EQ(manager->show_floats(), 0);
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_TRUE(GetWindowLongA(floating, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongA(docked, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(manager->unfocus_floats(), 0);
  // Single docks: only registered dock windows.
  HWND doc = document();
  EXPECT_EQ(manager->hide_dock(doc), ERROR_SOFT);
  EXPECT_EQ(manager->show_dock(doc), ERROR_SOFT);
  EXPECT_EQ(manager->show_dock(docked), 0);
}

// ---- Dock views and the view for a function ----

class dock_view : public vic {
 public:
  int available = 0;
  int setups = 0;
  int last_mode = -1;
  int is_function_available(int) override { return available; }
  int is_function_available_setup() override { return ++setups; }
  int ribbon_setup(int mode) override {
    last_mode = mode;
    return 0;
  }
};

std::map<HWND, vic*>& view_objects() {
  static std::map<HWND, vic*> objects;
  return objects;
}

LRESULT vic_view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PRIVATE_CLASS_QUERY) {
    auto found = view_objects().find(hwnd);
    return found == view_objects().end() ? 0 : reinterpret_cast<LRESULT>(found->second);
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class MdiDockViewTest : public MdiManagerTest {
 protected:
  void SetUp() override {
    MdiManagerTest::SetUp();
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = vic_view_proc;
      wc.lpszClassName = "mdi_vic_view";
      RegisterClassExA(&wc);
      registered = true;
    }
    menus.load_functions(nullptr, 0, 0, 1);
    for (auto [id, flags] : {std::pair{12001, MF_DOCK}, std::pair{12002, 0u}}) {
      menu_function_s record{};
      record.FunctionID = id;
      record.ControlFlags = flags;
      std::snprintf(record.FunctionCode, sizeof record.FunctionCode, "F%d", id);
      menus.add_function_record(&record);
    }
    support::app()->menu = &menus;
  }
  void TearDown() override {
    view_objects().clear();
    MdiManagerTest::TearDown();
  }
  // A container whose view window has a view object.
  HWND container_with(const char* view_class, int kind, int32_t side, vic* object) {
    fw_create_window_s* r = request(kind, side, 1);
    std::strcpy(r->views[0].class_name, view_class);
    HWND window = create_window(r);
    // The container answers for its active view.
    HWND view = container_of(window)->views[0].view;
    view_objects()[view] = object;
    SendMessageA(window, WM_MDI_SET_ACTIVE_VIEW, 0, reinterpret_cast<LPARAM>(view));
    return window;
  }
  menu_support menus;
};

TEST_F(MdiDockViewTest, FunctionsWithTheLetterDMayGoToADockView) {
  dock_view document_view, first_dock, second_dock;
  HWND doc = container_with("mdi_vic_view", FW_MDI_CHILD, 0, &document_view);
  HWND d1 = container_with("mdi_vic_view", FW_DOCKED_PANE, FW_DOCK_LEFT, &first_dock);
  HWND d2 = container_with("mdi_vic_view", FW_DOCKED_PANE, FW_DOCK_RIGHT, &second_dock);
  (void)d1, (void)d2;
  frame.active_view = doc;
  mdi_mca* manager = frame::get_mdi_class();
  struct row {
    const char* what;
    int function;
    int first, second;
    vic* expected;
  } rows[] = {
      {"no letter D: the active view even when a dock would serve", 12002, 1, 1, &document_view},
      {"an unknown function: the active view", 12999, 1, 1, &document_view},
      {"D: the first dock view that claims it", 12001, 0, 1, &second_dock},
      {"D: bit 0 of the answer claims it", 12001, 3, 1, &first_dock},
      {"D and no dock claims it: back to the document view", 12001, 0, 2, &document_view},
  };
  for (const row& r : rows) {
    first_dock.available = r.first;
    second_dock.available = r.second;
    EXPECT_EQ(manager->test_and_get_vic(r.function, 0, 0), r.expected) << r.what;
  }
  // A window named by the command message wins over the active view.
  EXPECT_EQ(manager->test_and_get_vic(12002, 1, reinterpret_cast<int64_t>(d1)), &first_dock);
  EXPECT_EQ(manager->test_and_get_vic(12002, 0, reinterpret_cast<int64_t>(d1)), &document_view);
  // Function status and ribbon set-up reach the dock views only.
  first_dock.available = 0, second_dock.available = 1;
  EXPECT_EQ(manager->get_function_status_docks(12001), 1);
  second_dock.available = 0;
  EXPECT_EQ(manager->get_function_status_docks(12001), 0);
  manager->init_function_status_docks();
  EXPECT_EQ(first_dock.setups + second_dock.setups, 2);
  EXPECT_EQ(document_view.setups, 0);
  frame.active_view = d2;
  frame.last_document_view = doc;
  seen().clear();
  manager->ribbon_setup_docks();
  EXPECT_EQ(first_dock.last_mode, 0);
  EXPECT_EQ(second_dock.last_mode, 2);
  bool presented = false;
  for (const seen_s& s : seen_by(frame_window)) presented |= s.message == 2340 && s.lparam == -1;
  EXPECT_TRUE(presented);
}

}  // namespace
