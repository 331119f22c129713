// A paragraph read into the style buffer from the tokenizer's text runs
// gives the characters, attribute sets and reading state it gives read word
// by word and blank by blank; long runs of one set are coded whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

struct style_reading_s {
  std::string text;
  std::string sets;  // every character's attribute set, byte for byte
  int pending_space, text_seen, pending_break;
  uint32_t last_element;
  int items;
};

class StyleRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(access.set_dtd(4), 0);
    style.set_sgml_access_class(&access);
    style.flags |= HS_QUIET;
  }
  // The content of the paragraph the text begins with, item by item, as
  // the block tool reads one.
  style_reading_s read(const std::string& html, bool runs, uint32_t extra_flags) {
    style_reading_s out{};
    EXPECT_EQ(access.set_string(html.c_str()), 0);
    style.flags = HS_QUIET | extra_flags;
    EXPECT_EQ(style.reset(), 0);
    access.parse.set_text_runs(runs ? 1 : 0);
    int rc = access.parse.next_item();
    EXPECT_EQ(rc, 0);
    while ((rc = access.parse.next_item()) == 0) {
      if (access.parse.item_type == SPI_TYPE_TAG && sgml_code::is_block_element(access.element.data.element)) break;
      EXPECT_GE(style.add_parsed_element(), 0);
      ++out.items;
    }
    access.parse.set_text_runs(0);
    const int n = style.get_buffer_size();
    out.text.assign(style.get_text_buffer(), static_cast<size_t>(n));
    out.sets.assign(reinterpret_cast<const char*>(style.get_attribute_buffer()),
                    static_cast<size_t>(n + 1) * sizeof(hs_attribute_s));
    out.pending_space = style.pending_space;
    out.text_seen = style.text_seen;
    out.pending_break = style.pending_break;
    out.last_element = style.last_element;
    return out;
  }
  sgml_access access;
  html_style style;
};

TEST_F(StyleRuns, ARunFoldsAsItsWordsAndBlanks) {
  struct row_s {
    const char* html;
    const char* folded;  // the text read with blanks folded
  };
  const row_s rows[] = {
      {"<p>one two  three\tfour</p>", "one two three four"},
      {"<p>A  b <b>c  d</b>  e <i> f g </i>h</p>", "A b c d e f g h"},
      {"<p>x<br>  y z<br>\n a b</p>", "x<BR> y z<BR> a b"},
      {"<p>one \vtwo three \v four \v\v five</p>", "one two three four five"},
      {"<p>a\vb c\fd e\bf g</p>", "a\vb c d e\bf g"},
      {"<p>w <!-- note --> x y <span class=k>z  z</span></p>", "w <!-- note --> x y z z"},
      {"<p>  lead   and trail  </p>", "lead and trail"},
      {"<p>&amp; a b &nbsp; c d</p>", "&amp; a b &nbsp; c d"},
      {"<p>first line  words\n   second line words\n\tthird</p>", "first line words second line words third"},
      {"<p><font color=red>red words here</font> plain words <u>under lined</u></p>",
       "red words here plain words under lined"},
  };
  for (const row_s& r : rows) {
    SCOPED_TRACE(r.html);
    const style_reading_s words = read(r.html, false, 0);
    const style_reading_s runs = read(r.html, true, 0);
    EXPECT_EQ(words.text, r.folded);
    EXPECT_EQ(runs.text, words.text);
    EXPECT_TRUE(runs.sets == words.sets) << "attribute sets differ";
    EXPECT_EQ(runs.pending_space, words.pending_space);
    EXPECT_EQ(runs.text_seen, words.text_seen);
    EXPECT_EQ(runs.pending_break, words.pending_break);
    EXPECT_EQ(runs.last_element, words.last_element);
    // White space kept: every blank goes in as it stands.
    const style_reading_s kept_words = read(r.html, false, HS_KEEP_WHITE_SPACE);
    const style_reading_s kept_runs = read(r.html, true, HS_KEEP_WHITE_SPACE);
    EXPECT_EQ(kept_runs.text, kept_words.text);
    EXPECT_TRUE(kept_runs.sets == kept_words.sets) << "attribute sets differ (white space kept)";
    EXPECT_EQ(kept_runs.pending_space, kept_words.pending_space);
    EXPECT_EQ(kept_runs.text_seen, kept_words.text_seen);
  }
  // The runs were read: fewer items for the same text.
  EXPECT_LT(read(rows[0].html, true, 0).items, read(rows[0].html, false, 0).items);
}

