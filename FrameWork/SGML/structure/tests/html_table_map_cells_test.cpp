// Reading mapped cells: as held, as plain text with its content flags, as
// HTML under the cell write flags, and their content classes on rows and
// columns.
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// One cell's markup and the reading expected of it. The markup is placed between TD tags by the
// test, so it must not close the cell itself.
struct text_case {
  const char* cell;
  const char* text;
  uint32_t flags;  // content flags beyond the word count
  // Compared with the low four bits of the content flags, so 15 is the highest count a case can
  // expect.
  int words;
};

class CellText : public TableMapTest, public ::testing::WithParamInterface<text_case> {};

// Splits the returned flags in two: the low four bits are the word count, the rest are the content
// flags. The returned length must equal the length of the text without its terminator.
TEST_P(CellText, ReadsAsPlainText) {
  const text_case& c = GetParam();
  ASSERT_EQ(map(std::string("<table><tr><td>") + c.cell + "</td></tr></table>"), 0);
  char out[256];
  uint32_t flags = 0;
  const int length = table.get_cell_content_as_text(0, 0, out, sizeof out, &flags);
  EXPECT_EQ(length, static_cast<int>(std::strlen(c.text))) << c.cell;
  EXPECT_STREQ(out, c.text) << c.cell;
  EXPECT_EQ(flags & ~0xFu, c.flags) << c.cell;
  EXPECT_EQ(static_cast<int>(flags & 0xF), c.words) << c.cell;
}

// Paragraphs and BR are joined by one carriage return, and white space between or at the start of
// paragraphs is dropped. An escaped less-than or greater-than stays an entity and sets a flag,
// whereas an escaped ampersand becomes a plain character and sets none. The long case has 17 words
// but expects 15, where the count stops. An image reads as a placeholder and counts no words.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellText,
    ::testing::Values(text_case{"<p>a</p><p>b</p>", "a\rb", 0, 2},
                      text_case{"<p>a</p>\n<p> b</p>", "a\rb", 0, 2},
                      text_case{"<img src=x.png>", "[image]", MAP_GCCT_OBJECTS, 0},
                      text_case{"&lt;b&gt;", "&lt;b&gt;", MAP_GCCT_CHAR_ENTITIES, 3},
                      text_case{"a &amp; b", "a & b", 0, 3},
                      text_case{"<b>Total</b> <i>net</i>", "Total net", MAP_GCCT_STYLE_B | MAP_GCCT_STYLE_I, 2},
                      text_case{"<span style=\"color:white\">x</span>", "x", MAP_GCCT_WHITE_TEXT, 1},
                      text_case{"one two three four five six seven eight nine ten 11 12 13 14 15 16 17",
                                "one two three four five six seven eight nine ten 11 12 13 14 15 16 17", 0, 15},
                      text_case{"a<br>b", "a\rb", 0, 2}));

