// Styled text blocks: building from parsed HTML (blanks, BR, the style
// stack, selection and caret), atoms, translation of elements and
// text-attribute words, composite styles, normalizers and positions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/text_find.h"
#include "Platform/user_interface.h"

namespace {

class Block : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(access.set_dtd(4), 0);
    style.set_sgml_access_class(&access);
    style.flags |= HS_QUIET;
    ASSERT_EQ(style.reset(), 0);
  }
  // Collects the content of the paragraph that the text begins with.
  int build(const char* html, edit_area_s* select = nullptr, int caret_x = -1, int caret_y = -1) {
    EXPECT_EQ(access.set_string(html), 0);
    EXPECT_EQ(style.reset(), 0);
    return style.add_block(&area, select, caret_x, caret_y);
  }
  std::string text() { return std::string(style.get_text_buffer(), static_cast<size_t>(style.get_buffer_size())); }
  const hs_attribute_s& at(int i) { return style.get_attribute_buffer()[i]; }
  std::string atom_text(int index) {
    char buffer[256] = "";
    style.get_atom(index, buffer, sizeof buffer);
    return buffer;
  }
  unsigned long atom_value(int index) {
    unsigned long value = 0;
    EXPECT_EQ(style.get_atom(index, &value), 0);
    return value;
  }
  sgml_access access;
  html_style style;
  edit_area_s area{};
};

TEST_F(Block, BlanksKeepTheAttributesOfTheTextBeforeThem) {
  ASSERT_EQ(build("<p>A <b>bold </b>word</p>"), 0);
  ASSERT_EQ(text(), "A bold word");
  const int weights[] = {0, 0, 2, 2, 2, 2, 2, 0, 0, 0, 0};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(at(i).font_weight, weights[i]) << i;
  // The block's content runs from the end of <p> to the start of </p>.
  EXPECT_EQ(area.start_x, 3);
  EXPECT_EQ(area.end_x, 21);

  // A blank between two opening tags with no text between them goes to the
  // next word; a blank at the very start is dropped.
  ASSERT_EQ(build("<p> x<b> <i>y</i></b></p>"), 0);
  ASSERT_EQ(text(), "x y");
  EXPECT_EQ(at(1).font_weight, 2);
  EXPECT_EQ(at(1).font_style, 2);
  // Runs of white space split by tags collapse into one blank, which keeps
  // the attributes of the text before it.
  ASSERT_EQ(build("<p>x <b> <i>y</i></b></p>"), 0);
  ASSERT_EQ(text(), "x y");
  EXPECT_EQ(at(1).font_weight, 0);
}

// A text item that opens with a vertical tab or a form feed keeps its
// word: the white space before it is a blank.
TEST_F(Block, WordsAfterAVerticalTabOrAFormFeedStay) {
  struct row {
    const char* html;
    const char* text;
  } rows[] = {
      {"<p>The template \vdi`</p>", "The template di`"},
      {"<p>one\ftwo</p>", "one two"},
      {"<p>\fword</p>", "word"},
      {"<p>a <b>\v\vb</b></p>", "a b"},
  };
  for (const row& r : rows) {
    ASSERT_EQ(build(r.html), 0) << r.html;
    EXPECT_EQ(text(), r.text) << r.html;
  }
}

