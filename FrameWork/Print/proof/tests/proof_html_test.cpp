// HTML documents in a proof: the document start, the body as a division,
// escaped and tag revision markers under the three option sets, page
// breaks from PAGE tags and CSS, links, anchors and embedded images,
// hidden facts, DOCTYPE advisories, and the archive-mimic form.
#include "FrameWork/Print/proof/tests/proof_fixture.h"

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Opening markup expected in front of revised text. The matching end is a plain </SPAN>.
const std::string SPAN = "<SPAN style=\"Text-Decoration: Underline; Color: #FF0000\">";
// Opening markup expected around a marked fact, also closed by a plain </SPAN>.
const std::string FACT = "<SPAN style=\"border-top: Red 1pt solid; border-bottom: Red 1pt solid\">";
// Division expected after a PAGE tag. The breaks made from CSS use a lower-case property and no
// line end, so they are spelled out in their cases.
const std::string BREAK = "<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n";

// Every message of the log, one a line, indentation included.
std::string all_messages(class log* messages) {
  std::string all;
  // The log has no count here: the first null pointer marks its end.
  for (int i = 0; messages->get_message_pointer(i); ++i) all += std::string(messages->get_message_pointer(i)) + "\n";
  return all;
}

// Fixture that proofs one document from source text to output text. The proof object stays in run
// after the call, so a test can still read its counters, and the messages of several calls in one
// test collect in the same log.
class HtmlProof : public ProofTest {
 protected:
  // The proof of one HTML document (no headers unless the options ask).
  std::string proof_of(const std::string& source, uint64_t options, const std::string& name = "doc.htm") {
    auto doc = document(name, source, 6401);
    // A new proof for each call, so page counters and the recorded DOCTYPE do not carry over from
    // the case before.
    run = std::make_unique<proof>();
    run->options = options;
    // Makes page numbers visible in the output, as in "[1/2]". It shows up only in the cases that
    // set PRF_ADD_PAGE_HEADER.
    run->page_header_template = "[{Page}/{TotalPages}]";
    run->full_name = doc->get_filename();
    run->log = &messages;
    open_output(run.get());
    // Pages are counted in a pass of their own before writing, because the first header already
    // needs the total.
    EXPECT_EQ(run->calculate_pages_html(doc.get()), 0);
    // Keeps the total of the counting pass, to be compared with the pages that proof_html goes
    // through.
    pages = run->file_pages;
    EXPECT_EQ(run->proof_html(doc.get()), 0);
    return close_output(run.get());
  }
  std::string logged() { return all_messages(&messages); }

  std::unique_ptr<proof> run;
  // The keyword class makes sure the type is meant, since log can also be the mathematical
  // function.
  class log messages;
  int pages = 0;
};

// The opening DIV follows the case of the document's tags, while the closing one is written as
// </DIV> in any case. When BODY is not turned into a division, no closing DIV is added either.
TEST_F(HtmlProof, DocumentStartAndBody) {
  const struct {
    const char* label;
    std::string source, expected;
  } cases[] = {
      {"the head dropped, BODY becomes a DIV with its attributes, in the document's letter case",
       "<html><head><title>T</title></head><body bgcolor=\"white\" class=\"x\"><p>a</p></body></html>",
       "<div bgcolor=\"white\" class=\"x\"><p>a</p></DIV>"},
      {"no BODY: the whole document", "<title>T</title><p>a</p>", "<title>T</title><p>a</p>"},
      {"a SCRIPT before BODY: the whole document up to the end of the body",
       "<html><script>x</script><body><p>a</p></body></html>", "<html><script>x</script><body><p>a</p>"},
  };
  for (const auto& c : cases) EXPECT_EQ(proof_of(c.source, 0), c.expected) << c.label;
}

