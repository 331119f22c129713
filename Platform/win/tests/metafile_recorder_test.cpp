// The metafile recorder: drawing on a metafile DC writes the records the
// player and the PDF writer read, objects once when first selected, and the
// recorded picture plays back as the same drawing made directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/win/metafile.h"
#include "Platform/win/region_shapes.h"
#include "Platform/win/tests/memory_canvas.h"

namespace win {
namespace {

using testing::memory_canvas;

// Assembles a little-endian value byte by byte, so p needs no alignment and the host's byte order
// doesn't matter. It reads four bytes with no bounds check, so callers must know they are there.
// Signed fields are cast afterwards, as with the font height of -180.
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Asks twice: a call with size 0 and a null buffer returns the length needed, then the second call
// copies that many bytes into the vector.
std::vector<uint8_t> bytes_of(HENHMETAFILE metafile) {
  std::vector<uint8_t> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, UINT(bytes.size()), bytes.data());
  return bytes;
}

// The record types in order, with the offset of each.
std::vector<std::pair<uint32_t, size_t>> records(const std::vector<uint8_t>& bytes) {
  std::vector<std::pair<uint32_t, size_t>> out;
  // The two words at the head of a record, type and size, must fit before they are read, so a tail
  // shorter than 8 bytes ends the walk instead of being read past.
  for (size_t at = 0; at + 8 <= bytes.size();) {
    out.emplace_back(u32(&bytes[at]), at);
    const uint32_t size = u32(&bytes[at + 4]);
    // A size below 8 can't cover the record's own head, and a size of 0 would keep the loop on the
    // same offset for good. The record is already in the list by then, so its type still shows up
    // in a failed comparison.
    if (size < 8) break;
    at += size;
  }
  return out;
}

// Drops the offsets, so that a whole recording can be compared with a plain list of type numbers.
std::vector<uint32_t> types(const std::vector<uint8_t>& bytes) {
  std::vector<uint32_t> out;
  for (auto& r : records(bytes)) out.push_back(r.first);
  return out;
}

// The same drawing for a metafile DC and a canvas.
void draw(HDC dc) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  // Covers the pixels where x + y stays below 70, right of and below (10, 10). That puts (20, 20),
  // which the tests probe for red, well inside.
  POINT triangle[3] = {{10, 10}, {60, 10}, {10, 60}};
  Polygon(dc, triangle, 3);
  MoveToEx(dc, 70, 70, nullptr);
  LineTo(dc, 90, 90);
  RECT block{70, 10, 90, 30};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &block, green);
  // The previous objects go back in before the deletes, because GDI objects must not be deleted
  // while selected into a DC. The green brush was only handed to FillRect, never selected, so it
  // needs no such step.
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(green);
}

