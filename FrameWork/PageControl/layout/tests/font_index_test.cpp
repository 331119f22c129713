// The font index and the width tables: family lists resolved to installed
// faces (the generic families, fantasy falling back), one width table per
// font and 256-character page, and the widths themselves against the font
// files as python3-fonttools reads them (tests/data/font_widths).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/gdi.h"

namespace {

using compose_test::ComposeFixture;

class FontIndex : public ComposeFixture {
 protected:
  // The final 0 keeps a platform the environment already names. The variable has to be set before
  // Qt starts, hence before the base SetUp; offscreen lets fonts be measured without a display.
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ComposeFixture::SetUp();
    ASSERT_EQ(open("<BODY>x"), 0);
  }
  const font_index_s& added(const char* list) {
    int32_t index = -1;
    EXPECT_EQ(object->font_index_add(list, &index), 0);
    return object->font_index_entry(index);
  }
  // Looks the list up before adding it, so repeated calls for one list share a face index and its
  // width tables. Size is in tenths of a point: 120 is 12pt, or 240 twips.
  font_spec_s spec_of(const char* list, int16_t size, int16_t weight = 400, int16_t style = 0) {
    int32_t face = -1;
    if (object->font_index_find(list, &face) < 0) {
      EXPECT_EQ(object->font_index_add(list, &face), 0);
    }
    return font_spec_s{face, size, weight, style, 0};
  }
};

