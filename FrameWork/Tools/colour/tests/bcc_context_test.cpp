// The context slot table under edits: each case loads a small document,
// builds the table, replaces lines as the editor would and brings the table
// up to date through the dirty item the edit makes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Tools/colour/bg_color_code.h"

namespace {

struct edit {
  int first;                       // the first line replaced
  int count;                       // lines replaced
  std::vector<std::string> lines;  // the lines put in their place
};

class BccContext : public ::testing::Test {
 protected:
  void load(const std::vector<std::string>& lines, uint32_t file_type) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(document.get_total_lines(), static_cast<int>(lines.size()));
    document.file_type = file_type;
    colour.edgar_features = 1;
    colour.run_flag = 1;
    ASSERT_EQ(colour.create_eda(), 0);
  }

  // Replaces the lines and updates the table; answers the item it widened.
  md_dirty_area_s apply(const edit& e) {
    const int before = document.get_total_lines();
    if (e.count > 0) {
      EXPECT_EQ(document.delete_lines(e.first, e.count), 0);
    }
    for (size_t k = 0; k < e.lines.size(); ++k)
      EXPECT_EQ(document.insert_line(e.first + static_cast<int>(k), e.lines[k].c_str()), 0);
    const int after = document.get_total_lines();
    const int last = e.first + std::max<int>(static_cast<int>(e.lines.size()) - 1, 0);
    md_dirty_area_s area{2, ++serial, static_cast<uint32_t>(before), static_cast<uint32_t>(after), e.first, last};
    EXPECT_EQ(colour.eda_update_context(&area), 1);
    return area;
  }

  // The used slots as "flags start_line:position-end_line:position".
  std::string table() const {
    std::string out;
    for (const bcc_slot_s& s : colour.slots) {
      if (s.flags == 0) continue;
      char one[80];
      std::snprintf(one, sizeof one, "%s%X %d:%d-%d:%d", out.empty() ? "" : " | ", s.flags, s.start_line,
                    s.start_position, s.end_line, s.end_position);
      out += one;
    }
    return out;
  }

  // The order and range invariants every table keeps.
  void check_invariants() const {
    int previous = -1;
    for (const bcc_slot_s& s : colour.slots) {
      if (s.flags == 0) continue;
      EXPECT_GE(s.start_line, previous) << table();
      EXPECT_LE(s.start_line, s.end_line) << table();
      EXPECT_EQ(s.flags & BCC_INVALID, 0) << table();
      previous = s.start_line;
    }
  }

  mapped_data document;
  bg_color_code colour{&document};
  uint32_t serial = 0;
};

std::vector<std::string> numbered(int count, const std::string& stem = "text") {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(stem + " " + std::to_string(i));
  return out;
}

// An EDGAR document of 12 lines: a TABLE on lines 2 to 5, an R on 8 to 9.
std::vector<std::string> edgar_fixture() {
  std::vector<std::string> lines = numbered(12);
  lines[2] = "<TABLE>";
  lines[5] = "</TABLE>";
  lines[8] = "x <R>";
  lines[9] = "y</R>";
  return lines;
}

TEST_F(BccContext, EdgarTableIsBuiltWithRegionsAndNoSlotForOneLineContexts) {
  std::vector<std::string> lines = edgar_fixture();
  lines[11] = "<R>one line</R> and <table>x</table>";
  load(lines, FT_ANSI);
  EXPECT_EQ(table(), "200 2:7-5:7 | 100 8:5-9:4");
  // Containment: after the opening tag's end up to the closing tag's end.
  EXPECT_EQ(colour.eda_get_context(2, 6), 0);
  EXPECT_EQ(colour.eda_get_context(2, 7), BCC_TABLE);
  EXPECT_EQ(colour.eda_get_context(4, 0), BCC_TABLE);
  EXPECT_EQ(colour.eda_get_context(5, 7), BCC_TABLE);
  EXPECT_EQ(colour.eda_get_context(5, 8), 0);
  int first = 0;
  EXPECT_EQ(colour.eda_get_context(7, 0, &first), 0);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(colour.eda_get_context(9, 0, &first), BCC_R);
  EXPECT_EQ(first, 1);
}

