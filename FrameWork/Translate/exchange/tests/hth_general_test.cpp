// The general path end to end over small documents: blocks, loose text,
// clipboard fragments, hidden content, scripts, lists, fields and
// revision marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

// Runs the whole conversion over short documents in memory and checks the text, log and counts.
// convert feeds a string through a new converter into a memory stream and fills this record,
// copying the counters before the converter goes out of scope. The tests search the output for
// kept and dropped text, and hth_list_structure_fault checks that tags nest properly. Line ends
// are unified, and hth_folded also evens out blanks where the writer's line breaks would get in
// the way of a comparison.
struct hth_general_run {
  std::string output;
  std::string log_text;
  int result = 0;
  int blocks = 0;
  int tables = 0;
};

// The return value of stream_to_html is kept in the record and not checked here, because some
// tests feed broken input and judge the result themselves.
hth_general_run convert(const std::string& source, const std::function<void(html_to_html&)>& setup = nullptr) {
  html_to_html converter;
  class log message_log;
  oStream stream;
  // Static to spare the stack, and shared by all calls: each run overwrites the last one, and the
  // text is copied out before returning. Its size is also the most output a run can hold.
  static char memory[1 << 20];
  EXPECT_EQ(stream.set_silent(), 0);
  EXPECT_EQ(stream.give_pointer(memory, sizeof memory), 0);
  translate_options::set_hth_defaults(&converter.options);
  converter.options.include_html_header = 0;
  converter.output_stream = &stream;
  converter.message_log = &message_log;
  // Runs after the defaults and after the header is switched off, so a test can switch it on
  // again, as the one for bad input does. It comes before the source is set, so the clipboard
  // source is known when reading begins.
  if (setup) setup(converter);
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  EXPECT_EQ(converter.access.set_string(source.c_str()), 0);
  hth_general_run r;
  r.result = converter.stream_to_html(nullptr);
  stream.flush();
  int length = 0;
  stream.get_position(&length);
  // Line ends as "\n", whichever way the stream wrote them.
  for (int i = 0; i < length; ++i) {
    // Only a CR directly before an LF is skipped; a lone CR is turned into an LF on the next line.
    if (memory[i] == '\r' && i + 1 < length && memory[i + 1] == '\n') continue;
    r.output += memory[i] == '\r' ? '\n' : memory[i];
  }
  char text[1024];
  for (int i = 0; message_log.get_message(i, text, sizeof text) >= 0; ++i) r.log_text += std::string(text) + "\n";
  r.blocks = converter.block_count;
  r.tables = converter.table_count;
  return r;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Matches by prefix, so "<P" would count a "<PRE" too; tests that compare "<P" with "</P>" use
  // sources without preformatted text.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool hth_has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HthGeneral, AnOrdinaryDocumentGivesItsBodyCleaned) {
  // The list items have no end tags in the source, yet the output must close them. ALIGN=center
  // has to come back as a text-align style.
  const hth_general_run r = convert(
      "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><H1>Title</H1><P ALIGN=center>Hello <B>world</B></P>"
      "<UL><LI>one<LI>two</UL><HR></BODY></HTML>");
  EXPECT_EQ(r.result, 0) << r.log_text;
  // Headings are written as paragraphs.
  EXPECT_TRUE(hth_has(r.output, "<P>Title</P>")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "Hello <B>world</B></P>")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "text-align: center")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "<LI>one</LI>")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "<LI>two</LI>")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "<UL>")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "</UL>")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "<HR")) << r.output;
  // The search minds case: it finds a TITLE tag but not the heading's text "Title", which is meant
  // to stay.
  EXPECT_FALSE(hth_has(r.output, "TITLE")) << r.output;
  EXPECT_TRUE(hth_has(r.log_text, "Processing as General HTML")) << r.log_text;
}