TEST(MetafileRecorder, RecordsTheCallsInOrderAndObjectsOnce) {
  memory_canvas reference(100, 100);
  HDC dc = CreateEnhMetaFileA(reference.dc, nullptr, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), OBJ_ENHMETADC);
  SetMapMode(dc, MM_TWIPS);
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE);
  HFONT font = CreateFontA(-180, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Arial");
  // The font's creation is recorded here and not at CreateFontA: in the list expected below, 82
  // stands directly before the first 37, after the records of the mode calls.
  SelectObject(dc, font);
  TextOutA(dc, 100, -200, "Hi", 2);
  SelectObject(dc, font);  // selected again: no second creation
  // The first character lies outside ASCII, so the check for 0x416 below holds only if the text is
  // stored in 16-bit units.
  const char16_t wide[] = u"\u0416x";
  TextOutW(dc, 100, -400, wide, 2);
  SaveDC(dc);
  RestoreDC(dc, -1);
  const BYTE comment[] = "#QVX CO 02 C abc";
  // The length leaves out the literal's closing NUL, so only the visible characters are recorded.
  GdiComment(dc, sizeof comment - 1, comment);
  Ellipse(dc, 0, 0, 100, -100);
  Arc(dc, 0, 0, 100, -100, 0, 0, 100, 0);
  DeleteObject(font);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ASSERT_NE(metafile, nullptr);
  const auto bytes = bytes_of(metafile);
  // One entry per recorded call, in call order, between the header (1) and the end record (14).
  // The first text, given in bytes, is an 83 and the wide one an 84. Selecting the font again adds
  // a bare 37 with no second 82, and DeleteObject adds the 40.
  EXPECT_EQ(types(bytes), (std::vector<uint32_t>{1, 17, 24, 18, 22, 82, 37, 83, 37, 84, 33, 34, 70, 42, 45, 40, 14}));
  ENHMETAHEADER header{};
  ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
  EXPECT_EQ(header.nBytes, bytes.size());
  // The count takes in the header and the end record: it is the length of the list above.
  EXPECT_EQ(header.nRecords, 17u);
  EXPECT_EQ(header.szlDevice.cx, 100);
  // The font record carries the logical height and the face in UTF-16.
  for (auto& [type, at] : records(bytes)) {
    // The record's type, size and object index fill the first 12 bytes, then the LOGFONTW begins.
    // Its height is at 12, its weight 16 bytes further at 28 (FW_BOLD is 700), and its face name
    // 28 bytes further at 40, low byte first.
    if (type == 82) {
      EXPECT_EQ(int32_t(u32(&bytes[at + 12])), -180);
      EXPECT_EQ(u32(&bytes[at + 28]), 700u);
      EXPECT_EQ(bytes[at + 40], 'A');
      EXPECT_EQ(bytes[at + 41], 0);
    }
    if (type == 84) {
      EXPECT_EQ(u32(&bytes[at + 44]), 2u);  // characters
      // The string's position is counted from the start of its record, not from the start of the
      // file, hence at + offset.
      const uint32_t offset = u32(&bytes[at + 48]);
      EXPECT_EQ(bytes[at + offset] | bytes[at + offset + 1] << 8, 0x416);
    }
    if (type == 70) {
      // The comment's bytes begin at 12, after the type, the size and the length of the data.
      EXPECT_EQ(std::memcmp(&bytes[at + 12], "#QVX CO ", 8), 0);
    }
  }
  DeleteEnhMetaFile(metafile);
}

TEST(MetafileRecorder, APlayedRecordingMatchesTheDirectDrawing) {
  memory_canvas reference(100, 100);
  memory_canvas direct(100, 100);
  draw(direct.dc);
  // The frame is the reference surface as the reference measures it.
  const int frame_size = GetDeviceCaps(reference.dc, HORZSIZE) * 100;
  RECT frame{0, 0, frame_size, frame_size};
  HDC dc = CreateEnhMetaFileA(reference.dc, nullptr, &frame, nullptr);
  draw(dc);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ASSERT_NE(metafile, nullptr);
  memory_canvas played(100, 100);
  // The target is as large as the reference canvas, so the frame maps onto it one pixel to one
  // pixel and the two pictures can be compared by index.
  RECT all{0, 0, 100, 100};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc, metafile, &all));
  int differing = 0;
  const auto a = direct.pixels(), b = played.pixels();
  // Each comparison adds 0 or 1. Indexing b by a's length relies on both canvases having the same
  // size.
  for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  EXPECT_LT(differing, 60) << "of 10000 pixels";  // edges may round differently
  // The count above tolerates a few edge pixels; these two probes make sure that the triangle and
  // the block themselves are there, in their own colours.
  EXPECT_EQ(played.at(20, 20), RGB(255, 0, 0));
  EXPECT_EQ(played.at(80, 20), RGB(0, 255, 0));
  DeleteEnhMetaFile(metafile);
}

// A geometric pen and a clip made from a widened path: a wide line's
// outline limits a fill, and the extended pen keeps its width and colour.
void draw_widened(HDC dc) {
  LOGBRUSH solid{BS_SOLID, RGB(0, 0, 255), 0};
  // With a width of 7 the line at y = 80 reaches about three pixels to either side, which is why
  // the test finds blue at (50, 82).
  HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_SOLID, 7, &solid, 0, nullptr);
  HGDIOBJ old_pen = SelectObject(dc, wide);
  MoveToEx(dc, 10, 80, nullptr);
  LineTo(dc, 90, 80);
  // Between BeginPath and EndPath the line goes into the path and is not drawn on the surface.
  BeginPath(dc);
  MoveToEx(dc, 10, 20, nullptr);
  LineTo(dc, 90, 50);
  EndPath(dc);
  // Replaces the path by the outline that the selected pen would paint along it, so the wide pen
  // must still be selected and EndPath must have been called. A bare line encloses no area and
  // would leave nothing to clip to.
  WidenPath(dc);
  // Uses up the path and intersects its area with the current clip. The fill of the whole canvas
  // that follows then shows only inside the widened line.
  SelectClipPath(dc, RGN_AND);
  RECT all{0, 0, 100, 100};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  // A null region removes the clip, so that it doesn't limit whatever is drawn or read on this DC
  // later.
  SelectClipRgn(dc, nullptr);
  SelectObject(dc, old_pen);
  DeleteObject(red);
  DeleteObject(wide);
}

