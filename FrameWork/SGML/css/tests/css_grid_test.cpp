// The grid validators and shorthands: track lists with their function
// words, grid lines and spans in the complex word, template areas, the
// grammar-shaped track validators, and the longhands the grid shorthands
// store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/css/tests/css_test_fixture.h"

namespace {

using namespace css_test;

class Grid : public CssFixture {
 protected:
  std::vector<uint32_t> entries(uint32_t word) {
    if ((word & 0xF8000000u) != 0xE8000000u) return {};
    // Array words stand at any offset of the heap: copied, not read in place.
    std::vector<uint32_t> words((word >> 22) & 7);
    std::memcpy(words.data(), e.data.heap + (word & 0x3FFFFF), 4 * words.size());
    return words;
  }
};

TEST_F(Grid, Lines) {
  struct line_case {
    const char* value;
    int rc;
    uint32_t word;
    const char* message;
  };
  const line_case cases[] = {
      {"span 3", 0, 0xC8400003, ""},
      {"-1", 0, 0xC88007FF, ""},
      {"5", 0, 0xC8800005, ""},
      {"auto", 0, 0x380000F8, ""},
      {"0", fail(4), 0, "position value out of range"},
      {"3000", fail(4), 0, "position value out of range"},
      {"-1001", fail(4), 0, "position value out of range"},
      {"span 0", fail(4), 0, "span value out of range"},
      {"2 foo", fail(1), 0, "extraneous data 'foo' after span value"},
      {"span 2 averyveryverylongword", fail(1), 0, "extraneous data 'averyveryver...' after span value"},
      {"AUTO", fail(1), 0, "syntax error in position value"},
      {"span x", fail(1), 0, "syntax error in span value"},
      // Numbers past 1023 would read back negative from the 11-bit field.
      {"1024", fail(4), 0, "position value out of range"},
      {"span 1024", fail(4), 0, "span value out of range"},
      {"1023", 0, 0xC88003FF, ""},
  };
  for (const line_case& c : cases) {
    char value[64], message[256] = "";
    std::snprintf(value, sizeof value, "%s", c.value);
    uint32_t word = 0;
    EXPECT_EQ(css_validate::grid_row_start(&e, value, &word, message), c.rc) << c.value;
    if (c.rc >= 0) { EXPECT_EQ(word, c.word) << c.value << std::hex << " " << word; }
    EXPECT_STREQ(message, c.message) << c.value;
  }
}

TEST_F(Grid, TrackLists) {
  const stored_value three = validate("Grid-Template-Columns", "1fr 2fr 100px");
  EXPECT_EQ(entries(three.word), (std::vector<uint32_t>{0x88000064, 0x880000C8, 0x40002710}));
  const stored_value repeat = validate("Grid-Template-Columns", "repeat(3, 1fr)");
  const std::vector<uint32_t> r = entries(repeat.word);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0] & 0xFFC007FFu, 0xC9000006u);
  EXPECT_EQ(heap_text((r[0] >> 11) & 0x7FF), "3, 1fr");
  EXPECT_EQ(validate("Grid-Template-Columns", "1px 1px 1px 1px 1px 1px 1px 1px").text,
            "Conflicting Values or Parameters: 1px 1px 1px 1px 1px 1px 1px 1px");
  EXPECT_EQ(validate("Grid-Template-Columns", "[a] 1fr").text, "Syntax Error, syntax error '[a]': [a] 1fr");
  EXPECT_EQ(validate("Grid-Template-Columns", "foo").text, "Syntax Error, invalid keyword 'foo': foo");
  EXPECT_EQ(validate("Grid-Template-Columns", "minmax 10px").text,
            "Syntax Error, expected parenthetical for  'minmax': minmax 10px");
  EXPECT_EQ(entries(validate("Grid-Auto-Rows", "auto min-content").word),
            (std::vector<uint32_t>{0xC90000F8, 0xC9000004}));
  EXPECT_EQ(validate("Grid-Template-Rows", "none").word, 0x380000F6u);
}