TEST(HthGeneral, ClipboardFragments) {
  struct fragment_case {
    uint32_t source;
    const char* html;
    const char* kept;     // must be there
    const char* dropped;  // must not
    int blocks;
  };
  // The two bytes C3 A9 are one character in UTF-8 and must give a single &eacute;. The block
  // count comes out one below the number of paragraphs when a start marker is present: one
  // paragraph gives 0 and three give 2. Without the marker two paragraphs give 2.
  const fragment_case cases[] = {
      // Chrome: only the fragment, read as UTF-8.
      {0x10030100u,
       "<HTML><BODY>before<!--StartFragment--><P>caf\xC3\xA9</P><!--EndFragment-->after</BODY></HTML>",
       "caf&eacute;", "before", 0},
      {0x10030100u, "<HTML><BODY><!--StartFragment--><P>a</P><!--EndFragment--><P>after</P></BODY></HTML>", "a",
       "after", 0},
      // Internet Explorer without a start marker: all of it, the end marker ignored.
      {0x10041400u, "<HTML><BODY><P>first</P><!--EndFragment--><P>second</P></BODY></HTML>", "second", nullptr, 2},
      // One block and two loose-text paragraphs in a fragment.
      {0x10030100u, "<BODY><!--StartFragment-->loose one<P>p</P>loose two<!--EndFragment--></BODY>", "loose one",
       nullptr, 2},
  };
  for (const fragment_case& c : cases) {
    const hth_general_run r = convert(c.html, [&](html_to_html& h) { h.clipboard_source = c.source; });
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(hth_has(r.output, c.kept)) << c.html << "\n" << r.output;
    // A null means that nothing is expected to be missing, as in the cases where the whole text is
    // kept.
    if (c.dropped) EXPECT_FALSE(hth_has(r.output, c.dropped)) << c.html << "\n" << r.output;
    EXPECT_EQ(r.blocks, c.blocks) << c.html;
  }
}

TEST(HthGeneral, LooseInlineTextBecomesOneParagraphFromItsStart) {
  const hth_general_run r = convert("<BODY><B>bold</B> and more<P>next</P></BODY>");
  // The paragraph has to open before the B tag and not at the first word, or the tags would
  // overlap.
  EXPECT_TRUE(hth_has(r.output, "<P><B>bold</B> and more</P>")) << r.output;
  EXPECT_EQ(occurrences(r.output, "<P>"), 2u) << r.output;
}

TEST(HthGeneral, HiddenContentAndScriptsAreRemovedWithOneAdvisory) {
  // The script holds a paragraph in a string literal, which must go with the script and not be
  // read as markup. Hidden text is tried on an inline element and on a block, one of them with
  // nested tags.
  const hth_general_run r = convert(
      "<BODY><SPAN STYLE=\"display: none\">secret <B>one</B></SPAN><P>shown</P>"
      "<DIV STYLE=\"display:none\">secret two</DIV><SCRIPT>var x = '<P>no</P>';</SCRIPT><P>end</P></BODY>");
  EXPECT_FALSE(hth_has(r.output, "secret")) << r.output;
  EXPECT_FALSE(hth_has(r.output, "var x")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "shown")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "end")) << r.output;
  // Two hidden pieces give one message. The script removed in the same document adds none of its
  // own once hidden text has been reported, as the next check shows.
  EXPECT_EQ(occurrences(r.log_text, "hidden text"), 1u) << r.log_text;
  EXPECT_FALSE(hth_has(r.log_text, "scripts and related")) << r.log_text;
  // Without hidden text the script message does appear, once for the SCRIPT and NOSCRIPT elements
  // together.
  const hth_general_run s = convert("<BODY><SCRIPT>x()</SCRIPT><P>a</P><NOSCRIPT>n</NOSCRIPT></BODY>");
  EXPECT_EQ(occurrences(s.log_text, "One or more scripts and related active content removed."), 1u) << s.log_text;
  EXPECT_FALSE(hth_has(s.output, "x()")) << s.output;
}

