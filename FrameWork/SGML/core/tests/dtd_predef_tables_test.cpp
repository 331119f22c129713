// The compiled-in tables: their sizes and the invariants the look-ups rely
// on (terminator rows, one token per name, closing tags that mirror their
// elements, the maps' sort order).
#include "FrameWork/SGML/core/dtd_predef_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Checks the compiled-in arrays directly, without loading them into a dtd, so a bad row shows up
// here before it can confuse a look-up. The token tables are tested for size, terminator and a
// consistent pairing of names and tokens, then for closing tags and for chosen rows. The map sets
// are tested for the order their binary search needs. Table and map cases are separate parameter
// types, each with its own suite, and their labels name the tests.
struct table_case {
  const char* label;
  const predef_token_list_s* rows;
  int count;
  // Written out here beside the table's own count, so that a table which gains or loses rows fails
  // until this number is changed too.
  int expected;
  // The value each token must have in its top four bits, or 0 to skip that check. The element
  // table needs 0 because it mixes opening tags (1), closing tags (2) and markup (4).
  uint32_t kind;
  std::set<std::string> names_with_two_rows;
};

class PredefTables : public ::testing::TestWithParam<table_case> {};

TEST_P(PredefTables, CountKindTerminatorAndOneTokenPerName) {
  const table_case& c = GetParam();
  EXPECT_EQ(c.count, c.expected);
  // This reads one row past the count. Loops over a table without a count stop at the empty name,
  // so the row has to be there.
  EXPECT_STREQ(c.rows[c.count].name, "") << "table must end with an empty name";
  std::map<std::string, uint32_t> token_of;
  std::map<uint32_t, std::string> name_of;
  std::set<std::string> repeated;
  for (int i = 0; i < c.count; ++i) {
    const predef_token_list_s& row = c.rows[i];
    // An empty name before the end would cut the table short for such loops.
    ASSERT_NE(row.name[0], '\0') << "row " << i;
    if (c.kind) {
      // For HREF, 0x300000AC shifted right by 28 gives 3, the kind set for attributes.
      EXPECT_EQ(row.token >> 28, c.kind) << row.name;
    }
    // When the name is already in the map, emplace leaves it alone and returns the earlier entry,
    // so the token compared below is that of the name's first row.
    auto [it, fresh] = token_of.emplace(row.name, row.token);
    if (!fresh) {
      EXPECT_EQ(it->second, row.token) << row.name << " has two tokens";
      repeated.insert(row.name);
    }
    // The same check the other way round: a token with two different names could not be turned
    // back into one name.
    auto [named, new_token] = name_of.emplace(row.token, row.name);
    if (!new_token) {
      EXPECT_EQ(named->second, row.name) << std::hex << row.token << " has two names";
    }
  }
  // Comparing whole sets catches an unexpected repeat and also an expected one that has gone.
  EXPECT_EQ(repeated, c.names_with_two_rows);
}

