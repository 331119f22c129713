// Editing and checking HTML source: code breaks, rewrapping with the caret
// kept on its character, blank-line runs, empty blocks and block ends, and
// the code check's findings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Reads messages by index until the log returns null, which keeps them in the order they were
// logged. The word "class" before log is needed because the C math library has a function of that
// name.
std::vector<std::string> messages_of(class log& target) {
  std::vector<std::string> out;
  for (int i = 0;; ++i) {
    const char* text = target.get_message_pointer(i);
    if (!text) break;
    out.push_back(text);
  }
  return out;
}

class CodeTools : public ::testing::Test {
 protected:
  // A failed ASSERT in here returns from this helper only; the calling test goes on.
  void map(const char* text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(text, &flags, nullptr), 0);
    // A test may map several texts into the same document. The DTD is set on the first call and
    // kept for the later ones.
    if (!doc.document_dtd) {
      ASSERT_EQ(dtd::set_edit_file_dtd(&doc, 0, 4), 0);
    }
  }
  // Joins the lines with '\n' whatever line end the document holds, with none after the last, so
  // expected texts can be plain literals. A line has to fit the 64 KB buffer; the test with the
  // very long tag reads its lines itself.
  std::string text_of() {
    std::string all;
    std::vector<char> line(1 << 16);
    for (int y = 0; y < doc.get_total_lines(); ++y) {
      int length = 0;
      doc.read_line(y, line.data(), &length);
      if (y) all += '\n';
      all.append(line.data(), static_cast<size_t>(length));
    }
    return all;
  }
  // The character the caret stands on.
  char at_caret(const sgml_code& code) {
    std::vector<char> line(1 << 16);
    int length = 0;
    doc.read_line(code.caret_y, line.data(), &length);
    // A caret at or beyond the end of its line stands on the line break, given here as '\n'.
    return code.caret_x < length ? line[static_cast<size_t>(code.caret_x)] : '\n';
  }
  mapped_data doc;
};

TEST(CodeBreaks, NeverInsideATag) {
  // The breaks are written in place over blanks, so the text keeps its length and the buffer needs
  // no spare room, but it must be a writable array. The blanks inside the tag are passed over even
  // though the tag alone is longer than the width of 10.
  char code[] = "<td class=a b c>word word word";
  ASSERT_EQ(sgml_code::add_code_breaks(code, 10), 0);
  EXPECT_STREQ(code, "<td class=a b c>word\rword word");
  char plain[] = "aaaa bbbb cccc dddd eeee";
  // The width is the point after which the next blank is taken, not a limit on the line. The blank
  // at column 4 is before 6 and stays; the one at column 9 becomes the break, giving a line of
  // nine.
  sgml_code::add_code_breaks(plain, 6);
  EXPECT_STREQ(plain, "aaaa bbbb\rcccc dddd\reeee");
}

TEST_F(CodeTools, RewrapKeepsTheBlockTagAndTheCaret) {
  map("<p>one two three four five six seven eight nine ten eleven\n  <p>next");
  sgml_code code;
  ASSERT_EQ(code.set_mapped_data(&doc), 0);
  // Set after binding, because a bound object is expected to hold the process-wide preferred
  // width.
  code.code_width = 20;
  code.set_base_position(0, 0, -1, -1);
  code.set_caret_position(37, 0);  // on the "e" of "eight"
  // Checks the test's own column count before the rewrap, so that a wrong 37 is not mistaken for a
  // caret that moved badly.
  ASSERT_EQ(at_caret(code), 'e');
  ASSERT_EQ(code.rewrap_code(0), 0);
  // Lines of at most 20 columns after "<p>"; the next block after a blank line, at its indent.
  EXPECT_EQ(text_of(), "<p>one two three\nfour five six seven\neight nine ten\neleven\n\n  <p>next");
  EXPECT_EQ(code.caret_y, 2);
  EXPECT_EQ(code.caret_x, 0);
  EXPECT_EQ(at_caret(code), 'e');
}