// The map of this one-cell table has three entries: 0 is the table, 1 the row and 2 the cell. The
// table's index is refused just as an index past the end is, the row's index has its own code, and
// a row and column pair with no cell gives ERROR_SOFT.
TEST_F(TableMapTest, CellReadersRefuseBadIndexes) {
  ASSERT_EQ(map("<table><tr><td>a</td></tr></table>"), 0);
  // Starts non-empty so that the check after the first refused call shows that the reader emptied
  // the buffer even though it failed.
  char out[64] = "x";
  EXPECT_EQ(table.get_cell_content_as_text(99, out, sizeof out, nullptr), ERROR_RANGE | 1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(table.get_cell_content_as_text(0, out, sizeof out, nullptr), ERROR_RANGE | 1);
  EXPECT_EQ(table.get_cell_content_as_text(1, out, sizeof out, nullptr), ERROR_CONTEXT | 1);
  EXPECT_EQ(table.get_cell_content_as_text(3, 3, out, sizeof out, nullptr), ERROR_SOFT);
  EXPECT_EQ(table.get_cell_content_as_html(5, 5, out, sizeof out), ERROR_SOFT);
  ASSERT_GE(table.get_cell_content_as_html(0, 0, out, sizeof out), 0);
  EXPECT_STREQ(out, "a");
  // One byte holds only the terminator, so even the single letter of this cell overflows.
  EXPECT_EQ(table.get_cell_content_as_text(2, out, 1, nullptr), ERROR_OVERFLOW);
}

// One cell's markup, the write flags to apply and the exact HTML expected, including carriage
// returns.
struct html_case {
  const char* cell;
  uint32_t flags;
  const char* html;
};

class CellHtml : public TableMapTest, public ::testing::WithParamInterface<html_case> {};

// Entry 2 is the cell, after the table and the row. The pool is new for each case, so the cell's
// output starts at offset 0.
TEST_P(CellHtml, WritesUnderTheFlags) {
  const html_case& c = GetParam();
  ASSERT_EQ(map(std::string("<table><tr><td>") + c.cell + "</td></tr></table>"), 0);
  xStringPool pool;
  ASSERT_GE(table.get_cell_content(2, &pool, static_cast<int>(c.flags)), 0);
  EXPECT_STREQ(pool.get_string_pointer(0), c.html) << c.cell;
}

// Removing leaders takes the dots and the space before them but keeps the full stop that belongs
// to a word, as in Inc. Right padding adds a space entity after 1,234 but not after (1,234), where
// the closing parenthesis already ends the number. Without block tags, a and b run together unless
// the source has white space between them. Bytes above ASCII are read one by one unless the UTF
// flag is set; under that flag, C3 A9 becomes 233, and FF, which is never valid UTF-8, is still
// written as the single byte 255. Two literals are split because the b after the escape would be
// read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellHtml,
    ::testing::Values(html_case{"<b>Total</b> ......", MAP_WRITE_CELL_NO_LEADERS, "<b>Total</b>"},
                      html_case{"Acme Inc. ....", MAP_WRITE_CELL_NO_LEADERS, "Acme Inc."},
                      html_case{"Total&hellip;", MAP_WRITE_CELL_NO_LEADERS, "Total"},
                      html_case{"1,234", MAP_WRITE_CELL_RIGHT_PAD_NUMBER, "1,234&nbsp;"},
                      html_case{"(1,234)", MAP_WRITE_CELL_RIGHT_PAD_NUMBER, "(1,234)"},
                      html_case{"&nbsp;12", MAP_WRITE_CELL_NO_LEADING_NBSP, "12"},
                      html_case{"<p>a</p>b", 0, "<p>a</p>\r\rb"},
                      html_case{"<p>a</p>b", MAP_WRITE_CELL_NO_BLOCKS, "ab"},
                      html_case{"<p>a</p> b", MAP_WRITE_CELL_NO_BLOCKS, "a b"},
                      html_case{"<b>a</b>", MAP_WRITE_CELL_NO_STYLE, "a"},
                      html_case{"a<!-- note -->b", 0, "ab"},
                      html_case{"<span style=\"display:none\">hidden</span>shown", 0, "shown"},
                      html_case{"caf\xE9", 0, "caf&#233;"},
                      html_case{"caf\xC3\xA9", MAP_WRITE_PROCESS_UTF, "caf&#233;"},
                      html_case{"soft\xADhyphen", 0, "softhyphen"},
                      html_case{"non\xE2\x80\x90" "breaking", MAP_WRITE_PROCESS_UTF, "non-breaking"},
                      html_case{"bad\xFF" "byte", MAP_WRITE_PROCESS_UTF, "bad&#255;byte"}));

TEST_F(TableMapTest, EmptyMarkedCellsWriteNothing) {
  ASSERT_EQ(map("<table><tr><td>a</td></tr></table>"), 0);
  // Set on the entry by hand after mapping. The document still holds the letter, so the empty
  // result comes from the flag and not from the content.
  table.entry(2)->flags |= ME_AS_EMPTY;
  xStringPool pool;
  EXPECT_EQ(table.get_cell_content(2, &pool, 0), 0);
  EXPECT_EQ(pool.get_pool_size(), 0);
}

