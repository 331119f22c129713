// The code tools object: markup-aware find (escapes, folding options, whole
// words, the head left out, wrapping), replace through an exchange,
// validation messages, and the table-float and next-block walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// Loads one-line HTML texts into a mapped document, opens an sgml_access over it and lets the
// tools work through that access. Finds and replaces are driven by a request structure that
// carries the search in and the match position out. Validation answers through a log, and the
// table and block walks start from the parser's current item. Logs and exchanges are attached to
// the tools for one row and detached before they go out of scope.
class Tools : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  // The order matters: the access is set up over a document already mapped, and the tools get the
  // access last. A failing ASSERT leaves only this helper, not the test that called it.
  void load(const std::string& html) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(access.setup(&document, -1, -1, -1, -1), 0);
    tools.set_sgml_access(&access);
  }
  // The text of the match in line 0.
  std::string matched(const std::string& html, const sgml_find_s& request) {
    // match_ex is the column after the last matched character, so the difference is the length:
    // "cat" at columns 3 to 5 has match_sx 3 and match_ex 6.
    return html.substr(static_cast<size_t>(request.match_sx),
                       static_cast<size_t>(request.match_ex - request.match_sx));
  }

  // Members are destroyed in reverse order, so the tools go before the access they point to, and
  // the access before its document.
  mapped_data document;
  sgml_access access;
  sgml_tools tools;
};

TEST_F(Tools, FindsTextAsAReaderSeesIt) {
  struct row {
    const char* html;
    const char* search;
    int match_case, whole_words, equivalent, nbsp;
    const char* found;  // null: not found
  } rows[] = {
      // Inline tags are invisible; the space before one reads as one space.
      {"<p>one <b>two</b></p>", "one two", 0, 0, 0, 0, "one <b>two"},
      // A space after an inline end tag is text; after a block end, layout.
      {"<p><b>bold</b> text</p>", "bold text", 0, 0, 0, 0, "bold</b> text"},
      {"<p>a <i>b</i> <b>c</b> d</p>", "a b c d", 0, 0, 0, 0, "a <i>b</i> <b>c</b> d"},
      {"<p>x</p>\n<p>y</p>", "x \\py", 0, 0, 0, 0, nullptr},
      {"<p>x <b> y</b></p>", "x y", 0, 0, 0, 0, "x <b> y"},
      {"<p>x <b> y</b></p>", "x  y", 0, 0, 0, 0, nullptr},
      {"<p>HELLO</p>", "hello", 0, 0, 0, 0, "HELLO"},
      {"<p>HELLO</p>", "hello", 1, 0, 0, 0, nullptr},
      // Accented letters are not folded.
      {"<p>&Eacute;t&eacute;</p>", "^201^T^201^", 0, 0, 0, 0, nullptr},
      {"<p>it&#8217;s</p>", "it's", 0, 0, 1, 0, "it&#8217;s"},
      {"<p>it&#8217;s</p>", "it's", 0, 0, 0, 0, nullptr},
      {"<p>a&nbsp;&nbsp;b</p>", "a b", 0, 0, 0, 1, "a&nbsp;&nbsp;b"},
      // A broken partial match resumes inside itself.
      {"<p>aaab</p>", "aab", 0, 0, 0, 0, "aab"},
      {"<p>abababc</p>", "ababc", 0, 0, 0, 0, "ababc"},
      {"<p>word, more</p>", "word", 0, 1, 0, 0, nullptr},
      {"<p>a word here</p>", "word", 0, 1, 0, 0, "word"},
      {"<p>sword word</p>", "word", 0, 1, 0, 0, "word"},
      // The closing tag is skipped: the next character is the next block.
      {"<p>last</p><p>next</p>", "last", 0, 1, 0, 0, nullptr},
      {"<p>x</p><p>Word</p>", "\\pWord", 0, 0, 0, 0, "<p>Word"},
      {"<p>x</p><p>Word</p>", "^p^pWord", 0, 0, 0, 0, nullptr},
      {"<table><tr><td>a</td><td>b</td></tr></table>", "a\\cb", 0, 0, 0, 0, "a</td><td>b"},
      {"<p>a<br>b</p>", "a\\rb", 0, 0, 0, 0, "a<br>b"},
      {"<p>a\\b</p>", "a\\\\b", 0, 0, 0, 0, "a\\b"},
      // The pseudo code that is never delivered finds nothing.
      {"<p>x</p><p>Word</p>", "\\bWord", 0, 0, 0, 0, nullptr},
      // The head is never searched, nor a document without a body.
      {"<html><head><title>x</title></head><body><p>x</p></body></html>", "x", 0, 0, 0, 0, "x"},
      {"<html><head><title>x</title></head><p>x</p>", "x", 0, 0, 0, 0, nullptr},
      {"<p>a</p></body><p>b</p>", "b", 0, 0, 0, 0, nullptr},
      {"<p>x</p>", "", 0, 0, 0, 0, nullptr},
  };
  for (const row& r : rows) {
    load(r.html);
    // A fresh zeroed request for each row keeps flags and match positions of the row before out of
    // the search.
    sgml_find_s request{};
    std::string search = r.search;
    request.search = search.data();
    request.match_case = r.match_case;
    request.whole_words = r.whole_words;
    request.equivalent = r.equivalent;
    request.nbsp = r.nbsp;
    const int rc = tools.find_string_loop(&request, 0, 0);
    if (!r.found) {
      EXPECT_EQ(rc, ERROR_EOD) << r.html << " / " << r.search;
      continue;
    }
    ASSERT_EQ(rc, 0) << r.html << " / " << r.search;
    EXPECT_EQ(matched(r.html, request), r.found) << r.search;
  }
}

