// Page separators in print images: the separator with its line ends, the
// page-number line as footer or header in each alignment and numbering,
// the counter stepping and its undo.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"

namespace {

// The page control belongs to a document and is looked up by it, apart from the text. The fixture
// reuses one document object, so a control has to be forgotten along with the text it was made
// for.
class PrintImagePages : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    ASSERT_EQ(editing::set_app_data(record.get()), 0);
  }
  void TearDown() override {
    // Done while the document is still open, and before the application record is taken away.
    editing::pi_ip_forget_control(&document);
    document.map_close();
    editing::keep_app_record(nullptr);
  }
  void load(const std::string& text) {
    // Without this the new text would inherit the page number and settings of the previous row.
    editing::pi_ip_forget_control(&document);
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0), 0);
    ASSERT_EQ(insert_text_lines(document, text), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.select_mode = 0;
    exchange.select_count = 0;
    // Kept for the tests that expect an undo or a refusal to leave exactly this text.
    original = text;
  }
  void caret(int column, int line) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  // The first request for a document makes the control from the defaults in force at that moment,
  // and later requests return the same one, so its fields can be set through the pointer before
  // inserting.
  pi_page_control_s* control() { return editing::pi_ip_get_control(&document); }
  std::string text() { return document_text(document); }

  std::unique_ptr<dll_control_s> record;
  mapped_data document;
  edit_data_exchange exchange;
  editing tool;
  std::string original;
};

// The later tests build on these defaults: those that leave the separator alone expect a form
// feed, and those that leave the page number alone start at 1.
TEST_F(PrintImagePages, ANewControlHasTheDocumentsDefaults) {
  load("a");
  pi_page_control_s* c = control();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c, control()) << "one control per document";
  EXPECT_EQ(c->numbering_on, 0);
  EXPECT_EQ(c->alignment, 2);
  EXPECT_EQ(c->next_page, 1);
  EXPECT_STREQ(c->separator, "\f");
}