INSTANTIATE_TEST_SUITE_P(
    All, PredefTables,
    ::testing::Values(
        table_case{"elements", predef_elements, predef_elements_count, 300, 0, {}},
        table_case{"attributes", predef_attributes, predef_attributes_count, 289, 3, {"ALLOW", "WMODE"}},
        table_case{"css", predef_css_properties, predef_css_properties_count, 410, 7, {"Outline-Color"}},
        table_case{"entities", predef_char_entities, predef_char_entities_count, 253, 0, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PredefTables, ClosingTagsMirrorTheirElements) {
  std::map<std::string, uint32_t> token;
  // All names are collected first, so a closing tag may stand before or after its element in the
  // table.
  for (int i = 0; i < predef_elements_count; ++i) token[predef_elements[i].name] = predef_elements[i].token;
  int closing = 0, markup = 0;
  for (int i = 0; i < predef_elements_count; ++i) {
    const predef_token_list_s& row = predef_elements[i];
    if (row.name[0] == '/') {
      ++closing;
      // Skips the slash, so "/PAGE" looks for "PAGE".
      auto it = token.find(row.name + 1);
      ASSERT_NE(it, token.end()) << row.name;
      // The closing token is the element's with its top four bits changed from 1 to 2: PAGE is
      // 0x10000131 and /PAGE is 0x20000131.
      EXPECT_EQ(row.token, (it->second & 0x0FFFFFFFu) | 0x20000000u) << row.name;
    } else if (row.token >> 28 == 4) {
      ++markup;
      EXPECT_EQ(row.flags, 0u) << row.name;
    }
  }
  // Of the 300 rows, 144 closing tags and 7 markup rows leave 149 others. Without these totals, a
  // closing tag missing from the table would go unnoticed, since the loop checks only those
  // present.
  EXPECT_EQ(closing, 144);
  EXPECT_EQ(markup, 7);
  // The EDGAR header tags take no closing tag.
  for (const char* name : {"/CCC", "/CIK", "/MODULE", "/NAME", "/SEGMENT"}) EXPECT_EQ(token.count(name), 0u) << name;
}

TEST(PredefTables, RowsTheLookupsAreCheckedAgainst) {
  // Carries its own table and count, so one list can hold rows of all four tables.
  struct expect_row { const predef_token_list_s* table; int count; const char* name; uint32_t token; uint32_t flags; };
  const expect_row rows[] = {
      {predef_elements, predef_elements_count, "A", 0x10000001, 0x1},
      {predef_elements, predef_elements_count, "WBR", 0x1000007E, 0x5},
      {predef_elements, predef_elements_count, "XMP", 0x100000D8, 0x801},
      {predef_elements, predef_elements_count, "SEGMENT", 0x10000133, 0x2100},
      {predef_elements, predef_elements_count, "/PAGE", 0x20000131, 0x100},
      {predef_elements, predef_elements_count, "BR", 0x10000012, 0x6001},
      {predef_elements, predef_elements_count, "~error~", 0x40000000, 0},
      {predef_attributes, predef_attributes_count, "ABBR", 0x30000065, 0x50000077},
      {predef_attributes, predef_attributes_count, "HREF", 0x300000AC, 0x50000078},
      {predef_attributes, predef_attributes_count, "CHECKED", 0x3000007F, 0x50000008},
      {predef_attributes, predef_attributes_count, "XMLNS", 0x3000015E, 0x50000000},
      {predef_attributes, predef_attributes_count, "AUTOSTART", 0x30000192, 0},
      {predef_attributes, predef_attributes_count, "WMODE", 0x300001B9, 0},
      {predef_attributes, predef_attributes_count, "encoding", 0x300001C3, 0},
      {predef_css_properties, predef_css_properties_count, "Align-Content", 0x70000001, 0x20000},
      {predef_css_properties, predef_css_properties_count, "Border-Top-Width", 0x7000003C, 0},
      {predef_css_properties, predef_css_properties_count, "Font", 0x70000071, 0x2},
      {predef_css_properties, predef_css_properties_count, "Box-Orient", 0x70000046, 0x220000},
      {predef_css_properties, predef_css_properties_count, "layout-grid-mode", 0x700001B6, 0x120000},
      {predef_css_properties, predef_css_properties_count, "-WebKit-Box-Sizing", 0x700001C4, 0xC0000},
      {predef_css_properties, predef_css_properties_count, "-qvs-block-behavior", 0x700002BC, 0xE0000},
      {predef_css_properties, predef_css_properties_count, "-sec-ix-redact", 0x700002D3, 0xD0000},
      {predef_char_entities, predef_char_entities_count, "&euro;", 0x20AC0080, 2},
      {predef_char_entities, predef_char_entities_count, "&Yuml;", 0x0178009F, 2},
      {predef_char_entities, predef_char_entities_count, "&copy;", 0xA9, 0},
      {predef_char_entities, predef_char_entities_count, "&alpha;", 0x3B1, 1},
  };
  for (const expect_row& e : rows) {
    // The first row with exactly this spelling is taken, with case counted. It stays -1 when there
    // is none, and the ASSERT then stops the test before it is used as an index.
    int found = -1;
    for (int i = 0; i < e.count && found < 0; ++i)
      if (std::string(e.table[i].name) == e.name) found = i;
    ASSERT_GE(found, 0) << e.name;
    EXPECT_EQ(e.table[found].token, e.token) << e.name;
    EXPECT_EQ(e.table[found].flags, e.flags) << e.name;
  }
  // These are the five entities XML itself predefines. They are checked by position, unlike the
  // rows above, which may stand anywhere in their table.
  const char* first_five[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(predef_char_entities[i].name, first_five[i]);
}

struct map_case {
  const char* label;
  const predef_map_row_s* rows;
  int count;
};

class PredefMaps : public ::testing::TestWithParam<map_case> {};

// The map search finds an element's head row by binary search and then walks
// forward, so every set must be sorted with the head row first.
TEST_P(PredefMaps, SortedWithOneHeadRowFirstPerElement) {
  const map_case& c = GetParam();
  // Stops here on an empty set, because the next line reads row 0.
  ASSERT_GT(c.count, 0);
  // The loop below compares each row with the one before it, so the first row needs its own check
  // for being a head row.
  EXPECT_EQ(c.rows[0].second, 0u);
  for (int i = 1; i < c.count; ++i) {
    const predef_map_row_s& a = c.rows[i - 1];
    const predef_map_row_s& b = c.rows[i];
    // The order is strict, by element and then by second, so a repeated pair fails as well. Rows
    // (1, 0), (1, 5), (2, 0) pass, while (1, 5) followed by (1, 5) does not.
    ASSERT_TRUE(a.element < b.element || (a.element == b.element && a.second < b.second)) << "row " << i;
    if (b.element != a.element) {
      // Zero is the smallest second, so with the strict order above an element has exactly one
      // head row and it comes first.
      EXPECT_EQ(b.second, 0u) << std::hex << b.element << " has no head row";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, PredefMaps,
    ::testing::Values(map_case{"eal_html32_edgar", predef_eal_html32_edgar, predef_eal_html32_edgar_count},
                      map_case{"eal_xhtml_edgar", predef_eal_xhtml_edgar, predef_eal_xhtml_edgar_count},
                      map_case{"eal_ixbrl", predef_eal_ixbrl, predef_eal_ixbrl_count},
                      map_case{"eal_html32", predef_eal_html32, predef_eal_html32_count},
                      map_case{"eal_html401_strict", predef_eal_html401_strict, predef_eal_html401_strict_count},
                      map_case{"eal_html401_loose", predef_eal_html401_loose, predef_eal_html401_loose_count},
                      map_case{"eal_html5", predef_eal_html5, predef_eal_html5_count},
                      map_case{"ecl_html32", predef_ecl_html32, predef_ecl_html32_count},
                      map_case{"ecl_xhtml", predef_ecl_xhtml, predef_ecl_xhtml_count}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