TEST_F(FontIndex, FamilyListsResolveToInstalledFaces) {
  struct {
    const char* list;
    const char* face;
    // The place in the list, counted from 1, of the name that was resolved, or 0 when none was and
    // the default face stands in. "Fantasy, Arial" gives 2 because fantasy resolves to nothing but
    // still counts as a place.
    int32_t position;
  } cases[] = {
      {"fantasy", "times new roman", 0},
      {"Fantasy, Arial", "Arial", 2},
      {"Impact, fantasy", "times new roman", 0},
      {"serif", "Times New Roman", 1},
      {"SANS-SERIF", "Arial", 1},
      {"cursive", "Comic Sans MS", 1},
      {"monospace", "Courier New", 1},
      {"'DejaVu Sans', serif", "DejaVu Sans", 1},
      {"No Such Face,  \"DejaVu Serif\"", "DejaVu Serif", 2},
      {"No Such Face, No Other", "times new roman", 0},
      {"", "times new roman", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const font_index_s& entry = added(c.list);
    EXPECT_STREQ(entry.o_name, c.list);
    // The comparison minds case, which keeps the fallback, spelled in lower case, apart from
    // "Times New Roman" found through serif.
    EXPECT_STREQ(entry.s_name, c.face);
    EXPECT_EQ(entry.px, c.position);
    // No width table hangs on a new entry; font_load_widths links them in later.
    EXPECT_EQ(entry.w_link, -1);
  }
}

TEST_F(FontIndex, FindComparesTheWholeListWithoutCase) {
  int32_t made = -1, found = -1;
  ASSERT_EQ(object->font_index_add("Arial, sans-serif", &made), 0);
  EXPECT_EQ(object->font_index_find("ARIAL, SANS-SERIF", &found), 0);
  EXPECT_EQ(found, made);
  // The first family of a stored list is not a match by itself, although it resolves to the same
  // face.
  EXPECT_EQ(static_cast<uint32_t>(object->font_index_find("Arial", &found)), 0x81000000u);
}

TEST_F(FontIndex, OneWidthTablePerFontAndPage) {
  const font_spec_s spec = spec_of("Arial", 120);
  int32_t latin = -1, again = -1, extended = -1, cyrillic = -1;
  ASSERT_EQ(object->font_load_widths(spec, 0, &latin), 0);
  ASSERT_EQ(object->font_load_widths(spec, 0, &again), 0);
  EXPECT_EQ(again, latin);
  // Counted after the repeated request, so the two new pages must account for exactly two more
  // tables.
  const int32_t tables = object->font_width_count();
  // A character above U+00FF loads its page, drawn with the same font.
  ASSERT_EQ(object->font_load_widths(spec, 0x100, &extended), 0);
  ASSERT_EQ(object->font_load_widths(spec, 0x400, &cyrillic), 0);
  EXPECT_EQ(object->font_width_count(), tables + 2);
  const font_width_s& page_0 = object->font_width_entry(latin);
  const font_width_s& page_1 = object->font_width_entry(extended);
  EXPECT_EQ(page_1.page, 0x100);
  EXPECT_EQ(page_1.font, page_0.font);
  // Both tables use one font handle, and only the table that made it is marked as owner, so the
  // handle has a single place to be released from.
  EXPECT_EQ(page_0.owns_font, 1);
  EXPECT_EQ(page_1.owns_font, 0);
  EXPECT_GT(page_1.widths[0x01], 0);  // U+0101, a with macron
  // The face's chain holds all three, in the order loaded.
  const font_index_s& face = object->font_index_entry(spec.face);
  std::vector<int32_t> chain;
  // Follows the links from the face's first table to the next until a negative index ends the
  // chain.
  for (int32_t at = face.w_link; at >= 0; at = object->font_width_entry(at).w_link) chain.push_back(at);
  EXPECT_EQ(chain, (std::vector<int32_t>{latin, extended, cyrillic}));
  // Another weight is another font.
  int32_t bold = -1;
  ASSERT_EQ(object->font_load_widths(font_spec_s{spec.face, 120, 700, 0, 0}, 0x100, &bold), 0);
  EXPECT_NE(object->font_width_entry(bold).font, page_0.font);
  int regular_sum = 0, bold_sum = 0;
  for (int c = 0; c < FONT_PAGE_SIZE; ++c) {
    regular_sum += page_1.widths[c];
    bold_sum += object->font_width_entry(bold).widths[c];
  }
  // Sums over the whole page are compared because single characters may be equally wide in both
  // weights.
  EXPECT_GT(bold_sum, regular_sum);
}

TEST_F(FontIndex, BadRequestsAreRefused) {
  const font_spec_s spec = spec_of("Arial", 120);
  // An arbitrary marker: the check at the end proves that no refused request wrote to the output.
  int32_t index = 77;
  EXPECT_EQ(static_cast<uint32_t>(object->font_load_widths(font_spec_s{object->font_index_count(), 120, 400, 0, 0},
                                                           0, &index)),
            0xC6000000u);
  EXPECT_EQ(static_cast<uint32_t>(object->font_load_widths(font_spec_s{-1, 120, 400, 0, 0}, 0, &index)), 0xC6000000u);
  // A page starts at a multiple of 256 below U+10000.
  for (int32_t page : {0x150, -256, 0x10000})
    EXPECT_EQ(static_cast<uint32_t>(object->font_load_widths(spec, page, &index)), 0xC6000000u) << page;
  EXPECT_EQ(index, 77);
}

TEST_F(FontIndex, MetricsAreInTwips) {
  int32_t index = -1;
  ASSERT_EQ(object->font_load_widths(spec_of("Times New Roman", 120), 0, &index), 0);
  const font_width_s& entry = object->font_width_entry(index);
  // A 12pt face is 240 twips to the em; its cell is a little taller.
  EXPECT_EQ(entry.height, entry.ascent + entry.descent);
  EXPECT_GT(entry.height, 240);
  EXPECT_LT(entry.height, 360);
  // Metrics come from whole pixels, and at 96 dots to the inch a pixel is 1440 / 96 = 15 twips.
  EXPECT_EQ(entry.height % 15, 0);
  int sum = 0;
  for (int c = 32; c < 128; ++c) sum += entry.widths[c];
  // The average covers the 96 codes from 32 to 127 and is rounded down by integer division.
  EXPECT_EQ(entry.average, sum / 96);
  // Small capitals are made smaller.
  int32_t small = -1;
  ASSERT_EQ(object->font_load_widths(spec_of("Times New Roman", 120, 400, FONT_STYLE_SMALL_CAPS), 0, &small), 0);
  EXPECT_LT(object->font_width_entry(small).widths['M'], entry.widths['M']);
}

TEST_F(FontIndex, EnlargedCompanionFont) {
  int32_t index = -1;
  ASSERT_EQ(object->font_load_widths(spec_of("Arial", 160, 700, FONT_STYLE_ITALIC), 0, &index), 0);
  ASSERT_EQ(object->font_create_enlarged(index), 0);
  win::LOGFONTA made{};
  ASSERT_NE(win::GetObjectA(object->font_width_entry(index).enlarged, sizeof made, &made), 0);
  // 160 tenths of a point are 320 twips, and the companion is 40 larger. In GDI a negative height
  // asks for the character height without internal leading. Weight, slant and family are not taken
  // from the bold italic Arial.
  EXPECT_EQ(made.lfHeight, -320 - 40);
  EXPECT_EQ(made.lfWeight, 400);
  EXPECT_EQ(made.lfItalic, 0);
  EXPECT_STREQ(made.lfFaceName, "Times New Roman");
  // Made again, the previous companion goes.
  ASSERT_EQ(object->font_create_enlarged(index), 0);
  EXPECT_EQ(static_cast<uint32_t>(object->font_create_enlarged(object->font_width_count())), 0xC6000000u);
}

// The widths recorded from the font files by tools/font_widths/record_font_widths.py.
struct recorded_width {
  std::string family;
  // code is the offset within the page, not the full character: U+0101 is page 256, code 1.
  int weight, italic, size, page, code, twips;
  int older_twips;  // in the older Liberation file the toolkit may draw with, -1 when the same
};

std::vector<recorded_width> recorded_widths() {
  std::vector<recorded_width> out;
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/font_widths/fonttools_widths.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    recorded_width w;
    // Read up to the tab because family names contain spaces, where >> would stop after the first
    // word.
    std::getline(fields, w.family, '\t');
    fields >> w.weight >> w.italic >> w.size >> w.page >> w.code >> w.twips;
    if (!fields) continue;
    // The last column is optional; when it cannot be read, -1 is stored so that the comparison
    // skips it.
    if (!(fields >> w.older_twips)) w.older_twips = -1;
    out.push_back(w);
  }
  return out;
}

