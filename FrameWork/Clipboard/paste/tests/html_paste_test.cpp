// Pasting the family's clipboard data into HTML documents: the dispatcher
// over the operation code, the insert context, text as character data and
// HTML fragments cleaned for the place of insertion.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/module_path.h"
#include "Platform/non_regular_files.h"
#include "Platform/user_interface.h"

#include "FrameWork/Clipboard/paste/tests/html_paste_support.h"

namespace {

using paste_test::cf_html;
using paste_test::page;

// The four marks bracket tags that belong around a fragment rather than in it. Block content keeps
// the tags between a pair and loses the marks; inline content loses the marks together with what
// they enclose. Both outcomes are rows of FragmentsCleanedForThePlace.
constexpr char OPEN_FIELD[] = "<!-- Field: OpenElements -->\r\n";
constexpr char OPEN_FIELD_END[] = "<!-- Field: /OpenElements -->\r\n";
constexpr char CLOSE_FIELD[] = "<!-- Field: CloseElements -->\r\n";
constexpr char CLOSE_FIELD_END[] = "<!-- Field: /CloseElements -->\r\n";

// The defaults describe an HTML copy without flags. An empty string means that the format is not
// posted at all, which differs from posting an empty block.
struct clip_data {
  int type = CB_OP_HTML;
  uint32_t flags = 0;
  std::string html;      // empty: none
  std::string text;      // empty: none
  std::string objects;   // control string D
  std::string source = "/docs/source.htm";
};

// Puts one copy operation on the clipboard: the data formats first, then the control record that
// names the operation, its flags and the source document. A failed assertion here ends only this
// function, so the calling test still runs on with what was posted so far.
void put(const clip_data& data) {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  // The size counts the terminating NUL. RefusedPastesLeaveTheDocument posts its HTML without one,
  // so both forms of the block are used.
  if (!data.html.empty()) ASSERT_EQ(writer.post(reinterpret_cast<const unsigned char*>(data.html.c_str()), static_cast<int>(data.html.size() + 1), clipboard::registered_id(CBF_HTML)), 0);
  if (!data.text.empty()) ASSERT_EQ(writer.post_ansi(data.text.c_str()), 0);
  cb_control_s control{};
  control.type = static_cast<uint8_t>(data.type);
  control.flags = data.flags;
  std::snprintf(control.source, sizeof control.source, "%s", data.source.c_str());
  // The control record holds a plain pointer to writable characters, so the list is copied into a
  // local that lives until post_control has returned. Index 3 is string D; it stays null when
  // there are no objects.
  std::string list = data.objects;
  if (!list.empty()) control.strings[3] = list.data();
  ASSERT_EQ(writer.post_control(&control), 0);
  writer.close();
}

// The document's text with its line breaks shown as '|'.
std::string shown(std::string text) {
  // Only CR is replaced. Documents separate their lines with a single CR, so a line feed left over
  // from CRLF in a fragment would stay in the text and fail the comparison.
  for (char& c : text)
    if (c == '\r') c = '|';
  return text;
}

// Saves the application flags that the tests change and puts them back, so that the order of the
// tests does not matter. Tests with a plain HTML or text operation go through paste(); those that
// need a hook, a missing control record or the object list build the steps themselves.
class HtmlPaste : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clipboard::register_formats(); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    saved_flags = clip::app()->flags;
    saved_adm = clip::app()->adm_flag;
  }
  void TearDown() override {
    clip::app()->flags = saved_flags;
    clip::app()->adm_flag = saved_adm;
    // This bit is cleared rather than restored: InsertContextChecks sets it for one row, and left
    // on it would turn later questions into silent refusals.
    support::app()->flags &= ~mb::FLAG_SILENT_CANCEL;
    platform::ui_set_quiet(false);
  }
  // The dispatcher over a document with the caret at (x, y).
  int paste(page* p, int x, int y, const clip_data& data) {
    // Caret, clipboard, then a fresh html_paste, so that no object list or callback carries over
    // from an earlier paste. The caret column counts characters and the line counts from 0.
    p->caret(x, y);
    put(data);
    html_paste object;
    return object.paste_qvx_dispatch(&p->exchange);
  }
  uint64_t saved_flags = 0;
  int saved_adm = 0;
};

