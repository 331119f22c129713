// Column clean-up's widths and padding, and the working tab commands over a
// headless exchange: inserting a tab entity where one may go, moving to the
// next one (wrapping to the document's start) and turning all of them into
// spaces.
#include <string>

#include "FrameWork/Format/tables/tests/table_fixture.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

std::string pads(int n) { return std::string(static_cast<size_t>(n), '\xA0'); }

TEST(TableCleanupText, FinancialWidths) {
  struct row {
    const char* text;
    int l, t;
  } rows[] = {
      {"$1,234", 9, 0}, {"$12", 4, 0},      {"(1,234)", 9, 1}, {"1,234", 9, 0},  {"12.5%", 7, 3},
      {"%", 0, 3},      {"(12)*", 4, 1},   {"", 0, 0},        {"n/a", 0, 0},    {"3 (a)", 2, 2},
  };
  for (const row& r : rows) {
    int l = -1, t = -1;
    EXPECT_EQ(table::cc_get_financial_stats(r.text, &l, &t), 0);
    EXPECT_EQ(l, r.l) << r.text;
    EXPECT_EQ(t, r.t) << r.text;
  }
}

// One column's currency and gutter targets as the third pass makes them.
TEST(TableCleanupText, ColumnLinesUp) {
  struct row {
    const char* text;
    int currency, gutter;
    std::string expected;
  } rows[] = {
      // $1,234 and $12 with the currency spacing kept: P = maxL = 9.
      {"$1,234", 9, -1, "$1,234"},
      {"$12", 9, -1, "$" + pads(5) + "12"},
      // maxT 1 and gutter spacing 2: G = 3.
      {"1,234", -1, 3, "1,234" + pads(3)},
      {"(1,234)", -1, 3, "(1,234)" + pads(2)},
      // No currency sign: no leading padding whatever the target.
      {"12", 9, -1, "12"},
      // A target below the width adds nothing.
      {"$1,234,567", 9, 0, "$1,234,567"},
  };
  for (const row& r : rows) {
    std::string out;
    EXPECT_EQ(table::cc_financial_spacing_adjust(r.text, &out, r.currency, r.gutter), 0);
    EXPECT_EQ(out, r.expected) << r.text;
  }
}

TEST(TableCleanupText, NilCells) {
  struct row {
    const char* text;
    int currency, gutter;
    std::string expected;
  } rows[] = {
      {"\x97", -1, -1, "\x97"},              // gutter "(none)"
      {"\x97", -1, 3, "\x97" + pads(3)},     // the gutter target in full
      {"$-", 5, -1, "$" + pads(4) + "-"},    // D of a hyphen is 1
      {"\xE2\x80\x94", -1, 0, "\xE2\x80\x94"},
  };
  for (const row& r : rows) {
    std::string out;
    EXPECT_EQ(table::cc_nil_spacing_adjust(r.text, &out, r.currency, r.gutter), 0);
    EXPECT_EQ(out, r.expected);
  }
  EXPECT_EQ(table::cc_get_nil_width("\x97\x96-"), 7);
  EXPECT_EQ(table::cc_get_nil_width("\xE2\x80\x94\xE2\x80\x93"), 6);
}

TEST(TableCleanupText, Spaces) {
  struct row {
    const char* text;
    int mode;
    const char* kept;
    int removed;
  } rows[] = {
      {"$ 1,234\xA0", 0, "$ 1,234\xA0", 0},
      {"$ 1,234\xA0", 1, "$ 1,234", 1},
      {"$ 1,234\xA0", 2, "$1,234", 2},
      {"\xA0\xA0", 3, "\xA0\xA0", 0},
  };
  for (const row& r : rows) {
    std::string text = r.text;
    EXPECT_EQ(table::cc_process_spaces(&text, r.mode), r.removed) << r.mode;
    EXPECT_EQ(text, r.kept) << r.mode;
  }
}

// A tool whose tabs-to-spaces dialog chooses a mode.
class scripted_tabs : public table {
 public:
  int answer = 1;
  int chosen = -1;
  int shown = 0;

 protected:
  int show_tabs_to_spaces_page(int* mode) override {
    ++shown;
    if (chosen >= 0) *mode = chosen;
    return answer;
  }
};

class TableTabs : public TableTool {
 public:
  void SetUp() override {
    TableTool::SetUp();
    table::tabs_to_spaces_mode() = 0;
  }
};