TEST(HthGeneral, HiddenElementsWithoutContentGoAlone) {
  // INPUT has no end tag, so hiding it must not start a search for one; that search would swallow
  // the paragraph behind it and log an error.
  const hth_general_run r = convert("<BODY><INPUT TYPE=text STYLE=\"display: none\"><P>kept</P></BODY>");
  EXPECT_TRUE(hth_has(r.output, "kept")) << r.output;
  EXPECT_FALSE(hth_has(r.log_text, "Unable to find matching closing element")) << r.log_text;
}

TEST(HthGeneral, UnclosedHiddenContentEndsTheConversionWith7057) {
  // The paragraph before the unclosed division has already been written and survives. The failure
  // shows only in the log, as the caller still gets 0.
  const hth_general_run r = convert("<BODY><P>kept</P><DIV STYLE=\"display: none\">never closed<P>lost</BODY>");
  EXPECT_TRUE(hth_has(r.output, "kept")) << r.output;
  EXPECT_TRUE(hth_has(r.log_text, "Unable to find matching closing element")) << r.log_text;
  EXPECT_EQ(r.result, 0);
}

TEST(HthGeneral, DefinitionItemsBecomeListItems) {
  const hth_general_run r = convert("<BODY><DL><DT>term<DD>meaning</DL></BODY>");
  EXPECT_TRUE(hth_has(r.output, "<LI>term</LI>")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "<LI>meaning</LI>")) << r.output;
  EXPECT_FALSE(hth_has(r.output, "<DT")) << r.output;
  // Their list becomes an unordered one, so that the items stand in a list.
  EXPECT_TRUE(hth_has(r.output, "<UL>")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "</UL>")) << r.output;
  // "DL>" covers the start tag and the end tag in one search.
  EXPECT_FALSE(hth_has(r.output, "DL>")) << r.output;
}

TEST(HthGeneral, AListItemOpeningWithAParagraphTakesItsText) {
  const hth_general_run r = convert("<BODY><UL><LI><P>first</P><P>more</P><LI>second</UL></BODY>");
  // The first paragraph's tags vanish and its text moves up into the item, while the second stays
  // a paragraph inside the same item.
  EXPECT_TRUE(hth_has(r.output, "<LI>first\n\n<P>more</P>\n\n</LI>")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "<LI>second</LI>")) << r.output;
  // Unwrapping the first paragraph must not leave an empty item filled with a blank in front of
  // it.
  EXPECT_FALSE(hth_has(r.output, "<LI>&nbsp;</LI>")) << r.output;
}

// The element structure of the output: every end tag closes the innermost
// open element, and nothing but a list item stands directly in a list (an
// HTML parser would close the list early otherwise).
std::string hth_list_structure_fault(const std::string& html) {
  // Names of the elements open at this point, innermost last. The function returns a description
  // of the first fault it meets, or an empty string when the structure is sound.
  std::vector<std::string> open;
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    // The name ends at a blank or at the bracket, so attributes play no part. A "<" followed by a
    // blank gives an empty name and is skipped below.
    size_t end = at + 1;
    while (end < html.size() && html[end] != '>' && html[end] != ' ') ++end;
    std::string name = html.substr(at + 1, end - at - 1);
    const bool closing = !name.empty() && name[0] == '/';
    if (closing) name.erase(0, 1);
    // BR, HR and comments have no end tag, so they are not put on the stack. Any other element
    // without one, such as IMG, would be reported as left open.
    if (name == "BR" || name == "HR" || name.empty() || name[0] == '!') continue;
    if (closing) {
      // The end tag must match the top of the stack: "<UL><LI>a</UL>" gives "</UL> closes LI".
      if (open.empty() || open.back() != name) return "</" + name + "> closes " + (open.empty() ? "nothing" : open.back());
      open.pop_back();
      continue;
    }
    // Checked before the element is pushed, so back() is still its parent: "<UL><P>" gives "<P>
    // directly in UL".
    if (!open.empty() && (open.back() == "UL" || open.back() == "OL") && name != "LI")
      return "<" + name + "> directly in " + open.back();
    open.push_back(name);
  }
  return open.empty() ? "" : "left open: " + open.back();
}

