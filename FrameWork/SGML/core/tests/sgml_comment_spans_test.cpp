// The quick pass that finds a document's comments against the tokenizer
// itself: at every position of each document, the pass says "inside a
// comment" exactly where the tokenizer, reading from the top, reads a closed
// comment, and names that comment's "<"; then again after edits, from what
// the pass kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_comment_spans.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

struct comment_s {
  int start_x, start_y, close_x, close_y;  // its "<" and the ">" of its "-->"
};

class CommentSpans : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.default_html(4, nullptr), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    p.set_sgml_element_class(&e);
    p.set_default_item_buffer(buffer.data(), static_cast<int>(buffer.size()));
  }
  void map(const std::string& text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(text.c_str(), &flags, nullptr), 0);
  }
  // The closed comments the tokenizer reads from the top.
  std::vector<comment_s> tokenizer_comments() {
    std::vector<comment_s> found;
    EXPECT_EQ(p.set_mapped_data(&doc), 0);
    int rc = 0;
    while ((rc = p.next_item(buffer.data(), static_cast<int>(buffer.size()))) == 0) {
      if (p.item_type != SPI_TYPE_TAG || e.data.element != TOKEN_MARKUP_COMMENT) continue;
      const std::string item(buffer.data(), static_cast<size_t>(p.item_length));
      if (item.size() < 5 || item.compare(item.size() - 3, 3, "-->") != 0) continue;  // never closed
      found.push_back({p.item_start_x, p.item_start_y, p.item_end_x - 1, p.item_end_y});
    }
    EXPECT_EQ(rc, ERROR_EOD);
    p.set_mapped_data(nullptr);
    return found;
  }
  // Every position of the document asked in text order, as a walk forward
  // asks, then in reverse.
  void expect_agreement() {
    const std::vector<comment_s> comments = tokenizer_comments();
    std::vector<std::pair<int, int>> positions;
    for (int y = 0; y < doc.get_total_lines(); ++y) {
      int length = 0;
      std::vector<char> line(1 << 16);
      doc.read_line(y, line.data(), &length);
      for (int x = 0; x <= length; ++x) positions.push_back({x, y});
    }
    for (int round = 0; round < 2; ++round) {
      for (const auto& [x, y] : positions) {
        const comment_s* holder = nullptr;
        for (const comment_s& c : comments) {
          const bool after_start = y > c.start_y || (y == c.start_y && x > c.start_x);
          const bool to_close = y < c.close_y || (y == c.close_y && x <= c.close_x);
          if (after_start && to_close) holder = &c;
        }
        int start_x = -1, start_y = -1;
        const bool inside = sgml_comment_spans::inside_comment(&doc, x, y, &start_x, &start_y);
        EXPECT_EQ(inside, holder != nullptr) << "at " << x << "," << y;
        if (inside && holder) {
          EXPECT_EQ(start_x, holder->start_x) << "at " << x << "," << y;
          EXPECT_EQ(start_y, holder->start_y) << "at " << x << "," << y;
        }
      }
      std::reverse(positions.begin(), positions.end());
    }
  }
  // Writes `text` over columns [from, to) of a line, as a command's edit
  // inside a line does.
  void write_in_line(int line, int from, int to, const std::string& text) {
    md_segment_s segment{};
    segment.region = {from, line, to, line};
    std::string own = text;
    segment.text = own.data();
    ASSERT_EQ(doc.write_segment(&segment), 0);
  }
  int line_length(int line) {
    std::vector<char> text(1 << 16);
    int length = 0;
    doc.read_line(line, text.data(), &length);
    return length;
  }
  dtd d;
  sgml_element e;
  sgml_parse p;
  mapped_data doc;
  std::vector<char> buffer = std::vector<char>(1 << 16);
};

