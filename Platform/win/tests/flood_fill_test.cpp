// Flood fill by border and by surface on a memory canvas, a start that
// cannot fill, and the fill recorded in a metafile and played back.
#include <gtest/gtest.h>

#include <utility>

#include "Platform/win/flood_fill.h"
#include "Platform/win/metafile.h"
#include "Platform/win/tests/memory_canvas.h"

namespace win {
namespace {

using testing::memory_canvas;

constexpr COLORREF FLOOD_PAPER = RGB(255, 255, 255), FLOOD_LINE = RGB(0, 0, 0), FLOOD_PAINT = RGB(0, 0, 255);

// A black square outline (4..15) on white, with a gap-free border, drawn
// with fills that a metafile DC records.
void draw_box(HDC dc) {
  // RECT right and bottom edges are exclusive, so {4, 4, 16, 5} paints x 4..15 on row 4 alone; the
  // four strips share their corner pixels.
  const RECT edges[] = {{4, 4, 16, 5}, {4, 15, 16, 16}, {4, 4, 5, 16}, {15, 4, 16, 16}};
  for (const RECT& edge : edges) FillRect(dc, &edge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

TEST(FloodFill, FillsInsideTheBorderOrTheSurfaceOnly) {
  for (UINT mode : {FLOODFILLBORDER, FLOODFILLSURFACE}) {
    SCOPED_TRACE(mode);
    memory_canvas canvas(20, 20, FLOOD_PAPER);
    draw_box(canvas.dc);
    HBRUSH paint = CreateSolidBrush(FLOOD_PAINT);
    HGDIOBJ old = SelectObject(canvas.dc, paint);
    // The colour argument changes meaning with the mode: for a border fill it is the colour that
    // stops the paint, for a surface fill the colour that gets replaced. Both must give the same
    // picture here.
    ASSERT_TRUE(ExtFloodFill(canvas.dc, 8, 8, mode == FLOODFILLBORDER ? FLOOD_LINE : FLOOD_PAPER, mode));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool in = x >= 5 && x <= 14 && y >= 5 && y <= 14;
        const bool on = !in && x >= 4 && x <= 15 && y >= 4 && y <= 15;
        EXPECT_EQ(canvas.at(x, y), in ? FLOOD_PAINT : on ? FLOOD_LINE : FLOOD_PAPER) << x << "," << y;
      }
    // The brush has to leave the DC before it is deleted, since GDI does not delete a brush that
    // is still selected.
    SelectObject(canvas.dc, old);
    DeleteObject(paint);
  }
}

TEST(FloodFill, RefusesAStartThatCannotFill) {
  memory_canvas canvas(20, 20, FLOOD_PAPER);
  draw_box(canvas.dc);
  EXPECT_FALSE(ExtFloodFill(canvas.dc, 4, 4, FLOOD_LINE, FLOODFILLBORDER)) << "on the border";
  EXPECT_FALSE(ExtFloodFill(canvas.dc, 4, 4, FLOOD_PAPER, FLOODFILLSURFACE)) << "off the surface";
  EXPECT_FALSE(ExtFloodFill(canvas.dc, 40, 4, FLOOD_LINE, FLOODFILLBORDER)) << "outside";
  // The start (8, 8) lies inside the box, so only the mode value can make this call fail.
  EXPECT_FALSE(ExtFloodFill(canvas.dc, 8, 8, FLOOD_LINE, 7)) << "no such mode";
  // The outline covers 12 * 12 - 10 * 10 = 44 pixels, which leaves 356 of paper.
  EXPECT_EQ(canvas.count(FLOOD_PAPER), 20 * 20 - 44);
}

TEST(FloodFill, IsRecordedAndPlayedBack) {
  HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  draw_box(meta);
  HBRUSH paint = CreateSolidBrush(FLOOD_PAINT);
  SelectObject(meta, paint);
  EXPECT_TRUE(ExtFloodFill(meta, 8, 8, FLOOD_LINE, FLOODFILLBORDER));
  HENHMETAFILE recorded = CloseEnhMetaFile(meta);
  ASSERT_NE(recorded, nullptr);
  memory_canvas canvas(20, 20, FLOOD_PAPER);
  HANDLETABLE* table = create_handle_table(canvas.dc, recorded, nullptr);
  ASSERT_NE(table, nullptr);
  // Enumeration passes a single LPARAM, so the DC and the handle table travel as a pair; it is a
  // local that outlives the synchronous call.
  std::pair<HDC, HANDLETABLE*> target(canvas.dc, table);
  // The enumeration gets no DC of its own; the callback ignores its first two arguments and plays
  // into the pair's canvas.
  EnumEnhMetaFile(
      nullptr, recorded,
      [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int handles, LPARAM data) -> int {
        auto* t = reinterpret_cast<std::pair<HDC, HANDLETABLE*>*>(data);
        PlayEnhMetaFileRecord(t->first, t->second, record, handles);
        // Nonzero keeps the enumeration going; zero would stop it after this record.
        return 1;
      },
      reinterpret_cast<LPARAM>(&target), nullptr);
  delete_handle_table(table);
  EXPECT_EQ(canvas.at(8, 8), FLOOD_PAINT);
  EXPECT_EQ(canvas.at(4, 8), FLOOD_LINE);
  EXPECT_EQ(canvas.at(2, 2), FLOOD_PAPER);
  DeleteObject(paint);
  DeleteEnhMetaFile(recorded);
}

}  // namespace
}  // namespace win
