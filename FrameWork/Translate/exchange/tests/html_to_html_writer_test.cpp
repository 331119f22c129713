// The clean-up converter's writer: blocks filled into lines, block ends,
// anchors, breaks, tab modes and the pool and stream destinations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

// Drives write_block through block(), which sets up the three things a call needs: the element for
// the tags, block_pool as the source and out as the destination. The width of 80 is what the line
// lengths in the tests are measured against.
class HthWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(converter.access.set_dtd(4), 0);
    ASSERT_EQ(converter.work_access.set_dtd(4), 0);
    ASSERT_EQ(out.init_pool(1024), 0);
    converter.code_width = 80;
  }
  // Writes `text` as a P block into `out` and answers the written text.
  std::string block(const std::string& text, int tab_mode = 0, const char* tag = "<P>") {
    EXPECT_EQ(converter.work_access.element.string_to_element(tag), 0);
    converter.block_pool.reset();
    converter.block_pool.append_string(text.c_str());
    // Emptying the destination puts the new block at offset 0, where the result is read, so one
    // test can write several blocks in turn.
    out.reset();
    EXPECT_EQ(converter.write_block(&converter.block_pool, &converter.work_access.element, &out, tab_mode), 0);
    return out.get_pool_size() ? std::string(out.get_string_pointer(0)) : std::string();
  }
  // CR, LF and CR LF each count as one break. The rest after the last break is always added, even
  // when empty, so the result has at least one row and front() and back() are valid.
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    size_t start = 0;
    for (;;) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) {
        result.push_back(text.substr(start));
        return result;
      }
      result.push_back(text.substr(start, end - start));
      start = end + 1;
      if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
  }
  html_to_html converter;
  xStringPool out{"test:out"};
};

TEST_F(HthWriterTest, LongBlockFillsLinesOfAboutTheCodeWidth) {
  std::string text;
  // The single digit keeps every word at five characters, six with its space, which the upper
  // limit on the row length below relies on.
  for (int i = 0; i < 200; ++i) text += (i ? " word" : "word") + std::to_string(i % 10);
  const std::string written = block(text);
  const auto rows = lines(written);
  ASSERT_GT(rows.size(), 10u);
  EXPECT_EQ(rows.front().rfind("<P>word0 word1", 0), 0u) << rows.front();
  // A line is broken only after it has passed the width, so a full row has 81 to 86 characters: 80
  // and at most one more word with its space. The last row takes what is left and is not measured.
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    EXPECT_GT(rows[i].size(), 80u) << i;
    EXPECT_LE(rows[i].size(), 80u + 6u) << i;
  }
  EXPECT_EQ(rows.back().substr(rows.back().size() - 4), "</P>");
  EXPECT_NE(written.back(), '\n');  // no line break after the closing tag
  // Writing uses up the source pool, so the next block starts from an empty one.
  EXPECT_EQ(converter.block_pool.get_pool_size(), 0);

  // Between blocks one empty line, in a table a single line break.
  out.reset();
  ASSERT_EQ(converter.write_block_end_code_space(&out), 0);
  EXPECT_STREQ(out.get_string_pointer(0), "\r\r");
  out.reset();
  converter.compact_blocks = 1;
  ASSERT_EQ(converter.write_block_end_code_space(&out), 0);
  EXPECT_STREQ(out.get_string_pointer(0), "\r");
}

// The indent comes before the opening tag and also starts the continuation rows. The 360
// characters of text make sure that there are several such rows at a width of 80.
TEST_F(HthWriterTest, TableBlocksTakeTheCodeIndentOnEveryLine) {
  converter.compact_blocks = 1;
  converter.code_indent = 4;
  std::string text;
  for (int i = 0; i < 60; ++i) text += "alpha ";
  const auto rows = lines(block(text));
  ASSERT_GT(rows.size(), 2u);
  for (const auto& row : rows) EXPECT_EQ(row.rfind("    ", 0), 0u) << row;
  EXPECT_EQ(rows.front().rfind("    <P>alpha", 0), 0u);
}

