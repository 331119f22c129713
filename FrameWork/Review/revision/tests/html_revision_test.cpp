// R-tag normalisation: INS and DEL marks rewritten as R elements block by
// block, the change log and its limits, the head, bad nesting, and the log
// lines pointed at the R tags of the result.
#include "FrameWork/Review/revision/html_revision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Review/diff/html_diff.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

// The length comes from the pool itself, not from a terminating zero, so stray bytes after the
// expected text would fail a comparison.
std::string pool_text(xStringPool& pool) {
  return std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
}

// Messages are read by index until get_message() returns a negative value, so an empty log gives
// an empty vector. The buffer is well above the longest line these tests expect, 12 characters of
// prefix plus 990 of text plus three dots.
std::vector<std::string> log_lines(class log& changes) {
  std::vector<std::string> lines;
  char line[2048];
  for (int i = 0; changes.get_message(i, line, sizeof line) >= 0; ++i) lines.emplace_back(line);
  return lines;
}

// What one run leaves behind. The text is taken from the pool whatever the result was, which lets
// the refusal test compare it with its input.
struct normalized_s {
  int result;
  std::string text;
  std::vector<std::string> lines;
};

// Every call builds its own tool, pool and log, so no case can see the changes or lines of an
// earlier one. Without a log the tool gets a null pointer and `lines` stays empty, because nothing
// else writes to `changes`.
normalized_s normalize(const std::string& text, bool with_log = true) {
  html_revision revision;
  xStringPool pool;
  pool.append_string(text.c_str(), static_cast<int>(text.size()));
  class log changes;
  normalized_s out;
  out.result = revision.normalize_to_r_tags(&pool, with_log ? &changes : nullptr);
  out.text = pool_text(pool);
  out.lines = log_lines(changes);
  return out;
}

class Normalize : public ::testing::Test {
 protected:
  // Set before each test; nothing in this fixture turns it off again.
  void SetUp() override { platform::ui_set_quiet(true); }
};

// One row of the tables below: the marked input, the text expected in the pool afterwards, and the
// log lines in order. An empty `lines` demands that nothing at all is logged.
struct r_tag_case_s {
  const char* name;
  const char* marked;
  const char* expected;
  std::vector<std::string> lines;
};

// The replace row shows the two outputs parting: DEL b and INS y give one R element holding only
// y, but two log lines, the deletion first. In the white space row the blanks before x leave the
// insertion: one blank is written ahead of the R, and both the element and the log line start at
// x.
TEST_F(Normalize, MarksBecomeRTagsAndLogLines) {
  const r_tag_case_s cases[] = {
      {"no marks: the same text", "<HTML><BODY>\r\n<P>a <B>b</B> c</P>\r\n</BODY></HTML>\r\n",
       "<HTML><BODY>\r\n<P>a <B>b</B> c</P>\r\n</BODY></HTML>\r\n", {}},
      {"no marks: block content re-coded", "<P>one\r\ntwo</P>", "<P>one two</P>", {}},
      {"one inserted word", "<P>a <INS>b</INS> c</P>", "<P>a <R>b</R> c</P>", {"INSERTED:   b"}},
      // The deletion mark 0x1A is a placeholder that the block's coded
      // output leaves out: the R stays, empty, where the text was.
      {"one deleted word", "<P>a <DEL>b </DEL>c</P>", "<P>a <R></R>c</P>", {"DELETED:   b "}},
      {"replace", "<P>a <DEL>b</DEL><INS>y</INS> c</P>", "<P>a <R>y</R> c</P>",
       {"DELETED:   b", "INSERTED:   y"}},
      {"inserted white space is one blank", "<P>a<INS>  x\r\n  y</INS></P>", "<P>a <R>x y</R></P>",
       {"INSERTED:   x y"}},
      {"deleted markup is listed", "<P>a<DEL><BR>b</DEL></P>", "<P>a<R></R></P>", {"DELETED:   <BR>b"}},
      {"insertion over two blocks", "<P>a <INS>b</P><P>c</INS> d</P>", "<P>a <R>b</R></P><P><R>c</R> d</P>",
       {"INSERTED:   bc"}},
      {"an implied P end is written", "<P>a<P>b <INS>c</INS>", "<P>a</P><P>b <R>c</R>", {"INSERTED:   c"}},
      {"table cells", "<TABLE><TR><TD>x <INS>y</INS></TD></TR></TABLE>",
       "<TABLE><TR><TD>x <R>y</R></TD></TR></TABLE>", {"INSERTED:   y"}},
      {"outside blocks: no R", "a <DEL>b</DEL><INS>y</INS> c", "a y c", {"DELETED:   b", "INSERTED:   y"}},
      {"old R marks go", "<P><R>a</R> <INS>b</INS></P>", "<P>a <R>b</R></P>", {"INSERTED:   b"}},
      {"deleted text in the head", "<HTML><HEAD><TITLE>t<DEL>x</DEL><INS>y</INS></TITLE></HEAD><BODY><P>a</P></BODY></HTML>",
       "<HTML><HEAD><TITLE>ty</TITLE></HEAD><BODY><P>a</P></BODY></HTML>", {}},
      {"what follows the body end is copied", "<BODY><P><INS>a</INS></P></BODY>\r\n<!-- end -->\r\n",
       "<BODY><P><R>a</R></P></BODY>\r\n<!-- end -->\r\n", {"INSERTED:   a"}},
      // A declaration opens the head copy; without BODY the body starts at
      // the first block, and its changes are kept. The declared DTD writes
      // its tags in lower case.
      {"a head without BODY", "<!DOCTYPE HTML>\r\n<P>a <INS>b</INS></P>", "<!DOCTYPE HTML>\r\n<P>a <r>b</r></P>",
       {"INSERTED:   b"}},
  };
  for (const r_tag_case_s& c : cases) {
    SCOPED_TRACE(c.name);
    const normalized_s out = normalize(c.marked);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.text, c.expected);
    // Comparing whole vectors checks the number and the order of the lines as well as their
    // wording.
    EXPECT_EQ(out.lines, c.lines);
  }
}

