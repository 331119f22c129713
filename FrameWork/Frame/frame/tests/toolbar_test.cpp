// Toolbars: the file's stop rules, dock thickness, where a dragged toolbar
// docks, fitting docked toolbars, sizes and bounds, the buttons' pictures,
// grey copies and presses, and a drag onto a dock.
#include "FrameWork/Frame/frame/toolbar_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/bar_resources.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"

using namespace win;

namespace {

// A 24-bit bitmap file of w x h pixels of one colour, with its top-left
// pixel in the transparent colour.
std::vector<uint8_t> bitmap_file(int w, int h, COLORREF colour) {
  int row = (w * 3 + 3) & ~3;
  std::vector<uint8_t> file(54 + static_cast<size_t>(row) * h, 0);
  auto put16 = [&](size_t at, uint32_t v) { file[at] = v & 0xFF, file[at + 1] = (v >> 8) & 0xFF; };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = (v >> (8 * i)) & 0xFF;
  };
  file[0] = 'B', file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size())), put32(10, 54), put32(14, 40), put32(18, w), put32(22, h);
  put16(26, 1), put16(28, 24), put32(34, static_cast<uint32_t>(row * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF c = (x == 0 && y == h - 1) ? TB_TRANSPARENT : colour;  // bottom-up rows
      size_t at = 54 + static_cast<size_t>(y) * row + x * 3;
      file[at] = GetBValue(c), file[at + 1] = GetGValue(c), file[at + 2] = GetRValue(c);
    }
  return file;
}

class ToolbarTest : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    support::app()->hAppInst = app_module;
    auto picture = bitmap_file(21, 21, RGB(200, 40, 40));
    for (const char* name : {"BI00901N", "BI00902N", "BI00903N"})
      add_bitmap_resource(bar_resources(), name, picture.data(), picture.size());
    auto app_picture = bitmap_file(21, 21, RGB(40, 40, 200));
    add_bitmap_resource(app_module, "BI40000N", app_picture.data(), app_picture.size());
  }
  void TearDown() override {
    manager.reset();
    for (const std::string& f : files) std::remove(f.c_str());
    FrameTest::TearDown();
  }
  std::string file(const std::string& text) {
    std::string name = ::testing::TempDir() + "toolbar_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(files.size()) + ".dat";
    std::ofstream(name) << text;
    files.push_back(name);
    return name;
  }
  static std::string objects() {
    return "[Object_Open]\nName=Open\nDescription=Open a file\nID=11302\nType=0\nIcon=R:901\n"
           "[Object_Save]\nName=Save\nDescription=Save the file\nID=11201\nType=0\nIcon=r:902\n"
           "[Object_Wrap]\nName=Wrap\nDescription=Wrap lines\nID=12001\nType=4\nIcon=R:903\n";
  }
  // A frame with the toolbars of a file.
  void load(const std::string& text, int width = 600, int height = 400) {
    frame = make_frame(0, width, height);
    manager = std::make_unique<toolbarmanager>();
    ASSERT_EQ(manager->init(), 0);
    ASSERT_EQ(manager->load(file(text).c_str(), frame), 0);
    frame_jig::pump();
  }
  std::string summary() const {
    std::string out;
    for (int i = 0; i < manager->toolbar_count; ++i) {
      toolbar* bar = manager->toolbars[i];
      out += std::string(bar->name) + "(" + std::to_string(bar->id) + "," + std::to_string(bar->side) + "," +
             std::to_string(bar->home_x) + "," + std::to_string(bar->home_y) + "):";
      for (int t = 0; t < bar->item_count; ++t)
        out += std::to_string(bar->items[t]->item.type) + (bar->items[t]->item.icon_file[0] ? "f" : "") + " ";
      out += ";";
    }
    return out;
  }

  HINSTANCE const app_module = reinterpret_cast<HINSTANCE>(0x70AB);
  HWND frame = nullptr;
  std::unique_ptr<toolbarmanager> manager;
  std::vector<std::string> files;
};