TEST_F(PrintImagePages, TheInsertedTextByNumberingPositionAndAlignment) {
  // As the rows show, position 0 is a footer and 1 a header. Alignment 0 is left, 1 right, 2
  // centred, and 3 puts even pages on the left and odd pages on the right, with a template for
  // each side. The page number replaces "[#]".
  struct row {
    const char* name;
    int on, type, position, alignment, next;
    const char* left;
    const char* right;
    const char* expected;  // the document after inserting at the end of line 0 of "one\ntwo":
                           // the page line and the last separator line each bring a CR of their own
  } rows[] = {
      {"numbering off", 0, 0, 0, 2, 1, "", "", "one\n\f\n\n\ntwo"},
      {"footer, centred digits", 1, 0, 0, 2, 7, "- [#] -", "", "one\n      - 7 -\n\f\n\n\ntwo"},
      {"header, left letters", 1, 1, 1, 0, 28, "Page [#]", "", "one\n\f\n\nPage AB\n\n\ntwo"},
      {"footer, right lower roman", 1, 4, 0, 1, 4, "[#]", "", "one\n                iv\n\f\n\n\ntwo"},
      {"left and right, odd page", 1, 0, 0, 3, 3, "L[#]", "R[#]", "one\n                R3\n\f\n\n\ntwo"},
      {"left and right, even page", 1, 0, 0, 3, 4, "L[#]", "R[#]", "one\nL4\n\f\n\n\ntwo"},
      {"empty template counts as [#]", 1, 0, 0, 0, 9, " \n", "", "one\n9\n\f\n\n\ntwo"},
      {"roman past 99", 1, 3, 0, 0, 100, "[#]", "", "one\n--\n\f\n\n\ntwo"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Loading first gives a fresh control. Fetching it earlier would leave c pointing at the one
    // that load() forgets.
    load("one\ntwo");
    pi_page_control_s* c = control();
    c->numbering_on = r.on;
    c->numbering_type = r.type;
    c->position = r.position;
    c->alignment = r.alignment;
    c->next_page = r.next;
    std::strcpy(c->left_string, r.left);
    std::strcpy(c->right_string, r.right);
    caret(3, 0);
    // 18 is the line width. "- 7 -" has 5 characters, so centring puts (18 - 5) / 2 = 6 blanks
    // before it, and "iv" on the right gets 16. In the letters row, 28 runs past Z (26) and AA
    // (27) to AB.
    ASSERT_EQ(tool.pi_insert_page(&exchange, 18), 0);
    EXPECT_EQ(text(), r.expected);
    // The counter advances with numbering off too: the first row goes from 1 to 2 without printing
    // a number.
    EXPECT_EQ(control()->next_page, r.next + 1);
  }
}

// Each insertion leaves the counter one higher, and its undo takes that step back if the counter
// still has the value the insertion left.
TEST_F(PrintImagePages, LeftAndRightAlternateAndUndoStepsTheCounterBack) {
  load("one\ntwo");
  pi_page_control_s* c = control();
  c->numbering_on = 1;
  c->alignment = 3;
  c->next_page = 3;
  std::strcpy(c->left_string, "L[#]");
  std::strcpy(c->right_string, "R[#]");
  caret(3, 0);
  // At width 10, "R3" is preceded by eight blanks. Page 3 is odd and takes the right template, and
  // page 4 then takes the left one.
  ASSERT_EQ(tool.pi_insert_page(&exchange, 10), 0);
  EXPECT_EQ(c->next_page, 4);
  const std::string after_first = text();
  EXPECT_NE(after_first.find("        R3"), std::string::npos) << after_first;
  caret(3, 1);
  ASSERT_EQ(tool.pi_insert_page(&exchange, 10), 0);
  EXPECT_EQ(c->next_page, 5);
  EXPECT_NE(text().find("\nL4\n"), std::string::npos) << text();
  // Undo of the last insertion steps back; then the first one too.
  ASSERT_EQ(document.undo(1, nullptr), 0);
  // The first break has to survive the undo of the second, so each insertion is one undo step of
  // its own.
  EXPECT_EQ(text(), after_first);
  EXPECT_EQ(c->next_page, 4);
  // A counter moved on since (the dialog set it) is left alone by undo.
  c->next_page = 9;
  ASSERT_EQ(document.undo(1, nullptr), 0);
  EXPECT_EQ(text(), original);
  EXPECT_EQ(c->next_page, 9);
}

// With conform_spacing on, the blank lines next to the caret are brought to exactly lines_before
// and lines_after, whether that means adding or removing some.
TEST_F(PrintImagePages, ConformSpacingSetsTheBlankLinesAroundTheBreak) {
  struct row {
    const char* name;
    const char* document;
    int column, line, before, after, position;
    const char* expected;
    int caret_line;  // after the blank lines that follow the break
  } rows[] = {
      {"runs on both sides shrink", "one\n\n\n\n\ntwo", 0, 2, 1, 1, 0, "one\n\n7\n\f\n\ntwo", 5},
      {"runs on both sides grow", "one\n\n\ntwo", 0, 1, 2, 3, 0, "one\n\n\n7\n\f\n\n\n\ntwo", 8},
      {"no blank lines: written between", "one\ntwo", 0, 1, 1, 2, 0, "one\n\n7\n\f\n\n\ntwo", 6},
      {"zero lines remove the runs", "one\n\n\n\ntwo", 0, 2, 0, 0, 0, "one\n7\n\f\ntwo", 3},
      {"header", "one\n\n\ntwo", 0, 2, 1, 1, 1, "one\n\n\f\n7\n\ntwo", 5},
      {"break on the first line", "two", 0, 0, 1, 1, 0, "\n7\n\f\n\ntwo", 4},
      {"run to the document's end", "one\n\n\n", 0, 1, 0, 1, 0, "one\n7\n\f\n\n", 4},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.document);
    pi_page_control_s* c = control();
    c->numbering_on = 1;
    // No template is set, and an empty one counts as "[#]", so the page line is a plain 7 at the
    // left edge.
    c->alignment = 0;
    c->next_page = 7;
    c->position = r.position;
    c->conform_spacing = 1;
    c->lines_before = r.before;
    c->lines_after = r.after;
    caret(r.column, r.line);
    ASSERT_EQ(tool.pi_insert_page(&exchange, 10), 0);
    EXPECT_EQ(text(), r.expected);
    EXPECT_EQ(exchange.caret_line, r.caret_line);
    EXPECT_EQ(c->next_page, 8);
    // One step undoes the break and the re-spacing, and steps the counter back.
    ASSERT_EQ(document.undo(1, nullptr), 0);
    EXPECT_EQ(text(), r.document);
    EXPECT_EQ(c->next_page, 7);
  }
}

// A refused insertion must not use up a page number, so the counter is checked along with the
// text.
TEST_F(PrintImagePages, BoxAndMultipleSelectionsAreRefused) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    load("one\ntwo");
    exchange.set_select(0, 0, 2, 1, mode, 0);
    EXPECT_EQ(tool.pi_insert_page(&exchange, 10), ERROR_CANCEL);
    EXPECT_NE(platform::ui_last_box_text().find("select a linear area to replace text with a page break"),
              std::string::npos);
    EXPECT_EQ(text(), original);
    EXPECT_EQ(control()->next_page, 1);
  }
}

TEST_F(PrintImagePages, ALinearSelectionIsReplacedAndTheDefaultBreakIsUsed) {
  // This default belongs to the process and not to the document, so it is put back as soon as the
  // control has been made. The result shows that the control keeps the break it was made with.
  ASSERT_EQ(editing::pi_insert_page_set_default_break("<PAGE>"), 0);
  load("one two\nthree");
  ASSERT_NE(control(), nullptr);  // made while the default is "<PAGE>"
  editing::pi_insert_page_set_default_break(nullptr);
  exchange.set_select(3, 0, 7, 0, 1, 0);
  ASSERT_EQ(tool.pi_insert_page(&exchange, 10), 0);
  EXPECT_EQ(text(), "one\n<PAGE>\n\n\nthree");
  // The selected text is gone, so the selection has to be gone as well.
  EXPECT_EQ(exchange.select_count, 0);
}

}  // namespace
