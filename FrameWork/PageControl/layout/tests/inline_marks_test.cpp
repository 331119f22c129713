// The inline marks of text runs: every run of a link's text is marked as
// linked, the first run of an anchor's text (and only that one) carries
// the anchor, and text outside them carries neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/section_fixture.h"

namespace {

using compose_test::SectionFixture;
using compose_test::section_run;

class InlineMarks : public SectionFixture {
 protected:
  // The text of the runs with the given flag, in thread order.
  std::vector<std::string> texts_with(uint32_t flag) {
    std::vector<std::string> out;
    for (const section_run& run : runs())
      if ((run.record.flags & flag) && !run.text.empty()) out.push_back(run.text);
    return out;
  }
  static std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += t;
    return all;
  }
};

TEST_F(InlineMarks, LinksAndAnchorsMarkTheirRuns) {
  struct {
    const char* body;
    const char* linked;  // the text of the linked runs, joined
    std::vector<std::string> anchored;
  } cases[] = {
      {"<P>before <A HREF=\"a.htm\">the link</A> after</P>", "the link", {}},
      {"<P>before <A HREF=\"a.htm\">one <B>bold</B> two</A> after</P>", "one bold two", {}},
      {"<P>before <A NAME=\"here\">named</A> after</P>", "", {"named"}},
      {"<P><A NAME=\"n\" HREF=\"b.htm\">both</A></P>", "both", {"both"}},
      {"<P><A NAME=\"n\"><I>first</I> second</A></P>", "", {"first"}},
      {"<P>plain text only</P>", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    compose_html(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>");
    // Run texts hold no spaces between the words: compare without them.
    auto no_spaces = [](std::string t) {
      t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
      return t;
    };
    EXPECT_EQ(no_spaces(joined(texts_with(RUN_LINK))), no_spaces(c.linked));
    std::vector<std::string> anchored = texts_with(RUN_ANCHOR);
    for (std::string& t : anchored)
      while (!t.empty() && t.back() == ' ') t.pop_back();
    EXPECT_EQ(anchored, c.anchored);
  }
}

TEST_F(InlineMarks, AnAnchorWrappedOverLinesMarksOnlyItsFirstRun) {
  ASSERT_EQ(open("<HTML><BODY><P><A NAME=\"long\" HREF=\"c.htm\">" + std::string(40, 'w') + " " +
                 "many words that go on and on and wrap onto lines of their own</A></P></BODY></HTML>"),
            0);
  object->compose_width = 2000;
  ASSERT_EQ(compose_document(), 0);
  expect_consistent();
  int anchors = 0, linked_lines = 0;
  std::vector<int32_t> tops;
  for (const section_run& run : runs()) {
    if (run.text.empty()) continue;
    anchors += (run.record.flags & RUN_ANCHOR) != 0;
    if (run.record.flags & RUN_LINK) {
      EXPECT_TRUE(run.text.find_first_not_of(' ') != std::string::npos);
      if (tops.empty() || tops.back() != run.record.a_y) tops.push_back(run.record.a_y), ++linked_lines;
    }
  }
  EXPECT_EQ(anchors, 1);
  EXPECT_GE(linked_lines, 2);  // the link's runs go on over the lines the text wraps to
  EXPECT_EQ(texts_with(RUN_ANCHOR).front().substr(0, 4), "wwww");
}

}  // namespace
