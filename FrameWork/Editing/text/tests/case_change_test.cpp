// Case change and trailing-space trim over small documents: the string form
// with its modes and markup awareness, the selection forms (linear, box,
// multiple) as one undo step each, and the trim's lines, counts and
// refusals. The view is a message-only window that records what the
// commands tell it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

std::vector<UINT> text_view_messages;

LRESULT text_recording_view(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= 2000 && message < 3000) text_view_messages.push_back(message);
  return win::DefWindowProcA(window, message, wparam, lparam);
}

std::string converted(const std::string& text, int mode, int* result = nullptr) {
  std::vector<char> out(text.size() + 1, 0);
  const int rc = editing::case_change(text.c_str(), out.data(), mode);
  if (result) *result = rc;
  return rc < 0 ? std::string() : std::string(out.data());
}

TEST(CaseChangeString, ModesAndMarkupAwareness) {
  const int markup = EDITING_CASE_MARKUP;
  struct row {
    const char* text;
    int mode;
    const char* expected;
  } rows[] = {
      {"the end of the war", 6, "The End of the War"},
      {"THE END OF THE WAR", 6, "The End of the War"},
      {"of mice and men", 6, "Of Mice and Men"},  // the first word is raised even when small
      {"don&rsquo;t stop", 5 | markup, "Don&rsquo;t Stop"},
      {"don&#8217;t stop", 5 | markup, "Don&#8217;t Stop"},
      {"don&amp;t stop", 5 | markup, "Don&amp;T Stop"},  // not an apostrophe entity
      {"<b>a &amp; b</b>", 3, "<B>A &AMP; B</B>"},
      {"<b>a &amp; b</b>", 3 | markup, "<b>A &amp; B</b>"},
      {"<P CLASS=X>ONE</P>", 2 | markup, "<P CLASS=X>one</P>"},
      {"e.g. this one", 4, "E.g. This one"},
      {"stop? yes! no. maybe", 4, "Stop? Yes! No. Maybe"},
      {"mIxEd", 2, "mixed"},
      {"\xC0\xC9\x8A", 2, "\xE0\xE9\x9A"},  // Windows-1252 letters: À É Š
      {"\xE0\xE9\x9A\xFF", 3, "\xC0\xC9\x8A\x9F"},  // ÿ raises to Ÿ at 0x9F
      {"", 3, ""},
      {"  two  blanks  ", 5, "  Two  Blanks  "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.text) + " mode " + std::to_string(r.mode));
    int rc = -1;
    EXPECT_EQ(converted(r.text, r.mode, &rc), r.expected);
    EXPECT_EQ(rc, 0);
  }
}

TEST(CaseChangeString, AModeOutsideTwoToSixIsAnInternalError) {
  platform::ui_set_quiet(true);
  for (int mode : {0, 1, 7, 15, -1, 0x10007, 0x20003}) {
    SCOPED_TRACE(mode);
    int rc = 0;
    converted("text", mode, &rc);
    EXPECT_EQ(static_cast<uint32_t>(rc), 0xC6000003u);
  }
}

// The EDGAR library capitalises names with mode 5 into a buffer as large
// as the text.
TEST(CaseChangeString, TheEdgarNameFormFillsABufferOfTheTextsSize) {
  const char name[] = "ACME HOLDINGS, INC.";
  char out[sizeof name];
  std::memset(out, 'x', sizeof out);
  ASSERT_EQ(editing::case_change(name, out, 5), 0);
  EXPECT_STREQ(out, "Acme Holdings, Inc.");
}

class TextCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = text_recording_view;
    wc.lpszClassName = "text_recording_view";
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    text_view_messages.clear();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    ASSERT_EQ(editing::set_app_data(record.get()), 0);
    view = win::CreateWindowExA(0, "text_recording_view", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
  }
  void TearDown() override {
    document.map_close();
    if (view) win::DestroyWindow(view);
    editing::keep_app_record(nullptr);
  }
  void load(const std::string& text) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0), 0);
    ASSERT_EQ(insert_text_lines(document, text), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    document.register_window(view);
    exchange.window = view;
    exchange.select_mode = 0;
    exchange.select_count = 0;
    original = text;
    changes_before = document.change_counter;
  }
  void select(int mode, std::vector<edx_select_s> entries) {
    exchange.set_select(entries[0].start_column, entries[0].start_line, entries[0].end_column,
                        entries[0].end_line, mode, 0);
    if (entries.size() > 1) {
      exchange.set_working_select_array(static_cast<int>(entries.size()) + 4);
      exchange.select_count = 0;
      for (const edx_select_s& e : entries)
        exchange.add_select_entry(e.start_column, e.start_line, e.end_column, e.end_line);
    }
  }
  std::string text() { return document_text(document); }
  void expect_one_undo_restores() {
    ASSERT_EQ(document.undo(1, nullptr), 0);
    EXPECT_EQ(text(), original);
  }
  std::string last_box() { return platform::ui_last_box_text(); }

  std::unique_ptr<dll_control_s> record;
  HWND view = nullptr;
  mapped_data document;
  edit_data_exchange exchange;
  editing tool;
  std::string original;
  int32_t changes_before = 0;
};

