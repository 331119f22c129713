// The drawing object checked by pixels of a memory bitmap: origin offsets
// (point lists long and short), numbered slots, the unmanaged-handle list,
// the shared paint buffer, masks and stencils, wrapping and multi-line text
// (by the calls the virtual text operations receive), and the web page.
#include "FrameWork/Support/ui/gdi_object.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/module_path.h"
#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"

using namespace win;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255),
                   kGreen = RGB(0, 255, 0);

// A memory DC over a white bitmap.
using canvas = win::testing::memory_canvas;

TEST(GdiObjectTest, OriginIsSubtractedExceptWhereRawCoordinatesAreTaken) {
  // Declared before the drawing object, so the DC is still alive when that object's destructor
  // restores it.
  canvas c(100, 100);
  {
    gdi_object gdi;
    ASSERT_EQ(gdi.set_up_dc(c.dc, 100, 100), 0);
    gdi.origin_x = 10;
    gdi.origin_y = 20;
    // Less the origin (10, 20) this becomes 0,0 to 20,20. Right and bottom are exclusive, so pixel
    // 19,19 is red and 20,20 stays white.
    RECT r{10, 20, 30, 40};
    gdi.fill_rect(&r, kRed);
    HPEN pen = gdi.set_pen(PS_SOLID, 1, kBlue);
    ASSERT_NE(pen, nullptr);
    RECT arc_box{50, 50, 70, 70};
    gdi.arc(&arc_box, 70, 60, 70, 60);  // the whole ellipse, not moved
  }
  EXPECT_EQ(c.at(0, 0), kRed);
  EXPECT_EQ(c.at(19, 19), kRed);
  EXPECT_EQ(c.at(20, 20), kWhite);
  EXPECT_EQ(c.at(10, 20), kWhite);
  // The box 50 to 70 puts the right edge near x 70 at mid-height. Had the origin been applied, the
  // left edge would lie near x 40, inside the strip checked next.
  EXPECT_TRUE(c.any(kBlue, RECT{66, 56, 70, 64}));   // right edge of the unmoved ellipse
  EXPECT_FALSE(c.any(kBlue, RECT{0, 0, 45, 100}));   // nothing where it would be moved to

  // A null rectangle is the whole area and is not moved.
  canvas d(20, 20);
  gdi_object gdi;
  gdi.set_up_dc(d.dc, 20, 20);
  gdi.origin_x = 5;
  // The cast gives the null pointer a type, so the rectangle form of fill_rect is chosen.
  gdi.fill_rect(static_cast<RECT*>(nullptr), kGreen);
  // All 20 by 20 pixels; a fill moved by the origin of 5 would miss five columns.
  EXPECT_EQ(d.count(kGreen), 400);
}

// A square as a list of `count` points walked along its edges.
std::vector<POINT> square_points(int left, int top, int size, int count) {
  std::vector<POINT> points;
  for (int i = 0; i < count; ++i) {
    // Spreads the points evenly over the perimeter of 4 * size. With size 20 and count 4, along is
    // 0, 20, 40 and 60, which are the corners; with count 40 it advances by 2. It stays below 4 *
    // size, so side is 0 to 3.
    int along = i * 4 * size / count, side = along / size, step = along % size;
    POINT p = side == 0 ? POINT{left + step, top}
              : side == 1 ? POINT{left + size, top + step}
              : side == 2 ? POINT{left + size - step, top + size}
                          : POINT{left, top + size - step};
    points.push_back(p);
  }
  return points;
}

TEST(GdiObjectTest, PointListsOfEveryLengthAreMovedByTheOrigin) {
  for (int count : {4, 31, 32, 40}) {
    SCOPED_TRACE(count);
    canvas c(60, 60);
    gdi_object gdi;
    gdi.set_up_dc(c.dc, 60, 60);
    gdi.origin_x = 20;
    gdi.origin_y = 20;
    // The square covers 30 to 50 and lands on 10 to 30 after the move. Its old middle, 40,40, must
    // therefore stay white.
    auto points = square_points(30, 30, 20, count);
    gdi.fill_poly(points.data(), count, kRed, -1, -1);
    EXPECT_EQ(c.at(20, 20), kRed);  // the square's middle after the move
    EXPECT_EQ(c.at(40, 40), kWhite);
    EXPECT_EQ(points[0].x, 30);     // the caller's list is left alone
  }
}