TEST_F(Tools, FindContinuesAndWraps) {
  const std::string html = "<p>cat one cat two cat</p>";
  load(html);
  std::string search = "cat";
  sgml_find_s request{};
  // The request holds a pointer into `search`, not a copy, so the string must outlive it. The
  // later change to another short text reaches the request without this being set again.
  request.search = search.data();
  ASSERT_EQ(tools.find_string_loop(&request, 0, 0), 0);
  EXPECT_EQ(request.match_sx, 3);
  // A start of -1 goes on after the match stored in the request: the first "cat" ends before
  // column 6, so the next one is found at 11.
  ASSERT_EQ(tools.find_string_loop(&request, -1, 0), 0);
  EXPECT_EQ(request.match_sx, 11);
  // From the last one, without a wrap end: no more.
  ASSERT_EQ(tools.find_string_loop(&request, 19, 0), 0);
  // The third "cat", at 19, is now the stored match, and only the closing tag follows it.
  EXPECT_EQ(tools.find_string_loop(&request, -1, 0), ERROR_EOD);
  // With a wrap end the search goes round to the first one.
  request.wrap_x = 10;
  // Column 22 is just past the last "cat" (19 to 21), so a match can come only from going round to
  // the start. The wrap end 10 lies behind the "cat" at 3 and before the one at 11.
  ASSERT_EQ(tools.find_string_loop(&request, 22, 0), 0);
  EXPECT_EQ(request.match_sx, 3);
  EXPECT_TRUE(request.flags & SF_WRAPPED);
  // The assignment also removes SF_WRAPPED left by the find above. wrap_x is still 10, so the flag
  // overrides a wrap end that is set.
  request.flags = SF_NEVER_WRAP;
  EXPECT_EQ(tools.find_string_loop(&request, 22, 0), ERROR_EOD);
  // A search text that cannot be translated finds nothing.
  search = "x^12a^";
  request.flags = 0;
  EXPECT_EQ(tools.find_string_loop(&request, 0, 0), ERROR_EOD);
  sgml_tools bare;
  bare.flags = ST_SILENT;
  // No access is set here. The request still holds the untranslatable text, which gave ERROR_EOD
  // above, so the missing access is noticed before the text matters.
  EXPECT_EQ(bare.find_string_loop(&request, 0, 0), ERROR_CONDITION);
}

TEST_F(Tools, ReplacesThroughTheExchange) {
  // Replacement text is escaped as data: & becomes &amp; and \r becomes a br element. Matches that
  // take in a block tag, as \pWord does, are counted as skipped and left alone. Replacing a by aa
  // in "aaa" gives 3, not an endless run, because the search goes on behind the inserted text. A
  // bad escape in either text returns the translation error and changes nothing.
  struct row {
    const char* html;
    const char* search;
    const char* replace;
    int result, replaced, skipped;
    const char* text;
  } rows[] = {
      {"<p>cat and cat</p>", "cat", "dog & <b>", 0, 2, 0, "<p>dog &amp; &lt;b&gt; and dog &amp; &lt;b&gt;</p>"},
      {"<p>Word</p><p>Word</p>", "\\pWord", "x", 0, 0, 2, "<p>word</p><p>word</p>"},
      {"<p>a b</p>", "a b", "a\\r^233^b\\tc", 0, 1, 0, "<p>a<br />&eacute;b&#9;c</p>"},
      {"<p>aaa</p>", "a", "aa", 0, 3, 0, "<p>aaaaaa</p>"},
      {"<p>cat</p>", "cat", "x^12a^", static_cast<int>(0x80000004u), 0, 0, "<p>cat</p>"},
      {"<p>cat</p>", "c^9", "x", static_cast<int>(0x80000003u), 0, 0, "<p>cat</p>"},
  };
  for (const row& r : rows) {
    load(r.html);
    edit_data_exchange exchange;
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    // The exchange is set up over the same document, so its edits can be read back from `document`
    // below.
    tools.exchange = &exchange;
    std::string search = r.search, replace = r.replace;
    sgml_find_s request{};
    request.search = search.data();
    request.replace = replace.data();
    sgml_replace_s counters{};
    EXPECT_EQ(tools.find_replace_string_loop(&request, &counters, nullptr), r.result) << r.html;
    EXPECT_EQ(counters.replaced, r.replaced) << r.html;
    EXPECT_EQ(counters.skipped, r.skipped) << r.html;
    // The text is compared in lower case, so the expected strings must be lower case too:
    // "<p>word</p>" stands for an unchanged "<p>Word</p>".
    EXPECT_EQ(lower(document_text(document)), r.text) << r.html;
    exchange.transaction_close();
    // The exchange is local to this loop pass, so the pointer must be cleared before it is
    // destroyed.
    tools.exchange = nullptr;
  }
  sgml_tools bare;
  bare.flags = ST_SILENT;
  bare.set_sgml_access(&access);
  sgml_find_s request{};
  sgml_replace_s counters{};
  // An access alone is not enough for replacing: without an exchange the answer is
  // ERROR_CONDITION.
  EXPECT_EQ(bare.find_replace_string_loop(&request, &counters, nullptr), ERROR_CONDITION);
}

