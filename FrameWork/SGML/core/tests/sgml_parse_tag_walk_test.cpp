// A walk over tags only (next_element) meets the same tags, with the same
// texts and places, as a walk over every item that keeps the tags, for
// texts with words, references, a '<' that starts no tag, comments, form
// feeds and ranges that end before, at, inside and after a tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

struct tag_seen {
  std::string text;
  int sx, sy, ex, ey;
  bool operator==(const tag_seen& other) const {
    return text == other.text && sx == other.sx && sy == other.sy && ex == other.ex && ey == other.ey;
  }
};

std::ostream& operator<<(std::ostream& out, const tag_seen& tag) {
  return out << tag.text << " (" << tag.sx << "," << tag.sy << ")-(" << tag.ex << "," << tag.ey << ")";
}

struct tag_walk_range {
  const char* text;
  int sx, sy, ex, ey;  // the range (-1: to the end)
};

const tag_walk_range tag_walk_cases[] = {
    {"ab <b>cd efg <i>x</i>", 0, 0, -1, -1},
    {"ab <b>cd efg <i>x</i>", 0, 0, 4, 0},
    {"ab <b>cd efg <i>x</i>", 0, 0, 3, 0},
    {"ab <b>cd efg <i>x</i>", 0, 0, 12, 0},
    {"ab <b>cd efg <i>x</i>", 0, 0, 13, 0},
    {"ab <b>cd efg <i>x</i>", 5, 0, 14, 0},
    {"one &amp; two &lt; a < b <p>\nthree <br> &#8217;\n<q>four</q> &amp", 0, 0, -1, -1},
    {"one &amp; two &lt; a < b <p>\nthree <br> &#8217;\n<q>four</q> &amp", 0, 1, 0, 2},
    {"one &amp; two &lt; a < b <p>\nthree <br> &#8217;\n<q>four</q> &amp", 0, 1, 1, 2},
    {"one &amp; two &lt; a < b <p>\nthree <br> &#8217;\n<q>four</q> &amp", 2, 0, 6, 1},
    {"<!-- <a href=x> --> text <a\nhref=y>link</a>\n<?pi <b> ?> <b>", 0, 0, -1, -1},
    {"<!-- <a href=x> --> text <a\nhref=y>link</a>\n<?pi <b> ?> <b>", 0, 0, 26, 0},
    {"x\n\f<img src=a>\n\f\ny <b>\n", 0, 0, -1, -1},
    {"x\n\f<img src=a>\n\f\ny <b>\n", 0, 1, 0, 3},
    {"\n\n\n   \n<b>\n\n", 0, 0, -1, -1},
    {"no tags at all, only words &amp; spaces\nand lines\n", 0, 0, -1, -1},
    {"<a><b><c>", 1, 0, -1, -1},
};

class TagWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.class_init(), 0);
    ASSERT_EQ(d.default_html(4, nullptr), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    p.set_sgml_element_class(&e);
  }
  void start(const tag_walk_range& row) {
    ASSERT_EQ(p.set_string(row.text), 0);
    ASSERT_EQ(p.set_data_range(row.sx, row.sy, row.ex, row.ey), 0);
  }
  tag_seen seen(const char* buffer) const {
    return {std::string(buffer, static_cast<size_t>(p.item_length)), p.item_start_x, p.item_start_y, p.item_end_x,
            p.item_end_y};
  }
  std::vector<tag_seen> by_items(const tag_walk_range& row) {
    start(row);
    std::vector<tag_seen> tags;
    char buffer[512];
    for (int guard = 0; guard < 10000 && p.next_item(buffer, sizeof buffer) == 0; ++guard)
      if (p.item_type == SPI_TYPE_TAG) tags.push_back(seen(buffer));
    return tags;
  }
  std::vector<tag_seen> by_elements(const tag_walk_range& row) {
    start(row);
    std::vector<tag_seen> tags;
    char buffer[512];
    for (int guard = 0; guard < 10000 && p.next_element(buffer, sizeof buffer) == 0; ++guard) {
      EXPECT_EQ(p.item_type, SPI_TYPE_TAG);
      tags.push_back(seen(buffer));
    }
    return tags;
  }
  dtd d;
  sgml_element e;
  sgml_parse p;
};

TEST_F(TagWalk, TagsAloneAreTheTagsOfEveryItem) {
  for (const tag_walk_range& row : tag_walk_cases) {
    const std::vector<tag_seen> expected = by_items(row);
    EXPECT_EQ(by_elements(row), expected)
        << row.text << " from (" << row.sx << "," << row.sy << ") to (" << row.ex << "," << row.ey << ")";
  }
  // The table reaches tags at all: the first text has two start tags and an end tag.
  EXPECT_EQ(by_items(tag_walk_cases[0]).size(), 3u);
}

// A walk that restarts at a tag it just read reads that tag again, as the
// rewriting walks do after writing a tag back.
TEST_F(TagWalk, ARestartAtATagReadsItAgain) {
  ASSERT_EQ(p.set_string("text <a href=x>one</a> more\n<img src=y> end"), 0);
  char buffer[512];
  ASSERT_EQ(p.next_element(buffer, sizeof buffer), 0);
  ASSERT_EQ(p.next_element(buffer, sizeof buffer), 0);
  EXPECT_EQ(seen(buffer).text, "</a>");
  const int x = p.item_start_x, y = p.item_start_y;
  ASSERT_EQ(p.set_data_range(x, y, -1, -1), 0);
  ASSERT_EQ(p.next_element(buffer, sizeof buffer), 0);
  EXPECT_EQ(seen(buffer), (tag_seen{"</a>", x, y, x + 4, y}));
  ASSERT_EQ(p.next_element(buffer, sizeof buffer), 0);
  EXPECT_EQ(seen(buffer).text, "<img src=y>");
  EXPECT_EQ(p.next_element(buffer, sizeof buffer), ERROR_EOD);
}

}  // namespace
