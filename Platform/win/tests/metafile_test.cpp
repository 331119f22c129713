#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/win/metafile.h"
#include "Platform/win/tests/memory_canvas.h"
#include "Platform/win/window.h"

namespace win {
namespace {

using testing::memory_canvas;

constexpr COLORREF RED = RGB(255, 0, 0), WHITE = RGB(255, 255, 255), BLUE = RGB(0, 0, 255), GREEN = RGB(0, 255, 0);

// Enhanced records written by hand. The reference device has 10 pixels a
// millimetre and the frame is 10 mm square, so that logical units of
// MM_TEXT are the pixels of a 100 × 100 destination.
struct emf_builder {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(88, 0);
  emf_builder() {
    set(0, 1), set(4, 88), set(40, ENHMETA_SIGNATURE), set(44, 0x10000), set(56, 8);
    set(24, 0), set(28, 0), set(32, 1000), set(36, 1000);
    set(72, 1000), set(76, 1000), set(80, 100), set(84, 100);
  }
  void set(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
  }
  void put(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  }
  emf_builder& record(uint32_t type, std::initializer_list<int32_t> args) {
    put(type);
    put(uint32_t(8 + 4 * args.size()));
    for (int32_t a : args) put(uint32_t(a));
    return *this;
  }
  emf_builder& world(float m11, float m12, float m21, float m22, float dx, float dy, uint32_t type = 35,
                     int32_t mode = -1) {
    float values[6] = {m11, m12, m21, m22, dx, dy};
    put(type);
    put(mode < 0 ? 32 : 36);
    for (float f : values) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      put(bits);
    }
    if (mode >= 0) put(uint32_t(mode));
    return *this;
  }
  // A solid brush at `index`, selected, and the null pen.
  emf_builder& brush(uint32_t index, COLORREF colour) {
    record(39, {int32_t(index), 0, int32_t(colour), 0});
    record(37, {int32_t(index)});
    return record(37, {int32_t(0x80000000u | NULL_PEN)});
  }
  emf_builder& rectangle(int l, int t, int r, int b) { return record(43, {l, t, r, b}); }
  HENHMETAFILE finish() {
    record(14, {0, 16, 20});
    set(48, uint32_t(bytes.size()));
    return SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
  }
};

// The box of pixels of one colour on a canvas (left, top, right, bottom,
// exclusive), or an empty box.
RECT box_of(const memory_canvas& canvas, COLORREF colour) {
  RECT box{canvas.width, canvas.height, 0, 0};
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x)
      if (canvas.at(x, y) == colour) {
        box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box.right ? box : RECT{};
}

bool play(const memory_canvas& canvas, HENHMETAFILE metafile, RECT dest) {
  return PlayEnhMetaFile(canvas.dc, metafile, &dest) != 0;
}

// Unsound headers and record sizes are refused before anything is played.
TEST(MetafileTest, UnsoundMetafilesAreRefused) {
  struct row {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } rows[] = {
      {"shorter than a header", [](std::vector<uint8_t>& b) { b.resize(80); }},
      {"not a header record", [](std::vector<uint8_t>& b) { b[0] = 2; }},
      {"no signature", [](std::vector<uint8_t>& b) { b[40] = 'X'; }},
      {"header size past the end", [](std::vector<uint8_t>& b) { b[4] = 0xF0, b[5] = 0xFF; }},
      {"a record of size zero", [](std::vector<uint8_t>& b) { b[92] = b[93] = b[94] = b[95] = 0; }},
      {"a record size not a multiple of 4", [](std::vector<uint8_t>& b) { b[92] = 26; }},
      {"a record past the end", [](std::vector<uint8_t>& b) { b[92] = 0xF0, b[93] = 0x7F; }},
  };
  for (const row& r : rows) {
    emf_builder emf;
    emf.rectangle(1, 1, 5, 5);
    emf.record(14, {0, 16, 20});
    emf.set(48, uint32_t(emf.bytes.size()));
    r.damage(emf.bytes);
    SetLastError(0);
    EXPECT_EQ(SetEnhMetaFileBits(UINT(emf.bytes.size()), emf.bytes.data()), nullptr) << r.what;
    EXPECT_EQ(GetLastError(), 13u) << r.what;
  }
}

// Map modes, origins, extents and the world transform, composed with the
// frame mapped onto the destination, place a filled rectangle.
TEST(MetafileTest, MappingPlacesTheDrawing) {
  struct row {
    const char* what;
    std::function<void(emf_builder&)> setup;
    RECT drawn;  // logical
    RECT dest;
    RECT expected;  // device pixels
  } rows[] = {
      {"MM_TEXT", [](emf_builder&) {}, {10, 10, 30, 30}, {0, 0, 100, 100}, {10, 10, 30, 30}},
      {"destination twice the frame", [](emf_builder&) {}, {10, 10, 30, 30}, {0, 0, 200, 200}, {20, 20, 60, 60}},
      {"destination offset", [](emf_builder&) {}, {10, 10, 30, 30}, {50, 40, 150, 140}, {60, 50, 80, 70}},
      {"anisotropic window onto viewport",
       [](emf_builder& e) { e.record(17, {MM_ANISOTROPIC}).record(9, {1000, 500}).record(11, {100, 100}); },
       {100, 100, 300, 300}, {0, 0, 100, 100}, {10, 20, 30, 60}},
      {"window origin",
       [](emf_builder& e) {
         e.record(17, {MM_ANISOTROPIC}).record(9, {1000, 1000}).record(11, {100, 100}).record(10, {-500, -500});
       },
       {0, 0, 200, 200}, {0, 0, 100, 100}, {50, 50, 70, 70}},
      {"viewport origin", [](emf_builder& e) { e.record(12, {25, 5}); }, {0, 0, 10, 10}, {0, 0, 100, 100},
       {25, 5, 35, 15}},
      {"isotropic keeps the smaller scale",
       [](emf_builder& e) { e.record(17, {MM_ISOTROPIC}).record(9, {1000, 500}).record(11, {100, 100}); },
       {100, 100, 300, 300}, {0, 0, 100, 100}, {10, 10, 30, 30}},
      {"extents ignored in MM_TEXT", [](emf_builder& e) { e.record(9, {1000, 1000}).record(11, {1, 1}); },
       {10, 10, 30, 30}, {0, 0, 100, 100}, {10, 10, 30, 30}},
      {"MM_LOMETRIC: tenths of a millimetre, y upwards", [](emf_builder& e) { e.record(17, {MM_LOMETRIC}); },
       {10, -10, 30, -30}, {0, 0, 100, 100}, {10, 10, 30, 30}},
      {"MM_HIMETRIC", [](emf_builder& e) { e.record(17, {MM_HIMETRIC}); }, {100, -100, 300, -300}, {0, 0, 100, 100},
       {10, 10, 30, 30}},
      {"world scale and offset", [](emf_builder& e) { e.world(2, 0, 0, 2, 5, 5); }, {0, 0, 10, 10},
       {0, 0, 100, 100}, {5, 5, 25, 25}},
      {"world turned a quarter", [](emf_builder& e) { e.world(0, 1, -1, 0, 50, 0); }, {0, 0, 20, 10},
       {0, 0, 100, 100}, {40, 0, 50, 20}},
      {"world then page",
       [](emf_builder& e) {
         e.world(2, 0, 0, 2, 0, 0);
         e.record(17, {MM_ANISOTROPIC}).record(9, {200, 200}).record(11, {100, 100});
       },
       {10, 10, 20, 20}, {0, 0, 100, 100}, {10, 10, 20, 20}},
      {"modify: left multiply applies first",
       [](emf_builder& e) {
         e.world(1, 0, 0, 1, 10, 0);
         e.world(2, 0, 0, 2, 0, 0, 36, MWT_LEFTMULTIPLY);
       },
       {0, 0, 10, 10}, {0, 0, 100, 100}, {10, 0, 30, 20}},
      {"restored state",
       [](emf_builder& e) {
         e.record(33, {});
         e.record(17, {MM_ANISOTROPIC}).record(9, {10, 10}).record(11, {100, 100});
         e.record(34, {-1});
       },
       {10, 10, 30, 30}, {0, 0, 100, 100}, {10, 10, 30, 30}},
  };
  for (const row& r : rows) {
    emf_builder emf;
    r.setup(emf);
    emf.brush(1, RED);
    emf.rectangle(r.drawn.left, r.drawn.top, r.drawn.right, r.drawn.bottom);
    HENHMETAFILE metafile = emf.finish();
    ASSERT_NE(metafile, nullptr) << r.what;
    memory_canvas canvas(200, 200, WHITE);
    EXPECT_TRUE(play(canvas, metafile, r.dest)) << r.what;
    const RECT got = box_of(canvas, RED);
    // Edges may fall a pixel either way.
    EXPECT_NEAR(got.left, r.expected.left, 1) << r.what;
    EXPECT_NEAR(got.top, r.expected.top, 1) << r.what;
    EXPECT_NEAR(got.right, r.expected.right, 1) << r.what;
    EXPECT_NEAR(got.bottom, r.expected.bottom, 1) << r.what;
    DeleteEnhMetaFile(metafile);
  }
}

// A record the player cannot use is skipped: the playback answers FALSE and
// the records after it are still drawn; nothing is read past a record.
TEST(MetafileTest, BadRecordsAreSkipped) {
  struct row {
    const char* what;
    std::function<void(emf_builder&)> bad;
  } rows[] = {
      {"an unknown record", [](emf_builder& e) { e.record(250, {1, 2, 3}); }},
      {"a polygon counting more points than it holds", [](emf_builder& e) { e.record(86, {0, 0, 0, 0, 1000, 5}); }},
      {"a poly-polygon whose figures count more points",
       [](emf_builder& e) { e.record(91, {0, 0, 0, 0, 1, 1, 50, 0}); }},
      {"a text whose string lies outside",
       [](emf_builder& e) {
         e.record(84, {0, 0, 0, 0, 1, 0, 0, 5, 5, 10, 4000, 0, 0, 0, 0, 0, 0});
       }},
      {"a bitmap whose bits lie outside",
       [](emf_builder& e) { e.record(81, {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 80, 40, 120, 1 << 20, 0, 0xCC0020, 4, 4}); }},
      {"a selection of an object never made", [](emf_builder& e) { e.record(37, {7}); }},
      {"a restore without a save", [](emf_builder& e) { e.record(34, {-1}); }},
      {"a zero window extent",
       [](emf_builder& e) { e.record(17, {MM_ANISOTROPIC}).record(9, {0, 0}).record(17, {MM_TEXT}); }},
  };
  for (const row& r : rows) {
    emf_builder emf;
    r.bad(emf);
    emf.brush(1, RED);
    emf.rectangle(10, 10, 30, 30);
    HENHMETAFILE metafile = emf.finish();
    ASSERT_NE(metafile, nullptr) << r.what;
    memory_canvas canvas(100, 100, WHITE);
    EXPECT_FALSE(play(canvas, metafile, RECT{0, 0, 100, 100})) << r.what;
    EXPECT_EQ(canvas.at(20, 20), RED) << r.what;
    DeleteEnhMetaFile(metafile);
  }
}

// A bottom-up bitmap's source rows are counted from its bottom; a row and
// a height anywhere in 32 bits copy nothing and leave the rest drawn.
TEST(MetafileTest, SourceRowsFarOffTheBitmapCopyNothing) {
  emf_builder emf;
  // STRETCHDIBITS of a 2x2 bottom-up 32-bit bitmap: its header at 80, its
  // four pixels at 120.
  emf.record(81, {0, 0, 0, 0, 0, 0, 0, -858880050, 2, 1882729472, 80, 40, 120, 16, 0, 0xCC0020, 50, 50,
                  40, 2, 2, 1 | (32 << 16), 0, 16, 0, 0, 0, 0, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF});
  emf.brush(1, RED);
  emf.rectangle(60, 60, 80, 80);
  HENHMETAFILE metafile = emf.finish();
  ASSERT_NE(metafile, nullptr);
  memory_canvas canvas(100, 100, WHITE);
  play(canvas, metafile, RECT{0, 0, 100, 100});
  EXPECT_EQ(canvas.at(70, 70), RED);
  DeleteEnhMetaFile(metafile);
}

// Objects by table index: a deleted brush is not used again, stock objects
// are named by their high bit, and the DC's own state is back afterwards.
TEST(MetafileTest, ObjectsAndTheDestinationState) {
  emf_builder emf;
  emf.brush(1, RED);
  emf.record(40, {1});  // deleted while selected: the white stock brush follows
  emf.rectangle(0, 0, 20, 20);
  emf.record(39, {2, 0, int32_t(BLUE), 0});
  emf.record(37, {2});
  emf.record(37, {int32_t(0x80000000u | BLACK_BRUSH)});
  emf.rectangle(30, 0, 50, 20);
  emf.record(37, {2});
  emf.rectangle(60, 0, 80, 20);
  emf.record(17, {MM_ANISOTROPIC});
  emf.record(24, {int32_t(GREEN)});
  HENHMETAFILE metafile = emf.finish();
  ASSERT_NE(metafile, nullptr);
  memory_canvas canvas(100, 100, GREEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RED);
  HGDIOBJ old_pen = SelectObject(canvas.dc, pen);
  SetTextColor(canvas.dc, BLUE);
  EXPECT_TRUE(play(canvas, metafile, RECT{0, 0, 100, 100}));
  EXPECT_EQ(canvas.at(10, 10), WHITE);
  EXPECT_EQ(canvas.at(40, 10), RGB(0, 0, 0));
  EXPECT_EQ(canvas.at(70, 10), BLUE);
  EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
  EXPECT_EQ(GetTextColor(canvas.dc), BLUE);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), pen);
  SelectObject(canvas.dc, old_pen);
  DeleteObject(pen);
  // The metafile's bytes and header come back as they went in.
  ENHMETAHEADER header{};
  EXPECT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
  EXPECT_EQ(header.rclFrame.right, 1000);
  EXPECT_EQ(header.szlDevice.cx, 1000);
  EXPECT_EQ(GetEnhMetaFileBits(metafile, 0, nullptr), header.nBytes);
  EXPECT_TRUE(DeleteEnhMetaFile(metafile));
  EXPECT_FALSE(DeleteEnhMetaFile(metafile));
  EXPECT_FALSE(PlayEnhMetaFile(canvas.dc, metafile, nullptr));
}

