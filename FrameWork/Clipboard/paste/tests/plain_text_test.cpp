// Plain text copy and paste over small documents: what the copy puts on
// the clipboard (text and control record), and what a paste does to the
// document as running text and as a column block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"

namespace {

// A document from text (lines separated by CR) with its exchange.
struct sheet {
  // The exchange is set up from the document's address, so the document is declared first: members
  // are destroyed in reverse order and it outlives the exchange.
  mapped_data document;
  edit_data_exchange exchange;
  explicit sheet(const char* text, bool tabs = false, const char* name = "/docs/sample.txt") {
    uint64_t flags = tabs ? MD_MAP_KEEP_TABS : 0;
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", name);
    request.handle = INVALID_HANDLE_VALUE;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    EXPECT_EQ(document.map_string(text, &flags, &request), 0);
    if (tabs) document.state |= MD_MAP_KEEP_TABS;  // as a view's document keeps them
    EXPECT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.flags |= EDX_SILENT;
  }
  // Puts CR between lines and none after the last, the form the constructor takes, so a result
  // compares directly with a literal. A test line has to fit the 4096-byte buffer.
  std::string text() {
    std::string all;
    char line[4096];
    for (int n = 0; n < document.line_count; ++n) {
      int length = 0;
      document.read_line(n, line, &length);
      if (n > 0) all += '\r';
      all.append(line, length);
    }
    return all;
  }
};

struct clip_read {
  std::string text;
  cb_control_s control{};
};

// A size of zero or less gives an empty text. Assigning through c_str cuts the text at its first
// NUL, so a terminator within the size does not take part in comparisons.
clip_read read_clipboard() {
  clip_read out;
  clipboard reader;
  EXPECT_EQ(reader.open_existing(nullptr), 0);
  const int size = reader.get_ansi_size();
  std::string text(size > 0 ? size : 0, '\0');
  if (size > 0) reader.get_ansi(text.data(), size);
  out.text = text.c_str();
  // Set before the read, since a zeroed record would hold type 0, the very type the copy rows
  // expect for running text.
  out.control.type = CB_NO_TYPE;
  reader.get_control(&out.control, nullptr);
  reader.close();
  return out;
}

// For a block the control record gets type 1, the type a block copy writes in
// CopyPutsTextAndControlRecord. A failed ASSERT returns from this helper alone and the calling
// test goes on.
void put_text(const std::string& text, bool block) {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  ASSERT_EQ(writer.post_ansi(text.c_str()), 0);
  if (block) {
    cb_control_s control{};
    control.type = 1;
    control.flags = 1;
    ASSERT_EQ(writer.post_control(&control), 0);
  }
  writer.close();
}

// A paste at the caret of a small document: the text after it and the
// point the paste reports.
struct paste_row {
  const char* name;
  const char* document;
  bool tabs;
  // The caret counts characters: in "\tx" column 1 stands between the tab and the x.
  int column, line;
  const char* clip;
  const char* result;
  int end_column, end_line;
};

class PlainText : public ::testing::Test {
 protected:
  // Each row pasted as running text or as a column block.
  template <size_t N>
  void check_pastes(const paste_row (&rows)[N], bool block) {
    for (const paste_row& r : rows) {
      SCOPED_TRACE(r.name);
      sheet s(r.document, r.tabs);
      s.exchange.select_mode = 0;
      s.exchange.caret_column = r.column;
      s.exchange.caret_line = r.line;
      put_text(r.clip, block);
      // No row expects -1, so an output the paste leaves unset fails the comparison.
      int column = -1, line = -1;
      ASSERT_EQ(object.paste_ansi(&s.exchange, &column, &line, 0), 0);
      EXPECT_EQ(s.text(), r.result);
      EXPECT_EQ(column, r.end_column);
      EXPECT_EQ(line, r.end_line);
    }
  }
  // Before the fixture's object is made: an object takes the ids there are.
  static void SetUpTestSuite() { clipboard::register_formats(); }
  void SetUp() override { platform::ui_set_quiet(true); }
  void TearDown() override { platform::ui_set_quiet(false); }
  copy_paste object;
};

// A block pads short lines and ends its lines with CR LF: columns 4 to 10 of "ab" give six spaces.
// In "abc\tdefghij" the tab starts at display column 3, left of the block, so it is dropped and d
// and e at columns 8 and 9 remain. A blank line follows each area in mode 3. An object selection
// gives empty text but still a control record.
TEST_F(PlainText, CopyPutsTextAndControlRecord) {
  struct row {
    const char* name;
    const char* document;
    int mode;
    std::vector<edx_select_s> areas;
    const char* text;
    int type;
  } rows[] = {
      {"three lines", "alpha\rbeta\rgamma", 1, {{0, 0, 2, 5, 0}}, "alpha\r\nbeta\r\ngamma", 0},
      {"block over a short line", "ab\rabcdefghijkl", 2, {{0, 4, 1, 10, 0}}, "      \r\nefghij\r\n", 1},
      {"straddling tab left out", "abc\tdefghij", 2, {{0, 4, 0, 10, 0}}, "de\r\n", 1},
      {"areas", "alpha\rbeta", 3, {{0, 0, 0, 2, 0}, {1, 1, 1, 3, 0}}, "al\r\n\r\net\r\n\r\n", 0},
      {"object selection", "alpha", 4, {{0, 0, 0, 0, 0}}, "", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    sheet s(r.document, true);
    s.exchange.set_select(r.areas[0].start_column, r.areas[0].start_line, r.areas[0].end_column, r.areas[0].end_line,
                          r.mode, 0);
    if (r.mode == 3) {
      // In mode 3 the count goes back to zero so that the loop below enters the first area as
      // well. In the other modes set_select has already taken the one area and the loop does not
      // run.
      s.exchange.set_working_select_array(4);
      s.exchange.select_count = 0;
    }
    for (size_t n = r.mode == 3 ? 0 : 1; n < r.areas.size(); ++n)
      s.exchange.add_select_entry(r.areas[n].start_column, r.areas[n].start_line, r.areas[n].end_column,
                                  r.areas[n].end_line);
    s.exchange.select_mode = r.mode;
    ASSERT_EQ(object.copy_ansi(&s.exchange, nullptr), 0);
    const clip_read got = read_clipboard();
    EXPECT_EQ(got.text, r.text);
    EXPECT_EQ(got.control.type, r.type);
    EXPECT_EQ(got.control.flags, 1u);
    EXPECT_STREQ(got.control.source, "/docs/sample.txt");
  }
}

// The copy has to refuse before it empties the clipboard, or the text put there first would be
// lost.
TEST_F(PlainText, CopyWithNothingSelectedLeavesTheClipboard) {
  put_text("kept", false);
  sheet s("alpha");
  s.exchange.select_mode = 0;
  EXPECT_EQ(object.copy_ansi(&s.exchange, nullptr), ERROR_SOFT);
  EXPECT_EQ(read_clipboard().text, "kept");
}

// CR LF and a lone LF both become one CR. The tab after "a" fills columns 1 to 7 with seven
// spaces, unless the document keeps tabs.
TEST_F(PlainText, RunningPaste) {
  const paste_row rows[] = {
      {"line breaks to CR", "xy", false, 1, 0, "a\r\nb\nc", "xa\rb\rcy", 1, 2},
      {"tab to spaces", "", false, 0, 0, "a\tb", "a       b", 9, 0},
      {"tabs kept", "x", true, 0, 0, "a\tb", "a\tbx", 9, 0},
      {"form feed after LF skipped", "", false, 0, 0, "a\n\fb", "a\rb", 1, 1},
  };
  check_pastes(rows, false);
}

TEST_F(PlainText, PasteOverSelectionDeletesItFirst) {
  sheet s("one two three");
  s.exchange.set_select(4, 0, 7, 0, 1, 0);
  put_text("2", false);
  int column = -1, line = -1;
  ASSERT_EQ(object.paste_ansi(&s.exchange, &column, &line, 0), 0);
  EXPECT_EQ(s.text(), "one 2 three");
  EXPECT_EQ(column, 5);
  EXPECT_EQ(line, 0);
}

// Rows go in at one display column. With the caret at 5, "ab" is padded by three spaces before YY,
// and a new line of five spaces takes ZZ. Where the document keeps tabs, an empty line is padded
// to column 8 with a tab. The break after the last copied row adds no line.
TEST_F(PlainText, ColumnPaste) {
  const paste_row rows[] = {
      {"past the last line", "abcdefgh\rab", false, 5, 0, "XX\r\nYY\r\nZZ\r\n", "abcdeXXfgh\rab   YY\r     ZZ", 5, 2},
      {"into an empty document", "", false, 0, 0, "A\r\nB\r\n", "A\rB", 0, 1},
      {"at a tab's display column", "\tx\r\ty", true, 1, 0, "Q\r\nR\r\n", "\tQx\r\tRy", 8, 1},
      {"padding with tabs", "\tx\r", true, 1, 0, "Q\r\nR\r\n", "\tQx\r\tR", 8, 1},
      {"last line without a break", "ab\rcd", false, 1, 0, "1\r\n2", "a1b\rc2d", 1, 1},
  };
  check_pastes(rows, true);
}

TEST_F(PlainText, RefusedPastesLeaveTheDocument) {
  struct row {
    const char* name;
    int mode, column, line;
    bool block;
    int result;
  } rows[] = {
      {"another select mode", 2, 0, 0, false, ERROR_CONDITION},
      {"block at a negative caret", 0, -3, 0, true, ERROR_PARAMETER},
      {"block past the document", 0, 0, 7, true, ERROR_PARAMETER},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    put_text("x\r\n", r.block);
    sheet s("alpha");
    s.exchange.select_mode = r.mode;
    s.exchange.caret_column = r.column;
    s.exchange.caret_line = r.line;
    EXPECT_EQ(object.paste_ansi(&s.exchange, nullptr, nullptr, 0), r.result);
    EXPECT_EQ(s.text(), "alpha");
  }
}

TEST_F(PlainText, NoTextOnTheClipboard) {
  // A bitmap alone, then CSV alone: neither paste finds its text.
  const unsigned char dib[40] = {40};
  // The CSV id is given out at registration, so it is asked for at run time, after SetUpTestSuite.
  const unsigned formats[] = {win::CF_DIB, clipboard::registered_id(CBF_CSV)};
  for (unsigned format : formats) {
    SCOPED_TRACE(format);
    {
      clipboard writer;
      ASSERT_EQ(writer.create_new(nullptr), 0);
      ASSERT_EQ(writer.post(dib, sizeof dib, format), 0);
      writer.close();
    }
    sheet s("alpha");
    s.exchange.select_mode = 0;
    EXPECT_EQ(object.paste_ansi(&s.exchange, nullptr, nullptr, 0), ERROR_CANCEL);
    EXPECT_EQ(object.paste_unicode(&s.exchange, nullptr, nullptr, 0), ERROR_CANCEL);
    EXPECT_EQ(s.text(), "alpha");
  }
}

// UNICODE text with an optional control record of the given type.
void put_unicode(const std::u16string& text, int type) {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  ASSERT_EQ(writer.post_unicode(text.c_str()), 0);
  if (type >= 0) {
    cb_control_s control{};
    control.type = static_cast<uint8_t>(type);
    control.flags = 1;
    ASSERT_EQ(writer.post_control(&control), 0);
  }
  writer.close();
}

// Pasted tabs become spaces even where the document keeps its own. A character that Windows-1252
// lacks becomes one "?", a surrogate pair included. In the UTF-8 row the end column counts bytes,
// two for each of the two characters. The block row expands the document's tab to eight spaces,
// which puts x at column 8 and Q at 9, and pads "ab" with seven spaces before R.
TEST_F(PlainText, UnicodePaste) {
  struct row {
    const char* name;
    const char* document;
    bool tabs, utf8;
    int column, line;
    std::u16string clip;
    int type;  // -1: no control record
    const char* result;
    int end_column, end_line;
  } rows[] = {
      {"running, line breaks to CR", "xy", false, false, 1, 0, u"a\r\nb\nc", -1, "xa\rb\rcy", 1, 2},
      {"tabs become spaces in a tabbed document", "x", true, false, 0, 0, u"a\tb", -1, "a       bx", 9, 0},
      {"end column is a character position", "\tz", true, false, 1, 0, u"ab", 0, "\tabz", 3, 0},
      {"Windows-1252 document", "", false, false, 0, 0, u"\u00e9\u20ac\u0436\U0001F600", -1, "\xe9\x80??", 4, 0},
      {"UTF-8 document", "", false, true, 0, 0, u"\u00e9\u0436", -1, "\xc3\xa9\xd0\xb6", 4, 0},
      {"column block, document tabs to spaces", "\tx\rab", true, false, 9, 0, u"Q\r\nR\r\n", 1,
       "        xQ\rab       R", 9, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    sheet s(r.document, r.tabs);
    // The UTF-8 row's document is empty, so marking it after the mapping leaves no text in another
    // encoding.
    if (r.utf8) s.document.state |= MD_STATE_ENCODING_UTF_8;
    s.exchange.select_mode = 0;
    s.exchange.caret_column = r.column;
    s.exchange.caret_line = r.line;
    put_unicode(r.clip, r.type);
    int column = -1, line = -1;
    ASSERT_EQ(object.paste_unicode(&s.exchange, &column, &line, 0), 0);
    EXPECT_EQ(s.text(), r.result);
    EXPECT_EQ(column, r.end_column);
    EXPECT_EQ(line, r.end_line);
  }
}

// The first two rows are refused for the select mode with no control record present. The last has
// a plain caret and is refused for the record's type 7.
TEST_F(PlainText, UnicodePasteRefusals) {
  struct row {
    const char* name;
    int mode, type;
    int result;
  } rows[] = {
      {"object selection", 4, -1, ERROR_CONDITION},
      {"block selection", 2, -1, ERROR_CONDITION},
      {"operation type other than text and block", 0, 7, ERROR_CONDITION},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    put_unicode(u"x", r.type);
    sheet s("alpha");
    s.exchange.select_mode = r.mode;
    EXPECT_EQ(object.paste_unicode(&s.exchange, nullptr, nullptr, 0), r.result);
    EXPECT_EQ(s.text(), "alpha");
  }
}

// The paste shows its own progress window while it writes; the caller's
// exchange must not keep a pointer to it afterwards.
TEST_F(PlainText, PasteGivesTheExchangeItsProgressBack) {
  // Declared outside the loop so that it outlives the exchanges that point to it.
  progress callers;
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide);
    sheet s("alpha");
    s.exchange.select_mode = 0;
    s.exchange.segment.progress_object = &callers;
    if (wide) {
      put_unicode(u"x", -1);
      ASSERT_EQ(object.paste_unicode(&s.exchange, nullptr, nullptr, 0), 0);
    } else {
      put_text("x", false);
      ASSERT_EQ(object.paste_ansi(&s.exchange, nullptr, nullptr, 0), 0);
    }
    EXPECT_EQ(s.exchange.segment.progress_object, &callers);
    EXPECT_EQ(s.text(), "xalpha");
  }
}

}  // namespace
