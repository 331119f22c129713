// A block read with the tokenizer's text runs gives the characters,
// attribute sets (selection and caret marks among them) and content area it
// gives read word by word and blank by blank, for every selection and caret
// on its lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/strings/text_find.h"
#include "Platform/user_interface.h"

namespace {

struct block_read_s {
  int result = 0;
  std::string text;
  std::string sets;  // every character's attribute set, byte for byte
  edit_area_s content{};
  int pending_space = 0, text_seen = 0;

  bool operator==(const block_read_s& o) const {
    return result == o.result && text == o.text && sets == o.sets && content.start_x == o.content.start_x &&
           content.start_y == o.content.start_y && content.end_x == o.content.end_x &&
           content.end_y == o.content.end_y && pending_space == o.pending_space && text_seen == o.text_seen;
  }
};

class StyleBlockRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(access.set_dtd(4), 0);
    style.set_sgml_access_class(&access);
  }
  block_read_s read(const std::string& html, bool runs, uint32_t extra_flags, edit_area_s* select, int caret_x,
                    int caret_y) {
    block_read_s out;
    EXPECT_EQ(access.set_string(html.c_str()), 0);
    EXPECT_EQ(style.reset(), 0);
    style.flags = HS_QUIET | extra_flags;
    access.parse.set_text_runs(runs ? 1 : 0);
    out.result = style.add_block(&out.content, select, caret_x, caret_y);
    access.parse.set_text_runs(0);
    const int n = style.get_buffer_size();
    out.text.assign(style.get_text_buffer(), static_cast<size_t>(n));
    out.sets.assign(reinterpret_cast<const char*>(style.get_attribute_buffer()),
                    static_cast<size_t>(n + 1) * sizeof(hs_attribute_s));
    out.pending_space = style.pending_space;
    out.text_seen = style.text_seen;
    return out;
  }
  sgml_access access;
  html_style style;
};

TEST_F(StyleBlockRuns, EverySelectionAndCaretMarksAsWordByWord) {
  const char* const documents[] = {
      "<p>one two three four five</p>",
      "<p>A  b <b>c  d</b>  e <i> f g </i>h</p>",
      "<p>tab\tbetween and\t\ttwo, a  double and   three</p>",
      "<p>x<br>  y z<br>\n a b</p>",
      "<p>&amp; a b &nbsp; c d &#233;t&eacute; e</p>",
      "<p>(12) The quick brown fox jumps over the <i>lazy</i> dog.</p>",
      "<p>first line words\n  second  line words\n\tthird line</p>",
      "<p>  lead   and trail  </p>",
      "<p>w <!-- note --> x y <span class=k>z  z</span> end</p>",
      "<p>a\vb c\fd e f</p>",
  };
  for (const char* html : documents) {
    // The columns of each line of the document.
    std::vector<int> widths;
    for (const char* at = html; *at;) {
      const char* end = at;
      while (*end && *end != '\n') ++end;
      widths.push_back(static_cast<int>(end - at));
      at = *end ? end + 1 : end;
    }
    const int lines = static_cast<int>(widths.size());
    for (const uint32_t extra : {0u, HS_KEEP_WHITE_SPACE}) {
      // No selection, a caret at every column of every line.
      for (int y = 0; y < lines; ++y)
        for (int x = 0; x <= widths[static_cast<size_t>(y)]; ++x) {
          const block_read_s words = read(html, false, extra, nullptr, x, y);
          const block_read_s runs = read(html, true, extra, nullptr, x, y);
          EXPECT_TRUE(runs == words) << html << " caret " << x << "," << y << " flags " << extra;
        }
      // Every selection from one column to another (on one line or across
      // lines), the caret at its end.
      for (int sy = 0; sy < lines; ++sy)
        for (int sx = 0; sx <= widths[static_cast<size_t>(sy)]; ++sx)
          for (int ey = sy; ey < lines; ++ey)
            for (int ex = ey == sy ? sx : 0; ex <= widths[static_cast<size_t>(ey)]; ++ex) {
              edit_area_s select{sx, sy, ex, ey};
              const block_read_s words = read(html, false, extra, &select, ex, ey);
              const block_read_s runs = read(html, true, extra, &select, ex, ey);
              EXPECT_TRUE(runs == words) << html << " select " << sx << "," << sy << " to " << ex << "," << ey
                                         << " flags " << extra << "\n"
                                         << words.text << "\n"
                                         << runs.text;
            }
    }
  }
}

}  // namespace