// Bad nesting is repaired, not reported: each row still expects result 0. A second INS inside an
// open one ends the first log line and starts another, so a and b are logged apart while the text
// gets a single R around ab. With an unclosed DEL the log keeps the markup of the swallowed part,
// although the document loses it.
TEST_F(Normalize, BadNestingEndsCleanly) {
  const r_tag_case_s cases[] = {
      {"INS never closed", "<P>a <INS>b c</P>", "<P>a <R>b c</R></P>", {"INSERTED:   b c"}},
      {"INS opened twice", "<P><INS>a<INS>b</INS></P>", "<P><R>ab</R></P>", {"INSERTED:   a", "INSERTED:   b"}},
      // Everything after an unclosed DEL is deleted text.
      {"DEL never closed", "<P>a <DEL>b</P><P>c", "<P>a <R></R>", {"DELETED:   b</P><P>c"}},
      {"closing marks alone", "<P>a</DEL></INS></R>b</P>", "<P>ab</P>", {}},
      {"R inside a tag's value", "<P title=\"<R>\">a <INS>b</INS></P>", "<P title=\"<R>\">a <R>b</R></P>",
       {"INSERTED:   b"}},
  };
  for (const r_tag_case_s& c : cases) {
    SCOPED_TRACE(c.name);
    const normalized_s out = normalize(c.marked);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.text, c.expected);
    EXPECT_EQ(out.lines, c.lines);
  }
}

TEST_F(Normalize, ChangeTextIsCutAndTrailedOff) {
  // 1500 characters plus the prefix would still fit the 2048 byte buffer of log_lines(), so the
  // cut seen here is made when the line is logged, not when it is read.
  const std::string word(1500, 'w');
  const normalized_s out = normalize("<P><INS>" + word + "</INS></P>");
  // An assertion, not an expectation, because the next lines index lines[0].
  ASSERT_EQ(out.lines.size(), 1u);
  const std::string prefix = "INSERTED:   ";
  ASSERT_EQ(out.lines[0].compare(0, prefix.size(), prefix), 0);
  const std::string logged = out.lines[0].substr(prefix.size());
  EXPECT_EQ(logged, std::string(990, 'w') + "...");
  // Only the log text is shortened; the document keeps all 1500 characters.
  EXPECT_EQ(out.text, "<P><R>" + word + "</R></P>");
}

// Words of 64 KB, outside blocks and inside an insertion, come back whole.
TEST_F(Normalize, LongWordsKeepTheirText) {
  // 65536 is one more than 16 bits can hold, so a length kept in 16 bits would wrap to 0 and lose
  // the word.
  const std::string word(65536, 'w');
  const normalized_s outside = normalize(word + " <INS>x</INS>");
  EXPECT_EQ(outside.result, 0);
  EXPECT_EQ(outside.text, word + " x");
  const normalized_s inside = normalize("<P><INS>" + word + "</INS></P>");
  EXPECT_EQ(inside.result, 0);
  EXPECT_EQ(inside.text, "<P><R>" + word + "</R></P>");
}

// Both runs start from the same marks in fresh pools, so equal text shows that the rewriting
// doesn't depend on a log being there.
TEST_F(Normalize, NullLogChangesOnlyTheLog) {
  const char* marked = "<P>a <INS>b</INS> <DEL>c</DEL></P>";
  EXPECT_EQ(normalize(marked, false).text, normalize(marked, true).text);
  EXPECT_EQ(normalize(marked, false).result, 0);
}