TEST_F(TableTabs, InsertWhereATabMayGo) {
  struct row {
    const char* needle;
    int offset;
    bool allowed;
  } rows[] = {
      {"one two", 3, true},   // between words
      {"<b>", 0, true},       // at a tag's start
      {"<b>", 2, false},      // inside a tag
      {"&amp;", 0, true},     // at an entity's start
      {"&amp;", 2, false},    // inside an entity
      {"AT&T", 3, true},      // an ampersand that starts no entity
      {"title=", 2, false},   // inside a tag that spans lines
  };
  for (const row& r : rows) {
    load("<p>one two <b>x</b> &amp; AT&T <span\n title=\"a\">y</span></p>\n");
    caret(r.needle, 0, r.offset);
    const size_t boxes_before = boxes();
    table tool;
    const int result = tool.tab_insert(&exchange);
    if (r.allowed) {
      EXPECT_EQ(result, 0) << r.needle << r.offset;
      EXPECT_NE(text().find("&#9;"), std::string::npos) << r.needle;
    } else {
      EXPECT_EQ(result, ERROR_CANCEL) << r.needle << r.offset;
      EXPECT_EQ(text(), source) << r.needle;
      EXPECT_EQ(boxes(), boxes_before + 1);
      EXPECT_NE(last_box().find("Invalid insert position for Working Tab."), std::string::npos);
    }
  }
}