TEST_F(Block, TextBlocksWithOrWithoutTheirStartTag) {
  style.flags |= HS_STRING_MODE;
  struct row {
    const char* html;
    const char* text;
  };
  const row rows[] = {
      {"One <b>two</b>", "One two"},
      // The block's own start tag opens the content instead of ending it.
      {"<p>One <b>two</b></p>", "One two"},
      {"<p>One</p><p>Two</p>", "One"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(build(r.html), 0) << r.html;
    EXPECT_EQ(text(), r.text) << r.html;
  }
}

TEST_F(Block, ClosingTagsAndLineBreaks) {
  // An unmatched closing tag changes nothing; closing an outer element
  // pops the inner ones.
  ASSERT_EQ(build("<p><b>a</i>b<i>c</b>d</p>"), 0);
  ASSERT_EQ(text(), "abcd");
  EXPECT_EQ(at(1).font_weight, 2);
  EXPECT_EQ(at(2).font_style, 2);
  EXPECT_EQ(at(3).font_weight, 0);
  EXPECT_EQ(at(3).font_style, 0);
  hs_add_stack_s top{};
  EXPECT_EQ(style.get_stack_record(&top), ERROR_EOD);

  // A BR followed by a line end marks the next character for a new line.
  ASSERT_EQ(build("<p>a<br>\nb</p>"), 0);
  ASSERT_EQ(text(), "a<BR> b");
  EXPECT_EQ(at(1).flags, HSA_MARKUP);
  EXPECT_EQ(at(5).flags, HSA_NEW_LINE);
  EXPECT_EQ(at(6).flags, 0);

  // A block element inside the block ends it; none at the start is refused.
  ASSERT_EQ(build("<p>a<div>b</div>"), 0);
  EXPECT_EQ(text(), "a");
  EXPECT_EQ(build("a<p>b"), ERROR_CONDITION);
}

TEST_F(Block, SelectionAndCaretFollowTheSource) {
  edit_area_s select{6, 0, 8, 0};
  ASSERT_EQ(build("<p>abcdefgh</p>", &select, 5, 0), 0);
  ASSERT_EQ(text(), "abcdefgh");
  int start = 0, end = 0, caret = 0;
  EXPECT_EQ(style.get_select_positions(&start, &end), 0);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(style.get_caret_position(&caret), 0);
  EXPECT_EQ(caret, 2);
  ASSERT_EQ(build("<p>abc</p>"), 0);
  EXPECT_EQ(style.get_select_positions(&start, &end), ERROR_SOFT);
  EXPECT_EQ(style.get_caret_position(&caret), ERROR_SOFT);
  EXPECT_EQ(caret, 3);
}

TEST_F(Block, AtomsAreSharedAndLimited) {
  uint8_t first = 0, again = 0, value = 0;
  ASSERT_EQ(style.set_atom("Red", &first), 0);
  ASSERT_EQ(style.set_atom("rED", &again), 0);
  EXPECT_EQ(first, again);
  ASSERT_EQ(style.set_atom(0x38000002ul, &value), 0);
  EXPECT_NE(value, first);
  unsigned long word = 0;
  char small[3];
  EXPECT_EQ(style.get_atom(first, &word), ERROR_CONDITION);  // a text, not a value
  EXPECT_EQ(style.get_atom(200, small, sizeof small), ERROR_CONDITION);
  EXPECT_EQ(style.get_atom(first, small, sizeof small), ERROR_OVERFLOW);
  EXPECT_STREQ(small, "Re");
  for (int i = 3; i <= 254; ++i) {
    uint8_t index = 0;
    ASSERT_EQ(style.set_atom(("face" + std::to_string(i)).c_str(), &index), 0) << i;
    EXPECT_EQ(index, i);
  }
  uint8_t refused = 0;
  EXPECT_EQ(style.set_atom("one too many", &refused), ERROR_OVERFLOW + 0x101);
  EXPECT_EQ(style.set_atom("face7", &refused), 0);  // an existing text still resolves
  EXPECT_EQ(refused, 7);
  ASSERT_EQ(style.reset(), 0);
  EXPECT_EQ(style.set_atom("fresh", &refused), 0);
  EXPECT_EQ(refused, 1);
}

TEST_F(Block, ElementsFoldIntoTheSet) {
  ASSERT_EQ(build("<p><font size=3 face=Arial color=red>a</font><font size=+2>b</font><font size=-1>c</font>"
                  "<font size=12pt>d</font><s><u>e</u></s><u><s>f</s></u><b style='font-weight:normal'>g</b>"
                  "<b style='font-weight:550'>h</b><sup>i</sup><tt>j</tt><del cite=x.html>k</del>"
                  "<span class=c id=n style='margin-top:4px'>l</span></p>"),
            0);
  ASSERT_EQ(text(), "abcdefghijkl");
  EXPECT_EQ(atom_value(at(0).font_size), 0x38000003u);
  EXPECT_EQ(atom_text(at(0).font_family), "Arial");
  EXPECT_EQ(atom_text(at(0).color), "red");
  EXPECT_EQ(atom_value(at(1).font_size), 0x38000008u);
  EXPECT_EQ(atom_value(at(2).font_size), 0x38000009u);
  EXPECT_EQ(at(3).font_size != 0 && atom_value(at(3).font_size) != 0x38000008u, true);
  EXPECT_EQ(at(4).decoration_line, 4);
  EXPECT_EQ(at(5).decoration_line, 4);
  EXPECT_EQ(at(6).font_weight, 1);  // the CSS slot wins over B
  EXPECT_EQ(at(7).font_weight, 2);  // a number is no keyword: B's weight stays
  EXPECT_EQ(atom_value(at(8).vertical_align), 0x38000006u);
  EXPECT_EQ(atom_text(at(9).font_family), "Monospace");
  EXPECT_EQ(at(10).deleted, 1);
  EXPECT_EQ(atom_text(at(10).cite_atom), "x.html");
  EXPECT_EQ(atom_text(at(11).class_atom), "c");
  EXPECT_EQ(atom_text(at(11).id_atom), "n");
  EXPECT_NE(style.flags & HS_HAD_ID, 0u);
  hs_ex_css_s box{};
  ASSERT_EQ(style.get_atom(at(11).box_atom, &box), 0);
  EXPECT_EQ(box.has_data, 1);
  EXPECT_NE(box.margin[0], 0u);
}

TEST_F(Block, TextAttributeWords) {
  struct row {
    unsigned long word;
    uint8_t weight, line, line_style, transform, variant;
  };
  const row rows[] = {
      {TA_BOLD | TA_UL_DOUBLE, 2, 1, 2, 0, 0},
      {TA_UL_DOUBLE | TA_LT_SINGLE, 0, 2, 2, 0, 0},
      {TA_UL_OVERLINE, 0, 3, 0, 0, 0},
      {TA_UL_THICK | TA_TC_UPPER, 0, 1, 0, 2, 0},
      {TA_TC_SMALL_CAPS | TA_TC_LOWER, 0, 0, 0, 0, 2},
      {TA_ITALIC | TA_HIDDEN, 0, 0, 0, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.word);
    ASSERT_EQ(style.set_text_style(r.word), 0);
    EXPECT_EQ(style.current_attributes.font_weight, r.weight);
    EXPECT_EQ(style.current_attributes.decoration_line, r.line);
    EXPECT_EQ(style.current_attributes.decoration_style, r.line_style);
    EXPECT_EQ(style.current_attributes.text_transform, r.transform);
    EXPECT_EQ(style.current_attributes.font_variant, r.variant);
    EXPECT_EQ(style.current_attributes.font_style, 0);
  }
  ASSERT_EQ(style.set_text_style(11ul | TA_VP_SUBSCRIPT), 0);
  EXPECT_EQ(atom_text(style.current_attributes.color), "Red");
  EXPECT_EQ(atom_value(style.current_attributes.vertical_align), 0x38000005u);
  ASSERT_EQ(style.set_text_style(0x10ul), 0);  // a palette colour has no name
  EXPECT_EQ(style.current_attributes.color, 0);
}

TEST_F(Block, CompositeStyles) {
  ASSERT_EQ(build("<p><font color=red>ab</font><img src=x><font color=blue>c</font></p>"), 0);
  css_inline_s record{};
  ASSERT_EQ(style.get_composite_style(&record, 0, 0, 2), 0);
  EXPECT_STREQ(record.color, "red");
  EXPECT_EQ(record.font_weight, 0xFFFFFFFFu);
  ASSERT_EQ(style.get_composite_style(&record, 0, -1, -1), 0);
  EXPECT_STREQ(record.color, "(mixed)");
  EXPECT_STREQ(record.font_family, "(default)");
  // Only markup: the set of the character after the range.
  const int image_end = 2 + static_cast<int>(std::strlen("<IMG SRC=\"x\">"));
  ASSERT_EQ(style.get_composite_style(&record, 0, 2, image_end), 0);
  EXPECT_STREQ(record.color, "blue");
  ASSERT_EQ(style.get_composite_style(&record, 0, style.get_buffer_size(), -1), 0);
  EXPECT_STREQ(record.color, "(default)");

  // A mixed record with only the weight set changes only byte 7.
  hs_attribute_s before[3];
  std::memcpy(before, style.get_attribute_buffer(), sizeof before);
  html_style::mixed_composite_style(&record);
  record.font_weight = 0x38000002;
  ASSERT_EQ(style.apply_composite_style(&record, 0, 3), 0);
  for (int i = 0; i < 3; ++i) {
    hs_attribute_s expected = before[i];
    expected.font_weight = 2;
    EXPECT_EQ(html_style::attribute_is_same(&at(i), &expected), 1) << i;
  }
}

TEST_F(Block, CompositeRecordsAndElements) {
  ASSERT_EQ(build("<p><span style='color:red;font-weight:bold;font-size:12pt'>a</span></p>"), 0);
  css_inline_s cleared{};
  html_style::clear_composite_style(&cleared);
  // Write into a fresh element: the record's seventeen properties come and go.
  auto live = [&] {
    int count = 0;
    for (int i = 0; i < access.element.data.parameter_count; ++i)
      if (access.element.data.parameters[i].token && !(access.element.data.parameters[i].flags & SGML_PARAM_DELETED))
        ++count;
    return count;
  };
  css_inline_s record{};
  ASSERT_EQ(style.get_composite_style(&record, 0, -1, -1), 0);
  access.element.clear_element(0x10000066);
  ASSERT_EQ(style.style_to_element(&record, 0), 0);
  EXPECT_EQ(live(), 3);
  css_inline_s back{};
  ASSERT_EQ(style.element_to_style(&back), 0);
  EXPECT_STREQ(back.color, "red");
  EXPECT_EQ(back.font_weight, record.font_weight);
  EXPECT_EQ(back.font_size, record.font_size);
  ASSERT_EQ(style.style_to_element(&cleared, 0x1), 0);
  EXPECT_EQ(live(), 3);
  ASSERT_EQ(style.style_to_element(&cleared, 0x10), 0);
  EXPECT_EQ(live(), 3);
  ASSERT_EQ(style.style_to_element(&cleared, 0), 0);
  EXPECT_EQ(live(), 0);
  // An attribute set goes back as CSS properties.
  access.element.clear_element(0x10000066);
  ASSERT_EQ(style.style_to_element(&at(0), nullptr), 0);
  EXPECT_EQ(live(), 3);
}

TEST_F(Block, Normalizers) {
  hs_attribute_s set{};
  set.font_weight = 1;
  set.font_style = 246;
  set.decoration_line = 246;
  set.text_transform = 4;
  set.underline_style = 8;
  set.background_color = 1;
  ASSERT_EQ(style.add_item("ab", set, 0), 0);
  set.decoration_line = 1;
  set.font_style = 1;
  ASSERT_EQ(style.add_item("c", set, 0), 0);
  ASSERT_EQ(style.normalize_underline_style(), 0);
  EXPECT_EQ(at(0).underline_style, 8);  // the line is not underline
  EXPECT_EQ(at(2).underline_style, 0);
  EXPECT_EQ(at(2).decoration_style, 5);
  ASSERT_EQ(style.normalize_font_style(), 0);
  EXPECT_EQ(at(2).font_style, 0);
  ASSERT_EQ(style.normalize_none_normal_styles(), 0);
  EXPECT_EQ(at(0).font_weight, 0);
  EXPECT_EQ(at(0).font_style, 0);
  EXPECT_EQ(at(0).decoration_line, 0);
  EXPECT_EQ(at(0).text_transform, 0);
  // Only the selection when there is one.
  style.get_attribute_buffer()[2].flags |= HSA_SELECTED;
  ASSERT_EQ(style.normalize_remove_background(), 0);
  EXPECT_EQ(at(0).background_color, 1);
  EXPECT_EQ(at(2).background_color, 0);
  ASSERT_EQ(style.normalize_text_decoration(3), 0);
  EXPECT_EQ(at(2).decoration_line, 3);
}

TEST_F(Block, Positions) {
  struct row {
    const char* text;
    int forward_from_0, backward_from_end;
  };
  const row rows[] = {
      {"x&nbsp; ", 0, 1}, {"   ", 3, 1}, {"", 0, 0}, {"&nbsp;&#9; y&#160;", 11, 12}, {"ab", 0, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    ASSERT_EQ(style.reset(), 0);
    ASSERT_EQ(style.add_item(r.text, 0), 0);
    EXPECT_EQ(style.move_forward_to_text(-5), r.forward_from_0);
    EXPECT_EQ(style.move_backward_to_text(-1), r.backward_from_end);
  }
  ASSERT_EQ(style.reset(), 0);
  ASSERT_EQ(style.add_item("abcdef", 0), 0);
  EXPECT_EQ(style.set_buffer_size(7), ERROR_EOD);
  EXPECT_EQ(style.set_buffer_size(6), 6);
  EXPECT_EQ(style.shift_text(6, 1), ERROR_RANGE);
  EXPECT_EQ(style.shift_text(1, -2), ERROR_RANGE);
  EXPECT_EQ(style.shift_text(2, -1), 0);
  EXPECT_EQ(text(), "acdef");
  // Growing past the first block moves the whole tail.
  ASSERT_EQ(style.shift_text(1, 5000), 0);
  EXPECT_EQ(style.get_buffer_size(), 5005);
  EXPECT_EQ(std::string(style.get_text_buffer() + 5001), "cdef");
}

// A kept reading set back after another block was read stands for the
// block read again: the same characters, sets, atoms, selection and caret,
// the same coded text, before and after a style is applied over it.
TEST_F(Block, AKeptReadingStandsForTheBlockReadAgain) {
  struct row {
    const char* html;
    edit_area_s select;
    int caret_x, caret_y;
  } rows[] = {
      {"<p>plain text</p>", {0, 0, 0, 0}, -1, -1},
      {"<p id=\"k\" class=\"c\">a <span style=\"color: red; font-size: 12pt\">red &amp; big</span> b</p>", {5, 0, 40, 0}, 8, 0},
      {"<p>one\n  <b>two</b>\n<i>three</i> <!-- note --> four</p>", {2, 1, 3, 2}, 1, 2},
      {"<p><font color=blue face=\"Arial\"><u>x</u></font><br>y<img src=\"z.png\"></p>", {0, 0, 60, 0}, 3, 0},
      {"<td>cell <s>struck</s></td>", {4, 0, 15, 0}, -1, -1},
  };
  const char* other = "<p><b><i>a longer block read in between, so that the buffers hold more than the kept one "
                      "<span style=\"color: green\">and other atoms</span></i></b></p>";
  css_inline_s bold{};
  html_style::mixed_composite_style(&bold);
  bold.font_weight = 0x38000002;
  const auto coded = [this](html_style& s) {
    xStringPool pool;
    EXPECT_GE(s.get_coded_block(&pool, nullptr, nullptr, 0, -1, -1), 0);
    return std::string(pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "",
                       static_cast<size_t>(pool.get_pool_size()));
  };
  // Every row's reading is kept in one book too, and set back from it
  // afterwards, the last first, as a command writes its blocks.
  struct expected_s {
    std::string text;
    std::vector<hs_attribute_s> sets;
    std::string coded, bold;
  };
  hs_reading_book book;
  std::vector<expected_s> expected;
  for (const row& r : rows) {
    edit_area_s select = r.select;
    ASSERT_EQ(build(r.html, &select, r.caret_x, r.caret_y), 0) << r.html;
    ASSERT_EQ(style.keep_reading(&book), 0);
    const std::string first_text = text();
    const int n = style.get_buffer_size();
    std::vector<hs_attribute_s> first_sets(style.get_attribute_buffer(), style.get_attribute_buffer() + n + 1);
    int first_start = -1, first_end = -1, first_caret = -1;
    const int first_selected = style.get_select_positions(&first_start, &first_end);
    const int first_has_caret = style.get_caret_position(&first_caret);
    hs_reading_s kept;
    ASSERT_EQ(style.keep_reading(&kept), 0);
    const std::string first_coded = coded(style);
    ASSERT_EQ(style.apply_composite_style(&bold, 0, n), 0);
    const std::string first_bold = coded(style);
    expected.push_back({first_text, first_sets, first_coded, first_bold});

    ASSERT_EQ(build(other), 0);
    ASSERT_GT(style.get_buffer_size(), n);
    ASSERT_EQ(style.set_reading(kept), 0) << r.html;
    EXPECT_EQ(text(), first_text) << r.html;
    ASSERT_EQ(style.get_buffer_size(), n);
    EXPECT_EQ(std::strlen(style.get_text_buffer()), static_cast<size_t>(n)) << r.html;
    for (int i = 0; i <= n; ++i)
      EXPECT_EQ(std::memcmp(&at(i), &first_sets[static_cast<size_t>(i)], sizeof(hs_attribute_s)), 0) << r.html << " " << i;
    int start = -1, end = -1, caret = -1;
    EXPECT_EQ(style.get_select_positions(&start, &end), first_selected) << r.html;
    EXPECT_EQ(std::vector<int>({start, end}), std::vector<int>({first_start, first_end})) << r.html;
    EXPECT_EQ(style.get_caret_position(&caret), first_has_caret) << r.html;
    EXPECT_EQ(caret, first_caret) << r.html;
    EXPECT_EQ(coded(style), first_coded) << r.html;
    ASSERT_EQ(style.apply_composite_style(&bold, 0, n), 0);
    EXPECT_EQ(coded(style), first_bold) << r.html;
  }
  // A reading that was never taken is refused.
  EXPECT_EQ(style.set_reading(hs_reading_s{}), ERROR_PARAMETER);

  ASSERT_EQ(book.size(), expected.size());
  ASSERT_EQ(build(other), 0);
  for (size_t k = book.size(); k-- > 0;) {
    const expected_s& e = expected[k];
    ASSERT_EQ(style.set_reading(book, k), 0) << k;
    EXPECT_EQ(text(), e.text) << k;
    const int n = style.get_buffer_size();
    ASSERT_EQ(static_cast<size_t>(n) + 1, e.sets.size()) << k;
    for (int i = 0; i <= n; ++i)
      EXPECT_EQ(std::memcmp(&at(i), &e.sets[static_cast<size_t>(i)], sizeof(hs_attribute_s)), 0) << k << " " << i;
    EXPECT_EQ(coded(style), e.coded) << k;
    ASSERT_EQ(style.apply_composite_style(&bold, 0, n), 0);
    EXPECT_EQ(coded(style), e.bold) << k;
    // A style applied a run at a time over the reading gives every
    // character the set it takes one by one, over ranges that cut runs.
    const int ranges[][2] = {{0, n}, {1, n - 1}, {n / 3, 2 * n / 3}, {n / 2, n / 2}, {-1, -1}, {2, n + 5}, {n - 1, -3}};
    for (const auto& range : ranges) {
      ASSERT_EQ(style.set_reading(book, k), 0);
      ASSERT_EQ(style.apply_composite_style(&bold, range[0], range[1]), 0);
      const std::vector<hs_attribute_s> one_by_one(style.get_attribute_buffer(), style.get_attribute_buffer() + n + 1);
      ASSERT_EQ(style.set_reading(book, k), 0);
      ASSERT_EQ(style.apply_composite_style_to_reading(&bold, range[0], range[1], book, k), 0);
      for (int i = 0; i <= n; ++i)
        EXPECT_EQ(std::memcmp(&at(i), &one_by_one[static_cast<size_t>(i)], sizeof(hs_attribute_s)), 0)
            << k << " " << range[0] << ".." << range[1] << " at " << i;
    }
    // The buffer must hold the reading asked for.
    if (k > 0 && expected[k - 1].text.size() != e.text.size()) {
      EXPECT_EQ(style.apply_composite_style_to_reading(&bold, 0, n, book, k - 1), ERROR_PARAMETER);
      css_inline_s unused{};
      EXPECT_EQ(style.get_composite_style_of_reading(&unused, 0, 0, n, book, k - 1), ERROR_PARAMETER);
    }
    // The composite taken a run at a time is the one taken character by
    // character, fresh and folded into one already holding other styles.
    ASSERT_EQ(style.set_reading(book, k), 0);
    for (const auto& range : ranges) {
      for (int accumulate = 0; accumulate < 2; ++accumulate) {
        css_inline_s by_char{}, by_run{};
        if (accumulate) {
          html_style::clear_composite_style(&by_char);
          by_char.font_weight = 0x38000002;
          by_run = by_char;
        }
        ASSERT_EQ(style.get_composite_style(&by_char, accumulate, range[0], range[1]), 0);
        ASSERT_EQ(style.get_composite_style_of_reading(&by_run, accumulate, range[0], range[1], book, k), 0);
        EXPECT_EQ(std::memcmp(&by_char, &by_run, sizeof by_char), 0)
            << k << " " << range[0] << ".." << range[1] << " " << accumulate;
      }
    }
  }
  // Taking the last reading out leaves the others as they were.
  const size_t held = book.bytes();
  book.drop_last();
  EXPECT_EQ(book.size(), expected.size() - 1);
  EXPECT_LT(book.bytes(), held);
  EXPECT_EQ(style.set_reading(book, book.size()), ERROR_PARAMETER);
  ASSERT_EQ(style.set_reading(book, 0), 0);
  EXPECT_EQ(text(), expected[0].text);
  book.clear();
  EXPECT_EQ(book.bytes(), 0u);
  EXPECT_EQ(style.set_reading(book, 0), ERROR_PARAMETER);
}

TEST_F(Block, MisuseIsRefused) {
  html_style unbound;
  unbound.flags |= HS_QUIET;
  EXPECT_EQ(html_style::is_valid_class(&unbound), 1);
  EXPECT_EQ(html_style::is_valid_class(nullptr), 0);
  EXPECT_EQ(unbound.add_block(nullptr, nullptr, 0, 0), ERROR_CONDITION);
  EXPECT_EQ(unbound.add_tag(), ERROR_PARAMETER + 1);
  EXPECT_EQ(unbound.add_parsed_element(), ERROR_PARAMETER + 1);
  ASSERT_EQ(access.set_string("<p>"), 0);
  ASSERT_EQ(access.parse.next_item(), 0);
  EXPECT_EQ(style.add_parsed_element(), ERROR_PARAMETER + 1);
  EXPECT_EQ(style.add_element(), ERROR_PARAMETER + 1);
}

}  // namespace