// Markers come as tags, as escapes, or as escapes without semicolons and in either letter case,
// and all are treated alike. Showing tags writes them escaped so that a browser displays them, and
// it wins over the HTML form. With neither option the markers go and the text stays. An empty
// revision becomes "^" only when deletions are shown.
TEST_F(HtmlProof, RevisionMarkers) {
  const std::string escaped = "<body>a &lt;R&gt;word&lt;/R&gt; b</body>";
  const std::string bare = "<body>a &ltR&gtword&lt/r&gt b</body>";
  const std::string tags = "<body>a <R>word</R> b</body>";
  const struct {
    const char* label;
    std::string source;
    uint64_t options;
    std::string expected;
  } cases[] = {
      {"escaped, ShowHTMLRevisions", escaped, PRF_SHOW_HTML_REVISIONS, "<div>a " + SPAN + "word</SPAN> b</DIV>"},
      {"escaped, ShowRevisionTags wins", escaped, PRF_SHOW_REVISION_TAGS | PRF_SHOW_HTML_REVISIONS,
       "<div>a &lt;R&gt;word&lt;/R&gt; b</DIV>"},
      {"escaped, neither", escaped, 0, "<div>a word b</DIV>"},
      {"bare escapes, ShowHTMLRevisions", bare, PRF_SHOW_HTML_REVISIONS, "<div>a " + SPAN + "word</SPAN> b</DIV>"},
      {"tags, ShowHTMLRevisions", tags, PRF_SHOW_HTML_REVISIONS, "<div>a " + SPAN + "word</SPAN> b</DIV>"},
      {"tags, ShowRevisionTags", tags, PRF_SHOW_REVISION_TAGS, "<div>a &lt;R&gt;word&lt;/R&gt; b</DIV>"},
      {"tags, neither", tags, 0, "<div>a word b</DIV>"},
      {"an empty revision with deletions", "<body>a<R></R>b</body>", PRF_SHOW_HTML_REVISIONS | PRF_SHOW_DELETIONS,
       "<div>a" + SPAN + "^</SPAN>b</DIV>"},
      {"an empty revision without deletions", "<body>a<R></R>b</body>", PRF_SHOW_HTML_REVISIONS, "<div>ab</DIV>"},
      {"an empty escaped revision as tags", "<body>a&lt;R&gt;&lt;/R&gt;b</body>", PRF_SHOW_REVISION_TAGS,
       "<div>a&lt;R&gt;&lt;/R&gt;b</DIV>"},
      {"the span opens after a no-break space", "<body><R>&nbsp;x</R></body>", PRF_SHOW_HTML_REVISIONS,
       "<div>&nbsp;" + SPAN + "x</SPAN></DIV>"},
      {"a block end closes the span, the next text reopens it", "<body><R>a</p>b</R></body>",
       PRF_SHOW_HTML_REVISIONS, "<div>" + SPAN + "a</SPAN></p>" + SPAN + "b</SPAN></DIV>"},
  };
  for (const auto& c : cases) EXPECT_EQ(proof_of(c.source, c.options), c.expected) << c.label;
}