TEST(GdiObjectTest, SlotsHoldPensAndBrushesAndRefuseIndexesOutsideTheTable) {
  canvas c(40, 40);
  gdi_object gdi;
  gdi.set_up_dc(c.dc, 40, 40);
  HGDIOBJ pen_before = GetCurrentObject(c.dc, OBJ_PEN);
  // Slot numbers start at 0 and must stay below 32, so 32 is the first one too high.
  struct { int slot; } bad[] = {{32}, {-1}, {1000}};
  for (auto& b : bad) {
    // The forms of set_pen differ in argument order. This one takes colour, style, width and slot
    // and stores the pen; the form with style first returns a pen handle; the form with one number
    // selects a stored pen.
    EXPECT_EQ(gdi.set_pen(kRed, PS_SOLID, 1, b.slot), static_cast<int>(0xC6000004u));
    EXPECT_EQ(gdi.set_brush(kRed, b.slot), static_cast<int>(0xC6000004u));
    EXPECT_EQ(gdi.set_pen(b.slot), static_cast<int>(0xC6000004u));
    RECT r{0, 0, 40, 40};
    // The type of the second argument decides the meaning: an int is a slot number, a COLORREF is
    // a colour.
    EXPECT_EQ(gdi.fill_rect(&r, b.slot), static_cast<int>(0xC6000004u));
  }
  // Refused calls must have no side effect: the same pen is selected and all 40 by 40 pixels are
  // still white.
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen_before);
  EXPECT_EQ(c.count(kWhite), 1600);

  // Storing a pen answers its slot number, while storing a brush, further down, answers 0.
  EXPECT_EQ(gdi.set_pen(kBlue, PS_SOLID, 1, 3), 3);
  HGDIOBJ slot_pen = gdi.pens[3];
  // Filling another slot in between means that the next call has to find slot 3 again by its
  // number.
  EXPECT_EQ(gdi.set_pen(kGreen, PS_SOLID, 1, 4), 4);
  EXPECT_EQ(gdi.set_pen(3), 0);
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), slot_pen);
  gdi.line(0, 5, 20, 5);
  EXPECT_EQ(c.at(10, 5), kBlue);
  // Replacing a slot's pen deletes the old one.
  gdi.set_pen(kRed, PS_SOLID, 1, 3);
  // GetObjectType answers 0 for a handle that no longer exists.
  EXPECT_EQ(GetObjectType(slot_pen), 0u);

  EXPECT_EQ(gdi.set_brush(kGreen, 7), 0);
  RECT r{0, 10, 10, 20};
  EXPECT_EQ(gdi.fill_rect(&r, 7), 0);
  EXPECT_EQ(c.at(5, 15), kGreen);
  // A colour with its top byte set means the default colour.
  gdi.default_color = kRed;
  gdi.set_brush(gdi_object::NO_COLOR, 8);
  RECT s{20, 20, 30, 30};
  gdi.fill_rect(&s, 8);
  EXPECT_EQ(c.at(25, 25), kRed);
}

TEST(GdiObjectTest, DestructionRestoresTheDcAndDeletesWhatItMade) {
  canvas c(10, 10);
  HGDIOBJ pen_before = GetCurrentObject(c.dc, OBJ_PEN), brush_before = GetCurrentObject(c.dc, OBJ_BRUSH);
  // These handles are kept outside the block so that their deletion can be checked after the
  // drawing object has ended.
  HPEN made_pen;
  HBRUSH made_brush;
  HGDIOBJ slot_brush;
  {
    gdi_object gdi;
    gdi.set_up_dc(c.dc, 10, 10);
    // An object takes one DC in its life. Once it has one, both ways of setting it up are refused.
    EXPECT_EQ(gdi.set_up_dc(c.dc, 10, 10), ERROR_CONDITION);
    EXPECT_EQ(gdi.set_up_for_paint(nullptr), ERROR_CONDITION);
    made_pen = gdi.set_pen(PS_SOLID, 2, kRed);
    made_brush = gdi.set_brush(kBlue);
    gdi.set_brush(kGreen, 0);
    slot_brush = gdi.brushes[0];
    gdi.set_background_mode(OPAQUE);
    // The slot's brush is still selected when the block ends. The destructor has to select the
    // DC's own brush back before deleting this one, because GDI does not delete a selected brush.
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), slot_brush);
  }
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen_before);
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), brush_before);
  // The background mode goes back to what it was at the first change, after
  // the set-up had made it transparent.
  EXPECT_EQ(GetBkMode(c.dc), TRANSPARENT);
  EXPECT_EQ(GetObjectType(made_pen), 0u);
  EXPECT_EQ(GetObjectType(made_brush), 0u);
  EXPECT_EQ(GetObjectType(slot_brush), 0u);
}

