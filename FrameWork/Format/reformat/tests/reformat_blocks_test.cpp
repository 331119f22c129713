// Block recognition: small documents and the element table and type
// letters the passes give them, the first paragraph pass on its own, the
// list entries of letter runs and check boxes, and the shapes of rule lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/tests/reformat_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

using reformat_test::analyse;
using reformat_test::document_fixture;
using reformat_test::text_lines;

using reformat_test::P1;
using reformat_test::P2;
using reformat_test::P3;
using reformat_test::P4;

struct element_fields {
  int type, first, last, first_indent, body_indent;
  uint32_t flags;
  bool operator==(const element_fields&) const = default;
};
std::ostream& operator<<(std::ostream& out, const element_fields& e) {
  return out << "{type " << e.type << ", lines " << e.first << "-" << e.last << ", indents " << e.first_indent << "/"
             << e.body_indent << ", flags " << std::hex << e.flags << std::dec << "}";
}

std::string letters_of(const reformat& engine) {
  std::string letters;
  for (const rt_line_s& line : engine.lines) letters += static_cast<char>(line.type_letter);
  return letters;
}

std::vector<element_fields> elements_of(const reformat& engine) {
  std::vector<element_fields> out;
  for (const rt_element_s& e : engine.elements)
    out.push_back({e.type, e.first_line, e.last_line, e.first_indent, e.body_indent, e.flags});
  return out;
}

TEST(ReformatBlocks, SmallDocumentsGiveTheirElements) {
  const struct {
    const char* name;
    text_lines text;
    std::string letters;
    std::vector<element_fields> elements;
  } cases[] = {
      // Full Justify is on by default: alignment bits 1.
      {"four-line paragraph after a blank", {"", P1, P2, P3, P4, ""}, "-PPPPS", {{1, 1, 4, 0, 0, 1}}},
      {"four-line paragraph after a text line", {"Overview of the plans", P1, P2, P3, P4}, "-PPPP",
       {{1, 1, 4, 0, 0, 1}}},
      {"three-line paragraph", {"", P1, P2, P4, ""}, "-PPPS", {{1, 1, 3, 0, 0, 1}}},
      // M is 65 here: the title is centred on 32 within 5 columns.
      {"centred heading", {"", "                              INTRODUCTION", "", P1, P2, P3, P4, ""}, "-HSPPPPS",
       {{1, 3, 6, 0, 0, 1}, {2, 1, 1, 0, 0, 0}}},
      // A left heading's wrapped lines are indented by 3.
      {"left heading", {"", "Introduction", "", P1, P2, P3, P4, ""}, "-HSPPPPS",
       {{1, 3, 6, 0, 0, 1}, {2, 1, 1, 0, 3, 0}}},
      {"page breaks", {"", P1, P2, P3, P4, "<PAGE>", "\f"}, "-PPPPBB",
       {{1, 1, 4, 0, 0, 1}, {6, 5, 5, 0, 0, 0}, {6, 6, 6, 0, 0, 0}}},
      // The rule splits the table block into two units around it.
      {"rule inside a loose table",
       {"Name            Jan        Feb        Mar", "Apples           10         20         30",
        "----------------------------------------", "Pears            40         50         60",
        "Plums            70         80         90"},
       "ttRtt",
       {{3, 0, 4, 0, 41, 0}, {5, 2, 2, 0, 40, 1}}},
      {"nothing recognised", {"some words", "more words"}, "--", {}},
  };
  for (const auto& c : cases) {
    document_fixture doc(c.text);
    reformat engine;
    ASSERT_EQ(analyse(&engine, &doc.document), 0) << c.name;
    EXPECT_EQ(letters_of(engine), c.letters) << c.name;
    EXPECT_EQ(elements_of(engine), c.elements) << c.name;
  }
}

TEST(ReformatBlocks, HeadingsKeepTheirWidthAndAlignment) {
  document_fixture doc({"", "                              INTRODUCTION", "", "Introduction", "", P1, P2, P3, P4, ""});
  reformat engine;
  ASSERT_EQ(analyse(&engine, &doc.document), 0);
  ASSERT_EQ(engine.elements.size(), 3u);
  // Left headings are taken in the pass before centred ones.
  const rt_element_s& left = engine.elements[1];
  const rt_element_s& centred = engine.elements[2];
  ASSERT_EQ(centred.first_line, 1);
  EXPECT_EQ(centred.value_5, RT_ALIGN_CENTRE);
  EXPECT_EQ(centred.value_4, 1);   // one blank line after
  EXPECT_EQ(centred.value_3, 80);  // the reflow margin replaces M
  ASSERT_EQ(left.first_line, 3);
  EXPECT_EQ(left.value_5, RT_ALIGN_LEFT);
}