// Every page begins with a header, so "a<PAGE>b" gives [1/2], a, the tag, a break division, [2/2]
// and b. Whichever kind of break comes first, PAGE tag or CSS, decides which kind counts, and the
// other adds no headers. A break before a paragraph moves to an empty division in front of it. The
// property has to leave the paragraph, or the page would break again between header and text.
TEST_F(HtmlProof, PageBreaks) {
  const std::string page = "[2/2]";
  const struct {
    const char* label;
    std::string source;
    int pages;
    std::string expected;
  } cases[] = {
      {"a PAGE tag", "<body>a<PAGE>b</body>", 2, "<div>[1/2]a<PAGE>" + BREAK + "[2/2]b</DIV>"},
      {"nested break-after DIVs: the header after the outer one",
       "<body><div style=\"page-break-after: always\"><div>x</div></div>y</body>", 2,
       "<div>[1/2]<div style=\"page-break-after: always\"><div>x</div></div>[2/2]y</DIV>"},
      {"break-before on a TABLE adds nothing", "<body><table style=\"page-break-before: always\"><tr><td>x</td></tr>"
       "</table></body>", 1, "<div>[1/1]<table style=\"page-break-before: always\"><tr><td>x</td></tr></table></DIV>"},
      {"break-before on a P: a division, a header and the property gone",
       "<body>a<p style=\"page-break-before: always\">b</p></body>", 2,
       "<div>[1/2]a<DIV STYLE=\"page-break-before: always\"></DIV>[2/2]<p>b</p></DIV>"},
      {"break-after rewritten", "<body><p style=\"break-after: page; break-before: auto\">a</p>b</body>", 2,
       "<div>[1/2]<p style=\"page-break-after: always\">a</p>[2/2]b</DIV>"},
      {"PAGE first: CSS breaks add no headers",
       "<body><PAGE><p style=\"page-break-before: always\">b</p></body>", 2,
       "<div>[1/2]<PAGE>" + BREAK + "[2/2]<DIV STYLE=\"page-break-before: always\"></DIV><p>b</p></DIV>"},
      {"CSS first: PAGE tags add none", "<body><p style=\"page-break-before: always\">b</p><PAGE></body>", 2,
       "<div>[1/2]<DIV STYLE=\"page-break-before: always\"></DIV>[2/2]<p>b</p><PAGE></DIV>"},
      {"a rule with break-after", "<body>a<hr style=\"page-break-after: always\">b</body>", 2,
       "<div>[1/2]a<hr style=\"page-break-after: always\">[2/2]b</DIV>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(proof_of(c.source, PRF_ADD_PAGE_HEADER), c.expected) << c.label;
    EXPECT_EQ(pages, c.pages) << c.label;
    // The counting pass and the writing pass find breaks separately. If they disagreed, the last
    // header would not read "[2/2]".
    EXPECT_EQ(run->file_page, c.pages) << c.label;
  }
}

// Anchors become "pqp", the file name and the old name, so equal names in two documents stay
// apart. "other.htm#sec2" turns into "#pqpother.htmsec2", and "#top" in a.htm into "#pqpa.htmtop"
// together with its name attribute. Full addresses and paths from the root stay unchanged.
TEST_F(HtmlProof, LinksAnchorsAndHiddenFacts) {
  const std::string out = proof_of(
      "<body><a href=\"other.htm\">1</a><a href=\"other.htm#sec2\">2</a><a href=\"#top\" name=\"top\">3</a>"
      "<a href=\"http://x.com/a.htm\">4</a><a href=\"/root.htm\" id=\"z\">5</a></body>",
      PRF_EMBED_IMAGES, "a.htm");
  EXPECT_EQ(out,
            "<div><a href=\"#pqpother.htm\">1</a><a href=\"#pqpother.htmsec2\">2</a>"
            "<a href=\"#pqpa.htmtop\" name=\"pqpa.htmtop\">3</a><a href=\"http://x.com/a.htm\">4</a>"
            "<a href=\"/root.htm\" id=\"pqpa.htmz\">5</a></DIV>");
  // The marker must close after the matching end tag: the inner </span> after "a" does not end the
  // hidden fact, the one after "b" does.
  EXPECT_EQ(proof_of("<body><span style=\"-sec-ix-hidden: h1\"><span>a</span>b</span>c<ix:nonNumeric name=\"x\">"
                     "d</ix:nonNumeric></body>",
                     PRF_ADD_IXBRL_MARKERS),
            "<div>" + FACT + "<span style=\"-sec-ix-hidden: h1\"><span>a</span>b</span></SPAN>c" + FACT +
                "<ix:nonNumeric name=\"x\">d</ix:nonNumeric></SPAN></DIV>");
}

TEST_F(HtmlProof, EmbeddedImagesStayInsideTheDocumentsFolder) {
  // The length is given because the data contains zero bytes, at which a plain C string would end.
  // 16 bytes make 24 base64 characters, the last two of them padding.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // The same bytes are saved under different extensions to show that the image type is taken from
  // the name and not the content: .jpg gives image/jpeg, and .PNG keeps its capitals.
  write_file("logo.jpg", png);
  write_file("pic.PNG", png);
  write_file("notes.txt", "secret");
  shell("mkdir -p '" + folder + "/sub' && cp '" + folder + "/logo.jpg' '" + folder + "/sub/in.gif'");
  // The name lies inside the folder but the target does not, so the check has to follow the link.
  shell("ln -s /etc/hostname '" + folder + "/link.png'");
  const std::string out = proof_of(
      "<body><img src=\"logo.jpg\"><img src=\"sub/in.gif\" alt=\"x\"><img src=\"pic.PNG\"><img src=\"missing.png\">"
      "<img src=\"notes.txt\"><img src=\"../" + std::string("x.png") + "\"><img src=\"/etc/hostname.png\">"
      "<img src=\"link.png\"><img src=\"http://x.com/a.png\"></body>",
      PRF_EMBED_IMAGES);
  const std::string encoded = "iVBORw0KGgoAAAANSUhEUg==";
  // Three images are embedded. The others keep their src exactly as written, and attributes such
  // as alt survive the replacement.
  EXPECT_EQ(out, "<div><img src=\"data:image/jpeg;base64," + encoded + "\"><img src=\"data:image/gif;base64," +
                     encoded + "\" alt=\"x\"><img src=\"data:image/PNG;base64," + encoded +
                     "\"><img src=\"missing.png\"><img src=\"notes.txt\"><img src=\"../x.png\">"
                     "<img src=\"/etc/hostname.png\"><img src=\"link.png\"><img src=\"http://x.com/a.png\"></DIV>");
  EXPECT_NE(logged().find("Image \"link.png\" not embedded: outside the document's folder."), std::string::npos);
  EXPECT_NE(logged().find("Image \"notes.txt\" not embedded: not an image file."), std::string::npos);
}

// One proof takes three documents in turn. The first one sets the DOCTYPE kind and text, and later
// ones are compared with it. The difference bits add up: the second document differs in text only,
// the third in rendering mode as well.
TEST_F(HtmlProof, DoctypeRecordsAndMessages) {
  const std::string strict = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Strict//EN\">";
  const std::string strict2 = "<!DOCTYPE html>";
  const std::string transitional = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
  auto one = document("one.htm", strict + "<body><p>a</p></body>", 6401);
  auto two = document("two.htm", strict2 + "<body><p>b</p></body>", 6401);
  auto three = document("three.htm", transitional + "<body style=\"color: blue\"><p>c</p></body>", 6401);
  class log messages;
  proof run;
  run.log = &messages;
  open_output(&run);
  ASSERT_EQ(run.proof_html(one.get()), 0);
  EXPECT_EQ(run.doctype_kind, 2u);
  EXPECT_EQ(std::string(run.doctype_text), strict);
  ASSERT_EQ(run.proof_html(two.get()), 0);
  EXPECT_EQ(run.doctype_kind, 2u | PRF_DOCTYPE_TEXT_DIFFERS);
  ASSERT_EQ(run.proof_html(three.get()), 0);
  EXPECT_EQ(run.doctype_kind, 2u | PRF_DOCTYPE_TEXT_DIFFERS | PRF_DOCTYPE_MODE_DIFFERS);
  // Closed before the second proof opens its output, since both use the same out.htm.
  close_output(&run);
  const std::string all = all_messages(&messages);
  EXPECT_NE(all.find("DTD does not match other documents in proof.\n"), std::string::npos);
  EXPECT_NE(all.find("The DTD rendering mode does not match other documents in proof.  Complete proof may display "
                     "differently than individual files.\n"),
            std::string::npos);
  EXPECT_EQ(all.find("The current DTD does not allow"), std::string::npos);  // the stored mode is strict

  // A transitional first document with a body colour gets the colour warning.
  class log second;
  // The same document now comes first, so its own transitional mode is the stored one and the body
  // colour matters.
  proof other;
  other.log = &second;
  open_output(&other);
  ASSERT_EQ(other.proof_html(three.get()), 0);
  close_output(&other);
  const std::string text = all_messages(&second);
  EXPECT_NE(text.find("The current DTD does not allow for some inherited text colors.  Body text color may not "
                      "display properly within tables in the proof."),
            std::string::npos);
}

// Goes through proof_file, which adds the submission lines around the untouched HTML. Each marker
// is replaced by as many spaces as it had characters, so columns keep their place: after "a" come
// 1 + 7 for "&ltR&gt", after "b" 8 + 1 + 3, and after "c" the 4 of "</R>".
TEST_F(HtmlProof, MimicForm) {
  auto doc = document("filing.htm", "<html><body>a &ltR&gtb&lt/R&gt <R>c</R></body></html>", 6401);
  proof run;
  run.options = PRF_MIMIC_SEC_ARCHIVE;
  open_output(&run);
  ASSERT_EQ(run.proof_file(doc.get()), 0);
  EXPECT_EQ(close_output(&run),
            "<DOCUMENT>\r\n<TYPE>My Document\r\n<SEQUENCE>1\r\n<FILENAME>filing.htm\r\n<DESCRIPTION>Mimic SEC Proof\r\n"
            "<TEXT>\r\n<html><body>a        b            c    </body></html>\r\n</TEXT>\r\n</DOCUMENT>\r\n");
}

}  // namespace