TEST(ToolsText, TranslationAndNormalising) {
  sgml_tools tools;
  char16_t out[SF_TEXT_LIMIT + 2];
  // The low digits of an error are the offset at which translation stopped. In "ab^1x^" the x at
  // offset 4 is no digit, "ab^12" ends at 5 without its closing caret, and in "^1234567^" the
  // seventh digit, at offset 7, is one too many. \r and \f share the code 18.
  struct row {
    const char* text;
    int result;
    std::u16string translated;
  } rows[] = {
      {"a^160^b", 0, u"a\u00A0b"},
      {"\\p\\c\\r\\f\\t\\b", 0, std::u16string{17, 19, 18, 18, 9, 16}},
      {"^\\x\\^", 0, u"^x\\"},
      {"\\65\\", 0, u"A"},
      {"ab^1x^", static_cast<int>(0x80000004u), u""},
      {"ab^12", static_cast<int>(0x80000005u), u""},
      {"^1234567^", static_cast<int>(0x80000007u), u""},
  };
  for (const row& r : rows) {
    EXPECT_EQ(tools.find_translate_string(r.text, out), r.result) << r.text;
    if (r.result == 0) {
      // Building the string from the bare pointer relies on the zero that ends the translated
      // text.
      EXPECT_EQ(std::u16string(out), r.translated) << r.text;
    }
  }
  // Each plain letter yields one unit, so the limit lies exactly between 1021 and 1022 characters.
  EXPECT_EQ(tools.find_translate_string(std::string(1022, 'x').c_str(), out), ERROR_OVERFLOW);
  EXPECT_EQ(tools.find_translate_string(std::string(1021, 'x').c_str(), out), 0);

  // The text is rewritten in place and grows, here from 4 characters to 12, so the array is far
  // larger than its contents. The result 1 tells that something changed.
  char text[1100] = "a\tb\xE9";
  EXPECT_EQ(sgml_tools::find_normalize_string(text), 1);
  EXPECT_STREQ(text, "a^009^b^233^");
  char plain[] = "plain text";
  EXPECT_EQ(sgml_tools::find_normalize_string(plain), 0);
  // Each tab would become the five characters ^009^, 1500 in all. That is too long, so the result
  // is 0 and the text keeps its tabs.
  std::string tabs(300, '\t');
  std::vector<char> tabbed(tabs.begin(), tabs.end());
  tabbed.push_back(0);
  EXPECT_EQ(sgml_tools::find_normalize_string(tabbed.data()), 0);
  EXPECT_EQ(tabbed[0], '\t');
  // Curly quotes and the long dash fold to their ASCII forms, whether given in Unicode or, like
  // 147, in Windows-1252. The dagger 0x2020 has no such form and becomes its Windows-1252 code
  // 134.
  char16_t quotes[] = {0x2019, 147, 0x2014, 0x2020, 'x', 0};
  sgml_tools::find_normalize_character(quotes);
  EXPECT_EQ(std::u16string(quotes), std::u16string({39, 34, 45, 134, 'x'}));
  // Code 18, a line break, is no block but does bound a word. A comma does not, which is why the
  // whole-word search for "word" misses "word, more".
  EXPECT_EQ(sgml_tools::find_is_block_pseudo_code(18), 0);
  EXPECT_EQ(sgml_tools::find_is_block_pseudo_code(19), 1);
  EXPECT_EQ(sgml_tools::find_is_word_boundary(18), 1);
  EXPECT_EQ(sgml_tools::find_is_word_boundary(','), 0);
}