TEST(GdiObjectTest, UnmanagedHandleList) {
  gdi_object gdi;
  std::vector<HPEN> pens;
  // Fills the list to its last place, so the calls below meet a full list.
  for (int i = 0; i < gdi_object::UNMANAGED_SLOTS; ++i) {
    pens.push_back(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(i)));
    ASSERT_EQ(gdi.add_unmanaged_handle(pens.back()), 0);
  }
  // A known handle is accepted without taking a second place; otherwise the full list would refuse
  // it.
  EXPECT_EQ(gdi.add_unmanaged_handle(pens[5]), 0);  // already there
  HPEN extra = CreatePen(PS_SOLID, 1, 0);
  EXPECT_EQ(gdi.add_unmanaged_handle(extra), ERROR_OVERFLOW);
  EXPECT_EQ(gdi.remove_unmanaged_handle(extra), ERROR_EOD);
  EXPECT_EQ(gdi.remove_unmanaged_handle(pens[7]), 0);
  EXPECT_EQ(gdi.add_unmanaged_handle(extra), 0);  // into the freed entry
  // The new handle takes exactly the place that pens[7] gave up, not one at the end.
  EXPECT_EQ(gdi.unmanaged[7], extra);
  // Without a DC nothing is deleted at the end; the test frees them.
  for (HPEN p : pens) DeleteObject(p);
  DeleteObject(extra);
  // The handles are already deleted, so the entries are emptied before the object's destructor
  // runs.
  for (auto& h : gdi.unmanaged) h = nullptr;
}

TEST(GdiObjectTest, BitmapSizeComesHeightFirst) {
  // 16 wide and 32 high. Both outputs are int pointers, so swapped arguments would compile; the
  // first receives the height, 32.
  HBITMAP bitmap = CreateBitmap(16, 32, 1, 32, nullptr);
  int a = 0, b = 0;
  EXPECT_EQ(gdi_object::get_bitmap_size(bitmap, &a, &b), 0);
  EXPECT_EQ(a, 32);
  EXPECT_EQ(b, 16);
  EXPECT_EQ(gdi_object::get_bitmap_size(bitmap, nullptr, nullptr), 0);
  DeleteObject(bitmap);
  // The bitmap is gone, so the call fails. Only the top byte, the error's class, is compared and
  // the lower bits are left open.
  EXPECT_EQ(gdi_object::get_bitmap_size(bitmap, &a, &b) & 0xFF000000, ERROR_WINDOWS_API & 0xFF000000);
}

TEST(GdiPaintBufferTest, DefaultBufferGrowsOnlyWhenTooSmallAndIsRecreatedExactly) {
  // The default buffer is shared by all drawing objects and may be left from an earlier test, so
  // it is released first.
  gdi_object::release_default_paint_buffer();
  int h = 0, w = 0;
  EXPECT_EQ(gdi_object::default_paint_buffer_dc(&h, &w), nullptr);
  ASSERT_EQ(gdi_object::set_up_default_paint_buffer(800, 600), 0);
  HDC first = gdi_object::default_paint_buffer_dc(&h, &w);
  EXPECT_EQ(h, 800);
  EXPECT_EQ(w, 600);
  // Height and width both fit into 800 by 600, so the same DC is kept.
  ASSERT_EQ(gdi_object::set_up_default_paint_buffer(100, 500), 0);
  EXPECT_EQ(gdi_object::default_paint_buffer_dc(&h, &w), first);  // big enough: kept
  // The width of 1000 exceeds 600, so the buffer is made anew at exactly the size asked for. It
  // does not keep the old height of 800.
  ASSERT_EQ(gdi_object::set_up_default_paint_buffer(100, 1000), 0);
  gdi_object::default_paint_buffer_dc(&h, &w);
  EXPECT_EQ(h, 100);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(gdi_object::release_default_paint_buffer(), 0);
  // Releasing when there is no buffer is not an error.
  EXPECT_EQ(gdi_object::release_default_paint_buffer(), 0);
  EXPECT_EQ(gdi_object::default_paint_buffer_dc(nullptr, nullptr), nullptr);
}