TEST_F(CodeTools, RewrapNeverStartsALineWithATag) {
  map("<p>aaaa bbbb <b>cccc</b> dddd</p>");
  sgml_code code;
  ASSERT_EQ(code.set_mapped_data(&doc), 0);
  code.code_width = 12;
  code.set_base_position(0, 0, -1, -1);
  ASSERT_EQ(code.rewrap_code(0x2), 0);
  // "<p>aaaa bbbb" fills the 12 columns exactly, but a break at the next blank would put <b> at
  // the start of a line. The line runs on to 24 columns, up to the first blank that is followed by
  // text.
  EXPECT_EQ(text_of(), "<p>aaaa bbbb <b>cccc</b>\ndddd</p>");
}

// A tag that would pass the longest line a document holds is broken at its
// last blank; a shorter one stays whole.
TEST_F(CodeTools, RewrapBreaksOnlyATagTooLongForALine) {
  const std::string source = std::string(1048540, 'a');
  // Both tags are far wider than the 80 columns set below, so the short one shows that width alone
  // never splits a tag.
  for (size_t length : {source.size(), size_t{1000}}) {
    SCOPED_TRACE(length);
    const std::string tag = "<img alt=x src=" + source.substr(0, length) + ">";
    map(("<p>w " + tag).c_str());
    sgml_code code;
    ASSERT_EQ(code.set_mapped_data(&doc), 0);
    code.code_width = 80;
    code.set_base_position(0, 0, -1, -1);
    ASSERT_EQ(code.rewrap_code(0x2), 0);
    // The long source line has 5 + 15 + 1048540 + 1 = 1048561 characters, so these reads need a
    // buffer far larger than the one text_of uses.
    std::vector<char> line(1 << 21);
    int first = 0, second = 0;
    ASSERT_GE(doc.read_line(0, line.data(), &first), 0);
    if (length == source.size()) {
      ASSERT_EQ(doc.get_total_lines(), 2);
      // The blank before "src=" is the tag's last, as the value has none, and the line break takes
      // its place. The blank between "w" and the tag is not used, since that would start a line
      // with a tag.
      EXPECT_EQ(std::string(line.data(), static_cast<size_t>(first)), "<p>w <img alt=x");
      ASSERT_GE(doc.read_line(1, line.data(), &second), 0);
      EXPECT_EQ(std::string(line.data(), static_cast<size_t>(second)), "src=" + source + ">");
    } else {
      EXPECT_EQ(doc.get_total_lines(), 1);
      EXPECT_EQ(std::string(line.data(), static_cast<size_t>(first)), "<p>w " + tag);
    }
  }
}

// Blank lines around the block, and a region copied as code.
TEST_F(CodeTools, RewrapBlankLinesAndCopies) {
  struct row {
    const char* text;
    uint32_t flags;
    const char* after;
  };
  // The first row expects two line ends ahead of the block even though nothing precedes it in the
  // document. Its "cc" loses the indent because it is joined to the line above with a single
  // blank.
  const row rows[] = {
      {"x aa bb\n   cc", 0x2 | 0x10000, "\n\nx aa bb cc"},
      {"<p>aa\n bb</p>   next", 0x2 | 0x20000, "<p>aa bb</p>\n\nnext"},  // the next line loses its indent
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    mapped_data one;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(one.map_string(r.text, &flags, nullptr), 0);
    ASSERT_EQ(dtd::set_edit_file_dtd(&one, 0, 4), 0);
    sgml_code code;
    ASSERT_EQ(code.set_mapped_data(&one), 0);
    code.code_width = 40;
    code.set_base_position(0, 0, -1, -1);
    // Only the second row gives the region an end. " bb</p>" is 7 characters, so (7, 1) lies just
    // behind the closing tag and leaves "next" outside the block being wrapped.
    if (std::string(r.text).rfind("<p>", 0) == 0) code.set_base_position(0, 0, 7, 1);
    ASSERT_EQ(code.rewrap_code(r.flags), 0);
    std::string all;
    std::vector<char> line(256);
    for (int y = 0; y < one.get_total_lines(); ++y) {
      int length = 0;
      one.read_line(y, line.data(), &length);
      if (y) all += '\n';
      all.append(line.data(), static_cast<size_t>(length));
    }
    EXPECT_EQ(all, r.after);
  }

  map("<p>a</p>\n<b>c</b>");
  sgml_code code;
  ASSERT_EQ(code.set_mapped_data(&doc), 0);
  xStringPool pool;
  const edit_area_s area{3, 0, 3, 1};
  ASSERT_EQ(code.copy_code(&pool, &area, 0), 0);
  EXPECT_EQ(std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size())), "a</p>\r<b>");
  sgml_code unbound;
  EXPECT_EQ(unbound.copy_code(&pool, &area, 0), ERROR_CONDITION);
  EXPECT_EQ(unbound.rewrap_code(0), ERROR_CONDITION);
}