TEST_F(ToolbarTest, TheFilesStopRules) {
  struct row {
    const char* name;
    std::string text;
    const char* expected;
  };
  const std::string one = "[Toolbar_A]\nID=1\nDock=0\nX=0\nY=0\nData=Open,G1,Save\n";
  const row rows[] = {
      {"a gap in the entries", "[Toolbars]\nEntry_000=A\nEntry_002=B\n" + one + "[Toolbar_B]\nID=2\nDock=0\nX=0\nY=0\nData=Open\n" + objects(),
       "A(1,0,0,0):0 3 0 ;"},
      {"a toolbar without its position stops the list",
       "[Toolbars]\nEntry_000=A\nEntry_001=B\nEntry_002=C\n" + one + "[Toolbar_B]\nID=2\nDock=0\nX=0\nData=Open\n"
       "[Toolbar_C]\nID=3\nDock=0\nX=0\nY=0\nData=Open\n" + objects(),
       "A(1,0,0,0):0 3 0 ;"},
      {"a toolbar without data is dropped and stops the list",
       "[Toolbars]\nEntry_000=B\nEntry_001=A\n[Toolbar_B]\nID=2\nDock=1\nX=0\nY=0\n" + one + objects(), ""},
      {"an item missing a key keeps the items before it and ends the reading",
       "[Toolbars]\nEntry_000=A\nEntry_001=C\n[Toolbar_A]\nID=1\nDock=3\nX=5\nY=27\nData=Open,Broken,Save\n"
       "[Object_Broken]\nName=B\nDescription=D\nID=1\nType=0\n[Toolbar_C]\nID=3\nDock=0\nX=0\nY=0\nData=Open\n" +
           objects(),
       "A(1,3,5,27):0 ;"},
      {"unknown types are dropped; icons by file or number in either case",
       "[Toolbars]\nEntry_000=A\n[Toolbar_A]\nID=1\nDock=4\nX=10\nY=20\nData=Odd,File,g,Wrap\n"
       "[Object_Odd]\nName=O\nDescription=D\nID=1\nType=7\nIcon=R:901\n"
       "[Object_File]\nName=F\nDescription=D\nID=1\nType=1\nIcon=f:/tmp/none.bmp\n" + objects(),
       "A(1,4,10,20):1f 3 4 ;"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    manager = std::make_unique<toolbarmanager>();
    manager->read_file(file(r.text).c_str());
    EXPECT_EQ(summary(), r.expected);
  }
  // 48 items at most.
  std::string many = "[Toolbars]\nEntry_000=A\n[Toolbar_A]\nID=1\nDock=0\nX=0\nY=0\nData=";
  for (int i = 0; i < 50; ++i) many += (i ? ",G" : "G") + std::to_string(i);
  manager = std::make_unique<toolbarmanager>();
  manager->read_file(file(many + "\n").c_str());
  ASSERT_EQ(manager->toolbar_count, 1);
  EXPECT_EQ(manager->toolbars[0]->item_count, 48);
  tb_item_s extra{};
  extra.type = TB_GROUP;
  EXPECT_EQ(manager->toolbars[0]->add_item(extra), ERROR_MEMORY);
  extra.type = 5;
  manager->toolbars[0]->item_count = 0;
  EXPECT_EQ(manager->toolbars[0]->add_item(extra), ERROR_SOFT);
  manager->toolbars[0]->item_count = 48;
}

TEST_F(ToolbarTest, SizesOnEachSide) {
  load("[Toolbars]\nEntry_000=H\nEntry_001=V\nEntry_002=F\n"
       "[Toolbar_H]\nID=1\nDock=0\nX=0\nY=0\nData=Open,Save,Wrap\n"
       "[Toolbar_V]\nID=2\nDock=1\nX=0\nY=0\nData=Open,Save,Wrap\n"
       "[Toolbar_F]\nID=3\nDock=4\nX=100\nY=100\nData=Open,Save,Wrap\n" + objects());
  ASSERT_EQ(manager->toolbar_count, 3);
  toolbar* h = manager->toolbars[0];
  toolbar* v = manager->toolbars[1];
  toolbar* f = manager->toolbars[2];
  EXPECT_EQ(h->width, 71);
  EXPECT_EQ(h->height, 25);
  EXPECT_EQ(v->width, 25);
  EXPECT_EQ(v->height, 71);
  // Floating: the frame's metrics as the toolbar pairs them.
  EXPECT_EQ(f->width, 71 + 2 * GetSystemMetrics(SM_CYDLGFRAME));
  EXPECT_EQ(f->height, 25 + 2 * GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CYSMCAPTION));
  // Items in a row from (4, 2), in a column from (2, 4).
  RECT r{};
  GetWindowRect(h->items[1]->window, &r);
  POINT p{r.left, r.top};
  ScreenToClient(h->window, &p);
  EXPECT_EQ(p.x, 4 + 21);
  EXPECT_EQ(p.y, 2);
  GetWindowRect(v->items[2]->window, &r);
  p = POINT{r.left, r.top};
  ScreenToClient(v->window, &p);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 4 + 42);
  // The docks: the top one is as thick as its toolbars, the left one
  // between top and bottom.
  EXPECT_EQ(manager->get_top_height(0), 25);
  EXPECT_EQ(manager->get_left_width(0), 25);
  EXPECT_TRUE(IsWindowVisible(manager->top_dock));
  EXPECT_FALSE(IsWindowVisible(manager->bottom_dock));
  RECT left{};
  GetWindowRect(manager->left_dock, &left);
  RECT top{};
  GetWindowRect(manager->top_dock, &top);
  EXPECT_EQ(left.top, top.bottom);
  HWND out = nullptr;
  EXPECT_EQ(manager->get_window(&out, 7), 0);
  EXPECT_EQ(out, frame);
  EXPECT_EQ(manager->get_window(nullptr, 0), ERROR_SOFT);
  // Bounds of 40 pixels along the bar show the first button only.
  h->set_bounds(RECT{0, 0, 40, 25});
  EXPECT_TRUE(IsWindowVisible(h->items[0]->window));
  EXPECT_FALSE(IsWindowVisible(h->items[1]->window));
  EXPECT_FALSE(IsWindowVisible(h->items[2]->window));
  EXPECT_EQ(h->placed, 1);
}

