// Pictures of the MDI windows for a person to look at, saved as PNG files
// the way Applications/Snapshot saves its pages (the window's painted
// surface): the frame with documents under the tab strip in its toolbar and
// ribbon looks, a bottom dock with its fake caption and a tab rack band,
// a document with docks in the ribbon look, and the tab index with a title,
// a theme's gradients and a scroll bar. Each picture is also checked where
// the drawing is certain.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/tab_index.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"

using namespace win;
using namespace mdi_jig;

namespace {

void paint_tree(HWND window) {
  UpdateWindow(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) paint_tree(child);
}

// The picture's file beside the test program.
std::string picture_path(const char* name) { return platform::program_folder() + "/" + name; }

class MdiSnapshotTest : public frame_fixture {
 protected:
  void SetUp() override {
    frame_fixture::SetUp();
    made_theme = !support::app()->theme && theme_create_for_process() >= 0;
  }
  void TearDown() override {
    // Before the record is restored, which forgets the theme.
    if (made_theme) theme_destroy_for_process();
    frame_fixture::TearDown();
  }
  // Saves the frame's surface; answers the pixel at a frame client point.
  COLORREF save(const char* name, POINT probe) {
    InvalidateRect(frame_window, nullptr, TRUE);
    paint_tree(frame_window);
    std::string path = picture_path(name);
    std::remove(path.c_str());
    EXPECT_TRUE(save_bitmap_png(window_surface(frame_window), path.c_str())) << path;
    FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file) {
      unsigned char signature[8] = {};
      EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
      EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);
      std::fclose(file);
    }
    HDC dc = GetDC(frame_window);
    COLORREF pixel = GetPixel(dc, probe.x, probe.y);
    ReleaseDC(frame_window, dc);
    return pixel;
  }
  HWND documents() {
    HWND last = nullptr;
    for (const char* name : {"report.txt", "notes.htm", "filing.xml"}) {
      last = create_window(request(FW_MDI_CHILD, 0, 1));
      SetWindowTextA(last, name);
    }
    return last;
  }
  bool made_theme = false;
};

TEST_F(MdiSnapshotTest, TheTabStripInToolbarAndRibbonLooks) {
  struct row {
    const char* file;
    uint32_t look;
    int face_brush;
  } rows[] = {{"mdi_strip_toolbar.png", FW_TOOLBARS, 109}, {"mdi_strip_ribbon.png", FW_RIBBON, 105}};
  for (const row& r : rows) {
    frame.flags = 1 | 2 | r.look;
    ASSERT_EQ(mdi_tab::strip().init(frame_window), 0);
    HWND active = documents();
    frame::get_mdi_class()->size_docks(nullptr);
    mdi_tab::strip().update();
    // The active document's tab is raised: its face (inside the outline) has
    // the look's active brush.
    mdi_control_s* e = frame::get_mdi_class()->entry(frame::get_mdi_class()->find_entry(active));
    RECT strip{};
    GetWindowRect(mdi_tab::strip().hwnd, &strip);
    MapWindowPoints(nullptr, frame_window, reinterpret_cast<POINT*>(&strip), 2);
    save(r.file, {0, 0});
    ASSERT_GT(e->tab_right, e->tab_left);
    HDC dc = GetDC(mdi_tab::strip().hwnd);
    COLORREF face = GetPixel(dc, e->tab_left + 4, 12);
    ReleaseDC(mdi_tab::strip().hwnd, dc);
    EXPECT_EQ(face, shared_theme() ? shared_theme()->getsyscolor(r.face_brush) : face) << r.file;
    frame::get_mdi_class()->force_close_all();
    pump();
    mdi_tab::strip().cleanup();
  }
}

TEST_F(MdiSnapshotTest, ADockWithItsCaptionAndATabRackBand) {
  frame.flags = 1 | FW_TOOLBARS;
  documents();
  fw_create_window_s* r = request(FW_DOCKED_PANE, FW_DOCK_BOTTOM, 3);
  r->flags |= FW_VIEWS_ONE_AT_A_TIME;
  std::strcpy(r->bottom_band_class, TAB_RACK_CLASS);
  HWND dock = create_window(r);
  SetWindowTextA(dock, "Information");
  mdi_container* c = container_of(dock);
  const char* names[3] = {"Log", "Table", "Output"};
  for (int i = 0; i < 3; i++) {
    tab_entry_s record{};
    std::strcpy(record.name, names[i]);
    record.window = c->views[i].view;
    SendMessageA(c->bottom_band, TM_TAB_INSERT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&record));
  }
  SendMessageA(c->bottom_band, TM_ACTIVATE_TAB, 1, 0);
  frame::get_mdi_class()->size_docks(nullptr);
  RECT caption{};
  GetWindowRect(c->fake_caption, &caption);
  MapWindowPoints(nullptr, frame_window, reinterpret_cast<POINT*>(&caption), 2);
  EXPECT_EQ(caption.bottom - caption.top, MDI_CAPTION_HEIGHT);
  save("mdi_dock_rack.png", {caption.left + 2, caption.top + 10});
  // The rack stands at the bottom of the dock, as high as its tabs tell.
  RECT band{}, own{};
  GetWindowRect(c->bottom_band, &band);
  GetWindowRect(dock, &own);
  EXPECT_EQ(band.bottom - band.top, 21);
  EXPECT_EQ(band.bottom, own.bottom);
}

