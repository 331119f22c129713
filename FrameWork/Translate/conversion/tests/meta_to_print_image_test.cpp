// meta_to_print_image: metafiles recorded by the layer (and one written as
// Windows records) read into a page image: line segments as rules, a
// pattern fill that cancels a line, currency amounts placed at their right
// edge, text in a symbol font through the translator, and bytes that are no
// metafile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/meta_to_print_image.h"
#include "FrameWork/Translate/conversion/page_image.h"
#include "Platform/file_system.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

namespace {

// An enhanced metafile drawn by `draw` on the layer's recorder, as bytes.
std::vector<uint8_t> mpi_recorded(const std::function<void(win::HDC)>& draw) {
  win::RECT frame{0, 0, 20000, 10000};
  win::HDC dc = win::CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  EXPECT_NE(dc, nullptr);
  if (!dc) return {};
  draw(dc);
  win::HENHMETAFILE made = win::CloseEnhMetaFile(dc);
  EXPECT_NE(made, nullptr);
  if (!made) return {};
  std::vector<uint8_t> bytes(win::GetEnhMetaFileBits(made, 0, nullptr));
  win::GetEnhMetaFileBits(made, UINT(bytes.size()), bytes.data());
  win::DeleteEnhMetaFile(made);
  return bytes;
}

struct mpi_page {
  mpi_page() {
    EXPECT_EQ(image.initialize(), 0);
    EXPECT_EQ(image.set_buffer_pointers(0), 0);
  }
  int read(const std::vector<uint8_t>& bytes) {
    return meta_to_print_image::meta_to_page_image(bytes.data(), bytes.size(), &image, &total);
  }
  std::vector<pi_object_s> of_type(int32_t type) const {
    std::vector<pi_object_s> found;
    for (const pi_object_s& o : image.object_list())
      if ((o.flags & 0x7FFF0000u) == uint32_t(type)) found.push_back(o);
    return found;
  }
  std::string line(int l) const {
    std::string out;
    const char16_t* row = image.text + size_t(l) * image.page_width;
    for (int c = 0; c < image.page_width && row[c]; ++c) out += row[c] < 128 ? char(row[c]) : '?';
    return out;
  }
  // The first line holding `part`, -1 when none does.
  int line_with(const std::string& part) const {
    for (int l = 0; l < image.page_lines; ++l)
      if (line(l).find(part) != std::string::npos) return l;
    return -1;
  }
  page_image image;
  int32_t total = -1;
};

void mpi_rectangle(win::HDC dc) {
  win::MoveToEx(dc, 100, 100, nullptr);
  win::LineTo(dc, 500, 100);
  win::LineTo(dc, 500, 300);
  win::LineTo(dc, 100, 300);
  win::LineTo(dc, 100, 100);
}

TEST(MetaToPrintImage, MoveAndFourLinesGiveFourRules) {
  mpi_page page;
  // A box without text: no text was found, but its rules are there.
  EXPECT_EQ(page.read(mpi_recorded(mpi_rectangle)), ERROR_EOD);
  EXPECT_EQ(page.total, 0);
  const auto rules = page.of_type(PI_TYPE_RULE);
  ASSERT_EQ(rules.size(), 4u);
  // Two of the box's width and two of its height, in pixels times 15 (the
  // picture's frame is played at 96 pixels an inch: within a pixel).
  auto near = [](int32_t value, int32_t expected) { return std::abs(value - expected) <= 15; };
  int wide = 0, high = 0;
  for (const auto& r : rules) {
    wide += near(r.width, 400 * 15);
    high += near(r.width, 200 * 15);
  }
  EXPECT_EQ(wide, 2);
  EXPECT_EQ(high, 2);
  // Each starts at the top left corner of its segment.
  EXPECT_TRUE(near(rules[0].x, 100 * 15) && near(rules[0].y, 100 * 15));
  EXPECT_TRUE(near(rules[1].x, 500 * 15) && near(rules[1].y, 100 * 15));
  EXPECT_TRUE(near(rules[2].x, 100 * 15) && near(rules[2].y, 300 * 15));
  // A slanted segment adds nothing.
  mpi_page slanted;
  slanted.read(mpi_recorded([](win::HDC dc) {
    win::MoveToEx(dc, 0, 0, nullptr);
    win::LineTo(dc, 50, 70);
  }));
  EXPECT_TRUE(slanted.image.object_list().empty());
}

TEST(MetaToPrintImage, PatternFillAtALinesStartCancelsIt) {
  struct fill_case {
    const char* label;
    int x, y;
    bool hatched;
    bool cancelled;
  } cases[] = {
      {"hatched fill at the start", 100, 100, true, true},
      {"hatched fill elsewhere", 101, 100, true, false},
      {"solid fill at the start", 100, 100, false, false},
  };
  for (const auto& c : cases) {
    mpi_page page;
    page.read(mpi_recorded([&](win::HDC dc) {
      win::MoveToEx(dc, 100, 100, nullptr);
      win::LineTo(dc, 500, 100);
      win::LOGBRUSH logical{c.hatched ? win::BS_HATCHED : win::BS_SOLID, 0, c.hatched ? 2u : 0u};
      win::HBRUSH brush = win::CreateBrushIndirect(&logical);
      win::HGDIOBJ old = win::SelectObject(dc, brush);
      win::PatBlt(dc, c.x, c.y, 400, 1, win::PATCOPY);
      win::SelectObject(dc, old);
      win::DeleteObject(brush);
    }));
    ASSERT_EQ(page.image.object_list().size(), 1u) << c.label;
    const bool cancelled = (page.image.object_list()[0].flags & PI_TYPE_CANCELLED) != 0;
    EXPECT_EQ(cancelled, c.cancelled) << c.label;
    // A cancelled rule is not drawn.
    page.image.place_objects(132, 3);
    EXPECT_EQ(page.line_with("-") >= 0, !c.cancelled) << c.label;
  }
}

win::HFONT mpi_font(int charset, const char* face) {
  win::LOGFONTA logical{};
  logical.lfHeight = -16;
  logical.lfWeight = 400;
  logical.lfCharSet = BYTE(charset);
  std::snprintf(logical.lfFaceName, sizeof logical.lfFaceName, "%s", face);
  return win::CreateFontIndirectA(&logical);
}

TEST(MetaToPrintImage, CurrencyAmountEndsAtItsRightEdge) {
  mpi_page page;
  ASSERT_EQ(page.read(mpi_recorded([](win::HDC dc) {
              win::HGDIOBJ old = win::SelectObject(dc, mpi_font(0, "Arial"));
              win::TextOutW(dc, 100, 100, u"Total", 5);
              win::TextOutW(dc, 400, 100, u"$ 1,234.56", 10);
              win::TextOutW(dc, 100, 140, u"next", 4);
              win::DeleteObject(win::SelectObject(dc, old));
            })),
            0);
  EXPECT_EQ(page.total, 19);
  const auto texts = page.of_type(PI_TYPE_TEXT);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].flags & PI_PLACE_MASK, uint32_t(PI_PLACE_FLOW));
  EXPECT_EQ(texts[1].flags & PI_PLACE_MASK, uint32_t(PI_PLACE_RIGHT));
  EXPECT_EQ(texts[2].flags & PI_PLACE_MASK, uint32_t(PI_PLACE_FLOW));
  // The amount is the rightmost text, so its right edge sets the cell
  // width (a 132nd of it); its last character stands in the cell before
  // that edge.
  const int64_t right = int64_t(texts[1].x) + texts[1].width;
  const size_t edge = size_t(right / (right / 132));
  ASSERT_EQ(page.image.place_objects(132, 3), 0);
  const int at = page.line_with("Total");
  ASSERT_GE(at, 0);
  const std::string first = page.line(at);
  ASSERT_EQ(first.size(), edge) << first;
  EXPECT_EQ(first.substr(first.size() - 10), "$ 1,234.56");
  EXPECT_EQ(first.find("Total"), first.find_first_not_of(' '));
  const int below = page.line_with("next");
  ASSERT_GT(below, at);
  EXPECT_EQ(page.line(below).find("next"), first.find("Total"));
}