TEST_F(ToolbarTest, ARowBelowTheFirstMakesTheTopDockThicker) {
  load("[Toolbars]\nEntry_000=A\n[Toolbar_A]\nID=1\nDock=0\nX=0\nY=27\nData=Open,Save\n" + objects());
  toolbar* bar = manager->toolbars[0];
  bar->height = 26;
  manager->dockchange();
  EXPECT_EQ(manager->get_top_height(0), 53);
  RECT r{};
  GetClientRect(manager->top_dock, &r);
  EXPECT_EQ(r.bottom, 53);
  // A toolbar being dragged is left out when asked.
  bar->dragging = 1;
  EXPECT_EQ(manager->get_top_height(1), 0);
  bar->dragging = 0;
}

TEST_F(ToolbarTest, WhereADraggedToolbarDocks) {
  manager = std::make_unique<toolbarmanager>();
  manager->client_rect = RECT{100, 100, 700, 500};
  // One toolbar docked at the top, 25 thick.
  auto* top = new toolbar(manager.get());
  top->side = ::TB_TOP, top->height = 25, top->width = 71;
  manager->toolbars[manager->toolbar_count++] = top;
  struct row {
    POINT point;
    RECT in;
    int side;
    RECT out;
  };
  const row rows[] = {
      {{50, 50}, {40, 40, 111, 65}, TB_FLOATING, {40, 40, 111, 65}},
      // Top band: y < 100 + 25 + 27. Snapped to rows counted from the
      // client's top; a rectangle above it has a negative remainder.
      {{300, 140}, {280, 131, 351, 156}, ::TB_TOP, {280, 127, 351, 152}},
      {{300, 101}, {280, 90, 351, 115}, ::TB_TOP, {280, 100, 351, 125}},
      {{300, 140}, {660, 131, 731, 156}, ::TB_TOP, {629, 127, 700, 152}},
      {{300, 140}, {60, 131, 131, 156}, ::TB_TOP, {100, 127, 171, 152}},
      // Bottom band: y > 500 - 27; the remainder from the bottom edge.
      {{300, 480}, {280, 470, 351, 495}, ::TB_BOTTOM, {280, 475, 351, 500}},
      {{300, 499}, {280, 480, 351, 505}, ::TB_BOTTOM, {280, 475, 351, 500}},
      // Left band, kept between the docks.
      {{110, 300}, {105, 280, 130, 351}, TB_LEFT, {100, 280, 125, 351}},
      {{110, 300}, {95, 100, 120, 171}, TB_LEFT, {100, 125, 125, 196}},
      {{110, 300}, {105, 460, 130, 531}, TB_LEFT, {100, 429, 125, 500}},
      // Right band.
      {{690, 300}, {660, 280, 685, 351}, TB_RIGHT, {675, 280, 700, 351}},
      {{690, 300}, {680, 280, 705, 351}, TB_RIGHT, {675, 280, 700, 351}},
      // The middle floats.
      {{400, 300}, {380, 280, 451, 305}, TB_FLOATING, {380, 280, 451, 305}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.point.x) + "," + std::to_string(r.point.y) + " " + std::to_string(r.in.left) +
                 "," + std::to_string(r.in.top));
    RECT rect = r.in;
    EXPECT_EQ(manager->can_dock(r.point, &rect), r.side);
    EXPECT_EQ(rect.left, r.out.left);
    EXPECT_EQ(rect.top, r.out.top);
    EXPECT_EQ(rect.right, r.out.right);
    EXPECT_EQ(rect.bottom, r.out.bottom);
  }
}

