// Pictures of the pane as the frame shows it: a log tab of coloured messages
// with a selected message, and a table tab of loaded rows, each painted
// through the windows' own WM_PAINT and saved as a PNG beside the test
// program (kept as artifacts).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/iv_table_proc.h"
#include "FrameWork/InfoView/pane/tests/pane_jig.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"

using namespace win;

namespace {

class PaneSnapshotTest : public pane_jig::PaneTest {
 protected:
  static void paint_tree(HWND window) {
    UpdateWindow(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) paint_tree(child);
  }
  // Paints the frame and saves it; answers whether a PNG was written.
  bool save(const char* name) {
    pane_jig::pump();
    // The frame lays out its docks as it does after a view was made.
    SendMessageA(description.frame_window, WM_COMMAND, FRAME_COMMAND_LAYOUT, 0);
    pane_jig::pump();
    RedrawWindow(description.frame_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    paint_tree(description.frame_window);
    const std::string path = platform::program_folder() + "/" + name;
    std::remove(path.c_str());
    if (!save_bitmap_png(window_surface(description.frame_window), path.c_str())) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char signature[8] = {};
    const bool png = std::fread(signature, 1, 8, file) == 8 && std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0;
    std::fclose(file);
    return png;
  }
  // Whether the pane's area of the frame holds a pixel of the colour.
  bool pane_has(COLORREF color) {
    RECT pane{}, frame{};
    GetWindowRect(support::app()->hwInfoView, &pane);
    GetWindowRect(description.frame_window, &frame);
    HDC dc = GetDC(description.frame_window);
    bool found = false;
    for (int y = pane.top - frame.top; y < pane.bottom - frame.top && !found; y++)
      for (int x = pane.left - frame.left; x < pane.right - frame.left && !found; x++)
        found = GetPixel(dc, x, y) == color;
    ReleaseDC(description.frame_window, dc);
    return found;
  }
};

TEST_F(PaneSnapshotTest, ALogTabWithASelectedMessage) {
  info_view_log model;
  model.no_summary_box = 1;
  const uint32_t kinds[] = {IV_TYPE_INFO, IV_TYPE_WARNING, IV_TYPE_ERROR, IV_TYPE_FATAL, IV_TYPE_ADVISORY};
  for (int i = 0; i < 12; i++) model.add_printf(kinds[i % 5], "Message %d: element <td> at line %d", i, i * 7);
  model.add_html_string(nullptr, "An <b>HTML</b> message in <font color=\"teal\">teal</font>");
  HWND view = nullptr;
  ASSERT_EQ(model.display_tab("Validation", &view), 0);
  ASSERT_EQ(SendMessageA(view, WM_EDIT_SELECT_LINE, 0, 2), 0x20000000);
  EXPECT_TRUE(save("info_view_log_tab_snapshot.png"));
  EXPECT_TRUE(pane_has(IV_HIGHLIGHT_UNFOCUSED) || pane_has(IV_HIGHLIGHT_FOCUSED));
  // The tab shows its name ("Validation"): dark text on its face.
  HWND rack = info_view::tab_rack_window();
  ASSERT_NE(rack, nullptr);
  RECT area{};
  GetClientRect(rack, &area);
  HDC dc = GetDC(rack);
  int dark = 0;
  for (int y = 0; y < area.bottom; y++)
    for (int x = 0; x < std::min<int>(area.right, 80); x++) {
      COLORREF c = GetPixel(dc, x, y);
      dark += (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 0x180;
    }
  ReleaseDC(rack, dc);
  EXPECT_GT(dark, 20);
  // The frame's status bar shows the selected message's position.
  auto* bar = static_cast<status_bar*>(support::app()->status_bar);
  ASSERT_NE(bar, nullptr);
  char info[256] = "";
  bar->get_file_info(info);
  EXPECT_STREQ(info, "Ln 3\tCol 1");
}

TEST_F(PaneSnapshotTest, ATableTabOfLoadedRows) {
  HWND view = nullptr;
  ASSERT_EQ(info_view::tab_new(1, "Mailbox", nullptr, &view, 0), 0);
  const char* names[] = {"Date", "Status", "Subject", ""};
  const int widths[] = {100, 80, 300};
  ASSERT_EQ(info_view::table_set_header(view, names, widths, nullptr), 0);
  ASSERT_EQ(info_view::table_load(view, "1,a.htm,0,0,2026-12-01,Accepted,Quarterly report\n"
                                        "2,b.htm,0,0,2026-12-02,Suspended,Annual report\n"
                                        "3,c.htm,0,0,2026-12-03,Accepted,Proxy statement\n"),
            0);
  info_view::table_select_row(view, 1);
  EXPECT_TRUE(save("info_view_table_tab_snapshot.png"));
}

}  // namespace