// Where a "<!--" opens a comment for the tokenizer, and where it is part of
// other markup.
TEST_F(CommentSpans, AgreeWithTheTokenizer) {
  const char* const documents[] = {
      // Plain comments, one over lines, "<!-->" and "<!--->" whole.
      "<p>a<!-- <td> -->b<td>",
      "<!-- open\n  <span> <b\n--><div>",
      "<!--> <tr> <!--- x ---> <b>",
      // In quoted values, over lines too, either quote.
      "<img alt=\"<!--\"><b>x</b><!-- y -->",
      "<a title='a <!-- b' href=x><td>-->",
      "<a title=\"one\nline <!-- two\">x -->",
      "<a title=\"it's <!--\" class='\"<!--'>x</a>-->",
      // In a bare value, and in an attribute's name.
      "<a href=<!--x>y</a>-->",
      "<a b<!--c>y-->",
      // A quote never closed: the tag is cut back to its name and the
      // comment after it is read.
      "<a title=\"x <!-- y --> z",
      "<a title='x <!-- y --> z\n<p>",
      // A "<" where an attribute starts cuts the tag back too.
      "<a x=1 <!-- y --> z",
      "<a <b>c<!-- d -->",
      // A tag never closed at the end of the data.
      "<a x=1 y=\"2\"<!-- -->",
      "<a x",
      // Script and style text is read as markup: its comments are comments.
      "<script><!-- if (a < b) x(); --></script><p>",
      "<style><!-- p { color: red } --></style>",
      "<script>var s = \"<!--\";</script><td>-->",
      // CDATA sections, closed and not.
      "<![CDATA[ <!-- ]]><b>-->",
      "<![CDATA[ x ]] <!-- --> ]]><!-- y -->",
      "<![CDATA[ <!-- --> never closed",
      // Declarations and processing instructions.
      "<!DOCTYPE html \"<!--\"><p>-->",
      "<!doctype x><!-- a -->",
      "<!ENTITY x \"<!--\"><b>-->",
      "<?xml version=\"1.0\" x=\"<!--\"?><b>-->",
      "<?xml version=\"<!--?><b>-->",
      "<?pi <!-- ?><b>-->",
      "< !-- x --><b>",
      "<!x><!-- a -->",
      // PHP and ERB containers, closed and not.
      "<?php echo \"<!--\"; ?><b>-->",
      "<?PHP <!-- ?> -->",
      "<?php x <!-- y --> z",
      "<?php x > <!-- y --> z",
      "<% s = \"<!--\" %><b>-->",
      "<% x <!-- y --> z",
      // Entities and stray characters before a comment.
      "&amp<!-- a -->&lt;<3<!-- b -->",
      "<a\n  href=\"x\"\n  title='<!--'\n><!--\n-->",
      "",
  };
  for (const char* text : documents) {
    SCOPED_TRACE(text);
    map(text);
    expect_agreement();
  }
}

// What the pass kept is read again where an edit may have changed it: the
// line written, a quote put in or taken out before a comment, a "-->" added
// after a "<!--" never closed, a tag's ">" taken away.
TEST_F(CommentSpans, AgreeAfterEdits) {
  struct edit_s {
    int line;
    const char* text;  // written over the line, or nullptr to insert `inserted` before it
    const char* inserted;
  };
  struct row {
    const char* document;
    std::vector<edit_s> edits;
  };
  const row rows[] = {
      {"<a title=\"x\">\n<!-- a -->\n<b>", {{0, "<a title=\"x>", nullptr}, {0, "<a title=x>", nullptr}}},
      {"<!-- open\n<b>\nx", {{2, "x -->", nullptr}, {2, "x", nullptr}}},
      {"<a\nx=1\n<!-- c -->", {{1, "x=1>", nullptr}, {1, "x='", nullptr}, {2, "' <!-- d -->", nullptr}}},
      {"<p>\n<?php\n<!-- c -->", {{1, "<?php ?>", nullptr}, {0, nullptr, "<![CDATA["}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.document);
    map(r.document);
    expect_agreement();
    for (const edit_s& edit : r.edits) {
      SCOPED_TRACE(edit.text ? edit.text : edit.inserted);
      if (edit.text) {
        ASSERT_EQ(doc.write_line(edit.line, edit.text, nullptr), 0);
      } else {
        ASSERT_EQ(doc.insert_line(edit.line, edit.inserted), 0);
      }
      expect_agreement();
    }
  }
}

// A long document whose comments lie after many lines of tags: an edit near
// its end is read again from a place near it, and one near its top changes
// what follows.
TEST_F(CommentSpans, AgreeInALongDocument) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "<td class=\"c" + std::to_string(i) + "\">x</td> <!-- " + std::to_string(i) + " -->\n";
  map(text);
  expect_agreement();
  ASSERT_EQ(doc.write_line(150, "<td class=\"c>x</td> <!-- x -->", nullptr), 0);
  expect_agreement();
  ASSERT_EQ(doc.write_line(3, "<td title='>", nullptr), 0);
  expect_agreement();
  // A quote never closed far above the edit: the quote put in below closes
  // it, and the comments between fall inside the tag; taken out again, they
  // are comments again.
  ASSERT_EQ(doc.write_line(3, "<td>", nullptr), 0);
  ASSERT_EQ(doc.write_line(40, "<td title='x>", nullptr), 0);
  expect_agreement();
  ASSERT_EQ(doc.write_line(170, "' x=1> <!-- after -->", nullptr), 0);
  expect_agreement();
  ASSERT_EQ(doc.write_line(170, "<!-- after -->", nullptr), 0);
  expect_agreement();
  // A tag cut back at a "<" where an attribute starts: the ">" put in before
  // that "<" closes the tag, and a "<!--" in the tag's value is no comment.
  ASSERT_EQ(doc.write_line(100, "<td x=\"<!--\"", nullptr), 0);
  ASSERT_EQ(doc.write_line(101, "y=1", nullptr), 0);
  ASSERT_EQ(doc.write_line(102, "<b> -->", nullptr), 0);
  expect_agreement();
  ASSERT_EQ(doc.write_line(101, "y=1>", nullptr), 0);
  expect_agreement();
}