TEST(GdiPaintBufferTest, EachPaintStartsFromACleanSharedBuffer) {
  {
    // A window's paint leaves a clip region, a mapping and origins behind.
    canvas first(30, 30);
    gdi_object gdi;
    gdi.set_up_dc(first.dc, 30, 30);
    // From here on gdi.hdc is the shared buffer and no longer the canvas, so the settings below
    // are made on the DC that the next paint will use.
    gdi.set_up_paint_buffer(nullptr);
    IntersectClipRect(gdi.hdc, 0, 0, 5, 5);
    SetMapMode(gdi.hdc, MM_LOMETRIC);
    SetViewportOrgEx(gdi.hdc, 12, 12, nullptr);
    // In this mode drawing leaves pixels as they are. Carried over, it would leave the second
    // paint without its red fill.
    SetROP2(gdi.hdc, R2_NOP);
  }
  canvas second(30, 30);
  {
    gdi_object gdi;
    gdi.set_up_dc(second.dc, 30, 30);
    gdi.set_up_paint_buffer(nullptr);
    gdi.fill_rect(static_cast<RECT*>(nullptr), kRed);
    RECT box{4, 4, 8, 8};
    HBRUSH blue = CreateSolidBrush(kBlue);
    // Drawn with the plain GDI call and raw coordinates, so a leftover origin, mapping or clip
    // region would move or cut the box.
    FillRect(gdi.hdc, &box, blue);
    DeleteObject(blue);
  }
  // The blue box covers 4 by 4 pixels, 16 of the 900. Its right and bottom edges are exclusive, so
  // 8,8 is red.
  EXPECT_EQ(second.count(kRed), 900 - 16);
  EXPECT_EQ(second.at(4, 4), kBlue);  // not moved by the other paint's origin or mapping
  EXPECT_EQ(second.at(8, 8), kRed);
}

TEST(GdiPaintBufferTest, BufferIsCopiedAtTheEndUnlessThePaintIsRejected) {
  // The cases are a plain copy, a rejected paint and a copy limited to a region.
  struct { bool reject; bool bounded; } cases[] = {{false, false}, {true, false}, {false, true}};
  for (auto& k : cases) {
    SCOPED_TRACE(k.reject * 2 + k.bounded);
    canvas c(30, 30);
    {
      // The buffer is copied by the destructor, so the object lives in an inner block and the
      // canvas is read again after it.
      gdi_object gdi;
      gdi.set_up_dc(c.dc, 30, 30);
      gdi.set_up_paint_buffer(nullptr);
      // hdc now names the buffer to draw on, while target_hdc keeps the DC that receives the copy.
      EXPECT_NE(gdi.hdc, c.dc);
      EXPECT_EQ(gdi.target_hdc, c.dc);
      gdi.fill_rect(static_cast<RECT*>(nullptr), kRed);
      EXPECT_EQ(c.at(5, 5), kWhite);  // nothing reaches the DC before the end
      if (k.reject) gdi.reject_paint();
      if (k.bounded) {
        // Covers 10 to 14 in both directions, so 25 pixels are copied. Although the type is RECT,
        // the last two members hold a size and not the right and bottom edges.
        RECT region{10, 10, 5, 5};  // x, y, width, height
        gdi.set_up_paint_bounding_region(&region);
      }
    }
    if (k.reject) {
      EXPECT_EQ(c.count(kWhite), 900);
    } else if (k.bounded) {
      EXPECT_EQ(c.at(12, 12), kRed);
      EXPECT_EQ(c.at(5, 5), kWhite);
      EXPECT_EQ(c.count(kRed), 25);
    } else {
      EXPECT_EQ(c.count(kRed), 900);
    }
  }
  // A private buffer belongs to the caller.
  canvas c(8, 8);
  gdi_object gdi;
  gdi.set_up_dc(c.dc, 8, 8);
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  ASSERT_EQ(gdi.create_paint_buffer(&dc, &bitmap), 0);
  int h = 0, w = 0;
  gdi_object::get_bitmap_size(bitmap, &h, &w);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
  // The DC goes first, since a bitmap still selected into a DC cannot be deleted.
  DeleteDC(dc);
  DeleteObject(bitmap);
  // The loop above left the shared buffer in place; nothing in the drawing object's destructor is
  // relied on to free it.
  gdi_object::release_default_paint_buffer();
}

