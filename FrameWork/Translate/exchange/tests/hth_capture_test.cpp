// The block capture over one small block at a time: Word spans, revisions,
// DeltaView classes, anchors, conditionals, form controls and blank blocks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

// Each case gives html_to_html a short piece of HTML, lets block_capture_content gather the
// content of a block in a string pool, and checks the text, the result code and the messages
// logged on the way. capture_block does the set-up in the order needed: options, log, document
// type, then the input, whose start tag it reads itself because the capture begins behind it. It
// returns the outcome in this struct. Cases that look at the parser's position or at the output
// element's style afterwards drive the converter directly.
struct hth_captured {
  // The cases below meet 0 for content, 1 for a blank block and 3 for a block whose whole text was
  // deleted.
  int result = 0;
  // The text of the last block captured; the log text covers all blocks of the call.
  std::string text;
  std::string log_text;
};

// Captures the content of the block that `html` starts with.
hth_captured capture_block(const std::string& html, int flags = 0,
                           const std::function<void(html_to_html&)>& setup = nullptr, int blocks = 1) {
  html_to_html converter;
  // The word class makes the name mean the type even where the math function log is visible.
  class log message_log;
  translate_options::set_hth_defaults(&converter.options);
  converter.message_log = &message_log;
  // Runs after the defaults, so what a case sets here wins over them.
  if (setup) setup(converter);
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  EXPECT_EQ(converter.work_access.set_dtd(4), 0);
  EXPECT_EQ(converter.access.set_string(html.c_str()), 0);
  hth_captured c;
  for (int i = 0; i < blocks; ++i) {
    // With several blocks, the capture before has left the next block's start tag in the input,
    // and this call picks it up.
    EXPECT_EQ(converter.access.parse.next_item(converter.access.get_item_buffer(),
                                               converter.access.get_item_buffer_size()),
              0);  // the block's start tag
    uint32_t p = 0;
    converter.work_access.get_dtd()->element_to_token("P", &p);
    // Gives the output an empty P to start from, so nothing carries over from the block before.
    converter.work_access.element.reset(p);
    xStringPool pool;
    c.result = converter.block_capture_content(&converter.access, &pool, flags, nullptr);
    // A block may leave the pool empty, for instance when all its text was deleted, and then there
    // is no string 0 to read.
    c.text = pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0)) : std::string();
  }
  char line[1024];
  // A negative result marks the end of the messages.
  for (int i = 0; message_log.get_message(i, line, sizeof line) >= 0; ++i) c.log_text += std::string(line) + "\n";
  return c;
}