TEST_F(TextCommands, CaseChangeConvertsEachSelectionKindAsOneUndoStep) {
  struct row {
    const char* name;
    int select_mode;
    std::vector<edx_select_s> entries;  // start line, start column, end line, end column
    int mode;
    const char* expected;
  } rows[] = {
      {"linear over two lines", 1, {{0, 4, 1, 5, 0}}, 3, "one TWO\nTHREE four\nfive six"},
      {"linear title case", 1, {{0, 0, 2, 8, 0}}, 6, "One Two\nThree Four\nFive Six"},
      {"box of display columns 1 up to 4", 2, {{0, 1, 2, 4, 0}}, 3, "oNE two\ntHREe four\nfIVE six"},
      {"box past short lines", 2, {{0, 5, 2, 20, 0}}, 3, "one tWO\nthree FOUR\nfive SIX"},
      {"multiple, last first", 3, {{0, 0, 0, 3, 0}, {2, 5, 2, 8, 0}}, 3, "ONE two\nthree four\nfive SIX"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load("one two\nthree four\nfive six");
    select(r.select_mode, r.entries);
    ASSERT_EQ(tool.case_change(&exchange, r.mode), 0);
    EXPECT_EQ(text(), r.expected);
    expect_one_undo_restores();
  }
}

TEST_F(TextCommands, CaseChangeRefusalsLeaveTheDocumentAlone) {
  load("one two");
  EXPECT_EQ(tool.case_change(&exchange, 3), ERROR_CONDITION) << "no selection";
  select(1, {{0, 0, 0, 7, 0}});
  EXPECT_EQ(static_cast<uint32_t>(tool.case_change(&exchange, 9)), 0xC6000003u);
  EXPECT_EQ(text(), original);
  EXPECT_EQ(document.change_counter, changes_before) << "no undo step for a refusal";
}

TEST_F(TextCommands, CaseChangeOfALargeSelectionUsesBlocks) {
  std::string line(3000, 'a');
  std::string doc = line + "\n" + line + "\n" + line;
  load(doc);
  select(1, {{0, 0, 2, 3000, 0}});
  ASSERT_EQ(tool.case_change(&exchange, 3), 0);
  const std::string upper(3000, 'A');
  EXPECT_EQ(text(), upper + "\n" + upper + "\n" + upper);
}

TEST_F(TextCommands, TrimTrailingSpacesCountsTheChangedLines) {
  struct row {
    const char* name;
    const char* text;
    int select_mode;
    edx_select_s area;
    const char* expected;
    const char* message;
  } rows[] = {
      {"whole document, one line", "a  \nb\nc", 0, {}, "a\nb\nc", "1 line trimmed."},
      {"whole document, all kinds", "a \t\nb\f \t\nc\b", 0, {}, "a\nb\nc", "3 lines trimmed."},
      {"linear ending at column 0", "a \nb \nc ", 1, {1, 0, 2, 0, 0}, "a \nb\nc ", "1 line trimmed."},
      {"linear: its last line is left", "a \nb \nc ", 1, {0, 0, 2, 2, 0}, "a\nb\nc ", "2 lines trimmed."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.text);
    if (r.select_mode) select(r.select_mode, {r.area});
    ASSERT_EQ(tool.trim_trailing_spaces(&exchange), 0);
    EXPECT_EQ(text(), r.expected);
    EXPECT_NE(last_box().find(r.message), std::string::npos) << last_box();
    expect_one_undo_restores();
  }
}

TEST_F(TextCommands, TrimWithoutTrailingBlanksChangesNothing) {
  load("a\n b\n\nc");
  ASSERT_EQ(tool.trim_trailing_spaces(&exchange), 0);
  EXPECT_NE(last_box().find("No lines trimmed."), std::string::npos) << last_box();
  EXPECT_EQ(text(), original);
  EXPECT_EQ(document.change_counter, changes_before) << "the undo history is unchanged";
}

TEST_F(TextCommands, TrimRefusesBoxAndMultipleSelections) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    load("a \nb ");
    select(mode, {{0, 0, 1, 1, 0}});
    platform::ui_reset_box_count();
    EXPECT_EQ(tool.trim_trailing_spaces(&exchange), ERROR_CANCEL);
    EXPECT_NE(last_box().find("Deselect to trim complete file or select a linear area."), std::string::npos);
    EXPECT_EQ(text(), original);
  }
}

TEST_F(TextCommands, TrimPutsACaretPastTheNewEndAtTheEnd) {
  load("abc   \nd");
  exchange.set_caret_position(6, 0);
  ASSERT_EQ(tool.trim_trailing_spaces(&exchange), 0);
  EXPECT_EQ(exchange.caret_line, 0);
  EXPECT_EQ(exchange.caret_column, 3);
  EXPECT_EQ(tool.trim_leading_spaces(&exchange), 0);
}

}  // namespace