// A document written as one long line, as inline XBRL filings are: an edit
// far along it is read again from a place kept near it, and what the edit
// changes after it (a quote opened or closed, a container opened) is read
// again too.
TEST_F(CommentSpans, AgreeAfterWritesInOneLongLine) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "<td class=\"c" + std::to_string(i) + "\">x</td> <!-- " + std::to_string(i) + " -->";
  map(text);
  expect_agreement();
  const auto column_of = [&](const std::string& what) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return static_cast<int>(at);
  };
  struct write_s {
    const char* after;  // the write goes just before this text
    const char* removed;
    const char* written;
  };
  const write_s writes[] = {
      {"\"c250\"", "", "x "},                 // a plain write in a tag
      {"\"c200\"", "\"", "'"},                // a quote never closed up to the next '
      {"<!-- 230 -->", "", "<td title='"},     // ...which this one closes
      {"<!-- 120 -->", "", "<%"},              // a container over many comments
      {"<td class=\"c160\"", "", "%>"},       // closed further on
      {"<!-- 50 -->", "<!--", "<!-"},          // a comment taken apart
      {"<!- 50 -->", "<!-", "<!--"},           // and put back
      {"<!-- 280 -->", "", "<!--"},            // an opener the next "-->" closes
  };
  for (const write_s& w : writes) {
    SCOPED_TRACE(std::string(w.written) + " before " + w.after);
    const int at = column_of(w.after);
    write_in_line(0, at, at + static_cast<int>(std::strlen(w.removed)), w.written);
    text.replace(static_cast<size_t>(at), std::strlen(w.removed), w.written);
    ASSERT_EQ(line_length(0), static_cast<int>(text.size()));
    expect_agreement();
  }
}

// Documents put together from pieces of markup that end in unusual ways,
// many of them, each checked at every position, then after lines of such
// pieces are written over or put in.
TEST_F(CommentSpans, AgreeOverMixedPieces) {
  const char* const pieces[] = {"<!--", "-->", "<", ">", "\"", "'", "=", " ", "\n", "a", "<a", "</a>", "<b x=",
                                "<![CDATA[", "]]>", "<?php", "?>", "<%", "%>", "<!DOCTYPE", "<?xml", "?", "/",
                                "&amp;", "-", "!", "[", "<!", "--", "<script>", "</script>"};
  constexpr size_t count = sizeof pieces / sizeof pieces[0];
  uint32_t seed = 12345;
  const auto next = [&]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 3000; ++round) {
    // Every tenth document runs over many lines, so that an edit is read
    // again from a line start kept above it; every tenth from the fifth is
    // one long line, so that an edit inside it is read again from a place
    // kept along the line.
    std::string text;
    const bool long_one = round % 10 == 0;
    const bool one_line = round % 10 == 5;
    const int length = long_one ? 400 : one_line ? 1800 : 1 + static_cast<int>(next() % 14);
    for (int i = 0; i < length; ++i) {
      const char* piece = pieces[next() % count];
      if (one_line && std::string(piece) == "\n") piece = " ";
      text += std::string(piece) + (long_one && i % 4 == 3 ? "\n" : "");
    }
    SCOPED_TRACE(text);
    map(text);
    expect_agreement();
    // Two lines written over or put in, from what the pass kept.
    for (int edit = 0; edit < 2 && !HasFailure(); ++edit) {
      std::string line;
      const int pieces_in_line = static_cast<int>(next() % 5);
      for (int i = 0; i < pieces_in_line; ++i) {
        const char* piece = pieces[next() % count];
        if (std::string(piece) != "\n") line += piece;
      }
      SCOPED_TRACE("edit " + std::to_string(edit) + ": " + line);
      const int at = static_cast<int>(next() % static_cast<uint32_t>(doc.get_total_lines()));
      if (one_line) {
        const int size = line_length(0);
        const int from = static_cast<int>(next() % static_cast<uint32_t>(size + 1));
        const int to = std::min(size, from + static_cast<int>(next() % 8));
        write_in_line(0, from, to, line);
      } else if (next() % 2)
        ASSERT_EQ(doc.write_line(at, line.c_str(), nullptr), 0);
      else
        ASSERT_EQ(doc.insert_line(at, line.c_str()), 0);
      expect_agreement();
    }
    if (HasFailure()) break;
  }
}

}  // namespace