TEST_F(BccContext, EdgarEditSequences) {
  struct step {
    edit change;
    const char* expected;
  };
  struct row {
    const char* name;
    int extra_lines;  // lines of text added at the end of the fixture
    std::vector<step> steps;
  } rows[] = {
      {"deleting the closing tag leaves the context open to the last line, typing it back closes it",
       0,
       {{{5, 1, {"text 5"}}, "201 2:7-11:0 | 100 8:5-9:4"},
        {{5, 1, {"</TABLE>"}}, "200 2:7-5:7 | 100 8:5-9:4"}}},
      {"an open context ends 100 lines below its start in a long document",
       200,
       {{{5, 1, {"text 5"}}, "201 2:7-102:0 | 100 8:5-9:4"}}},
      {"deleting the opening tag leaves a close-only slot at the old end",
       0,
       {{{2, 1, {"text 2"}}, "202 5:7-5:15 | 100 8:5-9:4"},
        {{2, 1, {"<TABLE>"}}, "200 2:7-5:7 | 100 8:5-9:4"}}},
      {"an edit inside the context keeps its slot",
       0,
       {{{3, 1, {"changed"}}, "200 2:7-5:7 | 100 8:5-9:4"}}},
      {"lines inserted above move the slots down",
       0,
       {{{0, 1, {"a", "b", "c", "text 0"}}, "200 5:7-8:7 | 100 11:5-12:4"}}},
      {"lines deleted above move the slots up",
       0,
       {{{0, 2, {"text 0"}}, "200 1:7-4:7 | 100 7:5-8:4"}}},
      {"a closing typed inside a context leaves the old closing standing alone",
       0,
       {{{3, 1, {"</TABLE>"}}, "200 2:7-3:7 | 202 5:7-5:15 | 100 8:5-9:4"}}},
      {"an opening typed before a close-only slot pairs with it",
       0,
       {{{2, 1, {"text 2"}}, "202 5:7-5:15 | 100 8:5-9:4"},
        {{1, 1, {"<table>"}}, "200 1:7-5:7 | 100 8:5-9:4"}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::string> lines = edgar_fixture();
    for (int k = 0; k < r.extra_lines; ++k) lines.push_back("more");
    load(lines, FT_ANSI);
    for (const step& s : r.steps) {
      apply(s.change);
      EXPECT_EQ(table(), s.expected);
      check_invariants();
    }
  }
}

TEST_F(BccContext, BlockCommentsHideMarkupAndAreRescannedWhole) {
  std::vector<std::string> lines = {"int a; /* one */", "/* two", "   still", "   end */ int b;",
                                    "char* s = \"/* not */\"; // /* nor", "x"};
  load(lines, FT_C);
  EXPECT_EQ(table(), "1008 1:0-3:8");
  // An edit inside the comment drops the slot, widens the item over the
  // whole comment and finds it again.
  const md_dirty_area_s area = apply({2, 1, {"   changed"}});
  EXPECT_EQ(area.first_line, 1);
  EXPECT_EQ(area.last_line, 3);
  EXPECT_EQ(table(), "1008 1:0-3:8");
  // The closing taken away: open only to the last line.
  apply({3, 1, {"   end int b;"}});
  EXPECT_EQ(table(), "1009 1:0-5:0");
  apply({4, 1, {"*/"}});
  EXPECT_EQ(table(), "1008 1:0-4:1");
  check_invariants();
  // An item already seen only widens over the comment.
  md_dirty_area_s seen{2, serial, 6, 6, 2, 2};
  EXPECT_EQ(colour.eda_update_context(&seen), 0);
  EXPECT_EQ(seen.first_line, 1);
  EXPECT_EQ(seen.last_line, 4);
}

TEST_F(BccContext, MoreThanFiveSlotsInsideAnEditAreEmptiedAndRebuilt) {
  // Six R regions opening inside lines 0 to 5 and closing below them; six
  // TABLE regions that span lines 7 and 8.
  std::vector<std::string> lines;
  for (int i = 0; i < 6; ++i) lines.push_back("<R>");
  lines.push_back("x");
  for (int i = 0; i < 6; ++i) lines.push_back("</R>");
  load(lines, FT_ANSI);
  // Nested openings: the second and later get open-only slots on their tags.
  const std::string built = table();
  apply({0, 6, {"<R>", "<R>", "<R>", "<R>", "<R>", "<R>"}});
  EXPECT_EQ(table(), built);
  check_invariants();
}

TEST_F(BccContext, SpanningSlotsBeyondFiveStayUnlisted) {
  std::vector<std::string> lines;
  for (int i = 0; i < 7; ++i) lines.push_back("<TABLE> <R>");
  lines.push_back("edited");
  for (int i = 0; i < 7; ++i) lines.push_back("</R></TABLE>");
  load(lines, FT_ANSI);
  const std::string built = table();
  apply({7, 1, {"edited again"}});
  EXPECT_EQ(table(), built);
  check_invariants();
}

TEST_F(BccContext, InsertPointReusesEmptySlotsAndKeepsListsPointingAtTheirSlots) {
  load(numbered(3), FT_ANSI);
  colour.slots = {bcc_slot_s{0, 1, 0, 4, BCC_TABLE}, bcc_slot_s{}, bcc_slot_s{0, 6, 0, 7, BCC_R},
                  bcc_slot_s{0, 8, 0, 9, BCC_R}};
  bcc_upcontext_s request{};
  request.list_c[request.count_c++] = 3;
  request.list_c[request.count_c++] = 0;
  // Between the first and the third slot lies an empty one: taken as it is.
  EXPECT_EQ(colour.eda_find_insert_point(5, &request), 1);
  colour.slots[1] = bcc_slot_s{0, 5, 0, 5, BCC_R};
  // Before the third slot: the run from there moves up into a new slot.
  EXPECT_EQ(colour.eda_find_insert_point(6, &request), 3);
  EXPECT_EQ(colour.slots.size(), 5u);
  EXPECT_EQ(int{colour.slots[4].start_line}, 8);
  EXPECT_EQ(request.list_c[0], 4);
  EXPECT_EQ(request.list_c[1], 0);
  // After every slot: one past the end.
  EXPECT_EQ(colour.eda_find_insert_point(20, &request), 5);
}

TEST_F(BccContext, FindOpenAndCloseContext) {
  load(numbered(3), FT_ANSI);
  colour.slots = {bcc_slot_s{0, 0, 0, 100, BCC_TABLE | BCC_OPEN_ONLY}, bcc_slot_s{0, 2, 0, 50, BCC_R | BCC_OPEN_ONLY},
                  bcc_slot_s{0, 3, 0, 4, BCC_TABLE}, bcc_slot_s{0, 6, 0, 9, BCC_R | BCC_OPEN_ONLY},
                  bcc_slot_s{0, 8, 8, 8, BCC_TABLE | BCC_CLOSE_ONLY}, bcc_slot_s{0, 12, 0, 14, BCC_TABLE}};
  struct row {
    char which;  // 'o' open, 'c' close
    int line;
    uint16_t types;
    int expected;
  } rows[] = {
      {'o', 7, BCC_R, 3},            // the slot before the first starting on or after line 7
      {'o', 7, BCC_TABLE, ERROR_EOD}, // a region of the type is met first
      {'o', 3, BCC_TABLE, ERROR_EOD}, // index 0 is never examined
      {'o', 3, BCC_R, 1},
      {'o', 40, BCC_R, ERROR_EOD},   // no slot starts on or after the line
      {'c', 5, BCC_TABLE, 4},        // close only
      {'c', 9, BCC_TABLE, 5},        // a region starting after the line
      {'c', 3, BCC_TABLE, ERROR_EOD}, // a region starting on the line ends the search
      {'c', 1, BCC_R, ERROR_EOD},    // open-only slots are passed over
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(1, r.which) + " " + std::to_string(r.line) + " " + std::to_string(r.types));
    EXPECT_EQ(r.which == 'o' ? colour.eda_find_open_context(r.line, r.types)
                             : colour.eda_find_close_context(r.line, r.types),
              r.expected);
  }
}

TEST_F(BccContext, DumpLines) {
  load(numbered(3), FT_ANSI);
  colour.context_serial = 7;
  colour.slots = {bcc_slot_s{7, 2, 7, 5, BCC_TABLE}, bcc_slot_s{}, bcc_slot_s{0, 1, 0, 1, BCC_R | BCC_INVALID},
                  bcc_slot_s{3, 4, 5, 104, BCC_TABLE | BCC_OPEN_ONLY}, bcc_slot_s{0, 6, 4, 6, BCC_R | BCC_CLOSE_ONLY},
                  bcc_slot_s{0, 0, 0, 1, 0x18}};
  const std::vector<std::string> expected = {
      "Dumping EDA: (7)",
      "  0: 0x200(Type 32 Region) (3, 8)->(6, 8)",
      "  1: Empty",
      "  2: Invalid",
      "  3: 0x201(Type 32 Only Open) (5, 4)->(105, 6)",
      "  4: 0x102(Type 16 Only Close) (7, 1)->(7, 5)",
      "  5: 0x18(Type 1 Region) (1, 1)->(2, 1)",
  };
  EXPECT_EQ(colour.eda_dump_lines(), expected);
}

TEST_F(BccContext, ScannersStopWhenTheRunFlagIsCleared) {
  load(edgar_fixture(), FT_ANSI);
  colour.run_flag = 0;
  EXPECT_EQ(colour.create_eda(), ERROR_CANCEL);
  load(edgar_fixture(), FT_C);
  colour.run_flag = 0;
  EXPECT_EQ(colour.create_eda(), ERROR_CANCEL);
}

TEST_F(BccContext, DocumentsWithoutAScannerGetNoSlots) {
  struct row {
    uint32_t file_type;
    uint32_t edgar;
    int kind;
  } rows[] = {{FT_ANSI, 1, 'E'}, {FT_ANSI, 0, 0}, {FT_HTML, 0, 'M'}, {FT_PHP, 1, 'M'},
              {FT_C_HEADER, 0, 'C'}, {FT_JAVASCRIPT, 0, 'C'}, {FT_CADREL, 0, 'C'}};
  for (const row& r : rows) {
    colour.document->file_type = r.file_type;
    colour.edgar_features = r.edgar;
    EXPECT_EQ(colour.scanner_kind(), r.kind) << r.file_type;
  }
  load(edgar_fixture(), FT_ANSI);
  colour.edgar_features = 0;
  ASSERT_EQ(colour.create_eda(), 0);
  EXPECT_EQ(table(), "");
}

}  // namespace

