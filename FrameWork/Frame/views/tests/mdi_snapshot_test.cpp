// Pictures of the MDI windows for a person to look at, saved as PNG files
// the way Applications/Snapshot saves its pages (the window's painted
// surface): the frame with documents under the tab strip in its toolbar and
// ribbon looks, a bottom dock with its fake caption and a tab rack band.
// Each picture is also checked where the drawing is certain.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
    frame_fixture::TearDown();
    if (made_theme) theme_destroy_for_process();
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

}  // namespace