// Text is drawn at the reference point through the mapping, in a font made
// at the mapped height.
TEST(MetafileTest, TextFollowsTheMapping) {
  auto ink_box = [](int scale) {
    emf_builder emf;
    emf.record(17, {MM_ANISOTROPIC}).record(9, {100, 100}).record(11, {100 * scale, 100 * scale});
    // EXTCREATEFONTINDIRECTW: index 1, 12 units tall, "DejaVu Sans".
    std::vector<int32_t> font = {1, -12, 0, 0, 0, 400, 0, 0};
    const std::u16string face = u"DejaVu Sans";
    std::vector<uint16_t> name(32, 0);
    for (size_t i = 0; i < face.size(); ++i) name[i] = face[i];
    for (size_t i = 0; i < 32; i += 2) font.push_back(int32_t(name[i] | uint32_t(name[i + 1]) << 16));
    emf.put(82), emf.put(uint32_t(8 + 4 * font.size()));
    for (int32_t v : font) emf.put(uint32_t(v));
    emf.record(37, {1}).record(24, {int32_t(RED)}).record(18, {TRANSPARENT});
    // EXTTEXTOUTW of "HH" at (10, 10), its string after the record's fields.
    emf.record(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 2, 76, 0, 0, 0, 0, 0, 0, 'H' | 'H' << 16});
    HENHMETAFILE metafile = emf.finish();
    memory_canvas canvas(200, 200, WHITE);
    EXPECT_TRUE(play(canvas, metafile, RECT{0, 0, 100, 100}));
    DeleteEnhMetaFile(metafile);
    // Smoothed glyphs: every pixel that is no longer white is ink.
    RECT box{canvas.width, canvas.height, 0, 0};
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x)
        if (canvas.at(x, y) != WHITE) {
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box.right ? box : RECT{};
  };
  const RECT one = ink_box(1), two = ink_box(2);
  ASSERT_GT(one.bottom, one.top) << "no text drawn";
  EXPECT_GE(one.left, 10);
  EXPECT_GE(one.top, 10);
  EXPECT_LE(one.bottom, 10 + 14);
  EXPECT_GE(two.left, 20);
  EXPECT_GE(two.top, 20);
  // Twice the scale: about twice the ink.
  EXPECT_NEAR(double(two.bottom - two.top) / (one.bottom - one.top), 2.0, 0.4);
  EXPECT_NEAR(double(two.right - two.left) / (one.right - one.left), 2.0, 0.4);
}