TEST_F(Grid, FunctionArgumentsPastTheFieldOverflow) {
  // A heap that already holds 2 KB leaves no room in the 11-bit field.
  e.reset(0x10000055);
  uint32_t filler = 0;
  ASSERT_GE(e.put_string(std::string(2100, 'x').c_str(), &filler), 0);
  char value[] = "minmax(10px, 1fr)";
  char message[256] = "";
  uint32_t words[511];
  EXPECT_EQ(css_validate::grid_parse_track_values(&e, value, words, message), fail(9));
  EXPECT_STREQ(message, "expression overflow");
}

TEST_F(Grid, AreasAndTrackGrammar) {
  EXPECT_EQ(validate("Grid-Template-Areas", "'a b'").text, "'a b'");
  const stored_value two = validate("Grid-Template-Areas", "'a b' 'c d'");
  const std::vector<uint32_t> rows = entries(two.word);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(heap_text(rows[1]), "'c d'");
  char gap[] = "-1px";
  char message[256] = "";
  EXPECT_EQ(css_validate::gap_value(&e, gap, nullptr, message), fail(4));
  EXPECT_STREQ(message, "expected a formatted length or percent");

  struct grammar_case {
    const char* name;
    int (*fn)(sgml_element*, char*, uint32_t*, char*);
    const char* value;
    int rc;
    std::vector<uint32_t> entries;
  };
  const grammar_case cases[] = {
      {"track_size", css_validate::track_size, "minmax(100px, 1fr)", 0, {0x38000004, 0x40002710, 0x88000064}},
      {"track_size", css_validate::track_size, "minmax(1fr, 100px)", fail(1), {}},
      {"track_size", css_validate::track_size, "fit-content(50%)", 0, {0x38000005, 0x18001388}},
      {"fixed_size", css_validate::fixed_size, "minmax(10px, auto)", 0, {0x38000004, 0x400003E8, 0x38000003}},
      {"auto_track_list", css_validate::auto_track_list, "10px 20px", fail(1), {}},
      {"auto_track_list", css_validate::auto_track_list, "[a] repeat(auto-fill, 10px) 20px", 0, {}},
      {"line_names", css_validate::line_names, "[a b]", 0, {}},
      {"line_names", css_validate::line_names, "[1a]", fail(1), {}},
  };
  for (const grammar_case& c : cases) {
    e.reset(0x10000055);
    char value[128];
    std::snprintf(value, sizeof value, "%s", c.value);
    uint32_t word = 0;
    EXPECT_EQ(c.fn(&e, value, &word, nullptr), c.rc) << c.name << ": " << c.value;
    if (!c.entries.empty()) { EXPECT_EQ(entries(word), c.entries) << c.name << ": " << c.value; }
  }
  char fill[] = "repeat(auto-fill, 100px)";
  uint32_t word = 0;
  EXPECT_EQ(css_validate::track_repeat(&e, fill, &word, css_validate::gridRepeat::auto_repeat, nullptr), 0);
  EXPECT_EQ(entries(word), (std::vector<uint32_t>{0x38000006, 0x38000008, 0x40002710}));
  char count[] = "repeat(3, 100px)";
  EXPECT_EQ(css_validate::track_repeat(&e, count, &word, css_validate::gridRepeat::auto_repeat, nullptr), fail(6));
}

class GridShorthands : public Grid {
 protected:
  // Live slots as "name=text" for texts, errors and "(not specified)".
  std::string expand(const char* declaration) {
    e.reset(0x10000055);
    EXPECT_EQ(e.css_string_to_declaration(declaration, nullptr, nullptr, 0), 0) << declaration;
    std::string out;
    for (int i = 0; i < e.data.parameter_count; ++i) {
      const sgml_parameter_s& p = e.data.parameters[i];
      if (!p.token || (p.flags & 0x10)) continue;
      char name[256] = "";
      e.sgml_dtd->token_to_property(p.token, name);
      std::string value;
      const uint32_t kind = p.value & 0xF8000000u;
      if (p.value == 0xFFFFFFFCu) value = "(not specified)";
      else if (kind == 0xF8000000u || kind == 0xD8000000u) value = heap_text(p.value);
      else {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08X", p.value);
        value = hex;
      }
      out += std::string(out.empty() ? "" : "; ") + name + "=" + value;
    }
    return out;
  }
};

