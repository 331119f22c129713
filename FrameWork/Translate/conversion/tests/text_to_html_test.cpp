// text_to_html: the preformatted and simple forms, byte-order marks, tab
// sizes, escapes, the options' styles and broken input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/text_to_html.h"

namespace {

// Sizes set the top bit and hold hundredths of a point below it: 0x320 is 800, written as 8pt, and
// 0x44C is 1100, written as 11pt. Mode 0 gives the preformatted form and mode 1 the simple one.
// Names, classes and margins stay zero, so the tests set only what they look at.
tth_options_s tth_defaults(int mode, int tab = 8) {
  tth_options_s o{};
  o.conversion_mode = mode;
  o.tab_size = tab;
  o.preformatted_font_size = 0x80000320u;
  o.simple_font_size = 0x8000044Cu;
  return o;
}

// The HTML of `text`, its CR LF line ends read as CR. The default DTD of the
// process writes lower-case tags.
std::string tth_convert(const std::string& text, const tth_options_s& options, int* code = nullptr,
                        uint32_t flags = 0) {
  iStream in;
  in.give_pointer(text.data(), static_cast<int>(text.size()));
  // The block has to hold the longest output of these tests, the 3 MB line further down with its
  // markup.
  std::vector<char> memory(1 << 22, 0);
  oStream out;
  out.give_pointer(memory.data(), static_cast<int>(memory.size()));
  text_to_html converter;
  converter.input_stream = &in;
  converter.output_stream = &out;
  converter.options = options;
  const int result = converter.stream_to_html("Text to HTML", flags);
  if (code) *code = result;
  else EXPECT_EQ(result, 0);
  int position = 0;
  out.get_position(&position);
  std::string raw(memory.data(), static_cast<size_t>(position)), plain;
  // Only a line feed right after a carriage return is dropped, so expected strings can use "\r" on
  // its own.
  for (size_t n = 0; n < raw.size(); ++n)
    if (!(raw[n] == '\n' && n && raw[n - 1] == '\r')) plain += raw[n];
  return plain;
}

// What lies between the PRE tag's end and "</pre>".
std::string tth_pre_content(const std::string& html) {
  // The search for ">\r" starts at the PRE tag, since the html and head tags before it end the
  // same way; adding 2 steps over that pair. The HTML has to contain a PRE element.
  const size_t open = html.find("<pre");
  const size_t start = html.find(">\r", open) + 2;
  return html.substr(start, html.find("</pre>") - start);
}

TEST(TextToHtml, PreformattedContent) {
  struct row_s {
    const char* name;
    std::string input;
    int tab;
    std::string expected;
  };
  // A tab fills up to the next stop: after ten letters with stops every 8 columns, that is column
  // 16, so six blanks. Sizes 0 and 17 fall back to 8. A last line without a line end still gets
  // one, but empty input gets none. The UTF-16 and NUL rows pass explicit lengths because their
  // literals contain zero bytes. A half code unit at the end is dropped, and a lone surrogate
  // becomes U+FFFD, which is 65533.
  const std::vector<row_s> rows = {
      {"empty", "", 8, ""},
      {"tab of 4", "a\tb", 4, "a   b\r"},
      {"tab of 0 is 8", "a\tb", 0, "a       b\r"},
      {"tab of 17 is 8", "a\tb", 17, "a       b\r"},
      {"tab after a wide column", "abcdefghij\tk\n", 8, "abcdefghij      k\r"},
      {"escapes", "<&>\n", 8, "&lt;&amp;&gt;\r"},
      {"UTF-8 mark dropped", "\xEF\xBB\xBFx\xC3\xA9\n", 8, "x&eacute;\r"},
      {"ANSI byte", "caf\xE9\r\n", 8, "caf&eacute;\r"},
      {"UTF-16 LE with mark", std::string("\xFF\xFEh\0i\0\t\0\xE9\0\n\0", 12), 8, "hi      &eacute;\r"},
      {"UTF-16 BE with mark", std::string("\xFE\xFF\0h\0\n\x20\xAC", 8), 8, "h\r&euro;\r"},
      {"odd last UTF-16 byte", std::string("\xFF\xFEh\0i", 5), 8, "h\r"},
      {"lone surrogate", std::string("\xFF\xFE\x00\xD8x\0", 6), 8, "&#65533;x\r"},
      {"NUL dropped", std::string("a\0b\n", 4), 8, "ab\r"},
      {"bare CR lines", "a\rb\r", 8, "a\rb\r"},
  };
  for (const auto& row : rows) {
    const std::string html = tth_convert(row.input, tth_defaults(0, row.tab));
    EXPECT_EQ(tth_pre_content(html), row.expected) << row.name << "\n" << html;
  }
}

TEST(TextToHtml, DocumentFrameAndOptions) {
  const std::string html = tth_convert("", tth_defaults(0));
  EXPECT_EQ(html,
            "<html>\r<head>\r<title></title>\r</head>\r<body>\r\r<pre style=\"font-size: 8pt\">\r</pre>\r\r</body>\r"
            "</html>\r");
  tth_options_s o = tth_defaults(0);
  std::strcpy(o.preformatted_font_name, "Courier New");
  std::strcpy(o.preformatted_class, "listing");
  // The margin uses the same coding as the font sizes: 150 hundredths is written as 1.50pt, while
  // whole points have no decimals.
  o.preformatted_margin_left = 0x80000000u | 150;
  EXPECT_NE(tth_convert("x", o).find("<pre style=\"font-family: Courier New; font-size: 8pt; margin-left: 1.50pt\" "
                                     "class=\"listing\">"),
            std::string::npos);
  // Body content only.
  EXPECT_EQ(tth_convert("x", tth_defaults(0), nullptr, TTH_BODY_ONLY).rfind("<pre", 0), 0u);
  // An unknown mode: the frame's start, then the error.
  box_counter boxes;
  // Mode 2 is refused only after the frame has been started, so the output already holds the body
  // tag. With TTH_SILENT the error is returned without a message box.
  int code = 0;
  const std::string partial = tth_convert("x", tth_defaults(2), &code, TTH_SILENT);
  EXPECT_EQ(code, ERROR_RANGE);
  EXPECT_NE(partial.find("<body>"), std::string::npos);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(TextToHtml, SimpleParagraphs) {
  struct row_s {
    const char* name;
    std::string input;
    std::vector<std::string> present;
  };
  // Leading blanks count 3pt each. Two blanks on the first line alone give a text-indent of 6pt;
  // four on both lines give the block a left margin of 12pt. The lines of a paragraph are joined
  // with single blanks.
  const std::vector<row_s> rows = {
      {"first-line indent", "  first\nsecond\nsecond\n",
       {"<p style=\"font-size: 11pt; margin-top: 0pt; margin-bottom: 12pt; text-indent: 6pt\">first second second</p>"}},
      {"hanging block", "    x\n    y\n", {"margin-bottom: 12pt; margin-left: 12pt\">x y</p>"}},
      {"three blank lines", "one\n\n\n\ntwo\n", {">one</p>\r\r<p", ">two</p>"}},
      {"escapes", "<&>", {">&lt;&amp;&gt;</p>"}},
  };
  for (const auto& row : rows) {
    const std::string html = tth_convert(row.input, tth_defaults(1));
    for (const auto& piece : row.present) EXPECT_NE(html.find(piece), std::string::npos) << row.name << "\n" << html;
  }
  // The pieces above would not notice an extra empty paragraph, so the three blank lines are
  // checked again by counting. The blank in "<p " keeps other tags that begin with p out of the
  // count.
  const std::string two = tth_convert("one\n\n\n\ntwo\n", tth_defaults(1));
  size_t count = 0;
  for (size_t at = two.find("<p "); at != std::string::npos; at = two.find("<p ", at + 1)) ++count;
  EXPECT_EQ(count, 2u);
}

TEST(TextToHtml, LongLinesPassInBoundedPieces) {
  // A line far longer than any buffer, in both modes.
  const std::string line(3 << 20, 'z');
  // The one extra character is the closing "\r", so a line of 3,145,728 letters must come through
  // without a break added or a letter lost at a buffer's edge.
  EXPECT_EQ(tth_pre_content(tth_convert(line, tth_defaults(0))).size(), line.size() + 1);
  const std::string html = tth_convert(line, tth_defaults(1));
  // The simple form may wrap the line in more than one paragraph, so the letters are counted over
  // the whole HTML. Each "font-size" in a style adds one z that is not from the input, and these
  // are subtracted.
  size_t letters = 0;
  for (char c : html) letters += c == 'z';
  size_t styles = 0;  // "font-size" has its own letter
  for (size_t at = html.find("size"); at != std::string::npos; at = html.find("size", at + 1)) ++styles;
  EXPECT_EQ(letters - styles, line.size());
}

}  // namespace