// Amounts right-aligned in a face this machine draws with another one
// (Calibri, Excel's face, is not installed): the records' own advances say
// where the picture ends each amount, so all end in one cell whatever the
// face drawn here measures. Records without advances are measured in the
// face drawn here (the one their positions came from in this picture).
TEST(MetaToPrintImage, RightAlignedAmountsEndWhereThePictureEndsThem) {
  // Calibri's advances at 15 pixels, roughly: digits and "$" 7, blank 3,
  // "," and "." 4.
  auto advance = [](char16_t c) { return c == u' ' ? 3 : c == u',' || c == u'.' ? 4 : 7; };
  const std::u16string amounts[] = {u"$ 7.25", u"$ 345.50", u"$ 1,200.00", u"$ 12,345,678.90"};
  const int right = 600;
  for (const bool spaced : {true, false}) {
    SCOPED_TRACE(spaced ? "with the picture's advances" : "without advances");
    std::vector<uint8_t> bytes = mpi_recorded([&](win::HDC dc) {
      win::LOGFONTA logical{};
      logical.lfHeight = -15;
      logical.lfWeight = 400;
      std::snprintf(logical.lfFaceName, sizeof logical.lfFaceName, "%s", "Calibri");
      win::HGDIOBJ old = win::SelectObject(dc, win::CreateFontIndirectA(&logical));
      win::TextOutW(dc, 20, 20, u"Item", 4);
      int y = 60;
      for (const std::u16string& amount : amounts) {
        std::vector<int> dx;
        for (char16_t c : amount) dx.push_back(advance(c));
        int width = 0;
        for (int d : dx) width += d;
        if (!spaced) {
          win::SIZE size{};
          win::GetTextExtentPoint32W(dc, amount.c_str(), int(amount.size()), &size);
          width = size.cx;
        }
        win::ExtTextOutW(dc, right - width, y, 0, nullptr, amount.c_str(), UINT(amount.size()),
                         spaced ? dx.data() : nullptr);
        y += 40;
      }
      win::DeleteObject(win::SelectObject(dc, old));
    });
    // The recorder writes the advances it measured; taken away, the
    // records have none.
    for (size_t at = 0; !spaced && at + 76 <= bytes.size();) {
      uint32_t type, size;
      std::memcpy(&type, &bytes[at], 4);
      std::memcpy(&size, &bytes[at + 4], 4);
      if (type == 84) std::memset(&bytes[at + 72], 0, 4);
      if (size < 8) break;
      at += size;
    }
    mpi_page page;
    ASSERT_EQ(page.read(bytes), 0);
    ASSERT_EQ(page.image.place_objects(132, 3), 0);
    std::vector<size_t> ends;
    for (const std::u16string& amount : amounts) {
      const std::string plain(amount.begin(), amount.end());
      const int at = page.line_with(plain);
      ASSERT_GE(at, 0) << plain;
      ends.push_back(page.line(at).find(plain) + plain.size());
    }
    for (size_t n = 1; n < ends.size(); ++n) EXPECT_EQ(ends[n], ends[0]) << n;
  }
}