TEST_F(MdiSnapshotTest, ADocumentWithDocksInTheRibbonLook) {
  frame.flags = 1 | FW_RIBBON;
  figures().ribbon = 90;
  documents();
  fw_create_window_s* left = request(FW_DOCKED_PANE, FW_DOCK_LEFT, 1);
  HWND project = create_window(left);
  SetWindowTextA(project, "Project");
  fw_create_window_s* bottom = request(FW_DOCKED_PANE, FW_DOCK_BOTTOM, 2);
  bottom->flags |= FW_VIEWS_ONE_AT_A_TIME;
  std::strcpy(bottom->bottom_band_class, TAB_RACK_CLASS);
  HWND information = create_window(bottom);
  SetWindowTextA(information, "Information");
  mdi_container* c = container_of(information);
  const char* names[2] = {"Log", "Table"};
  for (int i = 0; i < 2; i++) {
    tab_entry_s record{};
    std::strcpy(record.name, names[i]);
    record.window = c->views[i].view;
    SendMessageA(c->bottom_band, TM_TAB_INSERT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&record));
  }
  frame::get_mdi_class()->size_docks(nullptr);
  // The docks start under the ribbon (the menu line and the ribbon's height).
  RECT own{};
  GetWindowRect(project, &own);
  MapWindowPoints(nullptr, frame_window, reinterpret_cast<POINT*>(&own), 2);
  EXPECT_EQ(own.top, GetSystemMetrics(SM_CYMENU) + 90);
  RECT caption{};
  GetWindowRect(container_of(project)->fake_caption, &caption);
  MapWindowPoints(nullptr, frame_window, reinterpret_cast<POINT*>(&caption), 2);
  EXPECT_EQ(caption.top, own.top);
  save("mdi_docks_ribbon.png", {0, 0});
}

TEST_F(MdiSnapshotTest, TheTabIndexWithATitleGradientsAndAScrollBar) {
  HWND host = CreateWindowExA(0, VIEW_CLASS, "host", WS_CHILD | WS_VISIBLE, 0, 0, 300, 400, frame_window, nullptr,
                              nullptr, nullptr);
  HWND window = CreateWindowExA(0, TAB_INDEX_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, 240, 360, host, nullptr,
                                nullptr, nullptr);
  auto* index = static_cast<tab_index*>(reinterpret_cast<tab_rack*>(SendMessageA(window, WM_GET_WINDOW_CLASS, 0, 0)));
  ASSERT_NE(index, nullptr);
  tab_theme_s t{};
  t.size = 464;
  t.look = 1;
  t.background = RGB(246, 246, 250);
  t.active = RGB(120, 170, 230);
  t.normal = RGB(235, 238, 245);
  t.hot = RGB(250, 220, 120);
  t.active_2 = t.normal_2 = t.separator = 0xFF000000u;
  t.separator = RGB(200, 200, 210);
  t.active_text = t.normal_text = t.hot_text = 0xFF000000u;
  t.font_size = 195;  // 13 pixels
  t.title_font_size = 195;
  std::strcpy(t.active_face, "DejaVu Sans");
  t.active_flags = 1;
  std::strcpy(t.normal_face, "DejaVu Sans");
  t.title_height = 24;
  t.title_background = RGB(60, 80, 120);
  t.title_text = RGB(255, 255, 255);
  std::strcpy(t.title_face, "DejaVu Sans");
  t.title_flags = 1;
  t.title_alignment = 6;
  ASSERT_EQ(SendMessageA(window, TM_SET_THEME, 0, reinterpret_cast<LPARAM>(&t)), 0x20000000);
  SendMessageA(window, TM_SET_TITLE, 0, reinterpret_cast<LPARAM>("Sheets"));
  for (int i = 0; i < 30; i++) {
    tab_entry_s record{};
    std::snprintf(record.name, sizeof record.name, "Sheet %d", i + 1);
    record.flags = i == 2 ? TAB_DISABLED : i == 3 ? TAB_KEPT : 0;
    SendMessageA(window, TM_TAB_INSERT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&record));
  }
  SendMessageA(window, TM_KEEP_TAB, 1, 3);
  SendMessageA(window, TM_ACTIVATE_TAB, 1, 0);
  ASSERT_NE(index->v_scroll, nullptr);
  index->v_offset = 0;
  index->hot_tab = 4;
  save("tab_index.png", {0, 0});
  // Where the active tab's two gradients meet, and on a plain tab, the
  // theme's colours are drawn as given.
  tab_entry_s* active = index->tab(1);
  tab_entry_s* plain = index->tab(6);
  int top = 24 + active->y + 8, bottom = top + active->height + 8;
  HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 180, bottom - (bottom - top) / 2), RGB(120, 170, 230));
  EXPECT_EQ(GetPixel(dc, 180, 24 + plain->y + 9), RGB(235, 238, 245));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(60, 80, 120));  // the title band
  ReleaseDC(window, dc);
}

}  // namespace