TEST_F(GridShorthands, Longhands) {
  struct grid_case {
    const char* declaration;
    const char* slots;
  };
  const grid_case cases[] = {
      {"grid-row: span 2", "grid-row-start=C8400002"},
      {"grid-row: 2", "grid-row=Value Out of Range, 'incorrect context': 2"},
      {"grid-column: 1 / span 3", "grid-column-start=C8800001; grid-column-end=C8400003"},
      {"grid-column: 1 / 3000", "grid-column=Value Out of Range, 'position value out of range': 1 / 3000"},
      {"grid-area: main", "grid-area=main"},
      {"grid-area: 1 / 2 / 3", "grid-area=Syntax Error: 1 / 2 / 3"},
      {"grid-area: 1 / 2 / 3 / 4",
       "grid-row-start=C8800001; grid-column-start=C8800002; grid-row-end=C8800003; grid-column-end=C8800004"},
      {"grid-template: 100px / 1fr 2fr",
       "grid-template-rows=E8400000; grid-template-columns=E8800000; grid-template-areas=380000F6"},
      {"grid-template: repeat(2, 1fr) / 1fr", "grid-template=Syntax Error: repeat(2, 1fr) / 1fr"},
  };
  for (const grid_case& c : cases) {
    std::string got = expand(c.declaration);
    // Array words carry their heap position: compare the class and count.
    for (size_t at = got.find("=E8"); at != std::string::npos; at = got.find("=E8", at + 1))
      got.replace(at + 5, 4, "0000");
    EXPECT_EQ(got, c.slots) << c.declaration;
  }
  // Auto columns "auto" and auto rows 40px are one-track lists; the flow is row dense.
  const std::string flow = expand("grid: auto-flow dense 40px / 1fr 1fr");
  EXPECT_EQ(flow.rfind("grid-auto-columns=E84", 0), 0u) << flow;
  EXPECT_NE(flow.find("grid-auto-flow=38000005"), std::string::npos) << flow;
  EXPECT_NE(flow.find("grid-template-columns=E88"), std::string::npos) << flow;
  uint32_t rows = 0;
  ASSERT_EQ(e.get_parameter(token("Grid-Auto-Rows"), &rows), 0);
  EXPECT_EQ(entries(rows), (std::vector<uint32_t>{0x40000FA0}));
  EXPECT_NE(flow.find("grid-template-rows=380000F6"), std::string::npos) << flow;
  EXPECT_NE(flow.find("grid-template-areas=(not specified)"), std::string::npos) << flow;
}

TEST_F(GridShorthands, AreasForm) {
  const std::string text = expand(
      "grid-template: [top] 'head head' 30px [mid] [row2] 'nav main' 1fr [end] / 120px 1fr");
  EXPECT_NE(text.find("grid-template-areas="), std::string::npos) << text;
  uint32_t rows = 0;
  ASSERT_EQ(e.get_parameter(token("Grid-Template-Rows"), &rows), 0);
  // Bracketed names are no track list words: the rows are kept as an error.
  EXPECT_EQ(heap_text(rows), "Syntax Error, syntax error '[top]': [top] 30px [mid row2] 1fr [end]");
  // Seventeen row entries are refused rather than cut to sixteen.
  std::string many = "grid-template: [first] ";
  for (int i = 0; i < 9; ++i) many += "'a' 1px [n" + std::to_string(i) + "] ";
  many += "/ 1fr";
  const std::string refused = expand(many.c_str());
  EXPECT_EQ(refused.rfind("grid-template=Value to Large for Field", 0), 0u) << refused;
}

}  // namespace