// A break tag ends its line, keeps its attributes and swallows the space after it. Tab mode 0
// leaves the tab reference alone, mode 1 puts seven non-breaking spaces in its place, and mode 2
// merges it with the spaces around it into one space.
TEST_F(HthWriterTest, BreakWordsAndTabModes) {
  struct hth_case {
    const char* text;
    int tab_mode;
    const char* expected;
  };
  const hth_case cases[] = {
      {"one <BR> two", 0, "<P>one <BR>\r\ntwo</P>"},
      {"one <br clear=\"all\">two", 0, "<P>one <br clear=\"all\">\r\ntwo</P>"},
      {"a &#9; b", 0, "<P>a &#9; b</P>"},
      {"a &#9; b", 1, "<P>a &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; b</P>"},
      {"a &#9; b", 2, "<P>a b</P>"},
      {"x<B>bold</B> y", 0, "<P>x<B>bold</B> y</P>"},
      {"", 0, "<P></P>"},
  };
  for (const auto& c : cases) {
    std::string written = block(c.text, c.tab_mode);
    // The pool's line ending is normalised to CR LF for the comparison.
    std::string normal;
    for (size_t i = 0; i < written.size(); ++i) {
      if (written[i] == '\r' || written[i] == '\n') {
        normal += "\r\n";
        if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n') ++i;
      } else {
        normal += written[i];
      }
    }
    EXPECT_EQ(normal, c.expected) << c.text << " tab mode " << c.tab_mode;
  }
}

TEST_F(HthWriterTest, BreakInALongLineEndsThatLine) {
  std::string text;
  // Eighteen words of five characters make 90, so the text wraps once by width before the break
  // tag is reached.
  for (int i = 0; i < 18; ++i) text += "word ";
  text += "<BR> tail";
  const auto rows = lines(block(text));
  // Two rows are required first because the next check indexes the last row but one.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2].substr(rows[rows.size() - 2].size() - 4), "<BR>");
  EXPECT_EQ(rows.back(), "tail</P>");
}

// The anchor is written as an empty element right after the opening tag and is then used up: the
// second block gets none although the test does not clear it.
TEST_F(HthWriterTest, PendingAnchorOpensOnlyTheNextBlock) {
  converter.pending_anchor = "_Toc1";
  EXPECT_EQ(block("first"), "<P><A NAME=\"_Toc1\"></A>first</P>");
  EXPECT_EQ(block("second"), "<P>second</P>");
}

// A word of 6000 characters cannot fit a row of fewer than 4096, so it has to be divided. The last
// row shows that the text after it still arrives.
TEST_F(HthWriterTest, OversizeWordIsCutAndTheLinesStayInTheBuffer) {
  const std::string text = "short " + std::string(6000, 'x') + " after";
  const auto rows = lines(block(text));
  for (const auto& row : rows) EXPECT_LT(row.size(), 4096u);
  EXPECT_EQ(rows.back().substr(rows.back().size() - 9), "after</P>");
}

TEST_F(HthWriterTest, StreamReceivesCrLfAndWriteBufferCopiesPools) {
  oStream stream;
  ASSERT_EQ(stream.set_silent(), 0);
  char memory[4096] = {};
  ASSERT_EQ(stream.give_pointer(memory, sizeof memory), 0);
  converter.output_stream = &stream;
  // A null pool sends the output to output_stream, which therefore has to be set before this call.
  ASSERT_EQ(converter.write_tag(0x10000055u /* P */, 1, nullptr), 0);
  ASSERT_EQ(converter.write_buffer("text", 1, nullptr), 0);
  xStringPool lines_pool{"test:lines"};
  lines_pool.append_string("one");
  lines_pool.append_string_line_ending();
  lines_pool.append_string("two");
  // The typed null states that the second argument is a pool, which leaves no doubt about the
  // overload meant.
  ASSERT_EQ(converter.write_buffer(&lines_pool, static_cast<xStringPool*>(nullptr)), 0);
  EXPECT_EQ(lines_pool.get_pool_size(), 0);
  // The flush comes before the position and the memory are read, so that nothing still held by the
  // stream is missed.
  ASSERT_EQ(stream.flush(), 0);
  int length = 0;
  stream.get_position(&length);
  EXPECT_EQ(std::string(memory, static_cast<size_t>(length)), "<P>\r\ntext\r\n\r\none\r\ntwo\r\n");
}

TEST_F(HthWriterTest, OrphanWordsAndEmptyOutputs) {
  converter.block_pool.reset();
  ASSERT_EQ(converter.orphan_append_word("first"), 0);
  // The flag stands for a space still owed: the next word is appended after one space and the flag
  // is cleared.
  converter.text_pending = 1;
  ASSERT_EQ(converter.orphan_append_word("second"), 0);
  EXPECT_EQ(converter.text_pending, 0);
  EXPECT_STREQ(converter.block_pool.get_string_pointer(0), "first second");
  // A word of 1024 characters is refused with a negative result.
  EXPECT_LT(converter.orphan_append_word(std::string(1024, 'a').c_str()), 0);

  out.reset();
  out.append_string("kept");
  table_exchange exchange;
  // An exchange without a table succeeds and writes nothing, so the text already in the pool must
  // stay as it was.
  EXPECT_EQ(exchange.write_ascii(&out), 0);
  EXPECT_EQ(converter.orphan_dump_buffer(&out), 0);
  EXPECT_STREQ(out.get_string_pointer(0), "kept");
}

}  // namespace