TEST(HthGeneral, BlocksAfterAListItemStayInsideIt) {
  struct hth_list_case {
    const char* source;
    std::vector<std::string> in_order;  // texts that appear in this order
  };
  // Item end tags are present in some sources and left out in others, as a block after </LI> must
  // be drawn back into the item too. The texts are listed with the repeated end tags, so the
  // closing order is tested as well.
  const hth_list_case cases[] = {
      // A nested list of the other kind.
      {"<UL><LI>a<OL><LI>b<LI>c</OL></LI><LI>d</UL>", {"<LI>a", "<OL>", "<LI>b</LI>", "<LI>c</LI>", "</OL>", "</LI>", "<LI>d</LI>", "</UL>"}},
      {"<OL><LI>a<UL><LI>b</UL><LI>c</OL>", {"<LI>a", "<UL>", "<LI>b</LI>", "</UL>", "</LI>", "<LI>c</LI>", "</OL>"}},
      // Preformatted text and paragraphs after an item's end tag.
      {"<UL><LI>a</LI><PRE>code</PRE><P>more</P><LI>b</LI></UL>", {"<LI>a", "<PRE>", "code", "</PRE>", "more", "</LI>", "<LI>b</LI>"}},
      // Three levels, closed at once.
      {"<UL><LI>1<UL><LI>2<OL><LI>3</OL></UL></UL><P>after</P>", {"<LI>1", "<LI>2", "<LI>3</LI>", "</OL>", "</LI>", "</UL>", "</LI>", "</UL>", "after"}},
      // A list the data ends in: its open item is closed.
      {"<UL><LI>a<P>b</P>", {"<LI>a", "b", "</LI>"}},
      // A table after an item.
      {"<UL><LI>a<TABLE><TR><TD>t</TD></TR></TABLE><LI>b</UL>", {"<LI>a", "<TABLE", "t", "</TABLE>", "</LI>", "<LI>b</LI>"}},
  };
  for (const hth_list_case& c : cases) {
    const hth_general_run r = convert(std::string("<BODY>") + c.source + "</BODY>");
    std::string body = r.output;
    // The structure from the first list on.
    const size_t first = std::min(body.find("<UL"), body.find("<OL"));
    // The tail behind the list is cut at the last </BODY>; if there is none, the rest of the
    // output is taken.
    const size_t last = body.rfind("</BODY>");
    // npos is the largest size_t, so std::min picks whichever list tag exists and yields npos only
    // when both are missing. Stopping here keeps substr from throwing on that value.
    ASSERT_NE(first, std::string::npos) << c.source << "\n" << r.output;
    body = body.substr(first, last == std::string::npos ? std::string::npos : last - first);
    // The source that ends inside its list has no list end tag and is left out, since only its
    // item is expected to be closed and the list itself may stay open.
    if (std::string(c.source).find("</UL>") != std::string::npos || std::string(c.source).find("</OL>") != std::string::npos)
      EXPECT_EQ(hth_list_structure_fault(body), "") << c.source << "\n" << r.output;
    size_t at = 0;
    for (const std::string& part : c.in_order) {
      const size_t found = r.output.find(part, at);
      ASSERT_NE(found, std::string::npos) << c.source << ": " << part << " missing after " << at << "\n" << r.output;
      // Moving past each match makes repeated parts count separately: the two "</LI>" of the
      // three-level case must be found at two different places.
      at = found + part.size();
    }
  }
}

TEST(HthGeneral, CommentCodedFieldsPassByteForByte) {
  const std::string field =
      "<!-- Field: Rule-Page; Width: 100 --><P>inside  <I>as   is</I></P><!-- Field: /Rule-Page -->";
  // The field's paragraph has doubled blanks inside it, which would not survive ordinary
  // conversion, so finding the string whole shows that everything from the opening comment to the
  // closing one was copied.
  const hth_general_run r = convert("<BODY><P>a</P>" + field + "<P>b</P></BODY>");
  EXPECT_TRUE(hth_has(r.output, field)) << r.output;
}