namespace {

TEST_F(BccContext, BlockCommentScannerSkipsStringsAndStopsAtTheMarkupInEmbeddedMode) {
  struct row {
    std::vector<std::string> lines;
    int embedded;
    const char* expected;
  } rows[] = {
      {{"s = \"a\\\" /*\";", "/* real", "*/"}, 0, "1008 1:0-2:1"},
      {{"c = '\\\\'; /* one", "two */"}, 0, "1008 0:10-1:5"},
      {{"// /* not", "x"}, 0, ""},
      // Inside a comment only its closing counts.
      {{"x /* open", "</script> */"}, 1, "1008 0:2-1:11"},
      {{"x // ?> /* not", "y */"}, 1, ""},
      // The rest after "?>" belongs to the markup.
      {{"x /* a", "b */ ?> /* c", "d */"}, 1, "1008 0:2-1:3"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.lines[0]);
    load(r.lines, FT_C);
    colour.slots.clear();
    bcc_upcontext_s request{};
    request.last_line = static_cast<int32_t>(r.lines.size()) - 1;
    request.last_position = -1;
    ASSERT_EQ(colour.update_eda_c_like(&request, r.embedded), 0);
    EXPECT_EQ(table(), r.expected);
  }
}

}  // namespace

namespace {

TEST_F(BccContext, SlotsOfDeletedLinesKeepTheTableInOrder) {
  // A TABLE opening on a deleted line, an R region just below the deletion.
  std::vector<std::string> lines = numbered(12);
  lines[3] = "<TABLE>";
  lines[4] = "<R>";
  lines[5] = "</R>";
  lines[10] = "</TABLE>";
  load(lines, FT_ANSI);
  EXPECT_EQ(table(), "200 3:7-10:7 | 100 4:3-5:3");
  apply({1, 3, {"joined"}});
  EXPECT_EQ(table(), "100 2:3-3:3 | 202 8:7-8:15");
  check_invariants();
}

}  // namespace