// 16-bit records: a placeable header, then the metafile header and records.
struct wmf_builder {
  std::vector<uint8_t> bytes;
  explicit wmf_builder(int16_t right = 100, int16_t bottom = 100, uint16_t inch = 254) {
    put16(0xCDD7), put16(0x9AC6), put16(0);
    put16(0), put16(0), put16(uint16_t(right)), put16(uint16_t(bottom)), put16(inch);
    put16(0), put16(0), put16(0);
    put16(1), put16(9), put16(0x300), put16(0), put16(0), put16(4), put16(0), put16(0), put16(0);
  }
  void put16(uint16_t v) { bytes.push_back(uint8_t(v)), bytes.push_back(uint8_t(v >> 8)); }
  wmf_builder& record(uint16_t function, std::initializer_list<int> words) {
    const uint32_t size = uint32_t(3 + words.size());
    put16(uint16_t(size)), put16(uint16_t(size >> 16)), put16(function);
    for (int w : words) put16(uint16_t(w));
    return *this;
  }
  wmf_builder& solid_brush(COLORREF colour) {
    return record(0x02FC, {0, int(colour & 0xFFFF), int(colour >> 16), 0});
  }
  HENHMETAFILE finish() {
    record(0, {});
    return convert_placeable_metafile(bytes.data(), bytes.size(), nullptr);
  }
};