TEST(GdiObjectTest, FillsWithGradientsTransparencyAndGreying) {
  canvas c(100, 20);
  gdi_object gdi;
  gdi.set_up_dc(c.dc, 100, 20);
  RECT r{0, 0, 100, 10};
  gdi.fill_rect_grad(&r, kRed, kBlue, 0);
  EXPECT_EQ(c.at(0, 5), kRed);
  // The last column lies just short of the end of the gradient, so nearly full blue is accepted.
  EXPECT_GT(GetBValue(c.at(99, 5)), 240);
  EXPECT_EQ(c.at(50, 15), kWhite);

  HDC cache = nullptr;
  // Strength 128 of 255 over white keeps red at 255 and brings green to about 255 - 128 = 127. The
  // DC made for the blend is handed back through cache, and the second call passes it in again.
  gdi.fill_rect_trans(0, 10, 50, 20, kRed, 128, &cache);
  ASSERT_NE(cache, nullptr);  // kept for the caller
  COLORREF blended = c.at(10, 15);
  EXPECT_EQ(GetRValue(blended), 255);
  EXPECT_NEAR(GetGValue(blended), 127, 2);
  // Bottom above top still covers the rows between them.
  gdi.fill_rect_trans(50, 20, 100, 10, kRed, 255, &cache);
  EXPECT_EQ(c.at(70, 15), kRed);
  // Fetched while the cache DC still exists, because the caller must delete the bitmap as well and
  // has no other handle to it.
  HGDIOBJ cached_bitmap = GetCurrentObject(cache, OBJ_BITMAP);
  DeleteDC(cache);
  DeleteObject(cached_bitmap);

  // Greyed bitmaps keep one colour and average the others.
  canvas icon(2, 1);
  SetPixel(icon.dc, 0, 0, RGB(255, 0, 255));
  // The average of 30, 60 and 90 is 60, the grey expected below.
  SetPixel(icon.dc, 1, 0, RGB(30, 60, 90));
  // A bitmap can be selected into only one DC at a time, so it is taken out of the canvas before
  // the helper reads it.
  SelectObject(icon.dc, icon.old);
  HBITMAP grey = gdi_object::create_grayed_bitmap(icon.bitmap, gdi_object::NO_COLOR);
  ASSERT_NE(grey, nullptr);
  HDC look = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(look, grey);
  EXPECT_EQ(GetPixel(look, 0, 0), RGB(255, 0, 255));  // the corner pixel's colour is kept
  EXPECT_EQ(GetPixel(look, 1, 0), RGB(60, 60, 60));
  SelectObject(look, old);
  DeleteDC(look);
  DeleteObject(grey);
  // Puts the canvas back into its earlier state, with its bitmap selected, before it ends.
  icon.old = SelectObject(icon.dc, icon.bitmap);
}

// A bitmap file in memory: 4 by 4 pixels, 24 bits (all one colour) or one
// bit (the left two columns set), bottom-up.
std::vector<BYTE> bitmap_file(int bits, COLORREF color) {
  // Rows are padded to multiples of 4 bytes: four pixels of 3 bytes fill 12, and four single bits
  // still take 4. The one-bit form also has two palette entries of 4 bytes.
  int stride = bits == 24 ? 12 : 4, palette = bits == 1 ? 8 : 0;
  int offset = 14 + 40 + palette;
  std::vector<BYTE> file(offset + stride * 4, 0);
  file[0] = 'B';
  file[1] = 'M';
  // The pixel data starts at 54 or, with the palette, at 62. Either fits in the low byte of this
  // field, and the others stay zero.
  file[10] = static_cast<BYTE>(offset);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = 4;
  h.biHeight = 4;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  std::memcpy(file.data() + 14, &h, sizeof h);
  if (bits == 1) {
    BYTE table[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    // The palette follows the 14-byte file header and the 40-byte info header, hence 54.
    std::memcpy(file.data() + 54, table, 8);
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      BYTE* row = file.data() + offset + stride * y;
      if (bits == 24) {
        // Pixels are stored in the order blue, green, red.
        row[x * 3] = static_cast<BYTE>(GetBValue(color));
        row[x * 3 + 1] = static_cast<BYTE>(GetGValue(color));
        row[x * 3 + 2] = static_cast<BYTE>(GetRValue(color));
      } else if (x < 2) {
        // The leftmost pixel is the highest bit, so columns 0 and 1 give 0x80 and 0x40, together
        // 0xC0.
        row[0] |= static_cast<BYTE>(0x80 >> x);
      }
    }
  return file;
}

TEST(GdiObjectTest, MasksAndStencilsChooseTheColumns) {
  auto image = bitmap_file(24, kGreen), mask = bitmap_file(1, 0);
  struct {
    bool stencil, flag;
    COLORREF left, right;
  } cases[] = {
      {false, false, kGreen, kWhite},  // the image where the mask's bits are set
      {false, true, kWhite, kGreen},   // ... or where they are clear
      {true, true, kRed, kWhite},      // the brush where the stencil's bits are set
      {true, false, kWhite, kRed},     // ... or where they are clear
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.stencil * 2 + k.flag);
    canvas c(8, 8);
    gdi_object gdi;
    gdi.set_up_dc(c.dc, 8, 8);
    // With this origin x 4 becomes 2, so the image covers columns 2 to 5, and y 6 with height -4
    // covers rows 2 to 5. The mask's set bits are columns 2 and 3, its clear ones 4 and 5.
    gdi.origin_x = 2;
    // A negative height draws the image upright, ending at y.
    if (k.stencil)
      EXPECT_EQ(gdi.draw_stencil_mask(mask.data(), 4, 6, 4, -4, kRed, k.flag), 0);
    else
      EXPECT_EQ(gdi.draw_dibits_masked(image.data(), 4, 6, 4, -4, mask.data(), k.flag), 0);
    EXPECT_EQ(c.at(2, 3), k.left);
    EXPECT_EQ(c.at(5, 3), k.right);
    EXPECT_EQ(c.at(7, 3), kWhite);  // beyond the image
    EXPECT_EQ(c.at(3, 6), kWhite);
  }
  // The plain form draws the image with the origin applied.
  canvas c(8, 8);
  gdi_object gdi;
  gdi.set_up_dc(c.dc, 8, 8);
  gdi.origin_y = 1;
  // y 1 less the origin of 1 puts the image on rows 0 to 3, so 4,4 lies outside.
  gdi.draw_dibits(image.data(), 0, 1, 4, 4, 0, 0, -1, -1);
  EXPECT_EQ(c.at(0, 0), kGreen);
  EXPECT_EQ(c.at(3, 3), kGreen);
  EXPECT_EQ(c.at(4, 4), kWhite);
}