TEST_F(FontIndex, AdvanceWidthsAreThoseOfTheFontFiles) {
  const std::vector<recorded_width> widths = recorded_widths();
  // A data file that cannot be opened gives an empty list, which would otherwise pass with nothing
  // compared.
  ASSERT_FALSE(widths.empty());
  std::map<std::tuple<std::string, int, int, int>, int> faces_checked;
  std::vector<std::string> wrong;
  for (const recorded_width& w : widths) {
    const font_spec_s spec = spec_of(w.family.c_str(), static_cast<int16_t>(w.size), static_cast<int16_t>(w.weight),
                                     w.italic ? FONT_STYLE_ITALIC : 0);
    int32_t index = -1;
    ASSERT_EQ(object->font_load_widths(spec, w.page, &index), 0) << w.family;
    const int measured = object->font_width_entry(index).widths[w.code];
    ++faces_checked[{w.family, w.weight, w.italic, w.size}];
    // One twip either way is allowed for rounding: for a recorded 133, 132 to 134 pass, and so
    // does anything within one twip of the older file's width where that is given.
    const bool near = std::abs(measured - w.twips) <= 1 || (w.older_twips >= 0 && std::abs(measured - w.older_twips) <= 1);
    // Keeps the first 20 mismatches so the failure message stays readable; one is enough to fail
    // the test.
    if (!near && wrong.size() < 20)
      wrong.push_back(w.family + " " + std::to_string(w.size) + " U+" + std::to_string(w.page + w.code) + ": " +
                      std::to_string(measured) + " not " + std::to_string(w.twips));
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
  // Counts distinct combinations of family, weight, slant and size, however many characters each
  // has. Fewer than 32 means the data covers less than the test expects.
  EXPECT_GE(faces_checked.size(), 8u * 4u);
}

}  // namespace