// The texts of a picture's text objects, in record order.
std::vector<std::u16string> mpi_texts(const mpi_page& page) {
  std::vector<std::u16string> texts;
  for (const pi_object_s& o : page.of_type(PI_TYPE_TEXT)) texts.emplace_back(page.image.object_run(o));
  return texts;
}

TEST(MetaToPrintImage, CharactersByTheFontsCharacterSet) {
  // ANSI keeps what is below 128 and sends the rest through the ANSI table
  // (0x80 is the euro sign there); the default set keeps every character;
  // a symbol face goes through its own table, its codes also as U+F0xx,
  // and a symbol face without a table through the ANSI one.
  struct set_case {
    const char* name;
    int charset;
    const char* face;
    std::u16string text;
    bool ansi_record;
    std::u16string expected;
  } cases[] = {
      {"ANSI", 0, "Arial", u"b\u0080", false, u"b\u20AC"},
      {"default", 1, "Arial", u"b\u0080", false, u"b\u0080"},
      {"Symbol", 2, "Symbol", u"ab\"", false, u"\u03B1\u03B2\u2200"},
      {"Symbol's private-use codes", 2, "Symbol", u"\uF061\uF062", false, u"\u03B1\u03B2"},
      {"Symbol in an 8-bit record", 2, "Symbol", u"ab", true, u"\u03B1\u03B2"},
      {"Wingdings", 2, "Wingdings", u"J\"", false, u"\u263A\u2702"},
      {"a poorly translated character gives its text", 2, "Webdings", u"\"", false, u"(spider web)"},
      {"a symbol face without a table", 2, "OpenSymbol", u"b\u0080", false, u"b\u20AC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mpi_page page;
    ASSERT_EQ(page.read(mpi_recorded([&](win::HDC dc) {
                win::HGDIOBJ old = win::SelectObject(dc, mpi_font(c.charset, c.face));
                if (c.ansi_record) {
                  std::string bytes(c.text.begin(), c.text.end());
                  win::TextOutA(dc, 10, 10, bytes.c_str(), int(bytes.size()));
                } else {
                  win::TextOutW(dc, 10, 10, c.text.c_str(), int(c.text.size()));
                }
                win::DeleteObject(win::SelectObject(dc, old));
              })),
              0);
    EXPECT_EQ(mpi_texts(page), std::vector<std::u16string>{c.expected});
    EXPECT_EQ(page.total, int32_t(c.expected.size()));
  }
  // The table follows the face: Symbol's "a", then Arial's.
  mpi_page page;
  ASSERT_EQ(page.read(mpi_recorded([](win::HDC dc) {
              win::HGDIOBJ old = win::SelectObject(dc, mpi_font(2, "Symbol"));
              win::TextOutW(dc, 10, 10, u"a", 1);
              win::DeleteObject(win::SelectObject(dc, mpi_font(0, "Arial")));
              win::TextOutW(dc, 10, 60, u"a\u0080", 2);
              win::DeleteObject(win::SelectObject(dc, old));
            })),
            0);
  EXPECT_EQ(mpi_texts(page), (std::vector<std::u16string>{u"\u03B1", u"a\u20AC"}));
}

TEST(MetaToPrintImage, FontAttributesReachTheCells) {
  mpi_page page;
  page.read(mpi_recorded([](win::HDC dc) {
    win::LOGFONTA logical{};
    logical.lfHeight = -16;
    logical.lfWeight = 700;
    logical.lfItalic = 1;
    logical.lfUnderline = 1;
    std::snprintf(logical.lfFaceName, sizeof logical.lfFaceName, "%s", "Arial");
    win::HGDIOBJ old = win::SelectObject(dc, win::CreateFontIndirectA(&logical));
    win::TextOutW(dc, 10, 10, u"bold", 4);
    win::DeleteObject(win::SelectObject(dc, old));
  }));
  ASSERT_EQ(page.image.place_objects(132, 3), 0);
  int at = 0;
  while (at < page.image.page_width && page.image.text[at] != u'b') ++at;
  ASSERT_LT(at, page.image.page_width);
  EXPECT_EQ(page.image.attributes[at], PI_BOLD | PI_ITALIC | 0x100u);
}

TEST(MetaToPrintImage, BytesThatAreNoMetafile) {
  mpi_page page;
  const std::vector<uint8_t> noise = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(GetErrorClass(page.read(noise)), ERROR_SOFT);
  EXPECT_EQ(page.total, 0);
  // A sound header followed by a text record whose count runs past its
  // end: nothing is read past the record.
  std::vector<uint8_t> bytes = mpi_recorded([](win::HDC dc) { win::TextOutW(dc, 10, 10, u"abc", 3); });
  for (size_t at = 0; at + 48 < bytes.size();) {
    uint32_t type, size;
    std::memcpy(&type, &bytes[at], 4);
    std::memcpy(&size, &bytes[at + 4], 4);
    if (type == 84) {
      const int32_t huge = 1 << 30;
      std::memcpy(&bytes[at + 44], &huge, 4);
      // Its advances said to lie far past it too.
      const uint32_t far = 0xFFFFFFF0u;
      std::memcpy(&bytes[at + 72], &far, 4);
    }
    if (size < 8) break;
    at += size;
  }
  mpi_page cut;
  EXPECT_EQ(cut.read(bytes), 0);
  EXPECT_GE(cut.total, 3);
  EXPECT_EQ(meta_to_print_image::meta_to_page_image(nullptr, 0, &cut.image, nullptr), ERROR_CONDITION);
}

// The callback refuses data that is not its record.
TEST(MetaToPrintImage, CallbackChecksItsRecord) {
  meta_to_print_image record;
  EXPECT_EQ(meta_to_print_image::record_enum_proc(nullptr, nullptr, nullptr, 0, reinterpret_cast<intptr_t>(&record)),
            0);
  EXPECT_EQ(meta_to_print_image::record_enum_proc(nullptr, nullptr, nullptr, 0, 0), 0);
}

std::string mpi_read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The characters of the SVG's text elements in document order, without
// white space (wmf2svg writes one element a character, emf2svg one a run).
std::string mpi_svg_text(const std::string& svg) {
  std::string out;
  for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
    const size_t open_end = svg.find('>', at);
    const size_t close = svg.find("</text>", open_end);
    if (open_end == std::string::npos || close == std::string::npos) break;
    std::string body = svg.substr(open_end + 1, close - open_end - 1);
    if (body.compare(0, 9, "<![CDATA[") == 0) body = body.substr(9, body.size() - 12);
    for (size_t n = 0; n < body.size(); ++n) {
      if (body[n] == '&') {
        const size_t end = body.find(';', n);
        const std::string entity = body.substr(n, end - n + 1);
        out += entity == "&amp;" ? "&" : entity == "&lt;" ? "<" : entity == "&gt;" ? ">" : entity;
        n = end;
      } else if (!std::isspace(static_cast<unsigned char>(body[n]))) {
        out += body[n];
      }
    }
  }
  return out;
}

