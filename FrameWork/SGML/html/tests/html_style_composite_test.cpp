// Composite styles over ranges of many styles: the composite of a range,
// and of ranges accumulated over blocks, is what merging every character's
// style in turn gives, however often and in whatever order styles recur;
// applying a record changes each character as the bytewise masks do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

class CompositeRanges : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(access.set_dtd(4), 0);
    style.set_sgml_access_class(&access);
    style.flags |= HS_QUIET;
  }
  void build(const std::string& html) {
    ASSERT_EQ(access.set_string(html.c_str()), 0);
    ASSERT_EQ(style.reset(), 0);
    edit_area_s area{};
    ASSERT_GE(style.add_block(&area, nullptr, -1, -1), 0);
  }
  // The composite merged character by character, the first one applied.
  css_inline_s merged_one_by_one(int start, int end, css_inline_s* accumulated = nullptr) {
    const hs_attribute_s* sets = style.get_attribute_buffer();
    const int n = style.get_buffer_size();
    if (end < 0 || end > n) end = n;
    if (start < 0) start = 0;
    while (start < end && (sets[start].flags & HSA_MARKUP)) ++start;
    css_inline_s out{};
    if (accumulated) {
      out = *accumulated;
    } else {
      style.get_composite_apply(&out, start);
      ++start;
    }
    for (int i = start; i < end; ++i)
      if (!(sets[i].flags & HSA_MARKUP)) style.get_composite_merge(&out, i);
    return out;
  }
  sgml_access access;
  html_style style;
};