TEST_F(ToolbarTest, FittingDockedToolbars) {
  load("[Toolbars]\nEntry_000=A\nEntry_001=B\nEntry_002=C\n"
       "[Toolbar_A]\nID=1\nDock=0\nX=100\nY=0\nData=Open,Save,Wrap\n"
       "[Toolbar_B]\nID=2\nDock=0\nX=300\nY=0\nData=Open,Save,Wrap\n"
       "[Toolbar_C]\nID=3\nDock=0\nX=0\nY=27\nData=Open\n" + objects(),
       600, 400);
  toolbar* a = manager->toolbars[0];
  toolbar* c = manager->toolbars[2];
  RECT dock{};
  GetClientRect(manager->top_dock, &dock);
  ASSERT_GT(dock.right, 500);
  // Probes answer where the wanted rectangle meets an obstacle: + (index
  // + 2) when it goes before the obstacle, - (index + 2) after it.
  struct row {
    RECT want;
    int answer;
    int left;  // where the rectangle went
  };
  const row rows[] = {
      {{0, 0, 71, 25}, 0, 0},            // free
      {{60, 0, 131, 25}, 2, 29},         // overlaps A's start by 31: moves back
      {{150, 0, 221, 25}, -2, 171},      // starts inside A, overlaps by 21: moves on
      {{280, 0, 351, 25}, 3, 229},       // before B
      {{120, 0, 140, 25}, 2, 80},        // inside A, nearer its start
      {{150, 0, 170, 25}, -2, 171},      // inside A, nearer its end
      {{560, 0, 631, 25}, -1, 529},      // beyond the dock's end: clamped
      {{-20, 0, 51, 25}, -1, 0},         // before its start: clamped
  };
  toolbar probe_bar(manager.get());
  probe_bar.side = ::TB_TOP;
  probe_bar.id = 9;
  for (const row& r : rows) {
    SCOPED_TRACE(r.want.left);
    RECT want = r.want;
    EXPECT_EQ(manager->fitbar(&want, &probe_bar, 1, 0), r.answer);
    EXPECT_EQ(want.left, r.left);
  }
  // The excluded id and the toolbar itself are no obstacles.
  RECT want{110, 0, 181, 25};
  EXPECT_EQ(manager->fitbar(&want, &probe_bar, 1, 1), 0);
  want = RECT{a->x, a->y, a->x + a->width, a->y + a->height};
  EXPECT_EQ(manager->fitbar(&want, a, 1, 0), 0);
  // A floating toolbar always fits.
  toolbar floating(manager.get());
  floating.side = TB_FLOATING;
  want = RECT{-5, -5, 0, 0};
  EXPECT_EQ(manager->fitbar(&want, &floating, 1, 0), 0);
  // Overlapping homes are separated by a resize's fitting pass, and no
  // toolbar leaves its dock.
  a->home_x = 310;
  RECT w{};
  GetWindowRect(frame, &w);
  RECT smaller = w;
  smaller.right -= 150;
  manager->onsizing(&smaller);
  GetClientRect(manager->top_dock, &dock);
  for (int i = 0; i < manager->toolbar_count; ++i) {
    toolbar* t = manager->toolbars[i];
    EXPECT_GE(t->x, 0) << i;
    EXPECT_LE(t->x + t->width, dock.right) << i;
    for (int j = 0; j < i; ++j) {
      toolbar* u = manager->toolbars[j];
      if (u->side != t->side) continue;
      RECT ri{t->x, t->y, t->x + t->width, t->y + t->height}, rj{u->x, u->y, u->x + u->width, u->y + u->height}, x{};
      EXPECT_FALSE(IntersectRect(&x, &ri, &rj)) << i << " and " << j;
    }
  }
  EXPECT_EQ(c->placed, 1);
  // Narrower than a toolbar's natural width: its last items hide.
  RECT narrow = manager->window_rect;
  narrow.right -= dock.right - 50;
  manager->onsizing(&narrow);
  GetClientRect(manager->top_dock, &dock);
  EXPECT_LE(dock.right, 60);
  EXPECT_FALSE(IsWindowVisible(a->items[2]->window));
}