// Metafiles LibreOffice drew from a page with a table: the text of our text
// objects, in record order, is the text emf2svg and libwmf find.
TEST(MetaToPrintImage, LibreOfficeMetafilesGiveThePeersText) {
  const std::string folder = std::string(CADREL_TEST_DATA) + "/metafiles/";
  const std::string scratch = ::testing::TempDir() + "mpi_peer/";
  platform::fs_make_directory(scratch.c_str());
  struct peer_case {
    const char* file;
    const char* tool;
    std::string command;
  } cases[] = {
      {"libreoffice_table.emf", "emf2svg-conv",
       "emf2svg-conv -i '" + folder + "libreoffice_table.emf' -o '" + scratch + "emf.svg'"},
      {"libreoffice_table.wmf", "wmf2svg", "wmf2svg -o '" + scratch + "wmf.svg' '" + folder + "libreoffice_table.wmf'"},
  };
  int compared = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (std::system((std::string("command -v ") + c.tool + " >/dev/null 2>&1").c_str()) != 0) continue;
    const std::string svg_path = scratch + (std::string(c.tool) == "wmf2svg" ? "wmf.svg" : "emf.svg");
    ASSERT_EQ(std::system((c.command + " >/dev/null 2>&1").c_str()), 0);
    const std::string expected = mpi_svg_text(mpi_read_file(svg_path));
    ASSERT_FALSE(expected.empty());
    const std::string bytes = mpi_read_file(folder + c.file);
    mpi_page page;
    ASSERT_EQ(page.read(std::vector<uint8_t>(bytes.begin(), bytes.end())), 0);
    std::string ours;
    for (const pi_object_s& o : page.of_type(PI_TYPE_TEXT))
      for (const char16_t* c16 = page.image.object_run(o); *c16; ++c16)
        if (*c16 != u' ') ours += *c16 < 128 ? char(*c16) : '?';
    EXPECT_EQ(ours, expected);
    // "$ 1,200.00" is placed at its right edge; "Travel costs $ 345.50" is
    // one record that begins with words, and flows.
    int right_aligned = 0;
    for (const pi_object_s& o : page.of_type(PI_TYPE_TEXT))
      if ((o.flags & PI_PLACE_MASK) == uint32_t(PI_PLACE_RIGHT)) ++right_aligned;
    EXPECT_EQ(right_aligned, 1);
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "neither emf2svg-conv nor wmf2svg is installed";
}