namespace {

TEST_F(BccContext, RepeatedEditsKeepTheTableInProportionToItsContexts) {
  std::string many;
  for (int i = 0; i < 30; ++i) many += "<TABLE>";
  load({many, "x", "</TABLE>", "y"}, FT_ANSI);
  const std::string built = table();
  size_t used = 0;
  for (const bcc_slot_s& s : colour.slots) used += s.flags != 0 ? 1 : 0;
  for (int k = 0; k < 20; ++k) apply({0, 1, {many}});
  EXPECT_EQ(table(), built);
  EXPECT_LE(colour.slots.size(), 2 * used + 16);
}

}  // namespace

namespace {

// A page of 16 lines: a SCRIPT with a block comment on lines 1 to 4, a STYLE
// on 5 to 7, a comment on 8 to 9, a PHP block on 10 to 11 and a one-line
// SCRIPT on 12.
std::vector<std::string> markup_fixture() {
  return {"<html><head>",
          "<script type=\"text/javascript\">",
          "var a = 1; /* note",
          "   still */ var b = \"</p>\";",
          "</script>",
          "<style>",
          "p { color: red }",
          "</style>",
          "<!-- a comment",
          " over lines -->",
          "<?php echo 1;",
          "?>",
          "<script>x()</script>",
          "</head><body><p>text</p>",
          "<p>more</p>",
          "</body></html>"};
}


TEST_F(BccContext, MarkupPageIsBuiltWithScriptStyleCommentAndPhpContexts) {
  load(markup_fixture(), FT_HTML);
  // The SCRIPT's block comment is found by the embedded scan; the string
  // holding "</p>" and the one-line SCRIPT give no slot.
  EXPECT_EQ(table(), "20 1:31-4:0 | 1008 2:11-3:10 | 40 5:7-7:0 | 18 8:0-9:14 | 88 10:0-11:1");
  // SCRIPT content lies after the opening tag up to the closing tag.
  EXPECT_EQ(colour.eda_get_context(1, 30), 0);
  EXPECT_EQ(colour.eda_get_context(1, 31), BCC_SCRIPT);
  EXPECT_EQ(colour.eda_get_context(2, 12), BCC_SCRIPT | BCC_BLOCK_COMMENT | BCC_HIDES_MARKUP);
  EXPECT_EQ(colour.eda_get_context(4, 1), 0);
  EXPECT_EQ(colour.eda_get_context(9, 3), BCC_COMMENT | BCC_HIDES_MARKUP);
  EXPECT_EQ(colour.eda_get_context(12, 10), 0);
  check_invariants();
}

TEST_F(BccContext, MarkupEditSequences) {
  const char* base = "20 1:31-4:0 | 1008 2:11-3:10 | 40 5:7-7:0 | 18 8:0-9:14 | 88 10:0-11:1";
  const std::string after_script = " | 40 5:7-7:0 | 18 8:0-9:14 | 88 10:0-11:1";
  struct step {
    edit change;
    std::string expected;
    int widened_first = -1, widened_last = -1;  // the item after the update, when checked
  };
  struct row {
    const char* name;
    int extra_lines;
    std::vector<step> steps;
  } rows[] = {
      {"deleting the SCRIPT end tag leaves it open to the last line, typing it back closes it",
       0,
       {{{4, 1, {"text"}}, "21 1:31-15:0 | 1008 2:11-3:10" + after_script},
        {{4, 1, {"</script>"}}, base}}},
      {"an open SCRIPT ends 100 lines below its start in a long page",
       200,
       {{{4, 1, {"text"}}, "21 1:31-101:0 | 1008 2:11-3:10" + after_script}}},
      {"deleting the opening tag leaves a close-only slot over the closing tag; typing it back pairs",
       0,
       {{{1, 1, {"text"}}, "1008 2:11-3:10 | 22 4:0-4:9" + after_script},
        {{1, 1, {"<script>"}}, "20 1:8-4:0 | 1008 2:11-3:10" + after_script}}},
      {"a closing typed inside the SCRIPT leaves the old closing standing alone",
       0,
       {{{2, 1, {"</script>"}}, "20 1:31-2:0 | 22 4:0-4:8" + after_script}}},
      {"an edit inside a multi-line comment rescans the whole comment",
       0,
       {{{9, 1, {" over more lines -->"}}, "20 1:31-4:0 | 1008 2:11-3:10 | 40 5:7-7:0 | 18 8:0-9:19 | 88 10:0-11:1", 8, 9}}},
      {"a comment closed on its first line gives up its slot",
       0,
       {{{8, 1, {"<!-- a comment -->"}}, "20 1:31-4:0 | 1008 2:11-3:10 | 40 5:7-7:0 | 88 10:0-11:1", 8, 9}}},
      {"an edit inside a PHP block rescans the whole block",
       0,
       {{{11, 1, {" ?>"}}, "20 1:31-4:0 | 1008 2:11-3:10 | 40 5:7-7:0 | 18 8:0-9:14 | 88 10:0-11:2", 10, 11}}},
      {"an edit inside the script's block comment finds the comment again",
       0,
       {{{3, 1, {"   still */ var c;"}}, base, 2, 3}}},
      {"a one-line SCRIPT typed below gives no slot",
       0,
       {{{14, 1, {"<script>y()</script>"}}, base}}},
      {"lines inserted above move every slot down",
       0,
       {{{0, 1, {"<html>", "<head>"}}, "20 2:31-5:0 | 1008 3:11-4:10 | 40 6:7-8:0 | 18 9:0-10:14 | 88 11:0-12:1"}}},
      {"deleting the STYLE end tag and typing it back",
       0,
       {{{7, 1, {"p { }"}}, "20 1:31-4:0 | 1008 2:11-3:10 | 41 5:7-15:0 | 18 8:0-9:14 | 88 10:0-11:1"},
        {{7, 1, {"</style>"}}, base}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::string> lines = markup_fixture();
    for (int k = 0; k < r.extra_lines; ++k) lines.push_back("<p>more</p>");
    load(lines, FT_HTML);
    for (const step& s : r.steps) {
      const md_dirty_area_s area = apply(s.change);
      EXPECT_EQ(table(), s.expected);
      if (s.widened_first >= 0) {
        EXPECT_EQ(area.first_line, s.widened_first);
        EXPECT_EQ(area.last_line, s.widened_last);
      }
      check_invariants();
    }
  }
}

TEST_F(BccContext, MarkupLeftOpenOrUnpairedFollowsTheEndOfScanRules) {
  struct row {
    const char* name;
    std::vector<std::string> lines;
    const char* expected;
  } rows[] = {
      {"a SCRIPT never closed is open to the last line",
       {"<p>", "<script>", "a();", "b();"}, "21 1:8-3:0"},
      {"a second SCRIPT opening inside one gets an open-only slot over its tag",
       {"<script>", "<script src=\"x\">", "a();", "</script>"}, "20 0:8-3:0 | 21 1:0-1:15"},
      {"a STYLE closing without an opening gets a close-only slot over the tag",
       {"<p>", "p { }", "</style>", "<p>"}, "42 2:0-2:7"},
      // The tokenizer takes an unclosed comment or PHP block to the end of
      // the document; the slot hides everything after its start.
      {"a comment never closed", {"<p>", "<!-- open", "still", "end"}, "18 1:0-3:2"},
      {"a PHP block never closed", {"<p>", "<?php echo 1;", "echo 2;", "end"}, "88 1:0-3:2"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.lines, FT_HTML);
    EXPECT_EQ(table(), r.expected);
    check_invariants();
    // Typing on every line keeps the table as built.
    for (int k = 0; k < static_cast<int>(r.lines.size()); ++k) {
      apply({k, 1, {r.lines[static_cast<size_t>(k)]}});
      EXPECT_EQ(table(), r.expected) << "after retyping line " << k;
      check_invariants();
    }
  }
}

TEST_F(BccContext, MarkupScanStopsWhenAskedAndOtherTypesGetNoMarkupScan) {
  load(markup_fixture(), FT_HTML);
  bcc_upcontext_s request{};
  request.last_line = 15;
  request.last_position = -1;
  colour.run_flag = 0;
  EXPECT_EQ(colour.update_eda(&request), ERROR_CANCEL);
  colour.run_flag = 1;
  load(markup_fixture(), FT_TEXT);
  EXPECT_EQ(table(), "");
}

// A block comment open to the end pulls the rescan back to its start, over
// SCRIPT and STYLE slots the edit itself did not touch: they are rescanned,
// not stored a second time.
TEST_F(BccContext, MarkupRescanWidenedByABlockCommentStoresNoSlotTwice) {
  load({"", "<style></script>-->", "<script>", "<p>", "<<"}, FT_HTML);
  apply({0, 0, {"<script><script>/*", "<style><script><p>"}});
  check_invariants();
  apply({6, 1, {}});
  check_invariants();
  EXPECT_EQ(table(), "21 0:8-0:15 | 20 0:8-3:7 | 1009 0:16-5:0 | 21 1:7-1:14 | 41 1:7-5:0 | 41 3:0-3:6 | 21 4:8-5:0");
}

}  // namespace

namespace {

// Replays an input of the context table's fuzz target: a document of pieces
// built from the first half, then edits of three bytes each (first line,
// lines removed, lines added, each added line three pieces).
void replay_fuzz_input(const std::string& data) {
  static const char* const markup_pieces[] = {"<script>", "</script>", "<style>", "</style>", "<!--", "-->",
                                              "<?php",    "?>",        "/*",      "*/",       "\"",   "x",
                                              " ",        "<",         ">",       "<p>"};
  ASSERT_GE(data.size(), 2u);
  ASSERT_TRUE(data[0] & 2) << "a markup input";
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(data[at]); };
  const size_t half = 1 + (data.size() - 1) / 2;
  std::string text;
  size_t at = 1;
  for (; at < half; ++at) text += (byte(at) & 0xF0) == 0xF0 ? std::string("\r\n") : markup_pieces[byte(at) & 0x0F];
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
  document.file_type = FT_HTML;
  bg_color_code colour(&document);
  ASSERT_EQ(colour.create_eda(), 0);
  uint32_t serial = 0;
  while (at + 3 <= data.size()) {
    const int lines = document.get_total_lines();
    const int first = lines > 0 ? byte(at) % lines : 0;
    const int removed = lines > 0 ? std::min(byte(at + 1) % 4, lines - first) : 0;
    const int added = byte(at + 2) % 4;
    at += 3;
    if (removed > 0) document.delete_lines(first, removed);
    for (int k = 0; k < added; ++k) {
      std::string line;
      for (int p = 0; p < 3 && at < data.size(); ++p, ++at) line += markup_pieces[byte(at) & 0x0F];
      document.insert_line(first + k, line.c_str());
    }
    md_dirty_area_s area{2, ++serial, static_cast<uint32_t>(lines), static_cast<uint32_t>(document.get_total_lines()),
                         first, first + std::max(added - 1, 0)};
    ASSERT_GE(colour.eda_update_context(&area), 0);
  }
  int previous = -1;
  for (const bcc_slot_s& s : colour.slots) {
    if (s.flags == 0) continue;
    EXPECT_GE(s.start_line, previous);
    EXPECT_LE(s.start_line, s.end_line);
    previous = s.start_line;
  }
}


// Inputs the fuzz target once failed on, replayed whole. The first is a line
// of hundreds of SCRIPT openings edited over and over (it took 13 s).
TEST(BccContextFuzzRows, ReplayedInputsEndWithAnOrderedTable) {
  for (const char* name : {"bcc_markup_many_openings.bin"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(CADREL_TEST_DATA) + "/colour/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    replay_fuzz_input(data);
  }
}

// Comments that end on the line where the next one starts hide markup as
// one run: an edit in the last of them rescans them all, and the table then
// equals one built afresh over the edited text.
TEST_F(BccContext, ChainedCommentsAreRescannedAsOneRun) {
  const std::vector<std::string> chain = {"<p>", "<!-- a", "b --> <!-- c", "d --> <!-- e", "f -->", "<p>x</p>"};
  struct row {
    const char* what;
    edit change;
  };
  const row rows[] = {
      {"text typed in the last comment", {4, 1, {"f x -->"}}},
      {"the last closing deleted", {4, 1, {"f"}}},
      {"a closing typed in the first comment", {1, 1, {"<!-- a -->"}}},
      {"a line inserted in the middle one", {3, 0, {"<script>"}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load(chain, FT_HTML);
    apply(r.change);
    check_invariants();
    const std::string edited = table();
    std::vector<std::string> text = chain;
    text.erase(text.begin() + r.change.first, text.begin() + r.change.first + r.change.count);
    text.insert(text.begin() + r.change.first, r.change.lines.begin(), r.change.lines.end());
    load(text, FT_HTML);
    EXPECT_EQ(edited, table());
  }
}

}  // namespace
