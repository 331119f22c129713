// The tidy conversion over small documents: plain copies, dropped tags and
// the line layout of mode 0x1000.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

// Runs `tidy_tokens` straight on a source string, without a stream, and returns the text with each
// carriage return shown as "|", so line breaks can be read in the expected strings.
std::string tidy(const char* source, uint32_t mode, int* blocks = nullptr) {
  html_to_html converter;
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  EXPECT_EQ(converter.access.set_string(source), 0);
  xStringPool out{"test:tidy"};
  EXPECT_EQ(out.init_pool(1024), 0);
  EXPECT_EQ(converter.tidy_tokens(mode, &out), 0);
  // Copied out here because the converter ends with this function.
  if (blocks) *blocks = converter.block_count;
  // An empty pool has no first string to ask for, so it gives an empty result.
  std::string text = out.get_pool_size() ? out.get_string_pointer(0) : "";
  std::string shown;
  for (char c : text) shown += c == '\r' ? std::string("|") : std::string(1, c);
  return shown;
}

TEST(HthTidy, CopiesAndLayouts) {
  struct hth_case {
    const char* source;
    uint32_t mode;
    const char* expected;
  };
  // The modes differ by single bits. With 0x1 the closing BODY and HTML tags and the FOO tags are
  // dropped, though the text inside FOO stays; adding 0x2000 keeps the former, 0x4000 the latter.
  // With 0x1000 cells start on lines of their own, and the row's end tag stays on the last cell's
  // line.
  const hth_case cases[] = {
      {"<P>one <B>two</B></P>", 0x1, "<P>one <B>two</B></P>"},
      {"<P>a</P></BODY></HTML>", 0x1, "<P>a</P>"},
      {"<P>a</P></BODY></HTML>", 0x2001, "<P>a</P></BODY></HTML>"},
      {"<TABLE><TR><TD>x</TD><TD>y</TD></TR></TABLE>", 0x1001,
       "||<TABLE>|<TR>|    <TD>x</TD>|    <TD>y</TD></TR>|</TABLE>"},
      {"<P>a</P><P>b</P></BODY></HTML>", 0x1001, "||<P>a</P>||<P>b</P>"},
      {"<P><FOO>x</FOO></P>", 0x1, "<P>x</P>"},
      {"<P><FOO>x</FOO></P>", 0x4001, "<P><FOO>x</FOO></P>"},
      {"<P><!-- note -->x", 0x1001, "||<P><!-- note -->x"},
  };
  for (const auto& c : cases) EXPECT_EQ(tidy(c.source, c.mode), c.expected) << c.source << " " << c.mode;
}

TEST(HthTidy, StrayEndTagsAreCopiedAndTheRestFollows) {
  // An end tag that closes nothing open is a lesser stack error: the copy goes on.
  const std::string out = tidy("<TABLE><TR><TD>a</TD></TR></TABLE></TD></TR></TABLE><P>after</P>", 0x1001);
  // Only the text behind the stray tags is looked for; the layout around them is left open.
  EXPECT_NE(out.find("after"), std::string::npos) << out;
}

TEST(HthTidy, CountsBlocks) {
  int blocks = 0;
  tidy("<P>a</P><DIV>b</DIV><P>c</P>", 0x1, &blocks);
  EXPECT_EQ(blocks, 3);
}

}  // namespace

namespace {

// The same document goes through the full entry point twice: 0x1001 writes the laid-out body
// content alone, 0x2001 the head and the BODY tags too, on one line.
TEST(HthTidyEntry, HeadIsReadAndTheBodyCopiedToTheStream) {
  struct hth_case {
    uint32_t mode;
    const char* expected;
  };
  const hth_case cases[] = {
      {0x1001, "||<TABLE>|<TR>|    <TD>x</TD></TR>|</TABLE>"},
      {0x2001, "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><TABLE><TR><TD>x</TD></TR></TABLE></BODY></HTML>"},
  };
  for (const auto& c : cases) {
    html_to_html converter;
    ASSERT_EQ(converter.access.set_dtd(4), 0);
    ASSERT_EQ(converter.access.set_string(
                  "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><TABLE><TR><TD>x</TD></TR></TABLE></BODY></HTML>"),
              0);
    oStream stream;
    char memory[1024] = {};
    ASSERT_EQ(stream.set_silent(), 0);
    ASSERT_EQ(stream.give_pointer(memory, sizeof memory), 0);
    // The entry point takes no stream argument, so this must be set before the call.
    converter.output_stream = &stream;
    EXPECT_EQ(converter.stream_to_tidy_html("HTML to HTML", c.mode), 0);
    // Flushed before the position is read, so that the length covers everything written.
    stream.flush();
    int length = 0;
    stream.get_position(&length);
    std::string shown;
    for (int i = 0; i < length; ++i) {
      if (memory[i] == '\r') {
        shown += '|';
        // A CR LF pair counts as one break, and so does a lone CR; the bound keeps a CR at the
        // very end from looking past the output.
        if (i + 1 < length && memory[i + 1] == '\n') ++i;
      } else {
        shown += memory[i];
      }
    }
    EXPECT_EQ(shown, c.expected) << c.mode;
  }
}

}  // namespace