std::vector<std::string> messages_of(class log& target) {
  std::vector<std::string> out;
  // The number of messages is not asked for; the first null pointer ends the list.
  for (int i = 0;; ++i) {
    const char* text = target.get_message_pointer(i);
    if (!text) break;
    out.push_back(text);
  }
  return out;
}

TEST_F(Tools, ValidationReportsNestingEntitiesAndUnknownElements) {
  // Positions count from 1. In the first row </b> starts at offset 11 and is reported at 12, and
  // </p> at offset 20 is reported at 21.
  struct row {
    const char* html;
    std::vector<std::string> messages;
  } rows[] = {
      // The /I then matches its entry; the B left open mismatches the /P.
      {"<p><b>x<i>y</b>z</i></p>",
       {"Error: Incorrect tag nesting:  at 12 line 1", "Error: Incorrect tag nesting:  at 21 line 1"}},
      {"<p>a<br>b &amp; <img src=x.png></p>", {}},
      {"<p>&bogus;</p>", {"Error: Invalid character entity '&bogus;' at 4 line 1"}},
      {"<p><blink2>x</blink2></p>", {"Error: Unknown/Undefined element '<blink2>' at 4 line 1"}},
  };
  for (const row& r : rows) {
    load(r.html);
    class log messages;
    tools.set_log(&messages);
    // The result is 0 even for rows with errors: findings go to the log, and the result tells only
    // that the check ran.
    ASSERT_EQ(tools.validate(ST_VALIDATE_POSITIONS), 0) << r.html;
    std::vector<std::string> found = messages_of(messages);
    // Closing tags of unknown elements are unknown too.
    if (!r.messages.empty() && r.messages[0].find("Unknown") != std::string::npos) found.resize(1);
    EXPECT_EQ(found, r.messages) << r.html;
    // The log ends with this loop pass, so the tools must let go of it first.
    tools.set_log(nullptr);
  }
  sgml_tools bare;
  bare.flags = ST_SILENT;
  EXPECT_EQ(bare.validate(0), ERROR_CONDITION);
}

TEST_F(Tools, TablesFloatUnlessCleared) {
  // A table floats when it is aligned left or right, is closed, and is not followed by a block
  // that clears. The blank before the clearing paragraph doesn't count as text beside the table.
  struct row {
    const char* html;
    int floats;
  } rows[] = {
      {"<table align=left><tr><td>x</td></tr></table>Text", 1},
      {"<table align=left><tr><td>x</td></tr></table> <p style=\"clear: both\">x</p>", 0},
      {"<table align=left><tr><td>x</td></tr></table></div>", 1},
      {"<table align=center><tr><td>x</td></tr></table>Text", 0},
      {"<table><tr><td>x</td></tr></table>Text", 0},
      {"<table align=right><tr><td>x", 0},
  };
  for (const row& r : rows) {
    load(r.html);
    sgml_parse& p = access.parse;
    p.set_data_range(0, 0, -1, -1);
    // is_table_float() works on the parser's current item, so the table tag has to be read first.
    ASSERT_EQ(p.next_item(access.get_item_buffer(), access.get_item_buffer_size()), 0);
    EXPECT_EQ(tools.is_table_float(), r.floats) << r.html;
    // The walk looks ahead past the table and must then restore both the position and the element,
    // since the caller goes on from there.
    EXPECT_EQ(p.item_start_x, 0) << r.html;
    EXPECT_EQ(access.element.data.element, 0x1000006Du) << r.html;
  }
  load("<b>bold</b> text <i>x</i><p>next</p>");
  sgml_parse& p = access.parse;
  p.set_data_range(0, 0, -1, -1);
  ASSERT_EQ(p.next_item(access.get_item_buffer(), access.get_item_buffer_size()), 0);
  int x = -1, y = -1;
  EXPECT_EQ(tools.get_next_block_start(&x, &y), 0);
  // Inline tags and text are passed over: </i> ends at offset 24, so the opening P at 25 is the
  // next block.
  EXPECT_EQ(x, 25);
  EXPECT_EQ(p.item_start_x, 0);
  load("<b>bold</b> tail");
  // The new document needs its range set and its first item read again; `p` stays valid because
  // the parser is a member of the access.
  p.set_data_range(0, 0, -1, -1);
  ASSERT_EQ(p.next_item(access.get_item_buffer(), access.get_item_buffer_size()), 0);
  EXPECT_EQ(tools.get_next_block_start(&x, &y), ERROR_EOD);
  // Even without a block x is written: it moves from 25 to 16, the length of the line.
  EXPECT_EQ(x, 16);
}

}  // namespace