TEST(MetafileRecorder, WidenedPathsAndExtendedPensPlayBackAsDrawn) {
  memory_canvas reference(100, 100);
  memory_canvas direct(100, 100);
  draw_widened(direct.dc);
  const int frame_size = GetDeviceCaps(reference.dc, HORZSIZE) * 100;
  RECT frame{0, 0, frame_size, frame_size};
  HDC dc = CreateEnhMetaFileA(reference.dc, nullptr, &frame, nullptr);
  draw_widened(dc);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ASSERT_NE(metafile, nullptr);
  const auto kinds = types(bytes_of(metafile));
  // The extended pen, then the path's begin, end, widening and use as a clip. Their presence shows
  // that the steps themselves were recorded and not just their result; their order isn't compared
  // here.
  for (uint32_t kind : {95u, 59u, 60u, 66u, 67u})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << "record " << kind;
  memory_canvas played(100, 100);
  RECT all{0, 0, 100, 100};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc, metafile, &all));
  EXPECT_EQ(direct.at(50, 82), RGB(0, 0, 255));
  // The path runs from (10, 20) to (90, 50), so at x = 50 its middle is at y = 35 and the fill
  // shows there. (50, 10) lies 25 pixels above it, outside the clip, and must stay white.
  EXPECT_EQ(direct.at(50, 35), RGB(255, 0, 0));
  EXPECT_EQ(direct.at(50, 10), RGB(255, 255, 255));
  int differing = 0;
  const auto a = direct.pixels(), b = played.pixels();
  for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  // No tolerance here, unlike the test of the plain drawing: both canvases must agree in every
  // pixel.
  EXPECT_EQ(differing, 0) << "of 10000 pixels";
  DeleteEnhMetaFile(metafile);
}