// Calc's currency cells ("$ 345.50" as the format "$ #,##0.00" shows it)
// are right-aligned in their column: each amount's last character stands
// in the cell before its right edge as the placement computes it, so all
// of the column's amounts end in one cell; the words beside them flow
// from their own starts.
TEST(MetaToPrintImage, CalcCurrencyCellsEndAtTheirRightEdge) {
  const std::string bytes = mpi_read_file(std::string(CADREL_TEST_DATA) + "/metafiles/libreoffice_prices.emf");
  ASSERT_FALSE(bytes.empty());
  mpi_page page;
  ASSERT_EQ(page.read(std::vector<uint8_t>(bytes.begin(), bytes.end())), 0);
  const auto texts = page.of_type(PI_TYPE_TEXT);
  const struct {
    const char* item;
    const char* amount;
  } rows[] = {{"Travel", "$ 345.50"}, {"Rent", "$ 1,200.00"}, {"Stamps", "$ 7.25"}};
  // The cell width the placement takes: the right margin over 132.
  int64_t margin = 0;
  for (const pi_object_s& o : texts) margin = std::max<int64_t>(margin, int64_t(o.x) + o.width);
  const int64_t cell = std::max<int64_t>(1, margin / 132);
  std::vector<size_t> ends;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.amount);
    const pi_object_s* amount = nullptr;
    for (const pi_object_s& o : texts)
      if (std::u16string(page.image.object_run(o)) == std::u16string(r.amount, r.amount + std::strlen(r.amount)))
        amount = &o;
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->flags & PI_PLACE_MASK, uint32_t(PI_PLACE_RIGHT));
    ends.push_back(size_t((int64_t(amount->x) + amount->width) / cell));
  }
  ASSERT_EQ(page.image.place_objects(132, 3), 0);
  for (size_t n = 0; n < std::size(rows); ++n) {
    SCOPED_TRACE(rows[n].amount);
    const int at = page.line_with(rows[n].item);
    ASSERT_GE(at, 0);
    const std::string line = page.line(at);
    const size_t amount = line.find(rows[n].amount);
    ASSERT_NE(amount, std::string::npos) << line;
    EXPECT_EQ(amount + std::strlen(rows[n].amount), ends[n]) << line;
    EXPECT_EQ(ends[n], ends[0]) << line;
    EXPECT_EQ(line.find(rows[n].item), 0u) << line;
  }
  // The column's heading is a word: it flows from where it starts.
  const int heading = page.line_with("Price");
  ASSERT_GE(heading, 0);
  for (const pi_object_s& o : texts)
    if (std::u16string(page.image.object_run(o)) == u"Price")
      EXPECT_EQ(page.line(heading).find("Price"), size_t(o.x / cell) + ((o.flags & 0x30) ? 1 : 0));
}

}  // namespace