TEST_F(TableMapTest, AnsiTextBecomesEntities) {
  char out[64];
  // Bytes 93 and 94 are the curly double quotes of the Windows Latin code page, which have no such
  // meaning in Latin-1.
  EXPECT_GT(html_table_map::restore_ansi_cell_string("a\x93q\x94", out, sizeof out), 0);
  EXPECT_STREQ(out, "a&ldquo;q&rdquo;");
  // Even the first letter cannot fit: its numeric entity takes six characters, and the terminator
  // needs a seventh.
  EXPECT_EQ(html_table_map::restore_ansi_cell_string("\xE9\xE9\xE9", out, 6), ERROR_OVERFLOW);
}

// The type must match exactly, but the hints are only a minimum: the test passes if the classifier
// sets further hints as well.
struct type_case {
  const char* text;
  uint32_t type;
  uint32_t hints;
};

class ContentType : public ::testing::TestWithParam<type_case> {};

TEST_P(ContentType, OfACellText) {
  const type_case& c = GetParam();
  uint32_t cf = 0;
  ASSERT_EQ(html_table_map::get_cell_content_type(c.text, &cf), 0);
  EXPECT_EQ(cf & ME_CF_TYPE_MASK, c.type) << c.text;
  EXPECT_EQ(cf & c.hints, c.hints) << c.text;
}

// A lone dash, a run of dashes and a dash after a currency sign all mean nil, but a currency sign
// by itself stays unknown and only leaves its hint. A non-breaking space counts as empty. A
// parenthesised phrase is text that hints at a header, not a header type.
INSTANTIATE_TEST_SUITE_P(
    Texts, ContentType,
    ::testing::Values(type_case{"", ME_CF_TYPE_EMPTY, 0}, type_case{"\xA0", ME_CF_TYPE_EMPTY, 0},
                      type_case{"-", ME_CF_TYPE_NIL, 0}, type_case{"---", ME_CF_TYPE_NIL, 0},
                      type_case{"$ -", ME_CF_TYPE_NIL, 0}, type_case{"$", ME_CF_TYPE_UNKNOWN, ME_CF_HINT_CURRENCY}, type_case{"1,234", ME_CF_TYPE_FINANCIAL, 0},
                      type_case{"Three Months Ended", ME_CF_TYPE_HEADER, ME_CF_HINT_DATE},
                      type_case{"Net sales", ME_CF_TYPE_TEXT, 0},
                      type_case{"(in thousands)", ME_CF_TYPE_TEXT, ME_CF_HINT_HEADER}));

TEST_F(TableMapTest, RowsAndColumnsTakeTheirCellsTypes) {
  ASSERT_EQ(map("<table><tr><td>Net sales</td><td>1,234</td><td>5,678</td></tr>"
                "<tr><td>100</td><td>200</td></tr></table>"),
            0);
  // The types below are read from the rows, cells and columns only after this call has succeeded.
  ASSERT_EQ(table.get_cell_content_profile(), 0);
  const map_entry_s* row = nth(ME_TYPE_ROW, 0);
  // The first row holds a label and two numbers. Disagreeing types make the row conflicted, while
  // the hints still record that it has both stub text and data. The second row holds numbers only
  // and keeps their type.
  EXPECT_EQ(row->cf_flags & ME_CF_TYPE_MASK, ME_CF_TYPE_CONFLICTED);
  EXPECT_EQ(row->cf_flags & (ME_CF_HINT_STUB_TEXT | ME_CF_HINT_DATA), ME_CF_HINT_STUB_TEXT | ME_CF_HINT_DATA);
  EXPECT_EQ(nth(ME_TYPE_ROW, 1)->cf_flags & ME_CF_TYPE_MASK, ME_CF_TYPE_FINANCIAL);
  EXPECT_EQ(nth(ME_TYPE_CELL, 1)->cf_flags & ME_CF_TYPE_MASK, ME_CF_TYPE_FINANCIAL);
  // The first column also mixes kinds, Net sales above 100. The mask limits the check to the low
  // six bits, which must be exactly these two.
  const table_cell_s* first = table.column(table.find_discrete_column(0, 1));
  EXPECT_EQ(first->flags & 0x3Fu, 0x2u | 0x8u);
}

}  // namespace