// The header's bounds hold what a text draws, whatever its alignment and
// whichever way the mapping mode runs.
TEST(MetafileRecorder, TheBoundsHoldTheDrawnText) {
  struct row {
    const char* name;
    int map_mode;
    int x, y, height;
    UINT align;
  };
  // In MM_TWIPS y grows upwards, so the negative y values lie down the page. At 96 dots per inch
  // 15 twips make a pixel: (300, -450) with height -240 is then (20, 30) with height -16, the same
  // place as the first row.
  const row rows[] = {
      {"pixels, top left", MM_TEXT, 20, 30, -16, TA_LEFT | TA_TOP},
      {"pixels, bottom right", MM_TEXT, 180, 80, -16, TA_RIGHT | TA_BOTTOM},
      {"twips, top left", MM_TWIPS, 300, -450, -240, TA_LEFT | TA_TOP},
      {"twips, baseline centre", MM_TWIPS, 1500, -900, -240, TA_CENTER | TA_BASELINE},
      {"twips, bottom right", MM_TWIPS, 2700, -1350, -240, TA_RIGHT | TA_BOTTOM},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto draw_text = [&](HDC dc) {
      SetMapMode(dc, r.map_mode);
      SetTextAlign(dc, r.align);
      HFONT font = CreateFontA(r.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
      HGDIOBJ old = SelectObject(dc, font);
      TextOutA(dc, r.x, r.y, "Bounded", 7);
      SelectObject(dc, old);
      DeleteObject(font);
    };
    memory_canvas direct(200, 120);
    draw_text(direct.dc);
    SetMapMode(direct.dc, MM_TEXT);  // pixels are read in device units
    // Starts inside out, with left 200 and right -1, so the first inked pixel sets all four sides.
    // If no ink is found it stays that way and the assertion after the loop stops the test.
    RECT drawn{200, 120, -1, -1};
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x)
        if (direct.at(x, y) != RGB(255, 255, 255))
          drawn = RECT{std::min<LONG>(drawn.left, x), std::min<LONG>(drawn.top, y), std::max<LONG>(drawn.right, x),
                       std::max<LONG>(drawn.bottom, y)};
    ASSERT_LE(drawn.left, drawn.right) << "the text draws";
    memory_canvas reference(200, 120);
    HDC dc = CreateEnhMetaFileA(reference.dc, nullptr, nullptr, nullptr);
    draw_text(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ASSERT_NE(metafile, nullptr);
    const std::vector<uint8_t> bytes = bytes_of(metafile);
    // The bounds follow the header's type and size, at bytes 8 to 23. Both they and the scanned
    // box name the last pixel inside, not one past it.
    const RECT bounds{LONG(u32(&bytes[8])), LONG(u32(&bytes[12])), LONG(u32(&bytes[16])), LONG(u32(&bytes[20]))};
    // The bounds may be larger than the ink but must not cut into it, so each side is compared in
    // one direction only.
    EXPECT_LE(bounds.left, drawn.left);
    EXPECT_LE(bounds.top, drawn.top);
    EXPECT_GE(bounds.right, drawn.right);
    EXPECT_GE(bounds.bottom, drawn.bottom);
    DeleteEnhMetaFile(metafile);
  }
}

TEST(MetafileRecorder, BlitsCarryTheirSourcePixels) {
  memory_canvas source(4, 4, RGB(10, 20, 30));
  // One pixel unlike all the others, so that a shifted, flipped or reordered copy in a record
  // would be noticed. It also has the colour that TransparentBlt is told to leave out, and must be
  // in that record all the same.
  SetPixel(source.dc, 1, 1, RGB(255, 255, 255));
  memory_canvas reference(40, 40);
  HDC dc = CreateEnhMetaFileA(reference.dc, nullptr, nullptr, nullptr);
  BitBlt(dc, 0, 0, 4, 4, source.dc, 0, 0, SRCCOPY);
  StretchBlt(dc, 10, 10, 8, 8, source.dc, 0, 0, 4, 4, SRCCOPY);
  TransparentBlt(dc, 20, 20, 4, 4, source.dc, 0, 0, 4, 4, RGB(255, 255, 255));
  PatBlt(dc, 30, 30, 5, 5, PATCOPY);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  const auto bytes = bytes_of(metafile);
  // The four calls in order: BitBlt 76, StretchBlt 77, TransparentBlt 116, and PatBlt, which is a
  // 76 again but without a source.
  EXPECT_EQ(types(bytes), (std::vector<uint32_t>{1, 76, 77, 116, 76, 14}));
  for (auto& [type, at] : records(bytes)) {
    if (type != 76 && type != 77 && type != 116) continue;
    // The three record types share this layout: the raster operation at 40, the offset of the
    // pixels at 92 and their length in bytes at 96.
    const uint32_t cb_bits = u32(&bytes[at + 96]);
    if (u32(&bytes[at + 40]) == PATCOPY) {
      EXPECT_EQ(cb_bits, 0u);
    } else {
      // 4 by 4 pixels of 4 bytes make 64, for the stretched blit too: the record holds the
      // source's pixels, not the 8 by 8 result.
      EXPECT_EQ(cb_bits, 4u * 4u * 4u);
      const uint32_t off_bits = u32(&bytes[at + 92]);
      // Pixel (1, 1) of the top-down 32-bit source is white: B, G, R.
      EXPECT_EQ(bytes[at + off_bits + (1 * 4 + 1) * 4], 255);
      EXPECT_EQ(bytes[at + off_bits], 30);  // blue of (0, 0)
    }
  }
  DeleteEnhMetaFile(metafile);
}

TEST(MetafileRecorder, ASetPixelIsRecordedAndPlayedBack) {
  memory_canvas reference(20, 20);
  // The device's width in hundredths of a millimetre, scaled to the share that 20 pixels have of
  // it. The division comes last, since in integers an early one would lose the fraction.
  const int frame_size = GetDeviceCaps(reference.dc, HORZSIZE) * 100 * 20 / GetDeviceCaps(reference.dc, HORZRES);
  RECT frame{0, 0, frame_size, frame_size};
  HDC dc = CreateEnhMetaFileA(reference.dc, nullptr, &frame, nullptr);
  // SetPixel returns the colour it set, and the metafile DC has to answer as a canvas would.
  EXPECT_EQ(SetPixel(dc, 3, 4, RGB(200, 10, 20)), RGB(200, 10, 20));
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ASSERT_NE(metafile, nullptr);
  EXPECT_EQ(types(bytes_of(metafile)), (std::vector<uint32_t>{1, 15, 14}));
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  // With a single pixel drawn, the bounds begin exactly at it.
  EXPECT_EQ(header.rclBounds.left, 3);
  EXPECT_EQ(header.rclBounds.top, 4);
  memory_canvas played(20, 20);
  RECT all{0, 0, 20, 20};
  ASSERT_TRUE(PlayEnhMetaFile(played.dc, metafile, &all));
  EXPECT_EQ(played.at(3, 4), RGB(200, 10, 20));
  // The neighbour must stay white, which shows that the pixel wasn't spread out in playing.
  EXPECT_EQ(played.at(4, 4), RGB(255, 255, 255));
  DeleteEnhMetaFile(metafile);
}

// A blit of a source's whole bitmap and one of a part of it record the
// same pixels as the source shows them.
TEST(MetafileRecorder, WholeAndPartialBlitsRecordTheSourcePixels) {
  memory_canvas source(6, 4, RGB(10, 20, 30));
  // Gives each pixel a colour of its own that tells its position. The largest parts are 5 * 40 =
  // 200 and 3 * 60 = 180, so none wraps past 255.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) SetPixel(source.dc, x, y, RGB(x * 40, y * 60, 7));
  struct row {
    const char* name;
    int sx, sy, width, height;
  };
  // The part starts off both axes: its first recorded pixel must be the source's (2, 1), RGB(80,
  // 60, 7). The rows case keeps the full width but starts at row 1, so a copy of the bitmap from
  // its first row would show.
  for (const row& r : {row{"whole", 0, 0, 6, 4}, row{"part", 2, 1, 3, 2}, row{"rows", 0, 1, 6, 3}}) {
    SCOPED_TRACE(r.name);
    memory_canvas reference(40, 40);
    HDC dc = CreateEnhMetaFileA(reference.dc, nullptr, nullptr, nullptr);
    BitBlt(dc, 0, 0, r.width, r.height, source.dc, r.sx, r.sy, SRCCOPY);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    const auto bytes = bytes_of(metafile);
    for (auto& [type, at] : records(bytes)) {
      if (type != 76) continue;
      // An assertion and not an expectation, because the loops below index the pixels by this
      // size. For the part it is 3 * 2 * 4 = 24 bytes.
      ASSERT_EQ(u32(&bytes[at + 96]), uint32_t(r.width * r.height * 4));
      const uint32_t off_bits = u32(&bytes[at + 92]);
      for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
          const uint8_t* p = &bytes[at + off_bits + (y * r.width + x) * 4];  // top-down B, G, R
          EXPECT_EQ(RGB(p[2], p[1], p[0]), RGB((x + r.sx) * 40, (y + r.sy) * 60, 7)) << x << ", " << y;
        }
    }
    DeleteEnhMetaFile(metafile);
  }
}