TEST_F(ToolbarTest, ButtonPictures) {
  // Resource numbers above 39999 are the application's.
  EXPECT_EQ(tb_button::picture_module(40000), app_module);
  EXPECT_EQ(tb_button::picture_module(39999), bar_resources());
  load("[Toolbars]\nEntry_000=A\n[Toolbar_A]\nID=1\nDock=0\nX=0\nY=0\nData=Open,App\n"
       "[Object_App]\nName=App\nDescription=D\nID=5\nType=0\nIcon=R:40000\n" + objects());
  auto* own = static_cast<tb_button*>(manager->toolbars[0]->items[0]);
  auto* app = static_cast<tb_button*>(manager->toolbars[0]->items[1]);
  ASSERT_NE(own->normal, nullptr);
  ASSERT_NE(app->normal, nullptr);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, app->normal);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(40, 40, 200));
  SelectObject(dc, own->grey);
  // Grey: (222 R + 707 G + 71 B) / 1000; the transparent colour stays.
  int level = (222 * 200 + 707 * 40 + 71 * 40) / 1000;
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(level, level, level));
  EXPECT_EQ(GetPixel(dc, 0, 0), TB_TRANSPARENT);
  SelectObject(dc, old);
  DeleteDC(dc);
  // A button whose picture is missing fails with its name.
  frame_jig::box_texts().clear();
  tb_item_s item{};
  item.type = TB_BUTTON;
  item.icon_resource = 777;
  tb_button missing;
  missing.owner = manager->toolbars[0];
  missing.take(item);
  EXPECT_LT(missing.create(0, 0), 0);
  ASSERT_EQ(frame_jig::box_texts().size(), 1u);
  EXPECT_NE(frame_jig::box_texts()[0].find("tb_button::create() -- Error on: BI00777N"), std::string::npos);
}