namespace {

struct profile_case {
  const char* cell;
  uint32_t font_weight_mixed;  // 1: font_weight must be -2
  int words, inlines;
};

class CellProfile : public TableMapTest, public ::testing::WithParamInterface<profile_case> {};

// One cell must give one profile, and the two are linked both ways: the profile holds the entry
// index 2, and the entry holds the profile index 0.
TEST_P(CellProfile, SharedStylesAndCounts) {
  const profile_case& c = GetParam();
  ASSERT_EQ(map(std::string("<table><tr><td>") + c.cell + "</td></tr></table>"), 0);
  std::vector<cell_profile_s> profiles;
  ASSERT_EQ(table.build_profile_array(&profiles, nullptr), 0);
  ASSERT_EQ(profiles.size(), 1u);
  const cell_profile_s& p = profiles[0];
  EXPECT_EQ(p.map_index, 2);
  EXPECT_EQ(table.entry(2)->profile_index, 0);
  // Bold text followed by plain text has no single weight, so the field is PV_MIXED. For uniform
  // cells only the absence of that marker is checked, not the actual weight.
  if (c.font_weight_mixed)
    EXPECT_EQ(p.font_weight, PV_MIXED) << c.cell;
  else
    EXPECT_NE(p.font_weight, PV_MIXED) << c.cell;
  EXPECT_EQ(p.words, c.words) << c.cell;
  EXPECT_EQ(p.inlines, c.inlines) << c.cell;
}

INSTANTIATE_TEST_SUITE_P(Cells, CellProfile,
                         ::testing::Values(profile_case{"<b>Total</b> net", 1, 2, 1},
                                           profile_case{"<b>Total net</b>", 0, 2, 1},
                                           profile_case{"plain words", 0, 2, 0}));

// The hidden span carries a code in braces, which goes to the string pool without them.
// hidden_code is its offset there, and a value above 0 means that a code was found.
TEST_F(TableMapTest, HiddenCodesAndCountsOfAProfile) {
  ASSERT_EQ(map("<table><tr><td><span style=\"display:none;color:#027D01\">{A1}</span>x&nbsp;&#9;"
                "<img src=a.png> <a href=b>y</a>......</td></tr></table>"),
            0);
  xStringPool codes;
  cell_profile_s p;
  html_table_map::cell_profile_reset(&p);
  ASSERT_EQ(table.get_cell_profile(2, &p, &codes), 0);
  ASSERT_GT(p.hidden_code, 0);
  EXPECT_STREQ(codes.get_string_pointer(p.hidden_code), "A1");
  EXPECT_EQ(p.nbsps, 1);
  EXPECT_EQ(p.tabs, 1);
  EXPECT_EQ(p.images, 1);
  EXPECT_EQ(p.anchors, 1);
  // Six dots follow the anchor and the expected length is 5, so do not read this field as a plain
  // count of the dots.
  EXPECT_EQ(p.leader_length, 5);
  EXPECT_STREQ(p.font_family, "(default)");
  // Entry 0 is the table. Only cells have a profile, and the code differs from the one the text
  // reader gives for the same index.
  EXPECT_EQ(table.get_cell_profile(0, &p, nullptr), ERROR_PARAMETER | 1);
}

// The one-walk reading of a cell answers exactly as the profile and the
// text read on their own, hidden content, overflows and bad entries included.
TEST_F(TableMapTest, ProfileAndTextInOneWalkMatchTheSeparateReadings) {
  ASSERT_EQ(map("<table><tr>"
                "<td><b>Total</b> <i style=\"font-family: Arial; font-size: 9pt\">net</i></td>"
                "<td><span style=\"display:none;color:#027D01\">{A1}</span>x&nbsp;&#9;&lt;y&gt;</td>"
                "<td><span style=\"display:none\"><b>hidden</b> words</span>shown</td>"
                "<td><span style=\"color:white\">w</span><img src=a.png><br>(1,234)</td>"
                "<td><p>a</p><p>b</p>......</td><td></td>"
                "</tr></table>"),
            0);
  // Everything one reading produces, so that the two ways can be compared field by field.
  struct reading {
    int profile_rc, text_rc;
    uint32_t flags;
    std::string text;
    cell_profile_s profile;
  };
  // 256 leaves room for each text here, while 4 and 1 make the longer ones overflow. The loop over
  // entries includes the table and the row, so the refusals are compared too.
  for (int size : {256, 4, 1}) {
    for (int i = 0; i < table.entry_count(); ++i) {
      reading alone{}, joined{};
      for (reading* r : {&alone, &joined}) {
        html_table_map::cell_profile_reset(&r->profile);
        xStringPool codes;
        // Filled with x, so the string taken from it further down ends where the reader put its
        // terminator, not at a zero that happened to be there.
        std::vector<char> out(static_cast<size_t>(size) + 1, 'x');
        if (r == &alone) {
          r->profile_rc = table.get_cell_profile(i, &r->profile, &codes);
          r->text_rc = table.get_cell_content_as_text(i, out.data(), size, &r->flags);
        } else {
          // The joined call returns the profile's result and hands back the text's result through
          // its last argument, since one can fail without the other.
          r->profile_rc =
              table.get_cell_profile_and_text(i, &r->profile, &codes, out.data(), size, &r->flags, &r->text_rc);
        }
        r->text = out.data();
        // Each reading has its own pool, so the codes are compared by their text. The offset is
        // then cleared to keep it out of the byte comparison of the profiles.
        if (r->profile.hidden_code > 0) r->text += std::string("|") + codes.get_string_pointer(r->profile.hidden_code);
        r->profile.hidden_code = 0;
      }
      SCOPED_TRACE(testing::Message() << "entry " << i << ", size " << size);
      EXPECT_EQ(joined.profile_rc, alone.profile_rc);
      EXPECT_EQ(joined.text_rc, alone.text_rc);
      EXPECT_EQ(joined.flags, alone.flags);
      EXPECT_EQ(joined.text, alone.text);
      EXPECT_EQ(std::memcmp(&joined.profile, &alone.profile, sizeof alone.profile), 0);
    }
  }
}

}  // namespace