TEST(MetafileRecorder, EnumerationHandsEveryRecordAndPlaysThemOneByOne) {
  memory_canvas reference(100, 100);
  const int frame_size = GetDeviceCaps(reference.dc, HORZSIZE) * 100;
  RECT frame{0, 0, frame_size, frame_size};
  HDC dc = CreateEnhMetaFileA(reference.dc, nullptr, &frame, nullptr);
  draw(dc);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  struct seen_s {
    std::vector<uint32_t> types;
    // A negative value means that the enumeration is never stopped.
    int stop_after = -1;
  } seen;
  // Captures nothing, so that it converts to the plain function pointer the enumeration takes. Its
  // state travels through the LPARAM instead.
  auto callback = [](HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM data) -> int {
    auto* s = reinterpret_cast<seen_s*>(data);
    s->types.push_back(record->iType);
    if (hdc) PlayEnhMetaFileRecord(hdc, table, record, UINT(objects));
    // Nonzero goes on, zero stops. With stop_after at 2 the first record gives 1 < 2 and the
    // second 2 < 2, so the enumeration ends after two records and itself returns FALSE.
    return s->stop_after < 0 || int(s->types.size()) < s->stop_after;
  };
  memory_canvas played(100, 100);
  RECT all{0, 0, 100, 100};
  EXPECT_TRUE(EnumEnhMetaFile(played.dc, metafile, callback, reinterpret_cast<LPARAM>(&seen), &all));
  EXPECT_EQ(seen.types, types(bytes_of(metafile)));
  EXPECT_EQ(played.at(20, 20), RGB(255, 0, 0));
  seen = seen_s{};
  seen.stop_after = 2;
  // Without a DC the callback only notes the types and plays nothing, and no rectangle is needed.
  EXPECT_FALSE(EnumEnhMetaFile(nullptr, metafile, callback, reinterpret_cast<LPARAM>(&seen), nullptr));
  EXPECT_EQ(seen.types.size(), 2u);
  DeleteEnhMetaFile(metafile);
}

