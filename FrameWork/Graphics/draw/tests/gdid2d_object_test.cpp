// The drawing object without a back end (this program's folder holds no
// "qvxd2d"): it draws exactly as gdi_object does, and the font resources of
// the process through the window layer's fonts from memory.
#include "FrameWork/Graphics/draw/gdid2d_object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"
#include "Platform/win/window.h"

using namespace win;
using canvas = win::testing::memory_canvas;

namespace {

// A scene of every kind of operation, drawn through any drawing object.
void draw_scene(gdi_object& gdi) {
  // The filled box covers 35 by 25 pixels, as right and bottom are exclusive, and nothing later in
  // the scene overlaps it.
  RECT box{5, 5, 40, 30};
  gdi.fill_rect(&box, RGB(200, 30, 30));
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
  gdi.set_pen(pen);
  gdi.move_to(10, 60);
  gdi.line_to(90, 20);
  HBRUSH brush = CreateSolidBrush(RGB(0, 160, 0));
  gdi.set_brush(brush);
  gdi.shape_rect(50, 40, 90, 70);
  RECT ellipse{10, 70, 45, 95};
  gdi.fill_ellipse(&ellipse, RGB(250, 200, 0));
  HFONT font = CreateFontA(-14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  gdi.set_font(font);
  gdi.text_set_color(RGB(10, 10, 10));
  char text[] = "Cadrel";
  gdi.text_draw(50, 75, text, -1);
  gdi.restore_pen(nullptr);
  // Stock objects replace the three created ones before these are deleted, because GDI doesn't
  // delete a pen that is still selected.
  gdi.set_pen(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  gdi.set_brush(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  gdi.set_font(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(font);
}

TEST(GdiD2dObject, WithoutTheBackEndEveryOperationDrawsAsGdiObjectDoes) {
  EXPECT_EQ(gdid2d_object::set_up_d2d(), 0);  // absent: not an error
  EXPECT_FALSE(gdid2d_object::d2d_loaded());
  canvas expected(100, 100), actual(100, 100);
  {
    // Each drawing object ends with its block, so the pixels are compared after both have let go
    // of their device contexts.
    gdi_object gdi;
    ASSERT_EQ(gdi.set_up_dc(expected.dc, 100, 100), 0);
    draw_scene(gdi);
  }
  {
    gdid2d_object gdi;
    ASSERT_EQ(gdi.set_up_dc(actual.dc, 100, 100), 0);
    draw_scene(gdi);
    EXPECT_EQ(gdi.using_d2d(), 0);
    EXPECT_EQ(gdi.have_d2d(), 0);
    EXPECT_EQ(gdi.finish_paint(), 0);
  }
  EXPECT_EQ(actual.pixels(), expected.pixels());
  // Two blank canvases would also be equal. The box has 35 * 25 = 875 red pixels, so more than 100
  // proves that the scene was drawn.
  EXPECT_GT(actual.count(RGB(200, 30, 30)), 100);
  // Cleaning up with nothing loaded is allowed and answers 0.
  EXPECT_EQ(gdid2d_object::clean_up_d2d(), 0);
}

TEST(GdiD2dObject, LogicalUnitsOfTheDeviceContextReachTheirPixels) {
  // 2000 by 1000 logical units over 1000 by 500 pixels.
  canvas c(1000, 500);
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetWindowExtEx(c.dc, 2000, 1000, nullptr);
  SetViewportExtEx(c.dc, 1000, 500, nullptr);
  gdid2d_object gdi;
  ASSERT_EQ(gdi.set_up_dc(c.dc, 1000, 500), 0);
  gdi.set_pen(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  gdi.move_to(0, 0);
  // Ends at pixel (100, 50), half of each coordinate. (101, 50) is just past that end, and (150,
  // 75) would be black if units were taken as pixels.
  gdi.line_to(200, 100);
  SetMapMode(c.dc, MM_TEXT);  // pixels read as pixels
  EXPECT_EQ(c.at(98, 49), RGB(0, 0, 0));
  EXPECT_EQ(c.at(101, 50), RGB(255, 255, 255));
  EXPECT_EQ(c.at(150, 75), RGB(255, 255, 255));
}

// A file that can't be read gives an empty vector, not an error, so a caller has to check for it.
std::vector<char> font_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Keeps font bytes together with a block that points into them. A copy's block would still point
// at the original's bytes, so use it in place.
struct font_block {
  std::vector<char> bytes;
  mem_acd_s block{};
  explicit font_block(std::vector<char> data) : bytes(std::move(data)) {
    block.pointer = bytes.data();
    block.used = static_cast<int32_t>(bytes.size());
  }
};

// The table belongs to the process, not to an object. The numbers expected here hold only if it is
// empty at the start, so each test that adds entries removes them again.
TEST(GdiD2dObject, FontResourcesFillTheTableAndReuseTheEntriesOfARemovedOwner) {
  font_block font(font_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
  ASSERT_FALSE(font.bytes.empty());
  HWND first = reinterpret_cast<HWND>(0x10001), second = reinterpret_cast<HWND>(0x10002);
  // Entries 1 and 2 (numbers 2 and 3) belong to the first owner.
  for (int i = 1; i <= gdid2d_object::FONT_RESOURCES; ++i) {
    HWND owner = (i == 2 || i == 3) ? first : second;
    ASSERT_EQ(gdid2d_object::font_add_resource(&font.block, owner), i);
  }
  // A full table refuses the font even for an owner that already has entries.
  EXPECT_EQ(gdid2d_object::font_add_resource(&font.block, first), ERROR_MEMORY);
  EXPECT_EQ(gdid2d_object::font_realize_resources(), 0);
  EXPECT_EQ(gdid2d_object::font_remove_resources(first), 0);
  // The freed entries are filled again from the lowest number up, 2 and then 3, while the second
  // owner's other entries keep theirs.
  EXPECT_EQ(gdid2d_object::font_add_resource(&font.block, second), 2);
  EXPECT_EQ(gdid2d_object::font_add_resource(&font.block, second), 3);
  EXPECT_EQ(gdid2d_object::font_add_resource(&font.block, second), ERROR_MEMORY);
  EXPECT_EQ(gdid2d_object::font_remove_resources(second), 0);
  // Number 1 again shows that removing the second owner emptied the table.
  EXPECT_EQ(gdid2d_object::font_add_resource(&font.block, first), 1);
  gdid2d_object::font_remove_resources(first);
}

TEST(GdiD2dObject, FontResourcesRefuseWhatCannotBeKept) {
  HWND owner = reinterpret_cast<HWND>(0x10003);
  font_block garbage(std::vector<char>(64, 'x'));
  font_block empty(std::vector<char>{});
  // Bytes that hold no font take no entry.
  EXPECT_EQ(gdid2d_object::font_add_resource(&garbage.block, owner), ERROR_WINDOWS_API | 13);
  EXPECT_EQ(gdid2d_object::font_add_resource(&empty.block, owner), ERROR_PARAMETER);
  EXPECT_EQ(gdid2d_object::font_add_resource(nullptr, owner), ERROR_PARAMETER);
  font_block font(font_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
  // A null owner marks a free entry, so it cannot own one.
  EXPECT_EQ(gdid2d_object::font_add_resource(&font.block, nullptr), ERROR_PARAMETER);
  // Getting number 1 proves that none of the refused calls above used up an entry.
  EXPECT_EQ(gdid2d_object::font_add_resource(&font.block, owner), 1);
  gdid2d_object::font_remove_resources(owner);
}

TEST(GdiD2dObject, AFontFromMemoryCountsItsFacesAndIsRemovedOnce) {
  DWORD faces = 0;
  std::vector<char> bytes = font_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  HANDLE added = AddFontMemResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &faces);
  ASSERT_NE(added, nullptr);
  // The count comes from the font data: this file holds a single face.
  EXPECT_EQ(faces, 1u);
  EXPECT_TRUE(RemoveFontMemResourceEx(added));
  // The first removal ended the handle, so a second one fails and sets the last error instead of
  // touching another font.
  EXPECT_FALSE(RemoveFontMemResourceEx(added));  // stale
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
