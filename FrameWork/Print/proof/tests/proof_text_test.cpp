// Text documents in a proof, byte for byte: PAGE tags in either case and
// with content, PageBreakBeforeTag, the empty line after a break, EDGAR
// tables, hidden EDGAR tags, footnote tags and revision markers; and the
// page count.
#include "FrameWork/Print/proof/tests/proof_fixture.h"

#include "FrameWork/Support/core/result_codes.h"

namespace {

// Expected output is compared byte for byte, so these strings repeat the proof's markup exactly,
// attribute order and case included. PRE_BREAK ends one page; the next page's header and its PRE
// or PRE7 follow it in each expected body.
const std::string PRE = "<PRE STYLE=\"margin-bottom: 0; margin-top: 0\">";
const std::string PRE7 = "<PRE STYLE=\"margin-bottom: 0; margin-top: 0; Font: 7pt Courier New, Courier, Monospace\">";
const std::string PRE_BREAK = "</PRE>\r\n<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n";
const std::string REVISION_SPAN = "<SPAN STYLE=\"Text-Decoration: Underline; Color: #FF0000\">";

struct text_case {
  const char* label;
  std::string source;
  uint64_t options;
  int pages;
  std::string body;  // what follows the first page header and the opening PRE line
};

class TextProof : public ProofTest {
 protected:
  // Counts the pages first, then writes them, on the same proof object. The order matters because
  // the first header, such as [1/2], already shows the total.
  std::string proof_of(const std::string& source, uint64_t options, int* pages) {
    auto doc = document("doc.txt", source, 6162);
    proof run;
    run.options = options | PRF_ADD_PAGE_HEADER;
    run.page_header_template = "[{Page}/{TotalPages}]";
    open_output(&run);
    // EXPECT rather than ASSERT: a fatal assertion returns without a value and so can't be used in
    // a function returning a string.
    EXPECT_EQ(run.calculate_pages_text(doc.get()), 0);
    *pages = run.file_pages;
    EXPECT_EQ(run.proof_text(doc.get()), 0);
    return close_output(&run);
  }
};

TEST_F(TextProof, GoldenOutputs) {
  // In the hidden-tag cases the closing bracket leaves no blank: PAGE gives 1 + 4 = 5 blanks, F3
  // gives 3 and F12A gives 5. A slash counts like a letter, so the R marker gives 2 blanks and its
  // end tag 3. Sources without a final line end still get one before the closing PRE.
  const text_case cases[] = {
      {"PAGE after the tag, empty line after the break dropped, second kept",
       "one\r\n<PAGE>\r\n\r\n\r\ntwo & <b>", 0, 2,
       "one\r\n&lt;PAGE&gt;" + PRE_BREAK + "[2/2]" + PRE + "\r\n\r\ntwo &amp; &lt;b&gt;\r\n</PRE>\r\n"},
      {"PAGE before the tag shows it on the new page", "one\r\n<page>\r\n\r\ntwo", PRF_PAGE_BREAK_BEFORE_TAG, 2,
       "one\r\n" + PRE_BREAK + "[2/2]" + PRE + "&lt;page&gt;\r\ntwo\r\n</PRE>\r\n"},
      {"a PAGE tag with a number neither counts nor breaks", "<PAGE 2>\r\n<PAGE>x", 0, 2,
       "&lt;PAGE 2&gt;\r\n&lt;PAGE&gt;" + PRE_BREAK + "[2/2]" + PRE + "x\r\n</PRE>\r\n"},
      {"an EDGAR table in 7-point type, back before its end tag", "<TABLE>\r\na\r\n</table>b", 0, 1,
       "&lt;TABLE&gt;</PRE>\r\n" + PRE7 + "\r\na\r\n</PRE>\r\n" + PRE + "&lt;/table&gt;b\r\n</PRE>\r\n"},
      {"a break inside a table keeps the small type", "<TABLE>\r\n<PAGE>\r\n</TABLE>", 0, 2,
       "&lt;TABLE&gt;</PRE>\r\n" + PRE7 + "\r\n&lt;PAGE&gt;" + PRE_BREAK + "[2/2]" + PRE7 + "\r\n</PRE>\r\n" + PRE +
           "&lt;/TABLE&gt;\r\n</PRE>\r\n"},
      {"HideEDGARTags: PAGE, F3 and F12A become blanks (one for the < and one for each letter), B and FOO stay",
       "a<PAGE>b\r\n<B>x</B><F3>y<F12A>z<FOO>", PRF_HIDE_EDGAR_TAGS, 2,
       "a     " + PRE_BREAK + "[2/2]" + PRE + "b\r\n&lt;B&gt;x&lt;/B&gt;   y     z&lt;FOO&gt;\r\n</PRE>\r\n"},
      {"revision markers shown as text", "x<R>new</R>y", 0, 1, "x&lt;R&gt;new&lt;/R&gt;y\r\n</PRE>\r\n"},
      {"revision markers as red underline", "x<R>new</R>y", PRF_SHOW_REVISION_MARKERS, 1,
       "x&lt;R&gt;" + REVISION_SPAN + "new</SPAN>&lt;/R&gt;y\r\n</PRE>\r\n"},
      {"revision markers hidden", "x<R>new</R>y", PRF_HIDE_EDGAR_TAGS | PRF_SHOW_REVISION_MARKERS, 1,
       "x  " + REVISION_SPAN + "new</SPAN>   y\r\n</PRE>\r\n"},
      {"a < without > starts no tag", "a < b\r\n<c", 0, 1, "a &lt; b\r\n&lt;c\r\n</PRE>\r\n"},
      {"a tag too long to look at is text", "<" + std::string(127, 'x') + ">", 0, 1,
       "&lt;" + std::string(127, 'x') + "&gt;\r\n</PRE>\r\n"},
  };
  for (const text_case& c : cases) {
    int pages = 0;
    const std::string out = proof_of(c.source, c.options, &pages);
    EXPECT_EQ(pages, c.pages) << c.label;
    // Only the first page has a line end straight after its opening PRE; after a break the text
    // follows at once, which is why the cases hold just the remainder.
    const std::string head = "[1/" + std::to_string(c.pages) + "]" + PRE + "\r\n";
    // Fatal, because substr(head.size()) below throws when the output is shorter than the head. A
    // failure here also ends the loop, so later cases don't run.
    ASSERT_EQ(out.substr(0, head.size()), head) << c.label;
    EXPECT_EQ(out.substr(head.size()), c.body) << c.label;
  }
}

TEST_F(TextProof, ThreePageTagsGiveFourPagesEitherWay) {
  // The zero is spelled as uint64_t because a braced list in a range-for needs one element type.
  for (uint64_t options : {uint64_t{0}, PRF_PAGE_BREAK_BEFORE_TAG}) {
    // Bare line feeds and a mixed-case tag; three tags separate four pages whichever side of the
    // tag the break falls on.
    auto doc = document("three.txt", "a\n<PAGE>\nb\n<Page>\nc\n<PAGE>\nd\n", 6162);
    proof run;
    run.options = options;
    open_output(&run);
    ASSERT_EQ(run.calculate_pages_text(doc.get()), 0);
    EXPECT_EQ(run.file_pages, 4);
    ASSERT_EQ(run.proof_text(doc.get()), 0);
    EXPECT_EQ(run.file_page, 4);
    EXPECT_EQ(run.proof_page, 3);  // the document's last page is counted by proof_file
    close_output(&run);
  }
}

// Names are given without brackets. Case is ignored and a leading slash accepted, but a trailing
// space is not trimmed. One letter alone is not enough (S and C pass, B and F don't), and F12A
// passes where F1A fails.
TEST_F(TextProof, EdgarTagNames) {
  const struct {
    const char* tag;
    int edgar;
  } cases[] = {{"PAGE", 1}, {"page", 1}, {"/Module", 1}, {"CIK", 1}, {"S", 1}, {"c", 1}, {"F1", 1}, {"f12", 1},
               {"F12A", 1}, {"F", 0}, {"F1A", 0}, {"FA", 0}, {"B", 0}, {"FOO", 0}, {"PAGE ", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(proof::is_edgar_tag(c.tag), c.edgar) << c.tag;
}

TEST_F(TextProof, BinaryAndHugeLinesAreEscapedWithoutFault) {
  std::string source;
  // Covers the byte values 0 to 255, NUL included; the two line-end bytes become x so that the
  // sequence stays on one line.
  for (int i = 0; i < 256; ++i) source += static_cast<char>(i == '\n' || i == '\r' ? 'x' : i);
  // A line of 1,048,576 opening brackets with no closing one, then a 200-letter tag. With tag
  // hiding on, both must still come out as text, and neither may add a page.
  source += "\n" + std::string(1 << 20, '<') + "\n<" + std::string(200, 'a') + ">\n";
  auto doc = document("binary.txt", source, 6162);
  proof run;
  run.options = PRF_HIDE_EDGAR_TAGS;
  open_output(&run);
  ASSERT_EQ(run.calculate_pages_text(doc.get()), 0);
  EXPECT_EQ(run.file_pages, 1);
  ASSERT_EQ(run.proof_text(doc.get()), 0);
  const std::string out = close_output(&run);
  EXPECT_NE(out.find("&lt;&lt;&lt;"), std::string::npos);
  // The closing PRE tag is six characters and its line end two, hence 8.
  EXPECT_EQ(out.substr(out.size() - 8), "</PRE>\r\n");
}

}  // namespace