TEST(MetafileRecorder, ANamedMetafileIsWrittenAndReadBack) {
  const char* folder = std::getenv("TMPDIR");
  const std::string path = std::string(folder ? folder : "/tmp") + "/recorded.emf";
  // The literal's own closing NUL follows the written one, which makes the double NUL that ends a
  // description. The length checked below is 6 + 1 + 4 + 1 = 12 and leaves that last NUL out.
  HDC dc = CreateEnhMetaFileA(nullptr, path.c_str(), nullptr, "Cadrel\0Page\0");
  draw(dc);
  HENHMETAFILE recorded = CloseEnhMetaFile(dc);
  ASSERT_NE(recorded, nullptr);
  HENHMETAFILE read = GetEnhMetaFileA(path.c_str());
  ASSERT_NE(read, nullptr);
  // The file must hold the same bytes as the metafile in memory. The two are separate handles,
  // each deleted below.
  EXPECT_EQ(bytes_of(read), bytes_of(recorded));
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(read, sizeof header, &header);
  EXPECT_EQ(header.nDescription, 12u);  // "Cadrel", "Page" and the NULs
  DeleteEnhMetaFile(read);
  DeleteEnhMetaFile(recorded);
  std::remove(path.c_str());
  // A folder that does not exist: no metafile.
  dc = CreateEnhMetaFileA(nullptr, "/nonexistent-folder/x.emf", nullptr, nullptr);
  EXPECT_EQ(CloseEnhMetaFile(dc), nullptr);
  EXPECT_EQ(CloseEnhMetaFile(dc), nullptr);  // and the DC is gone
}

// Drawings whose state or shape the recording must carry: each is made on a
// canvas and on a metafile DC; the records must include the named types,
// leave out the excluded ones, and play back pixel for pixel as drawn.
struct recorded_case {
  const char* name;
  void (*draw)(HDC dc, HDC source);
  // Types that must appear at least once, and types that must not appear because they would mean
  // the call was recorded by way of others.
  std::vector<uint32_t> has, lacks;
};

// Expected as one region fill (71). A 75 or 76 would mean that it was recorded as a clip with a
// blit through it.
void fill_ellipse_region(HDC dc, HDC) {
  HRGN region = CreateEllipticRgn(5, 8, 45, 38);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FillRgn(dc, region, brush);
  DeleteObject(brush);
  DeleteObject(region);
}

// FillRgn takes the region in logical units, so the origin moves it: 0 to 30 across lands at 10 to
// 40, and 0 to 20 down at 4 to 24.
void fill_region_moved(HDC dc, HDC) {
  SetViewportOrgEx(dc, 10, 4, nullptr);
  HRGN region = CreateRoundRectRgn(0, 0, 30, 20, 12, 12);
  FillRgn(dc, region, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DeleteObject(region);
}

void clip_to_ellipse(HDC dc, HDC) {
  HRGN region = CreateEllipticRgn(0, 0, 40, 40);
  SelectClipRgn(dc, region);
  // Selecting a clip region copies it, so it can be deleted before the fill that it limits.
  DeleteObject(region);
  RECT all{0, 0, 50, 50};
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &all, brush);
  DeleteObject(brush);
}