bool hth_holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Moves on by one character after each match, so overlapping matches count too.
size_t hth_times(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(HthCapture, WordSpansAndTheirTexts) {
  struct span_case {
    const char* html;
    int flags;
    const char* expected;
    const char* logged;
  };
  // Dots that fill up to a tab are dropped and just the tab stays, while underscores are kept
  // ahead of it. A run of hard blanks becomes one blank, except in a table cell, where it stays.
  // Other text inside such a run is left out and reported. A list label made of blanks goes; one
  // with "1." stays.
  const span_case cases[] = {
      {"<P>Total<SPAN STYLE='mso-tab-count:1 dotted'>.......</SPAN>12</P>", 0, "Total&#9;12", nullptr},
      {"<P>Total<SPAN STYLE='mso-tab-count:1 line'>____</SPAN>12</P>", 0, "Total____&#9;12", nullptr},
      {"<P>a<SPAN STYLE='mso-spacerun:yes'>&nbsp;&nbsp;&nbsp;</SPAN>b</P>", 0, "a b", nullptr},
      {"<P>a<SPAN STYLE='mso-spacerun:yes'>&nbsp;&nbsp;&nbsp;</SPAN>b</P>", HTH_CAPTURE_CELL, "a&nbsp;&nbsp;&nbsp;b",
       nullptr},
      {"<P>a<SPAN STYLE='mso-spacerun:yes'>&nbsp;x</SPAN>b</P>", 0, "a b",
       "Unexpected format/data in \"mso-space-run\" (check for missing text): x"},
      {"<P><SPAN STYLE='mso-list:Ignore'>&nbsp;&nbsp;<SPAN>&nbsp; </SPAN></SPAN>item</P>", 0, "item", nullptr},
      {"<P><SPAN STYLE='mso-list:Ignore'>1.<SPAN>&nbsp;</SPAN></SPAN>item</P>", 0, "1.&nbsp;item", nullptr},
  };
  for (const span_case& c : cases) {
    const hth_captured r = capture_block(c.html, c.flags);
    EXPECT_EQ(r.result, 0) << c.html;
    EXPECT_EQ(r.text, c.expected) << c.html;
    if (c.logged) EXPECT_TRUE(hth_holds(r.log_text, c.logged)) << r.log_text;
  }
  // The end tag of a dropped list-label span does not end the span around it.
  const hth_captured nested =
      capture_block("<P><SPAN STYLE='color:red'><SPAN STYLE='mso-list:Ignore'>1.</SPAN>text</SPAN> after</P>");
  EXPECT_TRUE(hth_holds(nested.text, "1.text")) << nested.text;
}

TEST(HthCapture, DeletedAndInsertedText) {
  struct revision_case {
    const char* html;
    int revision_mode;
    int result;
    const char* expected;
    const char* logged;
  };
  const std::string long_insert(200, 'i');
  const std::string nested = "<P>x<DEL>gone<INS>" + long_insert + "</INS></DEL></P>";
  // Mode 0 leaves deleted text out and keeps inserted text; mode 3 shows both, struck and
  // underlined. An insertion inside a deletion is kept and logged as altered. When that insertion
  // is empty the deletion goes on across it, so the logged sample joins "gone" and "more".
  const revision_case cases[] = {
      {"<P><DEL>only deleted</DEL></P>", 0, 3, "", nullptr},
      {"<P><DEL>struck</DEL></P>", 3, 0, "<STRIKE>struck</STRIKE>", nullptr},
      {"<P>a<INS>new</INS></P>", 3, 0, "a<U>new</U>", nullptr},
      {"<P>keep<DEL>gone</DEL> end</P>", 0, 0, "keep end", nullptr},
      {"<P>x<DEL>gone<INS>kept</INS></DEL></P>", 0, 0, "xkept", "Altered: 'kept'"},
      {"<P>x<DEL>gone<INS></INS>more</DEL></P>", 0, 0, "x", "Deleted: 'gonemore'"},
  };
  for (const revision_case& c : cases) {
    const hth_captured r = capture_block(c.html, 0, [&](html_to_html& h) { h.options.revision_mode = c.revision_mode; });
    EXPECT_EQ(r.result, c.result) << c.html;
    // With result 3 the text is not compared.
    if (c.result != 3) EXPECT_EQ(r.text, c.expected) << c.html;
    if (c.logged) EXPECT_TRUE(hth_holds(r.log_text, c.logged)) << r.log_text;
  }
  // The quoted sample stops at 118 characters.
  const hth_captured r = capture_block(nested);
  // The closing quote is part of the search, so a sample longer than 118 characters would not
  // match.
  EXPECT_TRUE(hth_holds(r.log_text, "Altered: '" + std::string(118, 'i') + "'")) << r.log_text;
  // DEL without its end: deleted to the end and said so.
  const hth_captured open = capture_block("<P>x<DEL>never closed");
  EXPECT_TRUE(hth_holds(open.log_text, "DEL tag not closed, deleted to end of file. Check for missing text."))
      << open.log_text;
}

// The two deletions leave nothing in the text but share a single message; the inserted text stays.
TEST(HthCapture, DeltaViewDeletionsAreRemovedWithOneAdvisory) {
  const hth_captured r =
      capture_block("<P>a<SPAN CLASS=DeltaViewDeletion>x</SPAN>b<SPAN CLASS=DeltaViewDeletion>y</SPAN>"
                    "<SPAN CLASS=DeltaViewInsertion>c</SPAN></P>");
  EXPECT_EQ(r.text, "abc");
  EXPECT_EQ(hth_times(r.log_text, "DeltaView deleted text segments"), 1u) << r.log_text;
}

TEST(HthCapture, AnchorsRepairedAndKeptByTheOptions) {
  struct anchor_case {
    const char* html;
    int hyperlinks, anchor_names;
    const char* expected;
  };
  // A name that starts with an underscore gets an "a" in front, in NAME and in HREF alike, so
  // links still find their anchors. With its option off the tag goes and the text stays. Encoded
  // blanks at the end of an address are cut, but %25 inside one is left alone.
  const anchor_case cases[] = {
      {"<P><A NAME=\"_Toc1\"></A>head</P>", 0, 1, "<A NAME=\"a_Toc1\"></A>head"},
      {"<P><A NAME=\"_Toc1\"></A>head</P>", 0, 0, "head"},
      {"<P>see <A HREF=\"#_Toc1\">this</A></P>", 1, 0, "see <A HREF=\"#a_Toc1\">this</A>"},
      {"<P>see <A HREF=\"#_Toc1\">this</A></P>", 0, 0, "see this"},
      {"<P><A HREF=\"page.htm%20%20\">p</A></P>", 1, 0, "<A HREF=\"page.htm\">p</A>"},
      {"<P><A HREF=\"page%25.htm\">p</A></P>", 1, 0, "<A HREF=\"page%25.htm\">p</A>"},
  };
  for (const anchor_case& c : cases) {
    const hth_captured r = capture_block(c.html, 0, [&](html_to_html& h) {
      h.options.import_hyperlinks = c.hyperlinks;
      h.options.import_anchor_names = c.anchor_names;
    });
    EXPECT_EQ(r.text, c.expected) << c.html;
  }
}

TEST(HthCapture, ConditionalsAndBlankBlocks) {
  const hth_captured annotation =
      capture_block("<P>a<![if !supportAnnotations]>note text<![endif]>b</P>");
  EXPECT_EQ(annotation.text, "ab");
  // A lone line break counts as a blank block, yet it still delivers a hard blank, which keeps the
  // line visible.
  const hth_captured br = capture_block("<P><BR></P>");
  EXPECT_EQ(br.result, 1);
  EXPECT_EQ(br.text, "&nbsp;");
  const hth_captured empty = capture_block("<P></P>");
  EXPECT_EQ(empty.result, 1);
  // The content of a script vanishes, while an object leaves a note in its place.
  const hth_captured script = capture_block("<P>a<SCRIPT>bad()</SCRIPT>b<OBJECT>x</OBJECT></P>");
  EXPECT_FALSE(hth_holds(script.text, "bad")) << script.text;
  EXPECT_TRUE(hth_holds(script.text, "OBJECT OMITTED")) << script.text;
}

TEST(HthCapture, FormControlsBecomeNotesAndOneAdvisory) {
  // Two blocks go through one converter, so the log shows that three controls in two blocks raise
  // the message once.
  const hth_captured r = capture_block("<P>name: <INPUT VALUE=word> and <INPUT TYPE=checkbox></P><P>"
                                       "<SELECT><OPTION>o</SELECT></P>",
                                       0, nullptr, 2);
  // Captured again on its own, because the call above returns just the text of its second block.
  const hth_captured first = capture_block("<P>name: <INPUT VALUE=word></P>");
  // The value's word, then the red note (the style writes its leading
  // blank before the note's tags).
  const size_t word = first.text.find("word"), note = first.text.find("FORM ITEM OMITTED ");
  // An ASSERT, since the checks below use both positions and a missing note would make them
  // meaningless.
  ASSERT_NE(note, std::string::npos) << first.text;
  EXPECT_LT(word, note) << first.text;
  EXPECT_EQ(first.text.compare(word, 5, "word "), 0) << first.text;
  EXPECT_TRUE(hth_holds(first.text, "Red")) << first.text;
  EXPECT_TRUE(hth_holds(first.text, "9pt")) << first.text;
  EXPECT_EQ(hth_times(r.log_text, "One or more HTML 'form' controls and related content removed."), 1u) << r.log_text;
  EXPECT_FALSE(hth_holds(r.text, ">o<")) << r.text;
}

TEST(HthCapture, BlockBoundariesAndUnknownTags) {
  // A block start ends the capture and stays for the caller.
  html_to_html converter;
  class log message_log;
  converter.message_log = &message_log;
  translate_options::set_hth_defaults(&converter.options);
  ASSERT_EQ(converter.access.set_dtd(4), 0);
  ASSERT_EQ(converter.work_access.set_dtd(4), 0);
  ASSERT_EQ(converter.access.set_string("<P>one<P>two"), 0);
  char* item = converter.access.get_item_buffer();
  const int size = converter.access.get_item_buffer_size();
  ASSERT_EQ(converter.access.parse.next_item(item, size), 0);
  xStringPool pool;
  // The first P has no end tag; the second P ends it, and the result is 0 as for a closed block.
  EXPECT_EQ(converter.block_capture_content(&converter.access, &pool, 0, nullptr), 0);
  EXPECT_STREQ(pool.get_string_pointer(0), "one");
  // Reading on yields the second P again, which shows that the capture did not use it up.
  ASSERT_EQ(converter.access.parse.next_item(item, size), 0);
  EXPECT_STREQ(item, "<P>");
  // Tags of other vocabularies are dropped from Word's documents, their
  // text kept; other documents keep them as written.
  const hth_captured word = capture_block("<P>a<o:p></o:p>b<st1:place>c</st1:place></P>", 0, [](html_to_html& h) {
    // Marks the document as Word's by its generator; the next capture runs without this status.
    h.status = HTH_GENERATOR_FROM_META | HTH_GENERATOR_WORD;
  });
  EXPECT_EQ(word.text, "abc");
  const hth_captured general = capture_block("<P>a<st1:place>c</st1:place></P>");
  EXPECT_EQ(general.text, "a<st1:place>c</st1:place>");
}

}  // namespace