TEST_F(CodeTools, BlankLineRuns) {
  map("a\n\n  \n\nb");
  sgml_code code;
  ASSERT_EQ(code.set_mapped_data(&doc), 0);
  EXPECT_EQ(code.normalize_block_space(0), 0);  // not blank
  EXPECT_EQ(code.normalize_block_space(2), 2);
  EXPECT_EQ(text_of(), "a\n\nb");
  EXPECT_EQ(code.normalize_block_space(1), 0);  // a single blank line stays
}

TEST_F(CodeTools, EmptyBlocksAndBlockEnds) {
  struct row {
    const char* text;
    int x;
    int expected;
  };
  // A non-breaking space counts as empty whether it is written by name or by number. "<b></b>"
  // gives 0 although nothing is in it, because B is not a block.
  const row rows[] = {
      {"<p>&nbsp;</p>", 0, 1}, {"<p> </p>", 0, 1}, {"<p>x</p>", 0, 0}, {"<b></b>", 0, 0},
      {"<p>&#160;</p> x", 9, 1},  // from the closing tag
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    mapped_data one;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(one.map_string(r.text, &flags, nullptr), 0);
    ASSERT_EQ(dtd::set_edit_file_dtd(&one, 0, 4), 0);
    edit_area_s area{};
    EXPECT_EQ(sgml_code::is_block_empty(&one, r.x, 0, &area), r.expected);
    // The area is looked at only on a hit. It starts at column 0 also for the row asked from
    // column 9, so it covers the block from its opening tag and not from the position given.
    if (r.expected == 1) {
      EXPECT_EQ(area.start_x, 0);
    }
  }
  map("<div>a</div>\n<b>x</b> <p>y");
  edit_area_s area{};
  EXPECT_EQ(sgml_code::look_back_for_block_end(&doc, 4, 1, &area), 0);
  EXPECT_EQ(area.start_x, 6);
  EXPECT_EQ(area.end_x, 12);
  EXPECT_EQ(sgml_code::look_back_for_block_end(&doc, 3, 0, &area), ERROR_EOD);
  mapped_data bare;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(bare.map_string("<p></p>", &flags, nullptr), 0);
  EXPECT_EQ(sgml_code::is_block_empty(&bare, 0, 0, &area), ERROR_CONDITION);  // no DTD
}

