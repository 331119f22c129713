// The character checks over small documents: text words, character
// entities, white space and comments, and the comment-coded fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/tests/hv_test_jig.h"

namespace {

// The jig's SetUp and TearDown run around each TEST_F, not around each table row: the options and
// the cross-reference state are set once and then shared by all the rows of a test. The document
// and the log are new for each row, because run makes its own.
class HvText : public hv_test_jig {};

// Part of the flags of each row below; rows OR further switches onto it, and run hands the sum
// unchanged to html_validator.
constexpr unsigned long HV_TEXT_HTML = 4 | HV_RUN_FRAGMENT;
// Numeric references are judged only with this switch. The same text a&#xE000;b gives one warning
// with it and an empty list under HV_TEXT_HTML alone.
constexpr unsigned long HV_TEXT_ENTITIES = HV_TEXT_HTML | HV_RUN_CHARACTER_ENTITIES;

// Rows come in contrasting pairs where a switch decides the outcome, so a change to one usually
// needs a look at its partner. The rows marked "once" hold the trigger twice and expect one
// finding at the first: in a&#9;b&#9;c the tab is reported at column 4 only.
TEST_F(HvText, FragmentsAndTheirFindings) {
  const struct {
    const char* name;
    // A hex escape takes in as many hex digits as follow it, so a byte written as \x.. must be
    // followed by a character outside 0-9 and a-f, or the literal must be split. The string is
    // built from a plain literal, so a zero byte would end the document early.
    std::string document;
    unsigned long flags;
    // Type, then line and column, both counted from 0. In <P>AT&T</P> the tag fills columns 0 to
    // 2, A and T take 3 and 4, and the ampersand is at 5. Types in these rows are 2 for an
    // advisory, 3 for a warning and 4 or 5 for an error. Order matters, as findings are compared
    // one by one. Of five control characters in a comment, three are reported at 14, 15 and 16,
    // then the stop advisory repeats position 16.
    std::vector<hv_test_finding> expected;
  } cases[] = {
      // Text words.
      // The tokenizer reads an ampersand as the start of an entity and
      // reports it there; the word check adds nothing.
      {"an ampersand between letters", "<P>AT&T</P>", HV_TEXT_HTML,
       {{"Error: Error in character entity: &T", 4, 0, 5}}},
      {"a raw > in a word", "<P>a>b</P>", HV_TEXT_HTML,
       {{"Warning: HTML escape character '>' in word 'a>b' must be represented by a character entity '&gt;' (use "
         "Edit|Code|Adjust Character Entities utility to aid in correction)",
         3, 0, 4}}},
      {"a Latin-1 letter", "<P>caf\xe9</P>", HV_TEXT_HTML,
       {{"Error: Non-ASCII character '233' in word 'caf\xe9' must be represented by a character entity '&eacute;' (use "
         "Edit|Code|Adjust Character Entities utility to aid in correction)",
         5, 0, 6}}},
      {"DEL in a word", "<P>a\x7f</P>", HV_TEXT_HTML,
       {{"Error: ASCII character 127 in word 'a\x7f' is an invalid character", 5, 0, 4}}},
      // Character entities.
      {"a tab entity with best practices, once", "<P>a&#9;b&#9;c</P>", HV_TEXT_ENTITIES | HV_RUN_BEST_PRACTICES,
       {{"Advisory: Document contains tab characters which are not supported by browsers, use edit tools to reformat "
         "as appropriate",
         2, 0, 4}}},
      {"a tab entity without best practices", "<P>a&#9;b</P>", HV_TEXT_ENTITIES, {}},
      {"a private-use code point", "<P>a&#xE000;b</P>", HV_TEXT_ENTITIES,
       {{"Warning: \"&#xE000;\" is a private use UNICODE character which will not display consistently on across "
         "browsers and hardware",
         3, 0, 4}}},
      {"beyond the last code point", "<P>a&#x110000;b</P>", HV_TEXT_ENTITIES,
       {{"Error: \"&#x110000;\" is out of range for UNICODE character and will not display consistently on across "
         "browsers and hardware",
         4, 0, 4}}},
      {"entities unchecked without the switch", "<P>a&#xE000;b</P>", HV_TEXT_HTML, {}},
      // Comments.
      {"five control characters in a comment", "<P>x</P><!-- a\x01\x02\x03\x04\x05 -->", HV_TEXT_HTML,
       {{"Error: Control character 1 in word '<!-- a -->' (may represent a conversion problem)", 5, 0, 14},
        {"Error: Control character 2 in word '<!-- a -->' (may represent a conversion problem)", 5, 0, 15},
        {"Error: Control character 3 in word '<!-- a -->' (may represent a conversion problem)", 5, 0, 16},
        {"Advisory: Stopped scanning comment for errors", 2, 0, 16}}},
      {"a double hyphen inside a comment", "<P>x</P><!-- a -- b -->", HV_TEXT_HTML,
       {{"Error: Syntax error in comment: Improper comment syntax '--' inside (proper structure <!-- content --> with "
         "no '--' inside)",
         4, 0, 8}}},
      {"an Office conditional comment with XML", "<P>x</P><!--[if gte mso 9]><xml><o:x/></xml><![endif]-->",
       HV_TEXT_HTML,
       {{"Warning: A comment contains Microsoft Office or SharePoint information that may interfere with later EDGAR "
         "document viewing, delete the comment before filing.",
         3, 0, 8}}},
      {"XML in a comment", "<P>x</P><!-- <xml>a</xml> -->", HV_TEXT_HTML,
       {{"Warning: A comment contains information that may interfere with later EDGAR document viewing, delete the "
         "comment before filing.",
         3, 0, 8}}},
      {"conversion clues with best practices, once",
       "<P>x</P><!-- Field: xData; a --><!-- Field: xData; b -->", HV_TEXT_HTML | HV_RUN_BEST_PRACTICES,
       {{"Advisory: Unprocessed conversion clues within document (will not affect filing, clues aid editing "
         "functions)",
         2, 0, 8}}},
      {"an annotation", "<P>x<!-- Field: Annotation; Data: check this --></P>", HV_TEXT_HTML,
       {{"Advisory: Annotation \"check this\" present within document, check annotations prior to filing", 2, 0, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The comparison uses EXPECT checks, so one failing row does not keep the later ones from
    // running. An empty expected list still demands that nothing be found, since the counts are
    // compared first and a mismatch prints the whole log.
    hv_test_expect(run(c.document, c.flags), c.expected);
  }
}

// A document whose head declares UTF-8 gets one finding per character, with
// the character's code point and entity; bytes that do not form a UTF-8
// sequence are still taken one by one, and an undeclared document stays
// bytes (Windows-1252).
TEST_F(HvText, Utf8DocumentsGiveOneFindingPerCharacter) {
  const std::string meta = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n";
  const struct {
    const char* name;
    std::string document;
    // Numbers in the messages are code points: the bytes C3 A9 give 3 * 64 + 41 = 233. Columns
    // still count bytes: in "it's" with the curly quote, the quote starts at 5 and takes three
    // bytes, s is at 8, the space at 9, and the four-byte symbol at 10. A character without a
    // named entity is offered in numeric form, as &#128512; is.
    std::vector<hv_test_finding> expected;
  } cases[] = {
      {"a two-byte letter", meta + "<P>caf\xc3\xa9</P>",
       {{"Error: Non-ASCII character '233' in word 'caf\xc3\xa9' must be represented by a character entity '&eacute;' "
         "(use Edit|Code|Adjust Character Entities utility to aid in correction)",
         5, 1, 6}}},
      {"a three-byte quote and a four-byte symbol", meta + "<P>it\xe2\x80\x99s \xf0\x9f\x98\x80</P>",
       {{"Error: Non-ASCII character '8217' in word 'it\xe2\x80\x99s' must be represented by a character entity "
         "'&rsquo;' (use Edit|Code|Adjust Character Entities utility to aid in correction)",
         5, 1, 5},
        {"Error: Non-ASCII character '128512' in word '\xf0\x9f\x98\x80' must be represented by a character entity "
         "'&#128512;' (use Edit|Code|Adjust Character Entities utility to aid in correction)",
         5, 1, 10}}},
      {"a broken sequence stays bytes", meta + "<P>a\xc3(</P>",
       {{"Error: Non-ASCII character '195' in word 'a\xc3(' must be represented by a character entity '&Atilde;' (use "
         "Edit|Code|Adjust Character Entities utility to aid in correction)",
         5, 1, 4}}},
      {"an XML header without an encoding means UTF-8", "<?xml version=\"1.0\"?>\n<P>\xc3\xa9</P>",
       {{"Error: Non-ASCII character '233' in word '\xc3\xa9' must be represented by a character entity '&eacute;' "
         "(use Edit|Code|Adjust Character Entities utility to aid in correction)",
         5, 1, 3}}},
      {"an XML header naming Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<P>\xe9</P>",
       {{"Error: Non-ASCII character '233' in word '\xe9' must be represented by a character entity '&eacute;' "
         "(use Edit|Code|Adjust Character Entities utility to aid in correction)",
         5, 1, 3}}},
      {"one character in a comment", meta + "<P>x</P><!-- \xc3\xa9 -->",
       {{"Error: Non-ASCII character '233' in word '<!-- \xc3\xa9 -->' must be represented by a character entity "
         "'&eacute;' (use Edit|Code|Adjust Character Entities utility to aid in correction)",
         5, 1, 13}}},
      {"undeclared: each byte", "<P>\xc3\xa9</P>",
       {{"Error: Non-ASCII character '195' in word '\xc3\xa9' must be represented by a character entity '&Atilde;' "
         "(use Edit|Code|Adjust Character Entities utility to aid in correction)",
         5, 0, 3},
        {"Error: Non-ASCII character '169' in word '\xc3\xa9' must be represented by a character entity '&copy;' "
         "(use Edit|Code|Adjust Character Entities utility to aid in correction)",
         5, 0, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Flags are the same for all rows, so only the declaration and the bytes make the difference:
    // C3 A9 is one finding after the META line and two, for 195 and 169, without it. In the broken
    // row C3 is followed by a parenthesis, which cannot continue a sequence, so C3 is reported
    // alone as 195.
    hv_test_expect(run(c.document, HV_TEXT_HTML), c.expected);
  }
}

// A comment longer than the item buffer: the tokenizer's overflow is not a
// finding, and the checks on the comment's text see all of it, its end
// included (a cut text would lack "-->" and read as malformed).
TEST_F(HvText, ACommentLongerThanTheItemBuffer) {
  std::string filler;
  // 1,200 lines of 1,024 bytes, line break included, make 1,228,800 bytes. The filler has no
  // hyphen, angle bracket or field text, so a finding can come only from what a row adds around
  // it.
  for (int i = 0; i < 1200; ++i) filler += std::string(1023, 'x') + "\n";
  const struct {
    const char* name;
    std::string document;
    // Only the conversion clue row adds best practices, which its advisory depends on; the other
    // rows need just the base flags.
    unsigned long flags;
    std::vector<hv_test_finding> expected;
  } cases[] = {
      {"well formed", "<P>x</P><!-- " + filler + " -->", HV_TEXT_HTML, {}},
      {"XML past the buffer", "<P>x</P><!-- " + filler + " <xml>a</xml> -->", HV_TEXT_HTML,
       {{"Warning: A comment contains information that may interfere with later EDGAR document viewing, delete the "
         "comment before filing.",
         3, 0, 8}}},
      {"a double hyphen past the buffer", "<P>x</P><!-- " + filler + " -- -->", HV_TEXT_HTML,
       {{"Error: Syntax error in comment: Improper comment syntax '--' inside (proper structure <!-- content --> with "
         "no '--' inside)",
         4, 0, 8}}},
      {"conversion clues past the buffer", "<P>x</P><!-- " + filler + " Field: xData; -->",
       HV_TEXT_HTML | HV_RUN_BEST_PRACTICES,
       {{"Advisory: Unprocessed conversion clues within document (will not affect filing, clues aid editing "
         "functions)",
         2, 0, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hv_test_expect(run(c.document, c.flags), c.expected);
  }
}

}  // namespace