TEST(HthGeneral, RevisionMarksOfClipboardTextNeverReachTheOutput) {
  // The marks are entities without semicolons, once inside a paragraph and once in loose text. The
  // marks have to go while the words between them stay.
  const hth_general_run r = convert("<BODY><P>a &ltR&gtrevised&lt/R&gt b</P>&ltR&gtloose&lt/R&gt</BODY>");
  EXPECT_FALSE(hth_has(r.output, "&lt")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "revised")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "loose")) << r.output;
}

TEST(HthGeneral, PreformattedTextKeepsItsLines) {
  const hth_general_run r = convert("<BODY><PRE>line  one\nline <B>two</B></PRE><P>after</P></BODY>");
  // The doubled blank and the single line break of the source are kept, and inline tags still
  // pass. The line ends around the element are part of the expected text, so a change in the
  // writer's spacing shows up here.
  EXPECT_TRUE(hth_has(r.output, "<PRE>\n\nline  one\nline <B>two</B></PRE>\n\n\n\n")) << r.output;
  EXPECT_TRUE(hth_has(r.output, "after")) << r.output;
}

TEST(HthGeneral, TablesKeepTheirTextAndAreCounted) {
  const hth_general_run r = convert(
      "<BODY><TABLE BORDER=1><TR><TD onclick=\"x()\">a</TD><TD>b <SCRIPT>y()</SCRIPT></TD></TR>"
      "<TR><TD><TABLE><TR><TD>inner</TD></TR></TABLE></TD></TR></TABLE><P>after</P></BODY>");
  // The nested table is written but not counted, so one outer table with one inside it gives 1.
  EXPECT_EQ(r.tables, 1);
  // The cell is matched from the closing bracket of its start tag, because that tag may carry
  // attributes.
  for (const char* part : {">a</TD>", "inner", "after"}) EXPECT_TRUE(hth_has(r.output, part)) << part << "\n" << r.output;
  EXPECT_FALSE(hth_has(r.output, "onclick")) << r.output;
  EXPECT_FALSE(hth_has(r.output, "y()")) << r.output;
  EXPECT_EQ(occurrences(r.output, "<TABLE"), occurrences(r.output, "</TABLE>")) << r.output;
}

TEST(HthGeneral, BadInputEndsBalancedWithoutHanging) {
  // Each source breaks off inside something different: a paragraph, a comment, a deletion, a table
  // cell, a conditional mark, or follows with bytes that are no text. None has a </BODY> of its
  // own.
  const char* const sources[] = {
      "<BODY><P>unclosed <B>bold",
      "<BODY><P>a<!-- a comment never closed",
      "<BODY><P>x<DEL>deleted to the end",
      "<BODY><TABLE><TR><TD>cell",
      "<BODY>\x01\x02 nul-free control bytes \xFF\xFE",
      "<BODY><![if !supportLists]>list",
  };
  for (const char* source : sources) {
    // The header option is on here so that the converter writes the closing tags itself; the
    // single </BODY> counted below can then only be its own.
    const hth_general_run r = convert(source, [](html_to_html& h) { h.options.include_html_header = 1; });
    EXPECT_GE(r.result, 0) << source;
    EXPECT_EQ(occurrences(r.output, "</BODY>"), 1u) << source << "\n" << r.output;
    EXPECT_EQ(occurrences(r.output, "<TABLE"), occurrences(r.output, "</TABLE>")) << source << "\n" << r.output;
    EXPECT_EQ(occurrences(r.output, "<B>"), occurrences(r.output, "</B>")) << source << "\n" << r.output;
    EXPECT_EQ(occurrences(r.output, "<P"), occurrences(r.output, "</P>")) << source << "\n" << r.output;
  }
  std::string deep = "<BODY>";
  // 4000 elements are opened and none is closed, which tests nesting depth; the text at the bottom
  // has to come through.
  for (int i = 0; i < 2000; ++i) deep += "<DIV><SPAN>";
  deep += "text";
  const hth_general_run r = convert(deep);
  EXPECT_TRUE(hth_has(r.output, "text"));
  // The word is as long as the whole output memory, so the text cannot be held completely and only
  // the result is checked.
  const std::string long_line = "<BODY><P>" + std::string(1 << 20, 'x') + "</P></BODY>";
  const hth_general_run l = convert(long_line);
  EXPECT_GE(l.result, 0);
}