namespace {

TEST_F(TableMapTest, AContentCallbackMayWriteCellsItself) {
  ASSERT_EQ(map("<table><tr><td>a</td><td>b</td></tr></table>"), 0);
  // A lambda without captures is needed to convert to a plain function pointer, so the record of
  // calls travels through the caller pointer given at registration.
  struct seen_s {
    std::vector<int> indexes;
  } seen;
  table.set_content_callback(
      [](table_callback_control_s* control, xStringPool* pool) {
        static_cast<seen_s*>(control->caller)->indexes.push_back(control->index);
        // The return value decides who writes the cell: 0 leaves it to the map, 1 means that the
        // callback has put the content into the pool, and a negative value ends the write.
        if (control->entry->x != 0) return 0;  // the map writes the second cell
        pool->append_string("[own]");
        return 1;
      },
      &seen);
  xStringPool pool;
  ASSERT_EQ(table.map_write_table(&pool, MAP_WRITE_NO_PAD, nullptr, nullptr), 0);
  EXPECT_NE(std::string(pool.get_string_pointer(0)).find("<td>[own]</td>"), std::string::npos);
  EXPECT_NE(std::string(pool.get_string_pointer(0)).find("<td>b</td>"), std::string::npos);
  // One call for each of the two cells, including the one the callback declined to write.
  EXPECT_EQ(seen.indexes.size(), 2u);
  table.set_content_callback(
      [](table_callback_control_s*, xStringPool*) { return static_cast<int>(0xC6000000u); }, nullptr);
  xStringPool failing;
  // The value has its top bit set and so is negative as an int. It must come back unchanged, not
  // be turned into an error of the map's own.
  EXPECT_EQ(table.map_write_table(&failing, 0, nullptr, nullptr), static_cast<int>(0xC6000000u));
}

}  // namespace