void blend_constant(HDC dc, HDC source) {
  // The flag for per-pixel alpha is 0, so 128 applies to the whole source: about half blue over
  // white, stretched from 10 by 10 to 20 by 20.
  AlphaBlend(dc, 5, 5, 20, 20, source, 0, 0, 10, 10, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0});
}

void blend_per_pixel(HDC dc, HDC source) {
  // A constant of 255 adds no fading, which leaves the blend to the alpha of each source pixel.
  AlphaBlend(dc, 30, 10, 10, 10, source, 0, 0, 10, 10, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}

void origins_and_rectangle(HDC dc, HDC) {
  SetWindowOrgEx(dc, -3, 0, nullptr);
  SetViewportOrgEx(dc, 7, 9, nullptr);
  OffsetViewportOrgEx(dc, 2, 2, nullptr);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // A point's device position is its logical one minus the window origin plus the viewport origin,
  // here 0 + 3 + 9 = 12 across and 0 + 11 = 11 down. The rectangle's corner at (0, 0) thus lands
  // on (12, 11).
  Rectangle(dc, 0, 0, 12, 10);
}

void world_transform(HDC dc, HDC) {
  // World transforms are refused in the default graphics mode, so this must come first.
  SetGraphicsMode(dc, GM_ADVANCED);
  const XFORM scale{2, 0, 0, 2, 4, 6};
  SetWorldTransform(dc, &scale);
  const XFORM shift{1, 0, 0, 1, 5, 0};
  // Multiplying from the left applies the shift before the scale: x becomes (x + 5) * 2 + 4, and
  // the box spans 14 to 30. The other order would give 9 to 25.
  ModifyWorldTransform(dc, &shift, MWT_LEFTMULTIPLY);
  RECT box{0, 0, 8, 5};
  HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
  FillRect(dc, &box, brush);
  // Back to no transform, so the second block must land at 40 to 45 as given. A reset lost in the
  // recording would move it off the canvas.
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  RECT after{40, 40, 45, 45};
  FillRect(dc, &after, brush);
  DeleteObject(brush);
}

// Plays record by record with no rectangle to fit the picture into, so that positions compare
// directly with a canvas of the same size.
std::vector<COLORREF> played_pixels(HENHMETAFILE metafile, int size) {
  memory_canvas played(size, size);
  auto callback = [](HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM) -> int {
    PlayEnhMetaFileRecord(hdc, table, record, UINT(objects));
    return 1;
  };
  EnumEnhMetaFile(played.dc, metafile, callback, 0, nullptr);
  return played.pixels();
}

TEST(MetafileRecorder, RegionsBlendsOriginsAndTransformsPlayBackAsDrawn) {
  // Blue at half alpha, premultiplied, for the per-pixel blend; the
  // constant blend uses the same colours at alpha 255.
  std::vector<uint32_t> half(100, 0x80000080u), opaque(100, 0xFF0000FFu);
  HBITMAP half_bitmap = CreateBitmap(10, 10, 1, 32, half.data());
  HBITMAP opaque_bitmap = CreateBitmap(10, 10, 1, 32, opaque.data());
  HDC half_dc = CreateCompatibleDC(nullptr), opaque_dc = CreateCompatibleDC(nullptr);
  // The bitmaps that were selected before are kept, to be put back ahead of the cleanup.
  HGDIOBJ old_half = SelectObject(half_dc, half_bitmap), old_opaque = SelectObject(opaque_dc, opaque_bitmap);
  const recorded_case cases[] = {
      {"elliptic FillRgn", fill_ellipse_region, {71}, {75, 76}},
      {"FillRgn after a viewport origin", fill_region_moved, {12, 71}, {75}},
      {"elliptic clip", clip_to_ellipse, {75, 76}, {}},
      {"AlphaBlend constant", blend_constant, {114}, {76, 77}},
      {"AlphaBlend per pixel", blend_per_pixel, {114}, {76, 77}},
      {"window and viewport origins", origins_and_rectangle, {10, 12, 43}, {}},
      {"world transforms", world_transform, {35, 36}, {}},
  };
  for (const recorded_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The per-pixel blend alone takes the half-transparent source. The other cases get the opaque
    // one, and those that blit nothing ignore it.
    HDC source = c.draw == blend_per_pixel ? half_dc : opaque_dc;
    memory_canvas direct(50, 50);
    const int saved = SaveDC(direct.dc);  // pixels are read back without the drawing's mapping and clip
    c.draw(direct.dc, source);
    RestoreDC(direct.dc, saved);
    memory_canvas reference(50, 50);
    HDC dc = CreateEnhMetaFileA(reference.dc, nullptr, nullptr, nullptr);
    c.draw(dc, source);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ASSERT_NE(metafile, nullptr);
    const std::vector<uint32_t> kinds = types(bytes_of(metafile));
    for (uint32_t type : c.has) EXPECT_NE(std::find(kinds.begin(), kinds.end(), type), kinds.end()) << type;
    for (uint32_t type : c.lacks) EXPECT_EQ(std::find(kinds.begin(), kinds.end(), type), kinds.end()) << type;
    const auto expected = direct.pixels(), got = played_pixels(metafile, 50);
    int differing = 0, first = -1;
    for (size_t i = 0; i < expected.size(); ++i)
      if (expected[i] != got[i]) {
        if (first < 0) first = int(i);
        ++differing;
      }
    // Turns the index of the first difference into a position on the 50 pixel wide canvas: 1234
    // would be (34, 24).
    EXPECT_EQ(differing, 0) << "first at (" << first % 50 << ", " << first / 50 << ")";
    EXPECT_GT(direct.count(RGB(255, 255, 255)), 0);
    // Two blank canvases would agree in every pixel, so the direct drawing must leave some but not
    // all of its 50 * 50 = 2500 pixels white.
    EXPECT_LT(direct.count(RGB(255, 255, 255)), 2500) << "the drawing left the canvas white";
    DeleteEnhMetaFile(metafile);
  }
  // The order matters: a bitmap can't be deleted while a DC holds it, so the old ones go back
  // first, then the DCs go, then the bitmaps.
  SelectObject(half_dc, old_half), SelectObject(opaque_dc, old_opaque);
  DeleteDC(half_dc), DeleteDC(opaque_dc);
  DeleteObject(half_bitmap), DeleteObject(opaque_bitmap);
}

// DrawText on a metafile DC: one text record per line, placed where the
// canvas draws the lines (compared by the box of the ink).
RECT ink_box(const memory_canvas& canvas) {
  // Begins inside out, and right and bottom end one past the last inked pixel. A canvas without
  // ink gives left = width and right = 0.
  RECT box{canvas.width, canvas.height, 0, 0};
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x)
      if (canvas.at(x, y) != RGB(255, 255, 255)) {
        box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

TEST(MetafileRecorder, DrawTextRecordsEachLine) {
  auto draw_text = [](HDC dc) {
    HFONT font = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetViewportOrgEx(dc, 4, 6, nullptr);
    RECT box{0, 0, 150, 60};
    DrawTextA(dc, "One\nTwo lines", -1, &box, DT_CENTER);
    SelectObject(dc, old);
    DeleteObject(font);
  };
  memory_canvas direct(160, 80);
  // Undoes the viewport origin that draw_text sets, which would otherwise still apply when ink_box
  // reads the pixels.
  const int saved = SaveDC(direct.dc);
  draw_text(direct.dc);
  RestoreDC(direct.dc, saved);
  memory_canvas reference(160, 80);
  HDC dc = CreateEnhMetaFileA(reference.dc, nullptr, nullptr, nullptr);
  draw_text(dc);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  const std::vector<uint32_t> kinds = types(bytes_of(metafile));
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 84u), 2);  // EMR_EXTTEXTOUTW per line
  memory_canvas played(160, 80);
  auto callback = [](HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM) -> int {
    PlayEnhMetaFileRecord(hdc, table, record, UINT(objects));
    return 1;
  };
  EnumEnhMetaFile(played.dc, metafile, callback, 0, nullptr);
  const RECT a = ink_box(direct), b = ink_box(played);
  // Without ink both boxes would be the same inside-out one and would match, so the direct drawing
  // must have some.
  EXPECT_LT(a.left, a.right);
  EXPECT_NEAR(a.left, b.left, 1);
  EXPECT_NEAR(a.top, b.top, 1);
  EXPECT_NEAR(a.right, b.right, 1);
  EXPECT_NEAR(a.bottom, b.bottom, 1);
  DeleteEnhMetaFile(metafile);
}

}  // namespace
}  // namespace win