// Records what the virtual text operations receive.
class recording_gdi : public gdi_object {
 public:
  struct call {
    int x, y;
    std::u16string text;
  };
  std::vector<call> calls;
  // Records instead of drawing, so these tests need no DC. Each byte becomes one wide character,
  // which gives the right text for ASCII only; a length of -1 means up to the ending zero.
  int text_draw(int x, int y, char* text, int length) override {
    if (length == -1) length = static_cast<int>(std::strlen(text));
    calls.push_back(call{x, y, std::u16string(text, text + length)});
    return 0;
  }
  // Lines converted from UTF-8 arrive here. The length is used as given, without a meaning for -1.
  int text_draw(int x, int y, char16_t* text, int length) override {
    calls.push_back(call{x, y, std::u16string(text, static_cast<size_t>(length))});
    return 0;
  }
  using gdi_object::text_draw;
};

TEST(GdiTextTest, MultiLineDrawingSkipsCountsAndReturnsTheNextY) {
  // count includes the skipped lines: skip 1 and count 3 draw l1 and l2, not three lines. A count
  // of 0 sets no limit. CR LF, a single CR and a single LF each end one line, and a line end at
  // the very end adds no empty line.
  struct {
    const char* text;
    int skip, count;
    std::vector<std::u16string> drawn;
  } cases[] = {
      {"l0\nl1\nl2\nl3\nl4", 1, 3, {u"l1", u"l2"}},
      {"a\r\nb\rc\n", 0, 0, {u"a", u"b", u"c"}},
      {"a\n\nb", 0, 0, {u"a", u"", u"b"}},
      {"only", 2, 0, {}},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.text);
    recording_gdi gdi;
    gdi.origin_y = 100;
    std::string text = k.text;
    int y = gdi.text_draw_multi_line(5, 130, 10, text.data(), k.skip, k.count);
    ASSERT_EQ(gdi.calls.size(), k.drawn.size());
    for (size_t i = 0; i < k.drawn.size(); ++i) {
      EXPECT_EQ(gdi.calls[i].text, k.drawn[i]);
      // text_draw receives y with the origin still in it, 130 and then 140, because it subtracts
      // the origin itself.
      EXPECT_EQ(gdi.calls[i].y - gdi.origin_y, 30 + 10 * static_cast<int>(i));  // drawn at the offset y
    }
    // The returned y already has the origin taken off: 130 - 100 = 30, plus 10 for each drawn
    // line. Skipped lines add nothing.
    EXPECT_EQ(y, 30 + 10 * static_cast<int>(k.drawn.size()));
  }
  recording_gdi gdi;
  char empty[] = "";
  EXPECT_EQ(gdi.text_draw_multi_line(0, 7, 10, empty, 0, 0), 7);
  // UTF-8 lines reach the wide form converted.
  char utf[] = "caf\xC3\xA9\n\xE2\x82\xAC";
  gdi.text_draw_multi_line_utf(0, 0, 10, utf, 0, 0);
  ASSERT_EQ(gdi.calls.size(), 2u);
  EXPECT_EQ(gdi.calls[0].text, u"caf\u00E9");
  EXPECT_EQ(gdi.calls[1].text, u"\u20AC");
  gdi.calls.clear();
  // The length counts bytes, not characters: three for "caf" and two for the accented letter.
  gdi.text_draw_utf(1, 2, utf, 5);
  ASSERT_EQ(gdi.calls.size(), 1u);
  EXPECT_EQ(gdi.calls[0].text, u"caf\u00E9");
  gdi.calls.clear();
  gdi.text_print(3, 4, "%d-%s", 12, "ab");
  ASSERT_EQ(gdi.calls.size(), 1u);
  EXPECT_EQ(gdi.calls[0].text, u"12-ab");
}

class GdiWrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    gdi.set_up_dc(c.dc, 200, 50);
    gdi.set_font(font);
  }
  void TearDown() override {}
  // Members end in reverse order, so gdi, declared after the canvas, lets go of the DC while it
  // still exists.
  canvas c{200, 50};
  gdi_object gdi;
  HFONT font = nullptr;
  ~GdiWrapTest() override { DeleteObject(font); }
};

TEST_F(GdiWrapTest, SpacesBecomeLineFeedsWhereLinesOverflow) {
  gdi.text_refresh_metrics();
  int line = gdi.metrics.tmHeight;
  ASSERT_GT(line, 0);
  // Exactly as wide as "aa bb". The first case thus shows that a line filling the whole width is
  // not broken.
  int fits = gdi.text_measure_width("aa bb", -1);
  struct {
    const char* text;
    int width;
    const char* wrapped;
    int lines;
  } cases[] = {
      {"aa bb cc", fits, "aa bb\ncc", 2},
      {"aa bb cc", 100000, "aa bb cc", 1},
      {"averyveryverylongword x", 5, "averyveryverylongword\nx", 2},  // a long word stays whole
      {"aa\rbb", fits, "aa\rbb", 2},
      {"", fits, "", 1},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.text);
    // Wrapping happens in the text itself. A chosen space is replaced by a line feed, so the
    // length stays the same but the buffer must be writable.
    std::string text = k.text;
    int lines = 0;
    // The result is the height of all lines together, not their number. Even an empty text counts
    // as one line.
    EXPECT_EQ(gdi.text_measure_and_wrap(text.data(), k.width, &lines), k.lines * line);
    EXPECT_EQ(lines, k.lines);
    EXPECT_EQ(text, k.wrapped);
  }
  EXPECT_EQ(gdi.text_measure_height(), line);
  EXPECT_GT(gdi.text_measure_width(u"abc", -1), 0);
  EXPECT_EQ(gdi.text_measure_width(u"abc", -1), gdi.text_measure_width("abc", -1));
  char16_t face[40] = u"x";
  EXPECT_EQ(gdi.get_realized_fontname(font, face), 0);
  EXPECT_NE(face[0], u'x');
  EXPECT_NE(face[0], 0);
}

TEST_F(GdiWrapTest, TextColoursAlignmentAndFocusRectangles) {
  // NO_COLOR stands for this default when the text colour is set, but for a transparent background
  // when the background is set.
  gdi.default_text_color = kBlue;
  gdi.text_set_color(gdi_object::NO_COLOR);
  EXPECT_EQ(GetTextColor(c.dc), kBlue);
  gdi.text_set_color(kRed);
  EXPECT_EQ(GetTextColor(c.dc), kRed);
  gdi.text_set_background(kGreen);
  EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
  EXPECT_EQ(GetBkColor(c.dc), kGreen);
  gdi.text_set_background(gdi_object::NO_COLOR);
  EXPECT_EQ(GetBkMode(c.dc), TRANSPARENT);
  EXPECT_EQ(gdi.text_set_align(TA_CENTER), 0);
  EXPECT_EQ(gdi.text_get_align(), static_cast<int>(TA_CENTER));
  gdi.text_set_align(0);

  RECT focus{10, 10, 20, 20};
  gdi.origin_x = 10;
  // The rectangle lands on x 0 to 10. The checks look for black in its top row, y 10, and for none
  // from x 10 on, where it would be without the move.
  gdi.draw_focus_rectangle(&focus);
  EXPECT_EQ(GetTextColor(c.dc), kRed);  // restored around the call
  EXPECT_EQ(GetBkMode(c.dc), TRANSPARENT);
  EXPECT_TRUE(c.any(RGB(0, 0, 0), RECT{0, 10, 10, 11}));
  EXPECT_FALSE(c.any(RGB(0, 0, 0), RECT{10, 0, 200, 50}));
}