TEST(CodeCheck, Nesting) {
  struct row {
    const char* code;
    std::vector<std::string> messages;
  };
  // When </B> arrives with <I> still open, two messages follow: one for the closing tag out of
  // place and one for the element left open. The later </I> adds no third. Fields share the same
  // nesting as elements, so a field closed across an open <b> is reported in the same way.
  const row rows[] = {
      {"<B><I></B></I>", {"Error: Incorrect tag nesting: </B>", "Error: Failure to close element <I>"}},
      // Names in the DTD's case, which follows the document's tags.
      {"<b><i></b></i>", {"Error: Incorrect tag nesting: </b>", "Error: Failure to close element <i>"}},
      {"<p>a<br>b</p><!-- note -->", {}},
      {"<div><p>x</p>", {"Error: Failure to close element <div>"}},
      {"<!-- Field: List --><b><!-- Field: /List --></b>",
       {"Error: Incorrect tag nesting: <!-- Field: /List -->", "Error: Failure to close element <b>"}},
      {"<!-- Field: Page --><!-- Field: Page -->",
       {"Error: Incorrect tag nesting: <!-- Field: Page -->", "Error: Failure to close element <Page>"}},
      {"<!-- Field: Bogus -->", {"Error: Invalid Field Name: <!-- Field: Bogus -->"}},
      {"<!-- Field: Set; Color: red -->", {"Error: Field Unknown Property: <!-- Field: Set; Color: red -->"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    class log target;
    // A new object for each row, because check_code binds it to the code it is given and refuses a
    // second call, as the last check of the loop shows.
    sgml_code code;
    const int rc = code.check_code(r.code, &target, 4);
    // The result is non-zero exactly when something was logged, so a caller can test it without
    // reading the log.
    EXPECT_EQ(rc != 0, !r.messages.empty());
    EXPECT_EQ(messages_of(target), r.messages);
    EXPECT_EQ(code.check_code("<p>", &target, 4), ERROR_CONDITION);  // a bundle is bound
  }

  // Elements the DTD does not know (the tokenizer reports each as unknown) are
  // matched by name, without case in HTML; an empty one takes no part.
  const row unknown[] = {
      {"<chapter><b>x</b><Note/></CHAPTER>", {}},
      {"<chapter><b></chapter></b>", {"Error: Incorrect tag nesting: </chapter>", "Error: Failure to close element <b>"}},
      {"<chapter><section></chapter>",
       {"Error: Incorrect tag nesting: </chapter>", "Error: Failure to close element <section>"}},
      {"<b><chapter></b>", {"Error: Incorrect tag nesting: </b>", "Error: Failure to close element <chapter>"}},
      {"<p><chapter>text", {"Error: Failure to close element <chapter>"}},
      {"</chapter>", {"Error: Incorrect tag nesting: </chapter>"}},
  };
  for (const row& r : unknown) {
    SCOPED_TRACE(r.code);
    class log target;
    sgml_code code;
    // The result is not checked here: the reports about unknown elements go into the same log, so
    // it says nothing about nesting. The loop below keeps just the two kinds of nesting message
    // and compares those in order.
    code.check_code(r.code, &target, 4);
    std::vector<std::string> nesting;
    for (const std::string& m : messages_of(target))
      if (m.rfind("Error: Incorrect tag nesting", 0) == 0 || m.rfind("Error: Failure to close", 0) == 0)
        nesting.push_back(m);
    EXPECT_EQ(nesting, r.messages);
  }
}

TEST(CodeCheck, Characters) {
  class log target;
  sgml_code code;
  // The three words hold the bytes 233, 1 and 127, one for each kind of warning. The control
  // character is left out of the word quoted in its message, while the other two bytes are quoted
  // as they stand.
  ASSERT_NE(code.check_code("x caf\xE9 q\x01 d\x7F", &target, 4), 0);
  const std::vector<std::string> expected = {
      "Warning: Non-ASCII character '233' in word 'caf\xE9' must be represented by a character entity '&eacute;'",
      "Warning: Control character 1 in word 'q'",
      "Warning: ASCII character 127 in word 'd\x7F' is an invalid character",
  };
  EXPECT_EQ(messages_of(target), expected);
  log_entry_s entry{};
  ASSERT_GE(target.get_message_entry(0, &entry), 0);
  // "x caf" takes columns 0 to 4, so the byte is at 5: the entry points at the character itself
  // and not at the start of its word.
  EXPECT_EQ(entry.sx, 5);  // the byte's column
  EXPECT_EQ(entry.type, 3u);

  // A word with markup characters, at the last item's start.
  sgml_element& element = code.access->element;
  element.reset_errors();
  // The result is 0 even though a finding is recorded; the error count is what tells.
  ASSERT_EQ(code.check_code_text("a<b"), 0);
  ASSERT_EQ(element.get_error_count(), 1);
  EXPECT_STREQ(element.get_error_text(0),
               "HTML escape character '<' in word 'a<b' must be represented by a character entity '&lt;'");
  // The column is the start of the last item plus the offset of '<' in "a<b", which is 1.
  EXPECT_EQ(element.get_error_entry(0)->start_column, code.access->parse.item_start_x + 1);

  // The application's flag 0x1000000 makes word findings errors.
  dll_control application;
  application.flags = 0x01000000u;
  // The slot holds a pointer to a local object, so it has to be cleared before this test returns.
  app_control::detail::put_module(0, &application);
  element.reset_errors();
  code.check_code_text("a&b");
  // Cleared before the ASSERT below, because a failed ASSERT returns at once and would leave the
  // slot pointing at an object that no longer exists, for any later test to use.
  app_control::detail::put_module(0, nullptr);
  ASSERT_EQ(element.get_error_count(), 1);
  EXPECT_EQ(element.get_error_entry(0)->severity, 4);
}

}  // namespace
