// Print image to HTML, inline and block: paragraphs from lines, blank
// lines and page ends between them, entities, wrapping, encodings by their
// marks, and input that is not text (NUL bytes, megabyte lines).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/print_image_html.h"

namespace {

// One conversion of bytes into memory: the HTML with its line ends as "\n".
struct pih_run {
  pih_run(const std::string& bytes, bool block, int width = 80) : data(bytes) {
    memory.assign(data.size() * 8 + 4096, 0);
    input.set_silent();
    input.give_pointer(data.data(), int(data.size()));
    output.set_silent();
    output.give_pointer(memory.data(), int(memory.size()));
    print_image_to_html converter;
    converter.input = &input;
    converter.output = &output;
    converter.wrap_width = width;
    result = block ? converter.stream_to_html_block() : converter.stream_to_html_inline();
    int used = 0;
    output.get_position(&used);
    for (int n = 0; n < used; ++n) {
      if (memory[size_t(n)] == '\r') continue;
      html += memory[size_t(n)];
    }
  }
  std::string data;
  std::vector<char> memory;
  iStream input;
  oStream output;
  int result = 0;
  std::string html;
};

TEST(PrintImageToHtml, ParagraphsInBothForms) {
  const struct {
    const char* input;
    const char* inline_form;
    const char* block_form;
  } cases[] = {
      {"", "", ""},
      {"\r\n   \r\n\t\r\n", "", ""},  // blank lines only
      {"A  B\r\nC\r\n\r\nD\r\n", "A B C D", "<p>A B C</p>\n\n<p>D</p>\n\n"},
      {"   lead\r\n  and\ttab\r\n", "lead and tab", "<p>lead and tab</p>\n\n"},
      {"caf\xe9 & <b>\r\n", "caf&eacute; &amp; &lt;b&gt;", "<p>caf&eacute; &amp; &lt;b&gt;</p>\n\n"},
      // A page end ends the paragraph; the pages after it are converted.
      {"one\r\n\ftwo\r\n", "one two", "<p>one</p>\n\n<p>two</p>\n\n"},
      {"one\r\n\r\n\f\r\ntwo\r\n\fthree", "one two three", "<p>one</p>\n\n<p>two</p>\n\n<p>three</p>\n\n"},
      {"a\fb", "a b", "<p>a</p>\n\n<p>b</p>\n\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pih_run(c.input, false).html, c.inline_form) << c.input;
    EXPECT_EQ(pih_run(c.input, true).html, c.block_form) << c.input;
  }
}

TEST(PrintImageToHtml, NulBytesInsideALineAreDropped) {
  const std::string input("x\0y\x01z\r\nnext\r\n", 13);
  EXPECT_EQ(pih_run(input, false).html, "xyz next");
  EXPECT_EQ(pih_run(input, true).html, "<p>xyz next</p>\n\n");
}

TEST(PrintImageToHtml, SeparatorsPastTheWidthEndTheLine) {
  // 21 characters, then a separator: a line end at width 20, a space at 21
  // (and a line end after the 25th).
  const std::string words = "abcdefghijklmnopqrstu vwx yz\r\n";
  EXPECT_EQ(pih_run(words, false, 20).html, "abcdefghijklmnopqrstu\nvwx yz");
  EXPECT_EQ(pih_run(words, false, 21).html, "abcdefghijklmnopqrstu vwx\nyz");
}

TEST(PrintImageToHtml, EncodingsByTheirMarks) {
  const struct {
    std::string input;
    const char* html;
  } cases[] = {
      {"\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x82\xAC", "caf&eacute; &euro;"},
      {std::string("\xFF\xFE" "a\0\xE9\0 \0=\xD8\0\xDE", 12), "a&eacute; &#128512;"},
      {std::string("\xFE\xFF\0b\0\xE9", 6), "b&eacute;"},
      {"plain \xE9", "plain &eacute;"},  // no mark: Windows-1252
  };
  for (const auto& c : cases) EXPECT_EQ(pih_run(c.input, false).html, c.html) << c.input;
}

TEST(PrintImageToHtml, MegabyteLinesPassWhole) {
  // One line of 3 MB words and one of 2 MB blanks between two words: the
  // words are kept, the blanks collapse, nothing is lost at the pieces'
  // joins.
  std::string long_line;
  for (int n = 0; n < 300000; ++n) long_line += "wordy ";
  const std::string input = long_line + "\r\n" + std::string(2 << 20, ' ') + "end\r\n";
  const pih_run run(input, true, 1 << 30);
  ASSERT_EQ(run.result, 0);
  std::string expected = "<p>";
  for (int n = 0; n < 300000; ++n) expected += n ? " wordy" : "wordy";
  expected += " end</p>\n\n";
  EXPECT_EQ(run.html, expected);
}

TEST(PrintImageToHtml, AFullOutputIsAnError) {
  std::string data = "some words here\r\n";
  iStream input;
  input.set_silent();
  input.give_pointer(data.data(), int(data.size()));
  char small[8] = {};
  oStream output;
  output.set_silent();
  output.give_pointer(small, int(sizeof small));
  print_image_to_html converter;
  converter.input = &input;
  converter.output = &output;
  EXPECT_LT(converter.stream_to_html_block(), 0);
}

}  // namespace