TEST(GdiObjectTest, MapModesAndScale) {
  canvas c(10, 10);
  gdi_object gdi;
  gdi.set_up_dc(c.dc, 10, 10);
  // -1 means that no mode has been set through this object yet.
  EXPECT_EQ(gdi.get_map_mode(), -1);
  // Answers the mode that was in force before. get_map_mode goes on reporting that first one, even
  // after a second change.
  EXPECT_EQ(gdi.set_map_mode(MM_ANISOTROPIC), MM_TEXT);
  gdi.set_map_mode(MM_ISOTROPIC);
  EXPECT_EQ(gdi.get_map_mode(), MM_TEXT);  // the first mode is the one kept
  gdi.set_map_mode(MM_ANISOTROPIC);
  EXPECT_FLOAT_EQ(gdi.set_scale_factor(100), 15.0f);
  // The factor falls as the percentage rises: 15 * 100 / 200 = 7.5.
  EXPECT_FLOAT_EQ(gdi.set_scale_factor(200), 7.5f);
  EXPECT_FLOAT_EQ(gdi.get_map_scale_factor(), 7.5f);
  EXPECT_LT(gdi.logical_y_pos_to_device(150), 0);  // y points up
  int x = 0, y = 0;
  gdi.get_dpi(&x, &y);
  EXPECT_EQ(x, 96);
  // Either output may be left out.
  gdi.get_dpi(nullptr, nullptr);
}

TEST(GdiObjectTest, ClipRectangleIsMovedByTheOrigin) {
  canvas c(20, 20);
  gdi_object gdi;
  gdi.set_up_dc(c.dc, 20, 20);
  gdi.origin_x = 5;
  // Columns 10 to 15 become 5 to 10 after the origin of 5, so the fill of the whole area reaches 5
  // columns of 20 rows.
  RECT clip{10, 0, 15, 20};
  ASSERT_EQ(gdi.set_clip_rect(&clip), 0);
  gdi.fill_rect(static_cast<RECT*>(nullptr), kRed);
  gdi.set_clip_rect(nullptr);
  EXPECT_EQ(c.count(kRed), 5 * 20);
  EXPECT_EQ(c.at(5, 5), kRed);
  EXPECT_EQ(c.at(10, 5), kWhite);
}

TEST(GdiWebTest, DrawingIsWrittenAsCanvasCallsWhenTheObjectEnds) {
  std::string path = platform::temp_folder() + "gdi_object_test_web.html";
  // Removes a page left by an earlier run, which could otherwise satisfy the checks.
  std::remove(path.c_str());
  // The path belongs to the class, not to one object, and is set before web output is switched on.
  gdi_object::set_web_output_file(path.c_str());
  canvas c(50, 50);
  {
    gdi_object gdi;
    gdi.set_up_dc(c.dc, 50, 50);
    gdi.set_up_for_web();
    gdi.origin_x = 1;
    // The origin of 1 is taken off x, and the page gets a size in place of the far corner: 0, 2,
    // 10, 20.
    RECT r{1, 2, 11, 22};
    gdi.fill_rect(&r, RGB(0x12, 0x34, 0x56));
    gdi.move_to(3, 4);
    gdi.line_to(5, 6);
    // The tab is written as a blank in the page.
    char text[] = "a\tb";
    gdi.text_draw(7, 8, text, -1);
    gdi.text_set_color(kRed);
    gdi.text_set_color(kRed);  // unchanged: not written again
    // Height -12 becomes 12px, while the weight and the italic argument become the words "bold
    // italic".
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Arial");
    gdi.set_font(font);
    // Puts the earlier font back, so that the new one is no longer selected when it is deleted.
    gdi.restore_font();
    DeleteObject(font);
  }
  EXPECT_EQ(c.at(5, 10), RGB(0x12, 0x34, 0x56));  // the DC was drawn on as well
  // Read after the block, since the destructor writes the page, and in binary so that the CR LF
  // pairs arrive unchanged.
  std::ifstream in(path, std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  std::string html = page.str();
  const char* expected[] = {
      "<!DOCTYPE html>\r\n<html>\r\n<body>\r\r\n",
      "Your browser does not support the HTML5 canvas tag.",
      "gc.textBaseline=\"Top\";\r\n",
      "gc.rect(0,2,10,20);\r\ngc.fillStyle=\"#123456\";\r\ngc.fill();\r\n",
      "gc.moveTo(2,4);\r\ngc.lineTo(4,6);\r\n",
      "gc.fillText(\"a b\",6,19);\r\n",
      "gc.fillStyle = \"#FF0000\";\r\n",
      "gc.font=\"bold italic 12px Arial\";\r\n",
      "</script>\r\n\r\n</body>\r\n</html>\r\n",
  };
  for (const char* e : expected) EXPECT_NE(html.find(e), std::string::npos) << e;
  // The first and the last match are at the same place, so the colour was written once. The blanks
  // around the equals sign set this apart from the fillStyle of filled rectangles.
  EXPECT_EQ(html.find("fillStyle = \"#FF0000\""), html.rfind("fillStyle = \"#FF0000\""));
  // Clears the shared path so that later objects do not use it.
  gdi_object::set_web_output_file(nullptr);
  std::remove(path.c_str());
}

}  // namespace