// The first pass on its own: in density mode 0 a paragraph needs a blank
// line or the top of the range before it; mode 32 does not ask for one; a
// three-line block is left to the last pass.
TEST(ReformatBlocks, FirstParagraphPassNeedsFourLinesAndABreakBefore) {
  const struct {
    const char* name;
    text_lines text;
    int mode;
    int first_pass_elements;
  } cases[] = {
      {"top of the range", {P1, P2, P3, P4}, 0, 1},
      {"after a blank", {"", P1, P2, P3, P4}, 0, 1},
      {"after a text line", {"Overview of the plans", P1, P2, P3, P4}, 0, 0},
      {"after a text line, few blank lines", {"Overview of the plans", P1, P2, P3, P4}, 32, 1},
      {"three lines", {"", P1, P2, P4}, 0, 0},
  };
  for (const auto& c : cases) {
    document_fixture doc(c.text);
    reformat engine;
    engine.set_mapped_data(&doc.document);
    engine.first_line = 0;
    engine.last_line = static_cast<int>(c.text.size()) - 1;
    ASSERT_EQ(engine.create_tables(), 0);
    ASSERT_EQ(engine.collect_line_data(), 0);
    engine.collect_rough_margin_data();
    ASSERT_EQ(engine.collect_paragraphs(c.mode), 0);
    EXPECT_EQ(static_cast<int>(engine.elements.size()), c.first_pass_elements) << c.name;
    // The last pass takes every one of them.
    ASSERT_EQ(engine.collect_paragraphs(2), 0);
    ASSERT_EQ(engine.elements.size(), 1u) << c.name;
    EXPECT_EQ(engine.elements[0].last_line, static_cast<int>(c.text.size()) - 1) << c.name;
  }
}

TEST(ReformatBlocks, LetterItemsRunOnFromHToI) {
  document_fixture doc(
      {"a. Alpha", "b. Bravo", "c. Charlie", "d. Delta", "e. Echo", "f. Foxtrot", "g. Golf", "h. Hotel", "i. India"});
  reformat engine;
  ASSERT_EQ(analyse(&engine, &doc.document), 0);
  ASSERT_EQ(engine.list.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(engine.list[static_cast<size_t>(i)].no, i + 1);
    EXPECT_EQ(engine.list[static_cast<size_t>(i)].l_type & 0xFFFF, 0x5300 | (i + 1)) << "item " << i;
  }
  // The marker line's list bits follow the entry.
  EXPECT_EQ(engine.lines[8].flags & 0xFFFFu, 0x5309u);

  document_fixture alone({"a. Alpha", "i. India"});
  reformat other;
  ASSERT_EQ(analyse(&other, &alone.document), 0);
  ASSERT_EQ(other.list.size(), 2u);
  EXPECT_EQ(other.list[1].no, 1);
  EXPECT_EQ(other.list[1].l_type & 0xF00, 0x500);  // still lower-case Roman
}

TEST(ReformatBlocks, CheckBoxLinesBecomeListParagraphs) {
  document_fixture doc({"[X] Yes", "[ ] No"});
  reformat engine;
  ASSERT_EQ(analyse(&engine, &doc.document), 0);
  ASSERT_EQ(engine.list.size(), 2u);
  for (const rt_list_entry_s& entry : engine.list) {
    EXPECT_NE(entry.b_type & RT_BLOCK_CHECK_BOX, 0u);
    EXPECT_NE(entry.b_type & RT_BLOCK_CONFIRMED, 0u);
    EXPECT_EQ(entry.b_type & RT_BLOCK_KIND_MASK, RT_BLOCK_LIST_PARAGRAPH);
    EXPECT_EQ(entry.lp_p, 100);
    EXPECT_EQ(entry.l_i, 0);
  }
  // A single check box stays a candidate.
  document_fixture single({"[X] Yes", "", "Some other words here"});
  reformat other;
  ASSERT_EQ(analyse(&other, &single.document), 0);
  ASSERT_EQ(other.list.size(), 1u);
  EXPECT_EQ(other.list[0].b_type & RT_BLOCK_CONFIRMED, 0u);
}

TEST(ReformatBlocks, RuleShapes) {
  reformat engine;
  engine.average_right_margin = 80;  // W = 64
  const struct {
    std::string line;
    int shape;
  } cases[] = {
      {std::string(70, '='), 0x10001},
      {std::string(70, '-'), 0x1},
      {std::string(20, '-') + "   " + std::string(20, '-'), 0x80006},
      {"=====   =====", 0x90006},
      {"-----=====", 0},
      {"  " + std::string(10, '-'), 0x2},
      {std::string(10, '-'), 0x3},
      {std::string(10, '='), 0x10003},
      {std::string(50, '-'), 0},  // neither short nor full
      {"* * * * * * * * * * * * * * * * * * * *", 0x20000},
      {"    # # # # # # # # # # # # # # # #", 0x40002},
      {"--- *** ---", 0},
      {"----x----", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(engine.get_rule_type(c.line.c_str()), c.shape) << c.line;
}

TEST(ReformatBlocks, UnknownPassModesAreInternalErrors) {
  platform::ui_set_quiet(true);
  document_fixture doc({"text"});
  reformat engine;
  engine.set_mapped_data(&doc.document);
  engine.first_line = engine.last_line = 0;
  ASSERT_EQ(engine.create_tables(), 0);
  const int unknown = static_cast<int>(0xC6000001u);
  EXPECT_EQ(engine.collect_paragraphs(3), unknown);
  EXPECT_EQ(engine.collect_headings(2), unknown);
  EXPECT_EQ(engine.collect_rules(3), unknown);
  EXPECT_EQ(engine.collect_rules(1), 0);
  // The arrays are made once.
  EXPECT_EQ(engine.create_tables(), ERROR_CONDITION);
}

TEST(ReformatBlocks, ElementTypeLetters) {
  const char expected[] = "uPHtTRBSu";
  for (int type = 0; type <= 8; ++type) EXPECT_EQ(reformat::translate_element_type(type), expected[type]);
}

}  // namespace