bool same_composite_record(const css_inline_s& a, const css_inline_s& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(CompositeRanges, EveryRangeMergesAsCharacterByCharacter) {
  const char* blocks[] = {
      "<p>a<b>b</b>a<i>c</i>a<b>b</b>a<u>d</u>a</p>",
      "<p><b>x<i>y</i>x</b><b>x</b><i>y</i></p>",
      "<p>a<font color=red>r</font>a<font color=blue>b</font>a<font color=red>r</font>g<font color=green>g</font></p>",
      // Ten styles, more than are remembered, then the first ones again.
      "<p><b>1</b><i>2</i><u>3</u><s>4</s><sub>5</sub><sup>6</sup><tt>7</tt><big>8</big><small>9</small>"
      "<font color=red>10</font><b>1</b><i>2</i></p>",
      "<p><b>all bold <i>some <u>under</u></i> bold</b></p>",
      "<p>plain <img src=x> plain <b>bold</b></p>",
  };
  for (const char* html : blocks) {
    SCOPED_TRACE(html);
    build(html);
    const int n = style.get_buffer_size();
    for (int start = 0; start < n; start += 3)
      for (int end = start + 1; end <= n; end += 2) {
        css_inline_s got{};
        ASSERT_EQ(style.get_composite_style(&got, 0, start, end), 0);
        EXPECT_TRUE(same_composite_record(got, merged_one_by_one(start, end))) << start << "-" << end;
      }
  }
  // Accumulated over blocks: each block merges into what the blocks before
  // gave.
  css_inline_s got{}, wanted{};
  bool first = true;
  for (const char* html : blocks) {
    build(html);
    ASSERT_EQ(style.get_composite_style(&got, first ? 0 : 1, -1, -1), 0);
    wanted = merged_one_by_one(-1, -1, first ? nullptr : &wanted);
    EXPECT_TRUE(same_composite_record(got, wanted)) << html;
    first = false;
  }
}

TEST_F(CompositeRanges, ApplyingARecordMasksEachCharacter) {
  build("<p>a<b>b</b><font color=red>c<i>d</i></font><u>e</u><span style=\"background-color:yellow\">g</span>f</p>");
  const int n = style.get_buffer_size();
  const std::vector<hs_attribute_s> before(style.get_attribute_buffer(), style.get_attribute_buffer() + n);
  css_inline_s record{};
  html_style::mixed_composite_style(&record);
  record.font_weight = 0x38000002;
  record.font_style = 0xFFFFFFFFu;  // not set: the italic goes
  record.decoration_line = 0xFFFFFFFFu;
  std::strcpy(record.background_color, "(default)");
  hs_attribute_s keep, add{};
  std::memset(&keep, 0xFF, sizeof keep);
  ASSERT_EQ(style.get_style_masks(&record, &keep, &add), 0);
  keep.flags = 0xFF;
  add.flags = 0;
  ASSERT_EQ(style.apply_composite_style(&record, 1, n - 1), 0);
  for (int i = 0; i < n; ++i) {
    hs_attribute_s expected = before[static_cast<size_t>(i)];
    if (i >= 1 && i < n - 1) html_style::attribute_mask_and_add(&expected, &keep, &add);
    EXPECT_EQ(std::memcmp(&style.get_attribute_buffer()[i], &expected, sizeof expected), 0) << i;
  }
  EXPECT_EQ(style.get_attribute_buffer()[1].font_weight, 2);
  EXPECT_EQ(style.get_attribute_buffer()[3].font_style, 0);
  EXPECT_EQ(style.get_attribute_buffer()[4].decoration_line, 0);
  EXPECT_EQ(style.get_attribute_buffer()[5].background_color, 0);
  EXPECT_NE(before[5].background_color, 0);
}


// Over blocks kept in a book: the composite accumulated with a memo of the
// styles merged (those naming no atom, the same in every block) is the one
// merged without it; a reading set back with masks is the reading set back
// and then masked; the masks shared by every block are those the block's
// own make, and a record naming a text or a measure has none.
TEST_F(CompositeRanges, BookReadingsWithMemoAndMasksAsOneByOne) {
  const char* blocks[] = {
      // One colour, then another at the same atom index of its own block.
      "<p><font color=red>red</font></p>",
      "<p><font color=blue>blue</font></p>",
      "<p>a<b>b</b>a<i>c</i></p>",
      "<p>a<font color=red>r</font><b>b</b></p>",
      "<p><b>1</b><i>2</i><u>3</u><s>4</s><sub>5</sub><sup>6</sup><tt>7</tt><big>8</big><small>9</small></p>",
      "<p>a<font color=blue>b</font><i>c</i>a</p>",
      "<p><span style=\"font-size: 12pt\">s</span><b>1</b>a</p>",
      "<p><b>1</b><i>2</i>a</p>",
  };
  hs_reading_book book;
  for (const char* html : blocks) {
    build(html);
    ASSERT_EQ(style.keep_reading(&book), 0);
  }
  struct range_s {
    int start, end;
  } ranges[] = {{-1, -1}, {1, 4}, {0, 2}, {2, -1}};
  for (const range_s& r : ranges) {
    css_inline_s got{}, wanted{};
    hs_composite_memo_s memo;
    for (size_t k = 0; k < book.size(); ++k) {
      ASSERT_EQ(style.set_reading(book, k), 0);
      const int accumulate = k == 0 ? 0 : 1;
      ASSERT_EQ(style.get_composite_style_of_reading(&got, accumulate, r.start, r.end, book, k, &memo), 0);
      ASSERT_EQ(style.get_composite_style(&wanted, accumulate, r.start, r.end), 0);
      EXPECT_TRUE(same_composite_record(got, wanted)) << blocks[k] << " " << r.start << "-" << r.end;
    }
  }

  css_inline_s bold{};
  html_style::mixed_composite_style(&bold);
  bold.font_weight = 0x38000002;
  bold.font_style = 0xFFFFFFFFu;
  std::strcpy(bold.background_color, "(default)");
  hs_attribute_s keep, add;
  ASSERT_EQ(html_style::shared_style_masks(&bold, &keep, &add), 0);
  for (size_t k = 0; k < book.size(); ++k) {
    ASSERT_EQ(style.set_reading(book, k), 0);
    const int n = style.get_buffer_size();
    hs_attribute_s own_keep, own_add{};
    std::memset(&own_keep, 0xFF, sizeof own_keep);
    ASSERT_EQ(style.get_style_masks(&bold, &own_keep, &own_add), 0);
    own_keep.flags = 0xFF;
    own_add.flags = 0;
    EXPECT_EQ(std::memcmp(&keep, &own_keep, sizeof keep), 0) << k;
    EXPECT_EQ(std::memcmp(&add, &own_add, sizeof add), 0) << k;
    for (const auto& [from, to] : {std::pair{0, n}, std::pair{1, n - 1}, std::pair{2, 3}, std::pair{n, n}}) {
      ASSERT_EQ(style.set_reading(book, k), 0);
      ASSERT_EQ(style.apply_composite_style(&bold, from, to), 0);
      const std::vector<hs_attribute_s> wanted(style.get_attribute_buffer(), style.get_attribute_buffer() + n + 1);
      ASSERT_EQ(style.set_reading(book, k, keep, add, from, to), 0);
      ASSERT_EQ(style.get_buffer_size(), n);
      for (int i = 0; i <= n; ++i)
        EXPECT_EQ(std::memcmp(&style.get_attribute_buffer()[i], &wanted[static_cast<size_t>(i)], sizeof wanted[0]), 0)
            << blocks[k] << " " << from << "-" << to << " @" << i;
    }
  }
  css_inline_s named = bold;
  std::strcpy(named.color, "green");
  EXPECT_EQ(html_style::shared_style_masks(&named, &keep, &add), ERROR_SOFT);
  named = bold;
  named.font_size = 0x50000000u | 12;
  EXPECT_EQ(html_style::shared_style_masks(&named, &keep, &add), ERROR_SOFT);
}

}  // namespace