// Converted Windows metafiles: the placeable box gives the frame and the
// starting window, objects take the lowest free slot, records are bounded.
TEST(MetafileTest, PlaceableMetafilesConvert) {
  // 100 units at 254 a inch: 10 mm, the frame 1000 hundredths.
  wmf_builder wmf;
  wmf.solid_brush(RED);    // slot 0
  wmf.solid_brush(GREEN);  // slot 1
  wmf.record(0x01F0, {0}); // slot 0 free again
  wmf.solid_brush(BLUE);   // slot 0
  wmf.record(0x02FA, {5, 0, 0, 0, 0});  // a null pen, slot 2
  wmf.record(0x012D, {2});
  wmf.record(0x012D, {0});
  wmf.record(0x041B, {50, 50, 0, 0});  // bottom, right, top, left
  wmf.record(0x012D, {1});
  wmf.record(0x0324, {3, 50, 50, 100, 50, 100, 100});
  HENHMETAFILE metafile = wmf.finish();
  ASSERT_NE(metafile, nullptr);
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  EXPECT_EQ(header.rclFrame.right - header.rclFrame.left, 1000);
  EXPECT_EQ(header.rclFrame.bottom - header.rclFrame.top, 1000);
  memory_canvas canvas(100, 100, WHITE);
  EXPECT_TRUE(play(canvas, metafile, RECT{0, 0, 100, 100}));
  EXPECT_EQ(canvas.at(25, 25), BLUE);
  EXPECT_EQ(canvas.at(90, 60), GREEN);
  EXPECT_EQ(canvas.at(60, 90), WHITE);
  DeleteEnhMetaFile(metafile);

  struct row {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } rows[] = {
      {"no placeable key", [](std::vector<uint8_t>& b) { b[0] = 0; }},
      {"no units per inch", [](std::vector<uint8_t>& b) { b[14] = b[15] = 0; }},
      {"an empty box", [](std::vector<uint8_t>& b) { b[10] = b[11] = 0; }},
      {"not a metafile header", [](std::vector<uint8_t>& b) { b[24] = 7; }},
      {"a record past the end", [](std::vector<uint8_t>& b) { b[40] = 0xFF, b[41] = 0x7F; }},
      {"a header alone, cut", [](std::vector<uint8_t>& b) { b.resize(30); }},
  };
  for (const row& r : rows) {
    wmf_builder damaged;
    damaged.solid_brush(RED).record(0x041B, {50, 50, 0, 0}).record(0, {});
    r.damage(damaged.bytes);
    SetLastError(0);
    EXPECT_EQ(convert_placeable_metafile(damaged.bytes.data(), damaged.bytes.size(), nullptr), nullptr) << r.what;
    EXPECT_EQ(GetLastError(), 13u) << r.what;
  }
}