namespace {

TEST(HthCaptureOperations, CommentKindsAndLeaderFills) {
  struct comment_case {
    const char* text;
    int kind;
  };
  // Conditionals for vml give 1 and those for supportFields give 2; other conditionals and plain
  // comments give ERROR_SOFT. In the last case "vml" does occur, but behind a long run of letters,
  // and is not recognised.
  const comment_case cases[] = {
      {"<!--[if gte vml 1]><v:shape></v:shape><![endif]-->", 1},
      {"<!--[if supportFields]><span>x</span><![endif]-->", 2},
      {"<!--[if gte mso 9]><xml></xml><![endif]-->", ERROR_SOFT},
      {"<!-- plain -->", ERROR_SOFT},
      {"<!--[if " "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaavml]>", ERROR_SOFT},
  };
  for (const comment_case& c : cases) EXPECT_EQ(html_to_html::ms_get_comment_type(c.text), c.kind) << c.text;
  // A fill is one character repeated; a mixture or an empty text is none.
  EXPECT_EQ(html_to_html::is_ms_leader_fill("......"), 1);
  EXPECT_EQ(html_to_html::is_ms_leader_fill("..-."), 0);
  EXPECT_EQ(html_to_html::is_ms_leader_fill(""), 0);
}

// The output element's style after capturing `html` into a block whose
// output element starts as `output`.
std::string normalised_element(const char* output, const char* html) {
  html_to_html converter;
  translate_options::set_hth_defaults(&converter.options);
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  EXPECT_EQ(converter.work_access.set_dtd(4), 0);
  EXPECT_GE(converter.work_access.element.string_to_element(output), 0);
  // Turned into CSS before the capture, so that the block's formatting stands in its style when
  // the text's own formatting is weighed against it.
  converter.work_access.element.normalize_to_css(0);
  EXPECT_EQ(converter.access.set_string(html), 0);
  converter.access.parse.next_item(converter.access.get_item_buffer(), converter.access.get_item_buffer_size());
  xStringPool pool;
  converter.block_capture_content(&converter.access, &pool, 0, nullptr);
  char text[1024] = {};
  converter.work_access.element.element_to_string(text, sizeof text);
  return text;
}

TEST(HthCaptureOperations, BoldMovesBetweenTheBlockAndItsText) {
  // All the text is bold, so the bold stays on the block.
  EXPECT_EQ(normalised_element("<P STYLE=\"font-weight: bold\">", "<P><B>all bold</B></P>"),
            "<P STYLE=\"font-weight: bold\">");
  // None of the text is bold, so the block gives its bold up and ends without a style.
  EXPECT_EQ(normalised_element("<P STYLE=\"font-weight: bold\">",
                               "<P><SPAN STYLE=\"font-weight: normal\">not bold</SPAN></P>"),
            "<P>");
  // Normal values are the default: they leave the element.
  EXPECT_EQ(normalised_element("<P STYLE=\"font-style: normal; text-transform: none\">", "<P>x</P>"), "<P>");
}

}  // namespace