TEST_F(TableTabs, InsertOverASelectionAndRefusedForCells) {
  load("<p>one two three</p>\n");
  select("two", "two");
  table tool;
  ASSERT_EQ(tool.tab_insert(&exchange), 0);
  EXPECT_EQ(text(), "<p>one &#9; three</p>\n");

  load("<table><tr><td>a</td></tr></table>\n");
  caret("a");
  exchange.select_mode = 3;
  table again;
  EXPECT_EQ(again.tab_insert(&exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Select mode not supported for inserting a Working Tab."), std::string::npos);
  EXPECT_EQ(text(), source);
}

TEST_F(TableTabs, NextTabInEveryFormAndWrapping) {
  load("<p>a&#9;b&#x9;c&Tab;d&#09;e</p>\n<p>after</p>\n");
  const char* forms[] = {"&#9;", "&#x9;", "&Tab;", "&#09;"};
  caret("<p>a");
  for (const char* form : forms) {
    table tool;
    ASSERT_EQ(tool.tab_next(&exchange), 0) << form;
    const text_at at = find(form);
    EXPECT_EQ(exchange.select_mode, 1);
    ASSERT_GE(exchange.select_count, 1);
    EXPECT_EQ(exchange.selection[0].start_column, at.x) << form;
    EXPECT_EQ(exchange.caret_column, at.x + static_cast<int>(strlen(form))) << form;
    caret_at(exchange.caret_column, exchange.caret_line);
  }
  // From the start of a line after the last one, the first of the document.
  caret("<p>after");
  table tool;
  ASSERT_EQ(tool.tab_next(&exchange), 0);
  EXPECT_EQ(exchange.selection[0].start_column, find("&#9;").x);
  EXPECT_EQ(exchange.selection[0].start_line, 0);
}

TEST_F(TableTabs, NoTabs) {
  load("<p>no tabs here</p>\n");
  caret("tabs");
  table next;
  EXPECT_LT(next.tab_next(&exchange), 0);
  EXPECT_NE(last_box().find("No tab characters found within document."), std::string::npos);
  scripted_tabs convert;
  EXPECT_EQ(convert.tabs_to_spaces(&exchange), 0);
  EXPECT_NE(last_box().find("No tab characters found within document."), std::string::npos);
  EXPECT_EQ(text(), source);
}

TEST_F(TableTabs, TabsToSpacesByMode) {
  struct row {
    int mode;
    const char* source;
    const char* expected;
    const char* told;
  } rows[] = {
      {0, "<p>a&#9;b</p>\n", "<p>a b</p>\n", "One tab character entity replaced."},
      // Tabs inside a quoted value, a comment or a tag over two lines stay.
      {0, "<p title=\"a&#9;b\">a&#9;b</p><!-- &#9; -->\n<p\nclass='&#x9;'>&Tab;</p>\n",
       "<p title=\"a&#9;b\">a b</p><!-- &#9; -->\n<p\nclass='&#x9;'> </p>\n", "2 tab character entities replaced."},
      {1, "<p>a&#9;b&#x9;c</p>\n<p>&Tab;</p>\n", "<p>a&nbsp;b&nbsp;c</p>\n<p>&nbsp;</p>\n",
       "3 tab character entities replaced."},
      {2, "<p>a&#9;b &#10; &amp;</p>\n", "<p>ab &#10; &amp;</p>\n", "One tab character entity replaced."},
  };
  for (const row& r : rows) {
    load(r.source);
    caret("a");
    scripted_tabs tool;
    tool.chosen = r.mode;
    ASSERT_EQ(tool.tabs_to_spaces(&exchange), 0) << r.mode;
    EXPECT_EQ(text(), r.expected) << r.mode;
    EXPECT_NE(last_box().find(r.told), std::string::npos) << last_box();
    EXPECT_EQ(table::tabs_to_spaces_mode(), r.mode);
  }
  // Cancel changes nothing and keeps the remembered mode.
  load("<p>a&#9;b</p>\n");
  scripted_tabs cancelled;
  cancelled.chosen = 0;
  cancelled.answer = 0;
  EXPECT_EQ(cancelled.tabs_to_spaces(&exchange), ERROR_CANCEL);
  EXPECT_EQ(text(), source);
  EXPECT_EQ(table::tabs_to_spaces_mode(), 2);
  // Many references in turn, more kinds than the few answers kept: the tab
  // in its forms, references that only look like one and others, each
  // written again and again; each is a tab as the entity table reads it.
  {
    const char* pool[] = {"&#9;",   "&#x9;",  "&#X09;", "&#00009;", "&Tab;", "&#9",   "&#0000000000009;",
                          "&#91;",  "&#x90;", "&TAB;",  "&tab;",    "&#19;", "&amp;", "&nbsp;",
                          "&#x19;", "&#99;",  "&#10;",  "&Tabx;",   "&lt;",  "&#xA;"};
    std::string in, out;
    int count = 0;
    for (size_t i = 0; i < 120; ++i) {
      const std::string ref = pool[(i * 7) % 20];
      uint32_t code = 0;
      int length = 0;
      const bool tab = character_entities::entity_to_dchar(std::string_view(ref), &code, 0, &length) >= 0 && code == 9;
      in += "<p>a" + ref + " b</p>\n";
      out += "<p>a" + (tab ? std::string(" ") : ref) + " b</p>\n";
      count += tab ? 1 : 0;
    }
    ASSERT_GE(count, 30);
    load(in);
    caret("a");
    scripted_tabs tool;
    tool.chosen = 0;
    ASSERT_EQ(tool.tabs_to_spaces(&exchange), 0);
    EXPECT_EQ(text(), out);
    EXPECT_NE(last_box().find(std::to_string(count) + " tab character entities replaced."), std::string::npos)
        << last_box();
  }
}

}  // namespace

#include "FrameWork/Format/tables/table_cleanup.h"
#include "FrameWork/Format/tables/table_messages.h"

namespace {

TEST(TableCleanupOptions, SpacingTexts) {
  struct row {
    const char* text;
    int result;
    int32_t value;
  } rows[] = {
      {"(keep as is)", 0, CC_KEEP}, {"(none)", 0, CC_DEFAULT},  {"0", 0, 0},    {"20", 0, 20},
      {"4", 0, 4},                  {"-1", table_messages::CC_RANGE, 99},      {"21", table_messages::CC_RANGE, 99},
      {"99999999999", table_messages::CC_RANGE, 99},            {"", table_messages::CC_INVALID_VALUE, 99},
      {"4pt", table_messages::CC_INVALID_VALUE, 99},            {"(default)", table_messages::CC_INVALID_VALUE, 99},
  };
  for (const row& r : rows) {
    int32_t value = 99;
    EXPECT_EQ(cc_read_spacing(r.text, &value), r.result) << r.text;
    EXPECT_EQ(value, r.value) << r.text;
  }
}

TEST(TableCleanupOptions, PaddingTexts) {
  uint32_t value = 0;
  EXPECT_EQ(cc_read_padding("(keep as is)", &value), 0);
  EXPECT_EQ(value, static_cast<uint32_t>(CC_KEEP));
  EXPECT_EQ(cc_read_padding("(default)", &value), 0);
  EXPECT_EQ(value, static_cast<uint32_t>(CC_DEFAULT));
  uint32_t four = 0;
  ASSERT_EQ(xString::string_to_pvalue("4pt", &four), 0);
  EXPECT_EQ(cc_read_padding("4pt", &value), 0);
  EXPECT_EQ(value, four);
  for (const char* bad : {"(keep)", "", "wide"}) EXPECT_EQ(cc_read_padding(bad, &value), table_messages::CC_INVALID_VALUE) << bad;
}

TEST(TableCleanupOptions, ColumnTargets) {
  struct row {
    int32_t currency_spacing, gutter_spacing;
    int p, g;
  } rows[] = {
      {CC_KEEP, CC_KEEP, 9, 1},     // the widest widths
      {CC_DEFAULT, 2, -1, 3},       // "(none)": no padding; 2 over maxT 1
      {0, CC_DEFAULT, 9, -1},
      {4, 0, 13, 1},
  };
  for (const row& r : rows) {
    table_cc_options_s options = cleanup_column_options();
    options.currency_spacing = r.currency_spacing;
    options.gutter_spacing = r.gutter_spacing;
    int p = 0, g = 0;
    cc_column_targets(9, 1, options, &p, &g);
    EXPECT_EQ(p, r.p) << r.currency_spacing;
    EXPECT_EQ(g, r.g) << r.gutter_spacing;
  }
  const table_cc_options_s& initial = cleanup_column_options();
  EXPECT_EQ(initial.financial_mode, 2);
  EXPECT_EQ(initial.currency_spacing, CC_KEEP);
  EXPECT_EQ(initial.padding[0], static_cast<uint32_t>(CC_KEEP));
  EXPECT_EQ(initial.text_mode, 0);
}

}  // namespace