// Enumeration onto a metafile DC being recorded, as a replay rebuilds a
// recording: records are recorded again (comments too), at their own units
// when no rectangle is given, while a table of its own plays the same
// records onto a bitmap.
struct replay_state {
  HDC picture;
  HANDLETABLE* picture_table;
  std::vector<std::string> comments;
};

int replay_record(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data) {
  auto* state = reinterpret_cast<replay_state*>(data);
  if (record->iType == 1 || record->iType == 14) return 1;
  EXPECT_TRUE(PlayEnhMetaFileRecord(dc, table, record, handles) || record->iType == 70);
  PlayEnhMetaFileRecord(state->picture, state->picture_table, record, handles);
  // A table made for the picture does not draw on another DC.
  EXPECT_FALSE(PlayEnhMetaFileRecord(dc, state->picture_table, record, handles));
  return 1;
}

int list_comments(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
  if (record->iType == 70) {
    const auto* bytes = reinterpret_cast<const char*>(record);
    uint32_t length = 0;
    std::memcpy(&length, bytes + 8, 4);
    reinterpret_cast<std::vector<std::string>*>(data)->emplace_back(bytes + 12, length);
  }
  return 1;
}

TEST(MetafileTest, ReplayOntoARecordingKeepsRecordsCommentsAndPixels) {
  HDC first = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  GdiComment(first, 5, reinterpret_cast<const BYTE*>("BEG 0"));
  const RECT area{3, 4, 40, 30};
  HBRUSH blue = CreateSolidBrush(BLUE);
  FillRect(first, &area, blue);
  HPEN red = CreatePen(PS_SOLID, 1, RED);
  SelectObject(first, red);
  MoveToEx(first, 5, 35, nullptr);
  LineTo(first, 45, 35);
  HENHMETAFILE original = CloseEnhMetaFile(first);
  ASSERT_NE(original, nullptr);

  memory_canvas canvas(50, 50, WHITE);
  replay_state state{canvas.dc, create_handle_table(canvas.dc, original, nullptr), {}};
  ASSERT_NE(state.picture_table, nullptr);
  HDC second = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(EnumEnhMetaFile(second, original, replay_record, reinterpret_cast<LPARAM>(&state), nullptr));
  EXPECT_TRUE(delete_handle_table(state.picture_table));
  EXPECT_FALSE(delete_handle_table(state.picture_table));
  HENHMETAFILE rebuilt = CloseEnhMetaFile(second);
  ASSERT_NE(rebuilt, nullptr);
  // The pixels exactly where the records put them.
  EXPECT_EQ(canvas.at(3, 4), BLUE);
  EXPECT_EQ(canvas.at(39, 29), BLUE);
  EXPECT_EQ(canvas.at(40, 29), WHITE);
  EXPECT_EQ(canvas.at(2, 4), WHITE);
  EXPECT_EQ(canvas.at(20, 35), RED);
  // The rebuilt recording holds the comment and draws the same.
  std::vector<std::string> comments;
  EnumEnhMetaFile(nullptr, rebuilt, list_comments, reinterpret_cast<LPARAM>(&comments), nullptr);
  EXPECT_EQ(comments, std::vector<std::string>{"BEG 0"});
  memory_canvas again(50, 50, WHITE);
  replay_state plain{again.dc, create_handle_table(again.dc, rebuilt, nullptr), {}};
  HDC third = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  EnumEnhMetaFile(third, rebuilt, replay_record, reinterpret_cast<LPARAM>(&plain), nullptr);
  delete_handle_table(plain.picture_table);
  if (HENHMETAFILE made = CloseEnhMetaFile(third)) DeleteEnhMetaFile(made);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) EXPECT_EQ(again.at(x, y), canvas.at(x, y)) << x << "," << y;
  DeleteObject(blue);
  DeleteObject(red);
  DeleteEnhMetaFile(original);
  DeleteEnhMetaFile(rebuilt);
}

}  // namespace
}  // namespace win