// A pool without a string and a null pool give the same error from normalize_to_r_tags(), while
// normalize_log_positions() has its own code for the empty pool.
TEST_F(Normalize, NoStringInThePool) {
  html_revision revision;
  xStringPool empty;
  class log changes;
  EXPECT_EQ(revision.normalize_to_r_tags(&empty, &changes), ERROR_CONDITION);
  EXPECT_EQ(revision.normalize_to_r_tags(nullptr, &changes), ERROR_CONDITION);
  EXPECT_EQ(revision.normalize_log_positions(&empty, &changes), ERROR_CONTEXT);
  // Zero and negative counts both pass; the point is that the refused calls logged nothing.
  EXPECT_EQ(changes.get_message_count(-1) <= 0, true);
}

// The order matters: positions are looked up in the normalised text, so normalize_to_r_tags() runs
// first and the same pool and log go on to normalize_log_positions().
TEST_F(Normalize, LogLinesPointJustAfterTheirRTags) {
  html_revision revision;
  xStringPool pool;
  pool.append_string("<P>a <INS>b</INS></P>\r\n<P>c <DEL>d</DEL> e</P>", -1);
  class log changes;
  // Added first, so it takes index 0 and the two changes follow at 1 and 2.
  changes.add_message(1, "%s", "HTML Compare Documents ");  // a header line: no marker
  ASSERT_EQ(revision.normalize_to_r_tags(&pool, &changes), 0);
  ASSERT_EQ(pool_text(pool), "<P>a <R>b</R></P>\r\n<P>c <R></R> e</P>");
  ASSERT_EQ(revision.normalize_log_positions(&pool, &changes), 0);
  struct position_s {
    int sx, sy, ex, ey;
  };
  const position_s expected[] = {{-1, -1, -1, -1}, {8, 0, -1, -1}, {8, 1, -1, -1}};
  log_entry_s entry{};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_GE(changes.get_message_entry(i, &entry), 0);
    if (i == 0) {
      // The header entry must stay without the marker, which is what tells change lines from other
      // messages.
      EXPECT_EQ(entry.dword_1, 0u);
      continue;
    }
    EXPECT_EQ(entry.dword_1, html_revision::CHANGE_ENTRY_MARKER);
    EXPECT_EQ(entry.sx, expected[i].sx);
    EXPECT_EQ(entry.sy, expected[i].sy);
    EXPECT_EQ(entry.ex, expected[i].ex);
    EXPECT_EQ(entry.ey, expected[i].ey);
  }
}

// The merged output of a comparison, normalised: the two stages together.
TEST_F(Normalize, AfterAComparison) {
  html_diff diff;
  diff.quiet = 1;
  ASSERT_EQ(diff.build_differences("<P>a b c</P>", "<P>a x b c</P>"), 0);
  std::string merged;
  ASSERT_EQ(diff.create_output(html_diff::OUTPUT_MARKED, &merged), 0);
  const normalized_s out = normalize(merged);
  // The closing CR LF stands in neither input of the comparison, yet it belongs to the expected
  // result.
  EXPECT_EQ(out.text, "<P>a <R>x</R> b c</P>\r\n");
  EXPECT_EQ(out.lines, std::vector<std::string>{"INSERTED:   x"});
}

}  // namespace

// A block of more attributed elements than its table of stored values holds
// is refused with the text unchanged; one just under the limit keeps every
// attribute.
TEST_F(Normalize, ABlockWhoseAttributesDoNotFitIsRefused) {
  // Builds one P block with `count` titled SPAN elements inside an outer SPAN that has a LANG
  // attribute, so the block holds count + 1 elements with attributes. The insertion gives the
  // normaliser something to rewrite.
  auto spans = [](int count) {
    std::string html = "<P><SPAN LANG=\"fr\">a <INS>b</INS> ";
    for (int i = 0; i < count; ++i)
      html += "<SPAN TITLE=\"t" + std::to_string(i) + "\">w" + std::to_string(i) + "</SPAN> ";
    return html + "z</SPAN></P>";
  };
  // Counts occurrences of "TITLE=", moving one character past each hit so that the search goes on.
  // The outer SPAN has no TITLE and isn't counted.
  auto titles = [](const std::string& text) {
    int n = 0;
    for (size_t at = text.find("TITLE="); at != std::string::npos; at = text.find("TITLE=", at + 1)) ++n;
    return n;
  };
  // With the outer SPAN these are 127 and 128 elements with attributes, the two sides of the
  // limit.
  const std::string fits = spans(126), refused = spans(127);
  const normalized_s kept = normalize(fits);
  EXPECT_EQ(kept.result, 0);
  EXPECT_NE(kept.text.find("<R>b</R>"), std::string::npos) << kept.text.substr(0, 200);
  EXPECT_EQ(titles(kept.text), 126);
  const normalized_s left = normalize(refused);
  EXPECT_EQ(left.result, ERROR_OVERFLOW);
  // The whole input is expected back, INS marks included, so a refusal must not leave a half
  // rewritten pool.
  EXPECT_EQ(left.text, refused);
}