// White space folded to single blanks, as the writer fills words into lines.
std::string hth_folded(const std::string& text) {
  std::string folded;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    // A blank at the start or after another blank is skipped, and one left at the end is removed
    // after the loop: " a\n\n b " becomes "a b".
    if (blank && (folded.empty() || folded.back() == ' ')) continue;
    folded += blank ? ' ' : c;
  }
  if (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

TEST(HthGeneral, ABlockWhoseAttributesDoNotFitTheStyleIsCopiedAsItStands) {
  // `count` spans with titles of their own among plain words and a colour
  // the converter writes as a style, on short lines.
  auto titled = [](int count) {
    // The green text tells the two outcomes apart: converted it becomes a style, copied it keeps
    // its COLOR attribute.
    std::string text = "plain <FONT COLOR=green>g</FONT>";
    for (int i = 0; i < count; ++i)
      text += "\nw" + std::to_string(i) + " <SPAN TITLE=\"t" + std::to_string(i) + "\">s" + std::to_string(i) + "</SPAN>";
    return text + " end";
  };
  struct fit_case {
    int count;
    bool copied;  // too many for the style's atoms: the source as it stands
  };
  // 126 and 127 spans stand on either side of the limit and pin it exactly, while 100 and 400 lie
  // well clear of it. A change to the style's capacity or to what uses it up moves this boundary.
  const fit_case cases[] = {{100, false}, {126, false}, {127, true}, {400, true}};
  for (const fit_case& c : cases) {
    const std::string content = titled(c.count);
    const std::string source = "<BODY><P><FONT COLOR=red>before</FONT></P>\n<P>" + content +
                               "</P>\n<P><I>next</I> <FONT COLOR=blue>b</FONT></P></BODY>";
    const hth_general_run r = convert(source);
    const std::string trace = std::to_string(c.count);
    ASSERT_GE(r.result, 0) << trace;
    const std::string output = hth_folded(r.output);
    // Nothing is lost either way: every title stays on its own text.
    int kept = 0;
    // The quotation mark after the number keeps t1 from matching t12. The search stops before the
    // end tag's name, so it does not depend on the element that carries the title.
    for (int i = 0; i < c.count; ++i)
      kept += hth_has(output, "TITLE=\"t" + std::to_string(i) + "\">s" + std::to_string(i) + "</") ? 1 : 0;
    EXPECT_EQ(kept, c.count) << trace;
    // Source and output are both folded, so line breaks put in by the writer do not count as
    // differences; in every other respect the copy must be identical.
    EXPECT_EQ(hth_has(output, "<P>" + hth_folded(content) + "</P>"), c.copied) << trace;
    EXPECT_EQ(hth_has(output, "<FONT STYLE=\"color: green\">g</FONT>"), !c.copied) << trace;
    // The blocks around it convert as ever.
    EXPECT_EQ(occurrences(output, "COLOR="), c.copied ? 1u : 0u) << trace;
    // A colour that covers the whole paragraph moves to the P tag and the FONT element goes; where
    // it covers only part of the text, as in the next check, it stays on a FONT with a style.
    EXPECT_TRUE(hth_has(output, "<P STYLE=\"color: red\">before</P>")) << trace << "\n" << output.substr(0, 300);
    EXPECT_TRUE(hth_has(output, "<I>next</I> <FONT STYLE=\"color: blue\">b</FONT></P>")) << trace;
    // Three paragraphs in and three out: falling back to a copy must neither split the block nor
    // write it a second time.
    EXPECT_EQ(occurrences(output, "<P"), 3u) << trace;
    EXPECT_EQ(occurrences(output, "</P>"), 3u) << trace;
  }
}

}  // namespace