// Long runs are checked 16 characters at a time for blanks that fold: a
// second blank, a tab or another break at every place of a run of single-
// spaced words (about the edges of each 16 characters too) reads as it
// reads word by word.
TEST_F(StyleRuns, ABlankThatFoldsAnywhereInALongRun) {
  const std::string words = "ab cdefg hij klmnop qr stuvwxyz 0123 45678 9ABC DEFGH IJ KLMNO";
  for (const char* odd : {" ", "\t", "\v", "\f", "\r\n"}) {
    for (size_t at = 0; at <= words.size(); ++at) {
      const std::string html = "<p>" + words.substr(0, at) + odd + words.substr(at) + " end</p>";
      SCOPED_TRACE(testing::Message() << static_cast<int>(odd[0]) << " at " << at);
      const style_reading_s by_words = read(html, false, 0);
      const style_reading_s by_runs = read(html, true, 0);
      ASSERT_EQ(by_runs.text, by_words.text);
      ASSERT_TRUE(by_runs.sets == by_words.sets) << "attribute sets differ";
      ASSERT_EQ(by_runs.pending_space, by_words.pending_space);
    }
  }
  // Without anything to fold, the run is its own text.
  EXPECT_EQ(read("<p>" + words + "</p>", true, 0).text, words);
}

// The blank pending before a run goes in front of its first word, or not
// after a blank the buffer ends with (a tag's text keeps its own).
TEST_F(StyleRuns, TheBlankPendingBeforeARun) {
  for (const char* html : {"<p>a <b>b c</b></p>", "<p>a<b> b c</b></p>", "<p><img src=x> b c</p>",
                           "<p><b>x </b> y z</p>", "<p>&#160; y z</p>"}) {
    SCOPED_TRACE(html);
    const style_reading_s words = read(html, false, 0);
    const style_reading_s runs = read(html, true, 0);
    EXPECT_EQ(runs.text, words.text);
    EXPECT_TRUE(runs.sets == words.sets) << "attribute sets differ";
  }
}

// The coder passes long stretches of one set at once: a change of style,
// caret or selection anywhere in them, and the blank where the line breaks,
// are still met where they stand.
TEST_F(StyleRuns, ChangesInsideLongStretchesOfOneSet) {
  for (int at : {1, 2, 31, 32, 33, 34, 63, 64, 65, 66, 97, 98}) {
    SCOPED_TRACE(at);
    const std::string before(static_cast<size_t>(at), 'a'), after(static_cast<size_t>(100 - at), 'c');
    ASSERT_EQ(access.set_string(("<p>" + before + "<b>B</b>" + after + "</p>").c_str()), 0);
    style.flags = HS_QUIET;
    ASSERT_EQ(style.reset(), 0);
    // The caret inside the first stretch.
    ASSERT_EQ(style.add_block(nullptr, nullptr, 3 + at / 2, 0), 0);
    xStringPool pool;
    hs_coding_s coding{};
    ASSERT_GE(style.get_coded_block(&pool, nullptr, &coding, 0, -1, -1), 0);
    const int size = pool.get_pool_size();
    EXPECT_EQ(std::string(pool.get_string_pointer(0), static_cast<size_t>(size)), before + "<B>B</B>" + after);
    EXPECT_EQ(coding.caret_column, at / 2);
    EXPECT_EQ(coding.caret_line, 0);
  }
  // Words of one set past the code width break at the first blank there.
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  words += "end";
  ASSERT_EQ(access.set_string(("<p>" + words + "</p>").c_str()), 0);
  ASSERT_EQ(style.reset(), 0);
  ASSERT_EQ(style.add_block(nullptr, nullptr, -1, -1), 0);
  xStringPool pool;
  hs_coding_s coding{};
  coding.code_width = 52;
  ASSERT_GE(style.get_coded_block(&pool, nullptr, &coding, 0, -1, -1), 0);
  const std::string coded(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  EXPECT_EQ(coded.substr(0, coded.find('\n')), "word word word word word word word word word word word");
}

}  // namespace