namespace {

// Here the text reaches the converter through hang_text and not through block_pool, so hang() sets
// it before each write_table call. Line breaks are shown as a bar, which lets an expected table be
// written as one string.
class HthHangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(converter.access.set_dtd(4), 0);
    ASSERT_EQ(converter.work_access.set_dtd(4), 0);
    ASSERT_EQ(out.init_pool(1024), 0);
    converter.code_width = 80;
  }
  std::string hang(const char* tag, const char* text, int list_marker = 0) {
    EXPECT_EQ(converter.work_access.element.string_to_element(tag), 0) << tag;
    converter.hang_text = text;
    out.reset();
    EXPECT_EQ(converter.write_table(&converter.block_pool, &converter.work_access.element, &out, list_marker), 0);
    std::string written = out.get_pool_size() ? out.get_string_pointer(0) : "";
    std::string shown;
    for (size_t i = 0; i < written.size(); ++i) {
      if (written[i] == '\r' || written[i] == '\n') {
        shown += '|';
        if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n') ++i;
      } else {
        shown += written[i];
      }
    }
    return shown;
  }
  html_to_html converter;
  xStringPool out{"test:hang"};
};

// The first cell is as wide as the left margin plus the negative indent, the second as wide as the
// indent without its sign: 1in and -0.25in give 0.75in and 0.25in. The marker may be parted from
// the text by a tab reference or by spaces.
TEST_F(HthHangTest, HangingParagraphsBecomeThreeCellTables) {
  const std::string tab = hang("<P STYLE=\"margin-left: 0.5in; text-indent: -0.5in\">", "1.&#9;First item text");
  EXPECT_NE(tab.find("<TABLE"), std::string::npos) << tab;
  EXPECT_NE(tab.find("CELLPADDING"), std::string::npos) << tab;
  EXPECT_NE(tab.find("<TR VALIGN=\"top\">|<TD STYLE=\"width: 0in\"></TD><TD STYLE=\"width: 0.5in\">1.</TD><TD>First item text</TD></TR></TABLE>"),
            std::string::npos)
      << tab;
  // The cell widths now carry both measures, so neither property may remain in the output.
  EXPECT_EQ(tab.find("margin-left"), std::string::npos) << tab;
  EXPECT_EQ(tab.find("text-indent"), std::string::npos) << tab;

  const std::string marker = hang("<P STYLE=\"margin-left: 0.5in; text-indent: -0.5in\">", "(a)  The text of the clause");
  EXPECT_NE(marker.find(">(a)</TD><TD>The text of the clause</TD></TR></TABLE>"), std::string::npos) << marker;

  // The right margin and the alignment move to the text cell.
  const std::string moved = hang(
      "<P STYLE=\"margin-left: 1in; text-indent: -0.25in; margin-right: 0.5in; text-align: justify\">", "A.&#9;Text");
  EXPECT_NE(moved.find("<TD STYLE=\"width: 0.75in\"></TD><TD STYLE=\"width: 0.25in\">A.</TD>"
                       "<TD STYLE=\"text-align: justify; padding-right: 0.5in\">Text</TD>"),
            std::string::npos)
      << moved;
  EXPECT_EQ(moved.find("margin-right"), std::string::npos) << moved;

  // No hang: both cells half an inch.
  const std::string flat = hang("<P>", "(b) text");
  EXPECT_NE(flat.find("<TD STYLE=\"width: 0.5in\"></TD><TD STYLE=\"width: 0.5in\">(b)</TD>"), std::string::npos) << flat;
}

// Calls write_table directly because hang() expects success. The element is parsed first, as in
// the passing cases, so the null text is what makes the call fail.
TEST_F(HthHangTest, MissingStyledTextIsAnInternalError) {
  ASSERT_EQ(converter.work_access.element.string_to_element("<P>"), 0);
  converter.hang_text = nullptr;
  EXPECT_LT(converter.write_table(&converter.block_pool, &converter.work_access.element, &out, 0), 0);
}

}  // namespace