constexpr char DOC[] = "<html><body>\r<p>one</p>\r</body></html>";

TEST_F(HtmlPaste, FragmentsCleanedForThePlace) {
  // A block fragment wrapped in both pairs of marks: the opening div stands in the first pair, its
  // end tag in the second, and only the paragraph lies outside them.
  const std::string fields = std::string(OPEN_FIELD) + "<div class=\"c\">\r\n" + OPEN_FIELD_END + "<p>a</p>" +
                             CLOSE_FIELD + "</div>\r\n" + CLOSE_FIELD_END;
  struct row {
    const char* name;
    const char* document;
    // The column picks the case as much as the flags do. In the table row, "<table><tr><td>" takes
    // 7 + 4 + 4 = 15 characters, so the caret is just before "c". In the paragraphs that hold only
    // a space entity, 3 is after the start tag and 9 before the end tag, as the entity has six
    // characters.
    int x, y;
    uint32_t flags;
    // The complete clipboard block as cf_html builds it, header included. With a second argument
    // the selection is narrower than the fragment, and the paste takes the selection.
    std::string block;
    // The whole document in the form that shown() gives, so line breaks added or lost around the
    // insertion count as failures too.
    const char* result;
  } rows[] = {
      {"inline fragment at the caret", DOC, 5, 1, 0, cf_html("<b>x</b>"),
       "<html><body>|<p>on<b>x</b>e</p>|</body></html>"},
      {"the selection beats the fragment", DOC, 5, 1, 0, cf_html("<b>x</b><i>y</i>", "<i>y</i>"),
       "<html><body>|<p>on<i>y</i>e</p>|</body></html>"},
      {"block content splits the paragraph", DOC, 5, 1, CB_FLAG_BLOCK_CONTENT, cf_html("<p>a</p>\r\n<p>b</p>"),
       "<html><body>|<p>on</p>||<p>a</p>|<p>b</p>|<p>e</p>|</body></html>"},
      {"block content covers an &nbsp; paragraph", "<html><body>\r<p>&nbsp;</p>\r</body></html>", 3, 1,
       CB_FLAG_BLOCK_CONTENT, cf_html("<p>a</p>"), "<html><body>|<p>a</p>|</body></html>"},
      {"block content covers an empty paragraph", "<html><body>\r<p></p>\r</body></html>", 3, 1,
       CB_FLAG_BLOCK_CONTENT, cf_html("<p>a</p>"), "<html><body>|<p>a</p>|</body></html>"},
      {"inline after the start tag of an &nbsp; paragraph", "<html><body>\r<p>&nbsp;</p>\r</body></html>", 3, 1, 0,
       cf_html("<i>q</i>"), "<html><body>|<p><i>q</i></p>|</body></html>"},
      {"inline before the end tag of an &#160; paragraph", "<html><body>\r<p>&#160;</p>\r</body></html>", 9, 1, 0,
       cf_html("<i>q</i>"), "<html><body>|<p><i>q</i></p>|</body></html>"},
      {"flattened into a cell", "<html><body>\r<table><tr><td>c</td></tr></table>\r</body></html>", 15, 1,
       CB_FLAG_BLOCK_CONTENT | CB_FLAG_FLATTEN_IN_CELL, cf_html("<p>a</p>\r\n<p>b</p>"),
       "<html><body>|<table><tr><td>a b c</td></tr></table>|</body></html>"},
      {"a whole document pastes its body", DOC, 5, 1, 0,
       cf_html("<html><head><title>t</title></head><body>x</body></html>"),
       "<html><body>|<p>onxe</p>|</body></html>"},
      {"fields around block content", DOC, 10, 1, CB_FLAG_BLOCK_CONTENT, cf_html(fields),
       "<html><body>|<p>one</p><div class=\"c\">|<p>a</p></div>|||</body></html>"},
      {"fields left out of inline content", DOC, 5, 1, 0, cf_html(fields),
       "<html><body>|<p>on<p>a</p>e</p>|</body></html>"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page p(r.document);
    clip_data data;
    data.flags = r.flags;
    data.html = r.block;
    EXPECT_EQ(paste(&p, r.x, r.y, data), 0);
    EXPECT_EQ(shown(p.text()), r.result);
  }
}

// Deep nesting and bytes that are not UTF-8 paste whole: the code is
// written back tag by tag without a depth limit and text passes as it is.
TEST_F(HtmlPaste, DeepAndForeignFragmentsPasteWhole) {
  std::string spans, divs;
  // The start tags are built here and the end tags after the word, so each string is properly
  // nested 10,000 levels deep with "deep" at the centre.
  for (int n = 0; n < 10000; ++n) spans += "<span>", divs += "<div>";
  spans += "deep";
  divs += "deep";
  for (int n = 0; n < 10000; ++n) spans += "</span>", divs += "</div>";
  const char* cell = "<html><body>\r<table><tr><td>c</td></tr></table>\r</body></html>";
  struct row {
    const char* name;
    const char* document;
    int x, y;
    uint32_t flags;
    std::string fragment;
    // For the split paragraph this is only the part before the caret, since the pasted blocks
    // begin on a later line. That row is therefore checked a second time against the whole text.
    std::string expected;  // what the document's second line then holds
  } rows[] = {
      {"10,000 nested inline elements", DOC, 5, 1, 0, spans, "<p>on" + spans + "e</p>"},
      {"10,000 nested blocks split the paragraph", DOC, 5, 1, CB_FLAG_BLOCK_CONTENT, divs, "<p>on</p>"},
      {"10,000 nested blocks flattened into a cell", cell, 15, 1, CB_FLAG_BLOCK_CONTENT | CB_FLAG_FLATTEN_IN_CELL,
       divs, "<table><tr><td>deep c</td></tr></table>"},
      {"broken UTF-8 and C1 bytes", DOC, 5, 1, 0, "<b>\xC3(\xA0\xFF\x85</b>", "<p>on<b>\xC3(\xA0\xFF\x85</b>e</p>"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page p(r.document);
    clip_data data;
    data.flags = r.flags;
    data.html = cf_html(r.fragment);
    EXPECT_EQ(paste(&p, r.x, r.y, data), 0);
    int length = 0;
    // Sized from the document after the paste, because the inline row makes one line of 130,014
    // characters: 10,000 times 13 for the tags, 4 for the word and 10 for the paragraph around it.
    std::string line(p.document.longest_line + 16, '\0');
    p.document.read_line(1, line.data(), &length);
    // Built with an explicit length, so the comparison covers exactly the bytes that read_line
    // reported and not the padding of the buffer.
    EXPECT_EQ(std::string(line.data(), length), r.expected);
    // Flattening drops the div tags, so only the unflattened block row can be searched for the
    // nested code as one unbroken run.
    if (r.flags & CB_FLAG_BLOCK_CONTENT && !(r.flags & CB_FLAG_FLATTEN_IN_CELL))
      EXPECT_NE(p.text().find(divs), std::string::npos);
  }
}

TEST_F(HtmlPaste, TextBecomesCharacterData) {
  struct row {
    const char* name;
    // Column 0 puts the text before a document of 15 characters; column 45 is the end of one with
    // 45. There "abcde" fills the line to exactly 50, and " wxyz" would take it to 55, so the
    // space between the words becomes the line break.
    int x;
    const char* text;
    // Runs of spaces and line breaks shrink to one space between words and to nothing at either
    // end. Markup characters become named entities, while the control byte and the byte E9 become
    // decimal references, 1 and 233.
    const char* result;
  } rows[] = {
      // Width 50 from column 45: the first word always stays on the caret line.
      {"re-broken at the code width", 45, "abcde wxyz", "0123456789abcdefghijklmnopqrstuvwxyz012345678abcde|wxyz"},
      {"blank lines and breaks do not survive", 0, "\r\n\r\n  a\r\n\r\nb  \r\n", "a b0123456789abcde"},
      {"markup characters", 0, "a&b <c>", "a&amp;b &lt;c&gt;0123456789abcde"},
      {"controls and bytes of 128 and above", 0, "\x01\xe9", "&#1;&#233;0123456789abcde"},
  };
  const int width = sgml_code::get_preferred_code_width();
  // The width is a setting shared by the whole process, so the old value is kept and put back
  // after the rows. The loop has only non-fatal checks of its own, so a failing row does not skip
  // the restore.
  sgml_code::set_preferred_code_width(50);
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page p(r.x == 0 ? "0123456789abcde" : "0123456789abcdefghijklmnopqrstuvwxyz012345678");
    clip_data data;
    data.type = CB_OP_TEXT;
    data.text = r.text;
    EXPECT_EQ(paste(&p, r.x, 0, data), 0);
    EXPECT_EQ(shown(p.text()), r.result);
  }
  sgml_code::set_preferred_code_width(width);
  // Text of nothing but blanks and line breaks leaves no word to insert. The paste reports
  // ERROR_EOD instead of success, and the document is not touched.
  page p("kept");
  clip_data blank;
  blank.type = CB_OP_TEXT;
  blank.text = " \r\n\t\r\n";
  EXPECT_EQ(paste(&p, 0, 0, blank), ERROR_EOD);
  EXPECT_EQ(p.text(), "kept");
}

// The dispatcher returns 0 for these operation codes and leaves the document as it is. Whether a
// box appears depends on the code and on adm_flag: code 1 is silent with the flag off and names
// itself with it on, while 24, 200 and 255 stay silent even then.
TEST_F(HtmlPaste, OperationsWithoutAPaste) {
  struct row {
    // The control record stores the type in eight bits, so 255 is the largest code a row can use.
    int type;
    int adm;
    const char* box;  // null: no box
  } rows[] = {
      {1, 0, nullptr},
      {1, 1, "Paste CB_OP_TEXT_BLOCK not complete"},
      {23, 1, "Paste CB_OP_HTML_INLINE_STYLE not complete"},
      {24, 1, nullptr},
      {200, 1, nullptr},
      {255, 1, nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.type);
    clip::app()->adm_flag = static_cast<uint32_t>(r.adm);
    page p(DOC);
    clip_data data;
    data.type = r.type;
    // Usable HTML is on the clipboard in each row, so an unchanged document comes from the
    // operation code and not from a lack of data.
    data.html = cf_html("<b>x</b>");
    // The box count is not reset here, so the check is on the difference across the paste.
    const uint64_t boxes = platform::ui_box_count();
    EXPECT_EQ(paste(&p, 5, 1, data), 0);
    EXPECT_EQ(p.text(), DOC);
    EXPECT_EQ(platform::ui_box_count(), boxes + (r.box ? 1 : 0));
    // The text is compared only where a box is expected; in other rows the last text may still be
    // that of an earlier box.
    if (r.box) EXPECT_EQ(platform::ui_last_box_text(), r.box);
  }
}

TEST_F(HtmlPaste, RefusedPastesLeaveTheDocument) {
  struct row {
    const char* name;
    // 0 is no selection, 1 a linear one and 2 a block. The linear selection is refused here
    // together with block content, the block selection already with plain inline content.
    int mode;
    uint32_t flags;
    // Kept as std::string because one row has NUL bytes at its start: two of them and the eight
    // characters of the tagged x make the length of 10 that is passed.
    std::string html;
    // False leaves the HTML on the clipboard without the control record, and the dispatcher then
    // cancels instead of falling back to the HTML alone.
    bool control;
    // The codes tell the stages apart. A header with no HTML after it is a syntax error; a header
    // that parses but yields no usable fragment is a context error. In the row with offsets 5 and
    // 20 the header is 46 bytes long, so that range lies wholly inside it.
    int result;
  } rows[] = {
      {"no control record", 0, 0, cf_html("<b>x</b>"), false, ERROR_CANCEL},
      {"block selection", 2, 0, cf_html("<b>x</b>"), true, ERROR_CANCEL},
      {"block content over a linear selection", 1, CB_FLAG_BLOCK_CONTENT, cf_html("<p>x</p>"), true, ERROR_CANCEL},
      {"header without HTML", 0, 0, "Version:0.9\r\nStartFragment:5\r\n", true, ERROR_SYNTAX},
      {"fragment inside the header", 0, 0, "Version:0.9\r\nStartFragment:5\r\nEndFragment:20\r\n<b>x</b>", true,
       ERROR_CONTEXT},
      {"NUL bytes in the fragment", 0, 0, cf_html(std::string("\0\0<b>x</b>", 10)), true, ERROR_CONTEXT},
      {"nothing left to paste", 0, 0, cf_html(""), true, ERROR_CONTEXT},
      {"offsets past the block", 0, 0,
       "Version:0.9\r\nStartHTML:0\r\nEndHTML:99999\r\nStartFragment:99990\r\nEndFragment:99999\r\n<b>x</b>", true,
       ERROR_CONTEXT},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page p(DOC);
    p.exchange.set_select(3, 1, 6, 1, r.mode, 0);
    p.exchange.select_mode = r.mode;
    p.caret(5, 1);
    clipboard writer;
    ASSERT_EQ(writer.create_new(nullptr), 0);
    // The size comes from the string object, so embedded NUL bytes are posted as well and do not
    // cut the block short.
    ASSERT_EQ(writer.post(reinterpret_cast<const unsigned char*>(r.html.c_str()), static_cast<int>(r.html.size()),
                          clipboard::registered_id(CBF_HTML)),
              0);
    if (r.control) {
      cb_control_s control{};
      control.type = CB_OP_HTML;
      control.flags = r.flags;
      ASSERT_EQ(writer.post_control(&control), 0);
    }
    writer.close();
    html_paste object;
    EXPECT_EQ(object.paste_qvx_dispatch(&p.exchange), r.result);
    EXPECT_EQ(p.text(), DOC);
  }
}

TEST_F(HtmlPaste, InsertContextChecks) {
  const char* in_table = "<html><body>\r<table><tr><td>c</td></tr></table>\r</body></html>";
  const char* in_sequence = "<html><body>\r<p><!-- Field: Sequence -->1<!-- Field: /Sequence --></p>\r</body></html>";
  const char* in_page = "<html><body>\r<p><!-- Field: Page; Sequence: 1 -->x</p>\r</body></html>";
  struct row {
    const char* name;
    const char* document;
    int x;
    bool edgar, cancel;
    // Handed straight to the check as an argument. With 1 the table question is not asked, which
    // also keeps it out of the field rows.
    int allow_nested;
    uint32_t flags;
    // A box does not imply a refusal: several rows show one and still return 0. ERROR_SOFT marks
    // the insertion that is ruled out, ERROR_CANCEL the question that was answered with cancel.
    int result;
    const char* box;  // the start of the box's text; null: no box
  } rows[] = {
      {"table in a table, EDGAR mode", in_table, 15, true, false, 0, 0, 0, "EDGAR does not allow"},
      {"the same refused", in_table, 15, true, true, 0, 0, ERROR_CANCEL, nullptr},
      {"not in EDGAR mode", in_table, 15, false, false, 0, 0, 0, nullptr},
      {"nested tables allowed", in_table, 15, true, false, 1, 0, 0, nullptr},
      {"block data in an inline field", in_sequence, 27, false, false, 1, CB_FLAG_BLOCK_CONTENT, ERROR_SOFT,
       "Cannot insert block/table level data"},
      {"inline data in an inline field", in_sequence, 27, false, false, 1, 0, 0, "Data is being inserted"},
      {"a field that updates", in_page, 36, false, false, 1, CB_FLAG_BLOCK_CONTENT, 0, "Data is being inserted"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both flags are set or cleared for each row, so a row does not inherit the state of the one
    // before it.
    if (r.edgar) clip::app()->flags |= APP_FLAG_EDGAR;
    else clip::app()->flags &= ~APP_FLAG_EDGAR;
    // With this flag the question counts as cancelled without being shown, so the row expects
    // ERROR_CANCEL and a box count of 0.
    if (r.cancel) support::app()->flags |= mb::FLAG_SILENT_CANCEL;
    else support::app()->flags &= ~mb::FLAG_SILENT_CANCEL;
    page p(r.document);
    p.caret(r.x, 1);
    clip_data data;
    data.flags = r.flags;
    data.html = cf_html("x");
    // The row's flags reach the check only through this control record; the call below does not
    // pass them.
    put(data);
    html_paste object;
    platform::ui_reset_box_count();
    // The probe runs the context check alone, without the rest of the dispatcher, so the result
    // and the boxes counted come from this one step.
    EXPECT_EQ(html_paste_probe::insert_context(&object, &p.exchange, r.allow_nested), r.result);
    if (r.box) {
      EXPECT_EQ(platform::ui_box_count(), 1u);
      // Searching backwards from position 0 can match only at the start, which makes this a test
      // for a prefix.
      EXPECT_EQ(platform::ui_last_box_text().rfind(r.box, 0), 0u) << platform::ui_last_box_text();
    } else {
      EXPECT_EQ(platform::ui_box_count(), 0u);
    }
  }
}

// A client's hook sees the code before it goes in and may replace it.
TEST_F(HtmlPaste, InsertHookReplacesTheCode) {
  // The hook runs after the fragment has been taken out of the clipboard block and before it
  // enters the document, so it sees bare code without the header. Returning 0 lets the paste go on
  // with whatever the segment then points to.
  struct replacing : html_paste_cb {
    std::string seen;
    int pre_insert_data(edit_data_exchange* exchange, log*, char*) override {
      seen = exchange->segment.text;
      // Only the pointer is exchanged, and a string literal stays valid after the hook returns.
      // The new code has eight characters, the same as the old.
      exchange->segment.text = const_cast<char*>("<u>y</u>");
      return 0;
    }
  } hook;
  page p(DOC);
  clip_data data;
  data.html = cf_html("<b>x</b>");
  p.caret(5, 1);
  put(data);
  html_paste object;
  // Has to be set before the dispatcher runs. The hook is declared before the paste object and so
  // outlives it.
  object.callback = &hook;
  ASSERT_EQ(object.paste_qvx_dispatch(&p.exchange), 0);
  EXPECT_EQ(hook.seen, "<b>x</b>");
  EXPECT_EQ(shown(p.text()), "<html><body>|<p>on<u>y</u>e</p>|</body></html>");
}

// Reads the clipboard's HTML through html_access without pasting: mapping it yields a parser and
// an outline, and the parser starts at the fragment's first tag.
TEST_F(HtmlPaste, AccessParsesTheClipboardHtml) {
  clip_data data;
  data.html = cf_html("<p>a</p>");
  put(data);
  html_access bundle;
  ASSERT_EQ(bundle.map_clipboard_data(), 0);
  ASSERT_NE(bundle.access, nullptr);
  EXPECT_NE(bundle.outline, nullptr);
  // The item's type, length and buffer describe the item last read, so next_item has to succeed
  // before they are looked at.
  ASSERT_EQ(bundle.access->parse.next_item(), 0);
  EXPECT_EQ(bundle.access->parse.item_type, SPI_TYPE_TAG);
  EXPECT_EQ(std::string(bundle.access->get_item_buffer(), bundle.access->parse.item_length), "<p>");
  char text[8] = "kept";
  EXPECT_EQ(bundle.get_block_as_text(0, text, sizeof text), 0);
  {
    // Replaces the clipboard with text alone. Mapping then has no HTML to find and reports
    // ERROR_EOD.
    clipboard writer;
    ASSERT_EQ(writer.create_new(nullptr), 0);
    ASSERT_EQ(writer.post_ansi("no html"), 0);
    writer.close();
  }
  html_access none;
  EXPECT_EQ(none.map_clipboard_data(), ERROR_EOD);
}
}  // namespace

namespace {

// A document folder and data files in the temporary folder, as the copy
// side leaves them.
struct object_folders {
  // The two folders differ on purpose: documents is where copies arrive, and data is the temporary
  // folder itself, where the copy side's files lie. The destructor removes only documents; a test
  // deletes the files listed in made on its own.
  std::filesystem::path documents, data;
  object_folders() {
    const std::string own = platform::temp_folder();
    // The counter separates several folders within one run. It starts at 0 in each process, so a
    // name can return in a later run, and whatever is left under it is removed first.
    documents = std::filesystem::path(own) / ("paste_documents_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(counter()++));
    std::filesystem::remove_all(documents);
    std::filesystem::create_directories(documents);
    data = own;
  }
  ~object_folders() { std::filesystem::remove_all(documents); }
  static int& counter() {
    static int n = 0;
    return n;
  }
  static void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string read(const std::filesystem::path& path) {
    std::stringstream text;
    // The stream is a temporary that lives until the end of this statement. A missing or empty
    // file gives an empty string.
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
  }
  // A data file of the copy side with these bytes.
  std::string data_file(const std::string& name, const std::string& bytes) {
    // Data files share one temporary folder, so each takes the unique name of its document folder
    // as a prefix.
    const std::filesystem::path path = data / (documents.filename().string() + "_" + name);
    write(path, bytes);
    made.push_back(path);
    return path.string();
  }
  std::vector<std::filesystem::path> made;
};

// One record of the object list: the name in the code, the source, the data file (URL-encoded).
std::string list_line(const std::string& name, const std::string& data) {
  std::string encoded;
  for (char c : data) {
    // A comma would end the field and a percent sign would begin an escape, so both are encoded
    // along with the space: "a b.png" becomes "a%20b.png".
    if (c == ' ' || c == ',' || c == '%') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      encoded += hex;
    } else {
      encoded += c;
    }
  }
  // The record ends in a backslash and the letter r, two characters and not a carriage return. The
  // name goes in as given, so a caller with a space in it passes the encoded form.
  return name + ",/elsewhere/" + name + "," + encoded + ",1\\r";
}

TEST_F(HtmlPaste, ObjectsComeAlongRenamedOnConflicts) {
  object_folders folders;
  const std::string same = folders.data_file("same.png", "PNG-same");
  const std::string other = folders.data_file("other.png", "PNG-new");
  const std::string fresh = folders.data_file("fresh.gif", "GIF");
  const std::string spaced = folders.data_file("a b.png", "PNG-spaced");
  // Three existing files set up the conflicts. Equal bytes let the file be used under its own
  // name; different bytes force a new name, and as image_001.png is taken the copy becomes
  // image_002.png.
  object_folders::write(folders.documents / "same.png", "PNG-same");
  object_folders::write(folders.documents / "other.png", "PNG-old");
  object_folders::write(folders.documents / "image_001.png", "taken");
  // Data files the copy side did not write: never copied.
  const std::filesystem::path outside = folders.documents / "outside.png";
  object_folders::write(outside, "private");
  // The link lies in the right folder with a fitting name, but its target is the file outside.
  const std::filesystem::path link = folders.data / (folders.documents.filename().string() + "_link.png");
  std::filesystem::create_symlink(outside, link);
  folders.made.push_back(link);
  // Opening a pipe for reading normally waits for a writer, so a paste that tried to read this one
  // would hang rather than fail.
  const std::filesystem::path fifo = folders.data / (folders.documents.filename().string() + "_fifo.png");
  ASSERT_TRUE(platform::make_fifo(fifo.c_str()));
  folders.made.push_back(fifo);

  clip_data data;
  data.html = cf_html(
      "<img src=\"same.png\"><img src=\"other.png\"><img src=\"fresh.gif\"><img src=\"a b.png\">"
      "<img src=\"sub/same.png\"><img src=\"out.png\"><img src=\"link.png\"><img src=\"fifo.png\">");
  // Eight real records, with an empty one in the middle and one without a name at the end. The
  // data file of "same.png" is listed again for "sub/same.png", so only the folder in that
  // reference can be the reason it is left alone.
  data.objects = list_line("same.png", same) + list_line("other.png", other) + list_line("fresh.gif", fresh) +
                 "\\r" + list_line("a%20b.png", spaced) + list_line("sub/same.png", same) +
                 list_line("out.png", outside.string()) + list_line("link.png", link.string()) +
                 list_line("fifo.png", fifo.string()) + ",no name,x\\r";
  // The document's name decides the folder that the copies go into.
  const std::string name = (folders.documents / "page.htm").string();
  page p("<p>x</p>", name.c_str());
  p.caret(3, 0);
  put(data);
  html_paste object;
  ASSERT_EQ(object.paste_qvx_dispatch(&p.exchange), 0);
  const std::string text = p.text();
  struct row {
    const char* ref;
    int status;
    const char* new_name;
    const char* src;  // in the pasted code
  } rows[] = {
      {"same.png", 0, "same.png", "same.png"},
      {"other.png", 0, "image_002.png", "image_002.png"},
      {"fresh.gif", 0, "fresh.gif", "fresh.gif"},
      {"a b.png", 0, "a b.png", "a b.png"},
      {"sub/same.png", ICR_LEFT_ALONE, "", "sub/same.png"},
      {"out.png", ICR_LEFT_ALONE, "", "out.png"},
      {"link.png", ICR_LEFT_ALONE, "", "link.png"},
      {"fifo.png", ICR_LEFT_ALONE, "", "fifo.png"},
  };
  const auto& entries = object.object_references();
  // Fatal on a mismatch, because the loop below uses the same index for both lists.
  ASSERT_EQ(entries.size(), std::size(rows)) << "blank lines and records without a name are skipped";
  for (size_t n = 0; n < entries.size(); ++n) {
    SCOPED_TRACE(rows[n].ref);
    // The name is stored decoded: the record says "a%20b.png" and the code in the document says "a
    // b.png".
    EXPECT_STREQ(entries[n].ref_name, rows[n].ref);
    EXPECT_EQ(entries[n].status, rows[n].status);
    EXPECT_STREQ(entries[n].new_name, rows[n].new_name);
    EXPECT_NE(text.find(std::string("src=\"") + rows[n].src + "\""), std::string::npos) << text;
  }
  EXPECT_EQ(object_folders::read(folders.documents / "same.png"), "PNG-same");
  EXPECT_EQ(object_folders::read(folders.documents / "other.png"), "PNG-old") << "an existing file is kept";
  EXPECT_EQ(object_folders::read(folders.documents / "image_001.png"), "taken");
  EXPECT_EQ(object_folders::read(folders.documents / "image_002.png"), "PNG-new");
  EXPECT_EQ(object_folders::read(folders.documents / "fresh.gif"), "GIF");
  EXPECT_FALSE(std::filesystem::exists(folders.documents / "out.png"));
  EXPECT_FALSE(std::filesystem::exists(folders.documents / "link.png"));
  EXPECT_FALSE(std::filesystem::exists(folders.documents / "fifo.png"));
  EXPECT_FALSE(std::filesystem::exists(folders.documents / "sub"));
  // Removing the link deletes the link itself and not the file it points to.
  for (const auto& path : folders.made) std::filesystem::remove(path);
}

TEST_F(HtmlPaste, UntitledDocumentsGetNoCopiesAndMessage1035) {
  object_folders folders;
  const std::string picture = folders.data_file("pic.png", "PNG");
  struct row {
    const char* name;
    const char* code;
    bool untitled;
    bool message;
  } rows[] = {
      {"bare name into an untitled document", "<img src=\"pic.png\">", true, true},
      {"rooted name into an untitled document", "<img src=\"/images/pic.png\">", true, false},
      {"bare name into a named document", "<img src=\"pic.png\">", false, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // An empty name makes the document untitled, so there is no folder to copy a picture into.
    const std::string name = r.untitled ? "" : (folders.documents / "page.htm").string();
    page p("<p>x</p>", name.c_str());
    clip_data data;
    data.html = cf_html(r.code);
    data.objects = list_line("pic.png", picture);
    p.caret(3, 0);
    put(data);
    html_paste object;
    platform::ui_reset_box_count();
    ASSERT_EQ(object.paste_qvx_dispatch(&p.exchange), 0);
    // A bare name depends on the document's folder and so calls for the message. A rooted one
    // means the same from anywhere and stays quiet, although its record is not copied either.
    EXPECT_EQ(platform::ui_box_count(), r.message ? 1u : 0u);
    if (r.message) EXPECT_EQ(platform::ui_last_box_text().rfind("The source data on the clipboard", 0), 0u);
    if (r.untitled) {
      ASSERT_EQ(object.object_references().size(), 1u);
      EXPECT_EQ(object.object_references()[0].status, ICR_LEFT_ALONE) << "nothing copied";
    }
    // The named document is the one that receives a copy; for the other rows there is nothing to
    // delete, which remove accepts without an error.
    std::filesystem::remove(folders.documents / "pic.png");
  }
  for (const auto& path : folders.made) std::filesystem::remove(path);
}

}  // namespace