TEST_F(ToolbarTest, PressesRunTheirFunction) {
  load("[Toolbars]\nEntry_000=A\n[Toolbar_A]\nID=1\nDock=0\nX=0\nY=0\nData=Open,Wrap\n" + objects());
  static std::vector<WPARAM> commands;
  commands.clear();
  description.command_callback = [](fw_message_s* m) -> LRESULT {
    commands.push_back(m->wparam);
    return 0;
  };
  auto* open = static_cast<tb_button*>(manager->toolbars[0]->items[0]);
  auto* wrap = static_cast<tb_button*>(manager->toolbars[0]->items[1]);
  auto press = [&](tb_button* b, int x) {
    frame_jig::watchdog dog;
    PostMessageA(b->window, WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
    SendMessageA(b->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  };
  press(open, 200);  // released outside
  EXPECT_TRUE(commands.empty());
  press(open, 5);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], 11302u);
  press(wrap, 200);
  EXPECT_EQ(wrap->toggled, 0);  // a toggle released outside keeps its state
  press(wrap, 5);
  EXPECT_EQ(wrap->toggled, 1);
  EXPECT_EQ(commands.back(), 12001u);
  // Disabled: nothing.
  commands.clear();
  open->enabled = 0;
  PostMessageA(open->window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  SendMessageA(open->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  frame_jig::pump();
  EXPECT_TRUE(commands.empty());
}

TEST_F(ToolbarTest, DraggingOntoADock) {
  load("[Toolbars]\nEntry_000=A\nEntry_001=F\n[Toolbar_A]\nID=1\nDock=0\nX=0\nY=0\nData=Open\n"
       "[Toolbar_F]\nID=2\nDock=4\nX=300\nY=300\nData=Open,Save,Wrap\n" + objects(),
       600, 400);
  manager->onmove();
  manager->onmove();
  toolbar* f = manager->toolbars[1];
  ASSERT_EQ(f->side, TB_FLOATING);
  // A move by the window manager's caption that ends over the left band
  // docks the toolbar there, turned upright.
  const RECT& client = manager->client_rect;
  SetCursorPos(client.left + 10, client.top + 150);
  MoveWindow(f->window, client.left + 5, client.top + 140, f->width, f->height, TRUE);
  SendMessageA(f->window, WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(f->side, TB_LEFT);
  EXPECT_EQ(f->width, 25);
  EXPECT_EQ(f->height, 71);
  EXPECT_EQ(GetParent(f->window), manager->left_dock);
  EXPECT_EQ(manager->get_left_width(0), f->x + 25);
  EXPECT_TRUE(IsWindowVisible(manager->left_dock));
  // A drag step over the top band moves it there: the grab point, taken on
  // the caption of a floating bar, counts as 0 once docked.
  f->drag_object.bar = f;
  f->drag_object.grab = POINT{-8, -12};
  f->drag_object.began_floating = 1;
  f->dragging = 1;
  SetCursorPos(client.left + 200, client.top + 30);
  f->drag_object.drag_move();
  f->dragging = 0;
  EXPECT_EQ(f->side, ::TB_TOP);
  EXPECT_EQ(f->y, 27);  // its row below the first toolbar's
  EXPECT_EQ(GetParent(f->window), manager->top_dock);
  // Snapshot of the docks and toolbars.
  RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  frame_jig::pump();
  std::string path = platform::program_folder() + "/toolbar_snapshot.png";
  std::remove(path.c_str());
  EXPECT_TRUE(save_bitmap_png(window_surface(frame), path.c_str())) << path;
}

}  // namespace

namespace {

TEST_F(ToolbarTest, TheShippedToolbarsHaveTheirPictures) {
  frame_jig::box_texts().clear();
  frame = make_frame(0, 700, 400);
  manager = std::make_unique<toolbarmanager>();
  ASSERT_EQ(manager->init(), 0);
  ASSERT_EQ(manager->load((std::string(CADREL_FRAME_SHIPPED) + "/toolbar.dat").c_str(), frame), 0);
  EXPECT_TRUE(frame_jig::box_texts().empty());
  ASSERT_EQ(manager->toolbar_count, 2);
  EXPECT_EQ(manager->toolbars[0]->item_count, 5);
  for (int i = 0; i < manager->toolbar_count; ++i)
    for (int t = 0; t < manager->toolbars[i]->item_count; ++t) {
      tb_object* item = manager->toolbars[i]->items[t];
      if (item->item.type == TB_BUTTON) {
        EXPECT_NE(static_cast<tb_button*>(item)->normal, nullptr) << item->item.name;
      }
    }
  RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  frame_jig::pump();
  std::string path = platform::program_folder() + "/toolbar_shipped_snapshot.png";
  std::remove(path.c_str());
  EXPECT_TRUE(save_bitmap_png(window_surface(frame), path.c_str())) << path;
}

}  // namespace
