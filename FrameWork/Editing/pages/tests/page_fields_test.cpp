// Page fields at the caret over small HTML documents: finding and selecting
// the field, inserting a break from the defaults, removing and renumbering,
// each a single undo step. The view is a message-only window that records
// what the commands tell it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Editing/pages/tests/page_break_text.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Filled by recording_view and emptied in SetUp, so a test sees messages from its own run. The
// tests run no message loop themselves, so what they can count on finding here is messages that
// were sent, which reach the window procedure directly, not posted ones still waiting in the
// queue.
std::vector<UINT> view_messages;

// Keeps the numbers from 2000 to 2999 and still hands every message on. The default procedure has
// to answer the creation messages, because a zero result for WM_NCCREATE would make
// CreateWindowExA fail and leave the fixture without a view.
LRESULT recording_view(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= 2000 && message < 3000) view_messages.push_back(message);
  return win::DefWindowProcA(window, message, wparam, lparam);
}

std::string field(int sequence, const std::string& footer = "Foot", const std::string& options = "") {
  return "<!-- Field: Page; Sequence: " + std::to_string(sequence) + options + " -->\n<div><p>" + footer +
         "</p></div>\n<hr style=\"page-break-after: always\">\n<div><p>Head</p></div>\n<!-- Field: /Page -->";
}

// The person at the screen: OK to every box, Yes to every question.
int answer_ok(mb::mb_control_s* box) { return box->button_kind >= 2 ? mb::IDYES : mb::IDOK; }

// Moves on by one character after a match, so overlapping matches count too. The comment patterns
// passed here cannot overlap themselves, which makes the result the plain number of occurrences.
int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each test gets a new fixture object, but the view's messages, the box counter, the dialog runner
// and the page defaults live outside it. SetUp and the tests therefore put such state into a known
// condition before relying on it.
class PageFields : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, since a window class name can be registered just
  // once per module. The windows themselves are created per test in SetUp.
  static void SetUpTestSuite() {
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = recording_view;
    wc.lpszClassName = "editing_recording_view";
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The count belongs to the platform layer and carries over from one test to the next, so tests
    // that expect an exact number of boxes need it back at zero.
    platform::ui_reset_box_count();
    view_messages.clear();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    ASSERT_EQ(editing::set_app_data(record.get()), 0);
    // A message-only parent gives a real window handle that can be sent messages but is not
    // visible and has no place on the desktop.
    view = win::CreateWindowExA(0, "editing_recording_view", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
    editing::page_fields_auto_update() = 1;
    // With this runner a question is answered at once with Yes. The test that removes all breaks
    // depends on that answer to get past its question.
    mb::set_dialog_runner(answer_ok);
  }
  // Runs even when an ASSERT in SetUp failed, hence the check on view. The document is closed
  // before the window registered with it is destroyed, and the library lets go of the record here
  // because the fixture's members, the record among them, are freed right after this method.
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    document.map_close();
    if (view) win::DestroyWindow(view);
    // The fixture's record goes with it: the library reads its own again.
    editing::keep_app_record(nullptr);
  }
  // Can be called several times in one test, as the table-driven tests do, because it closes the
  // previous map first. An ASSERT that fails in here returns from load alone; the calling test
  // goes on.
  void load(const std::string& html) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0), 0);
    ASSERT_EQ(insert_text_lines(document, html), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    document.register_window(view);
    exchange.window = view;
    // Read back from the document instead of copied from html, so later comparisons are between
    // two texts produced the same way and do not depend on how line ends are stored.
    original = text();
  }
  // Moves the caret and the edit position together and drops any selection. A test that needs a
  // selection must therefore call set_select after this, not before.
  void caret(int column, int line) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  std::string text() { return document_text(document); }
  std::string last_box() { return platform::ui_last_box_text(); }
  int boxes() { return static_cast<int>(platform::ui_box_count()); }
  // Undoes a single step and compares with the text saved by load. A command that spread its edits
  // over two undo steps would leave part of its change behind and fail here.
  void expect_one_undo_restores() {
    ASSERT_EQ(document.undo(1, nullptr), 0);
    EXPECT_EQ(text(), original);
  }

  // Owned by the fixture while the library works with the bare pointer given to set_app_data, so
  // it has to outlive every library call of the test.
  std::unique_ptr<dll_control_s> record;
  HWND view = nullptr;
  mapped_data document;
  edit_data_exchange exchange;
  editing tool;
  std::string original;
};

// ---- Finding ----

TEST_F(PageFields, TheFieldAroundTheCaretIsFoundByTheLineSearch) {
  const std::string doc = "<p>one</p>\n" + field(1) + "\n<p>two</p>";
  // Lines: 0 "<p>one</p>", 1 open, 2 footer, 3 hr, 4 header, 5 close, 6 "<p>two</p>".
  struct row {
    int line, forward, result;
    int start_y, end_y;
  } rows[] = {
      {3, 0, 0, 1, 5},            // inside the break: found above
      {5, 0, 0, 1, 5},            // on the closing line
      {6, 0, ERROR_EOD, 0, 0},    // below it: the closing comment comes first
      {1, 0, ERROR_EOD, 0, 0},    // on the opening line: the search starts above it
      {0, 0, ERROR_EOD, 0, 0},    // above it, backward
      {0, 1, 0, 1, 5},            // above it, forward
      {1, 1, 0, 1, 5},            // the opening line itself, forward
      {3, 1, 0, 1, 5},            // forward inside: the close first, then backward
      {6, 1, ERROR_EOD, 0, 0},    // forward from below: the end of the document
  };
  // Loaded once for all rows, since the searches do not change the text.
  load(doc);
  for (const row& r : rows) {
    SCOPED_TRACE(r.line * 10 + r.forward);
    caret(0, r.line);
    edit_area_s area{};
    ASSERT_EQ(tool.html_page_break_select(&exchange, &area, 1, r.forward), r.result);
    // Error results are negative, and for those the area has no bounds worth checking.
    if (r.result < 0) continue;
    EXPECT_EQ(area.start_x, 0);
    EXPECT_EQ(area.start_y, r.start_y);
    EXPECT_EQ(area.end_y, r.end_y);
    // The end column lies one past the last character. The closing comment starts at column 0 and
    // is 21 characters long, so the expected value is 21.
    EXPECT_EQ(area.end_x, static_cast<int>(std::string("<!-- Field: /Page -->").size()));
  }
  EXPECT_EQ(boxes(), 0) << "quiet searches show nothing";
}

TEST_F(PageFields, ABrokenFieldIsASyntaxErrorWithMessage1101) {
  std::string long_field = "<!-- Field: Page; Sequence: 1 -->\n";
  for (int i = 0; i < 101; ++i) long_field += "<p>x</p>\n";
  long_field += "<!-- Field: /Page -->";
  struct row {
    std::string html;
    int line;
    int result;
  } rows[] = {
      {"<p>a</p>\n<!-- Field: Page; Sequence: 1 -->\n<p>foot</p>", 2, ERROR_SYNTAX},  // no close at all
      {"<!-- Field: Page; Sequence: 1 -->\n<p>a</p>\n<!-- Field: Page; Sequence: 2 -->\n<p>b</p>\n"
       "<!-- Field: /Page -->\n<p>c</p>",
       1, ERROR_SYNTAX},  // another opening comment before the close
      {long_field, 50, ERROR_SYNTAX},  // more than 100 lines
      {"<p>a</p>\n<p>b</p>", 1, ERROR_EOD},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.line);
    load(r.html);
    caret(0, r.line);
    // Every row expects exactly one box, so the count must restart here and not just once per
    // test.
    platform::ui_reset_box_count();
    // With no area passed and the quiet argument at 0, a failed search reports itself in a box.
    // The last row shows that finding no field at all gives the same message as a syntax error,
    // with a different result code.
    EXPECT_EQ(tool.html_page_break_select(&exchange, nullptr, 0, 0), r.result);
    EXPECT_EQ(boxes(), 1);
    EXPECT_NE(last_box().find("Could not locate page break."), std::string::npos) << last_box();
    EXPECT_EQ(text(), original);
  }
}

TEST_F(PageFields, SelectingMarksTheFieldAsAPageBreakSelection) {
  load("<p>one</p>\n" + field(1) + "\n<p>two</p>");
  caret(4, 3);
  ASSERT_EQ(tool.html_page_break_select(&exchange, nullptr, 0, 0), 0);
  EXPECT_EQ(exchange.select_mode, 1);
  EXPECT_EQ(exchange.select_sub_mode, EDITING_SELECT_PAGE_BREAK);
  // Stops the test before selection[0] is read if nothing was selected.
  ASSERT_GE(exchange.select_count, 1);
  EXPECT_EQ(exchange.selection[0].start_line, 1);
  EXPECT_EQ(exchange.selection[0].end_line, 5);
  EXPECT_EQ(exchange.caret_line, 1);
  EXPECT_EQ(exchange.caret_column, 0);
  EXPECT_FALSE(view_messages.empty()) << "the view is told to update";
}

// ---- Inserting ----

TEST_F(PageFields, InsertWritesTheBreakStringOfTheDefaults) {
  load("<html><body>\n<p>one</p>\n<p>two</p>\n</body></html>");
  caret(0, 2);
  // Copied before the insert because the command can change the shared defaults: it clears
  // sns_flag once a break has used it. The expected text has to come from the values the insert
  // started with.
  hpb_entry_s defaults = *editing::page_break_defaults();
  ASSERT_EQ(tool.html_page_break_insert(&exchange), 0);
  const std::string after = text();
  // The written text is create_break_string's for the same record.
  sgml_access holder;
  // The holder is attached to the document itself, not to an empty string as in free_form_break,
  // so the expected string is made with the document at hand.
  holder.setup(&document, -1, -1, -1, -1);
  const std::string expected = break_string_of(defaults, holder);
  EXPECT_NE(after.find(expected), std::string::npos) << after << "\n---\n" << expected;
  // With a field present, the two searches meet at the same offset only if the first field's
  // number begins with 1.
  EXPECT_EQ(after.find("<!-- Field: Page; Sequence: "), after.find("<!-- Field: Page; Sequence: 1"));
  EXPECT_NE(after.find("    <!-- Field: /Page -->"), std::string::npos);
  EXPECT_LT(after.find("<p>one</p>"), after.find("<!-- Field: Page")) << after;
  EXPECT_LT(after.find("<!-- Field: /Page -->"), after.find("<p>two</p>")) << after;
  // It reads back as a page field.
  caret(0, 3);
  edit_area_s area{};
  ASSERT_EQ(tool.html_page_break_select(&exchange, &area, 1, 1), 0);
  sgml_access reader;
  reader.setup(&document, -1, -1, -1, -1);
  html_page_break parsed;
  parsed.set_sgml_access(&reader);
  parsed.flags |= HPB_FREE_FORM;
  auto read = std::make_unique<hpb_entry_p_s>();
  EXPECT_EQ(parsed.read_break_string(&area, read.get()), 0);
  EXPECT_EQ(read->sequence, 1);
  expect_one_undo_restores();
}

TEST_F(PageFields, InsertInsideAFieldReplacesItAndOnItsOpeningLineAddsANewOne) {
  struct row {
    int line;
    int fields_after;
  } rows[] = {
      {3, 1},  // inside: replaced, not nested
      {5, 1},  // on the closing line: still inside
      {1, 2},  // on the opening line: the search starts above it, a new break goes in
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.line);
    load("<html><body>\n" + field(7, "Old footer") + "\n<p>two</p>\n</body></html>");
    const int before = count_of(text(), "<!-- Field: Page;");
    ASSERT_EQ(before, 1);
    // Lines: 0 html/body, 1 open, 2 footer, 3 hr, 4 header, 5 close.
    caret(0, r.line + 1 - 1 + 0);
    exchange.caret_line = exchange.edit_line = r.line;
    ASSERT_EQ(tool.html_page_break_insert(&exchange), 0);
    const std::string after = text();
    EXPECT_EQ(count_of(after, "<!-- Field: Page;"), r.fields_after) << after;
    EXPECT_EQ(count_of(after, "<!-- Field: /Page -->"), r.fields_after) << after;
    // One field left could also mean that nothing was written. The missing old footer shows that
    // the field was really replaced.
    if (r.fields_after == 1) { EXPECT_EQ(after.find("Old footer"), std::string::npos) << after; }
    expect_one_undo_restores();
  }
}

TEST_F(PageFields, InATableTheFirstRowBreaksBeforeItAndALaterRowSplitsIt) {
  const std::string table =
      "<html><body>\n<p>before</p>\n<table>\n"
      "<tr><td style=\"width: 30%\">a</td><td style=\"width: 70%\">b</td></tr>\n"
      "<tr><td>c</td><td>d</td></tr>\n<tr><td>e</td><td>f</td></tr>\n</table>\n</body></html>";
  // Row 0: the break goes in front of the table, which stays whole.
  load(table);
  caret(9, 3);
  ASSERT_EQ(tool.html_page_break_insert(&exchange), 0);
  std::string after = text();
  EXPECT_EQ(count_of(after, "<table"), 1) << after;
  EXPECT_LT(after.find("<!-- Field: /Page -->"), after.find("<table")) << after;
  EXPECT_LT(after.find("<p>before</p>"), after.find("<!-- Field: Page")) << after;
  expect_one_undo_restores();

  // Row 1: the table is split before the row; the second part gets the
  // first part's widths and the caret its first cell.
  load(table);
  caret(9, 4);
  ASSERT_EQ(tool.html_page_break_insert(&exchange), 0);
  after = text();
  EXPECT_EQ(count_of(after, "<table"), 2) << after;
  const size_t field_at = after.find("<!-- Field: Page");
  // The offset is used below to build an iterator, which must not run past the end of the text.
  ASSERT_NE(field_at, std::string::npos);
  EXPECT_LT(after.find(">a<"), field_at) << after;
  EXPECT_GT(after.find(">c<"), field_at) << after;
  // Cut from the closing comment on, so the widths found in it belong to the second table. Its own
  // rows had none in the source, so they must have been carried over from the first part.
  const std::string second = after.substr(after.find("<!-- Field: /Page -->"));
  EXPECT_NE(second.find("30%"), std::string::npos) << after;
  EXPECT_NE(second.find("70%"), std::string::npos) << after;
  std::string line;
  ASSERT_LT(exchange.caret_line, document.get_total_lines());
  // The number of line ends before the field is the line its opening comment stands on, and the
  // caret must have ended up below that.
  EXPECT_GT(exchange.caret_line, static_cast<int>(std::count(after.begin(), after.begin() + field_at, '\n')));
  expect_one_undo_restores();
}

TEST_F(PageFields, ACaretInsideATagPutsTheBreakBeforeTheTag) {
  for (int column : {1, 3, 6}) {  // in "<p>", at "</", inside "</p>"
    SCOPED_TRACE(column);
    load("<html><body>\n<p>two</p>\n</body></html>");
    // In "<p>two</p>" column 1 is the p of the opening tag, column 3 the t of the text, and the
    // value 6 is turned into 7, the slash of the closing tag.
    caret(column == 6 ? 7 : column, 1);
    ASSERT_EQ(tool.html_page_break_insert(&exchange), 0);
    const std::string after = text();
    EXPECT_NE(after.find("<p>two</p>"), std::string::npos) << after;
    if (column == 1) {
      EXPECT_LT(after.find("<!-- Field: /Page -->"), after.find("<p>two</p>")) << after;
    }
    // This text would appear if the break had been written into the middle of the closing tag.
    EXPECT_EQ(after.find("</p\n"), std::string::npos) << after;
    expect_one_undo_restores();
  }
}

TEST_F(PageFields, OnlyTheFirstOfTwoInsertsStartsANewSection) {
  load("<html><body>\n<p>one</p>\n<p>two</p>\n<p>three</p>\n</body></html>");
  // Set on the shared defaults, not on a copy: the first insert writes NewSection and clears the
  // flag, so the second one finds it at 0.
  editing::page_break_defaults()->sns_flag = 1;
  caret(0, 3);
  ASSERT_EQ(tool.html_page_break_insert(&exchange), 0);
  caret(0, 2);
  ASSERT_EQ(tool.html_page_break_insert(&exchange), 0);
  const std::string after = text();
  EXPECT_EQ(count_of(after, "<!-- Field: Page;"), 2) << after;
  EXPECT_EQ(count_of(after, "NewSection"), 1) << after;
  EXPECT_EQ(editing::page_break_defaults()->sns_flag, 0);
}

TEST_F(PageFields, InsertWithAnOrdinarySelectionIsRefusedWith1085) {
  load("<p>one</p>\n<p>two</p>");
  caret(0, 0);
  exchange.set_select(0, 0, 3, 1, 1, 0);
  EXPECT_EQ(tool.html_page_break_insert(&exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Deselect prior to inserting a page."), std::string::npos) << last_box();
  EXPECT_EQ(text(), original);
}

// ---- Removing ----

TEST_F(PageFields, RemoveWithoutABreakAtTheCaretAsksThenRemovesAll) {
  load("<p>one</p>\n" + field(1) + "\n<p>two</p>\n" + field(2) + "\n<p>three</p>");
  caret(0, 0);
  ASSERT_EQ(tool.html_page_break_delete(&exchange), 0);
  const std::string after = text();
  // The bare word is in the opening and the closing comments alike, so this also catches a closing
  // comment left behind.
  EXPECT_EQ(after.find("Field"), std::string::npos) << after;
  EXPECT_NE(after.find("<p>one</p>"), std::string::npos);
  EXPECT_NE(after.find("<p>two</p>"), std::string::npos);
  EXPECT_NE(after.find("<p>three</p>"), std::string::npos);
  EXPECT_EQ(boxes(), 2) << "the question and the count";
  EXPECT_NE(last_box().find("Removed 2 page breaks."), std::string::npos) << last_box();
  expect_one_undo_restores();
}

TEST_F(PageFields, RemoveTakesTheBreakAtTheCaretOnly) {
  load("<p>one</p>\n" + field(1) + "\n<p>two</p>\n" + field(2) + "\n<p>three</p>");
  caret(2, 9);  // inside the second field
  ASSERT_EQ(tool.html_page_break_delete(&exchange), 0);
  const std::string after = text();
  EXPECT_EQ(count_of(after, "<!-- Field: Page;"), 1) << after;
  EXPECT_NE(after.find("Sequence: 1"), std::string::npos) << after;
  EXPECT_EQ(boxes(), 0);
  EXPECT_LT(exchange.caret_line, document.get_total_lines());
  expect_one_undo_restores();
}

TEST_F(PageFields, RemoveRefusalsLeaveTheDocumentAlone) {
  struct row {
    int mode;
    const char* message;
    int result;
  } rows[] = {
      {2, "Select mode not supported for remove page breaks.", ERROR_CANCEL},
      {1, "No compatible page breaks in selected area.", ERROR_EOD},  // a selection without breaks
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.mode);
    load("<p>one</p>\n<p>two</p>\n" + field(1) + "\n<p>three</p>");
    caret(0, 0);
    exchange.set_select(0, 0, 5, 1, r.mode, 0);
    EXPECT_EQ(tool.html_page_break_delete(&exchange), r.result);
    EXPECT_NE(last_box().find(r.message), std::string::npos) << last_box();
    EXPECT_EQ(text(), original);
  }
}

TEST_F(PageFields, RemoveInALinearSelectionTakesTheBreaksInsideIt) {
  load("<p>one</p>\n" + field(1) + "\n<p>two</p>\n" + field(2) + "\n<p>three</p>");
  caret(0, 0);
  exchange.set_select(0, 0, 10, 6, 1, 0);  // the first field and "<p>two</p>"
  ASSERT_EQ(tool.html_page_break_delete(&exchange), 0);
  const std::string after = text();
  EXPECT_EQ(count_of(after, "<!-- Field: Page;"), 1) << after;
  // The field that is left keeps its number 2, so removing does not renumber the rest.
  EXPECT_NE(after.find("Sequence: 2"), std::string::npos) << after;
  EXPECT_NE(last_box().find("Removed 1 page breaks."), std::string::npos) << last_box();
  expect_one_undo_restores();
}

// ---- Renumbering ----

TEST_F(PageFields, RenumberReportsWhatItUpdated) {
  const std::string number = "<!-- Field: Sequence; Name: PageNo -->0<!-- Field: /Sequence -->";
  // The result is the sum of page fields and page numbers that changed. A field that already has
  // the right number does not count, which is why a lone field 1 gives 0. In the last row one
  // field goes from 4 to 1 and two page numbers change, giving 3.
  struct row {
    std::string html;
    int result;
    const char* message;
  } rows[] = {
      {"<p>no fields</p>", 0, "No page fields were found to update."},
      {"<p>a</p>\n" + field(1) + "\n<p>b</p>", 0, "No page fields were found to update."},
      {"<p>a</p>\n" + field(5) + "\n<p>b</p>", 1, "One page field updated. No page numbers updates."},
      {"<p>a</p>\n" + field(5) + "\n" + field(9) + "\n<p>b</p>", 2, "2 page fields updated. No page numbers updates."},
      {"<p>" + number + "</p>\n" + field(4) + "\n<p>" + number + "</p>", 3,
       "One page field updated. 2 page numbers updated."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.html);
    load(r.html);
    caret(0, 0);
    platform::ui_reset_box_count();
    EXPECT_EQ(tool.html_page_break_renumber(&exchange, 0), r.result) << text();
    EXPECT_EQ(boxes(), 1);
    EXPECT_NE(last_box().find(r.message), std::string::npos) << last_box();
    // With a result of 0 nothing was written, so there is no step of this command to undo.
    if (r.result > 0) expect_one_undo_restores();
  }
}

TEST_F(PageFields, QuietRenumberShowsNothing) {
  // Both fields carry the number 3 and have to become 1 and 2, so both count as updated.
  load(field(3) + "\n" + field(3));
  EXPECT_EQ(tool.html_page_break_renumber(&exchange, 1), 2);
  EXPECT_EQ(boxes(), 0);
  EXPECT_NE(text().find("Sequence: 2"), std::string::npos) << text();
}

// ---- Defaults ----

TEST_F(PageFields, SetDefaultCopiesTheBreakAtTheCaretForTheNextInsert) {
  const std::string copied = free_form_break("<p>Custom foot</p>", "<p>Custom head</p>");
  load("<html><body>\n<p>one</p>\n" + copied + "\n<p>two</p>\n<p>three</p>\n</body></html>");
  caret(0, 1);  // above the break: the forward search finds it
  ASSERT_EQ(tool.html_page_break_set_default(&exchange), 0);
  EXPECT_EQ(text(), original) << "set default does not write";
  EXPECT_NE(std::string(editing::page_break_defaults()->footer.text_free).find("Custom foot"), std::string::npos);
  const int lines = document.get_total_lines();
  // Counted back from the end, because the number of lines the copied break takes up depends on
  // what create_break_string writes.
  caret(0, lines - 2);
  ASSERT_EQ(tool.html_page_break_insert(&exchange), 0);
  const std::string after = text();
  EXPECT_EQ(count_of(after, "Custom foot"), 2) << after;
  EXPECT_EQ(count_of(after, "Custom head"), 2) << after;
}

TEST_F(PageFields, SetDefaultRefusals) {
  std::string broken = "<p>a</p>\n<!-- Field: Page; Sequence: 1 -->\n<p>foot</p>";
  struct row {
    std::string html;
    bool select;
    int result;
    const char* message;
  } rows[] = {
      {"<p>a</p>\n" + field(1) + "\n<p>b</p>", true, static_cast<int>(0x82100000u),
       "Deselect prior to using this function."},
      {"<p>a</p>\n<p>b</p>", false, ERROR_CANCEL, "No compatible page breaks in selected area."},
      {broken, false, ERROR_CANCEL, "Syntax error in page field."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message);
    load(r.html);
    caret(0, 0);
    // Comes after caret, which would clear the selection again.
    if (r.select) exchange.set_select(0, 0, 3, 1, 1, 0);
    hpb_entry_s before = *editing::page_break_defaults();
    EXPECT_EQ(tool.html_page_break_set_default(&exchange), r.result);
    EXPECT_NE(last_box().find(r.message), std::string::npos) << last_box();
    EXPECT_EQ(text(), original);
    // Compares the pointers and not the texts: a refused call must leave the very same buffer in
    // the defaults.
    EXPECT_EQ(editing::page_break_defaults()->footer.text_free, before.footer.text_free);
  }
}

TEST_F(PageFields, ApplyWritesTheDefaultsOverTheBreaksOfTheSelection) {
  ASSERT_EQ(editing::copy_into_defaults([] {
              // Static because the lambda returns its address, and the record has to stay alive
              // while copy_into_defaults reads it.
              static hpb_entry_s record{};
              html_page_break::html_pba_group_default(&record.footer);
              html_page_break::html_pba_group_default(&record.header);
              record.footer.format = record.header.format = HPB_FORMAT_FREE;
              record.footer.text_free = const_cast<char*>("<p>New foot</p>");
              record.header.text_free = const_cast<char*>("<p>New head</p>");
              record.sns_flag = 1;
              return &record;
            }()),
            0);
  const std::string doc = "<p>a</p>\n" + field(1) + "\n<p>b</p>\n" + field(2) + "\n<p>c</p>\n" + field(3);
  // Lines: 0 a, 1-5 first, 6 b, 7-11 second, 12 c, 13-17 third.
  load(doc);
  caret(0, 0);
  EXPECT_EQ(tool.html_page_break_apply(&exchange, 1), 0) << "no selection: nothing to do";
  EXPECT_EQ(text(), original);

  exchange.set_select(0, 0, 8, 12, 1, 0);  // the first two breaks
  ASSERT_EQ(tool.html_page_break_apply(&exchange, 1), 0);
  const std::string after = text();
  EXPECT_NE(last_box().find("Apply changes to selected area?"), std::string::npos) << last_box();
  EXPECT_EQ(count_of(after, "New foot"), 2) << after;
  EXPECT_EQ(count_of(after, "<p>Foot</p>"), 1) << "the third break is outside the selection\n" << after;
  // The flag is 1 for the whole call, yet two breaks are rewritten and just the first gets
  // NewSection; the check below places it above "<p>b</p>". Afterwards the flag in the defaults is
  // 0, as after an insert.
  EXPECT_EQ(count_of(after, "NewSection"), 1) << after;
  EXPECT_LT(after.find("NewSection"), after.find("<p>b</p>")) << after;
  EXPECT_EQ(editing::page_break_defaults()->sns_flag, 0);
  EXPECT_NE(after.find("Sequence: 3"), std::string::npos) << "renumbered\n" << after;
  expect_one_undo_restores();
}

// ---- Properties written after the dialog ----

// Which of the page headers hold a text, in document order.
std::vector<std::string> headers_in(const std::string& text, const std::vector<std::string>& names) {
  std::vector<std::string> found;
  size_t at = 0;
  while ((at = text.find("<!-- Field: Page;", at)) != std::string::npos) {
    const size_t end = text.find("<!-- Field: /Page -->", at);
    const std::string one = text.substr(at, end - at);
    std::string which = "?";
    // The last matching name wins, and "?" remains if none matches. The search covers the whole
    // field, so a name found in the footer would count as well.
    for (const std::string& name : names)
      if (one.find(name) != std::string::npos) which = name;
    found.push_back(which);
    // Goes on from the closing comment, which the opening pattern cannot match because of its
    // slash. Without a closing comment end is npos, the text is taken up to its end and the next
    // find stops the loop.
    at = end;
  }
  return found;
}

TEST_F(PageFields, ApplyToSectionWithRightPagesAndIgnoreFirstChangesTheOddPagesAfterTheFirst) {
  std::string doc = "<html><body>\n";
  for (int i = 1; i <= 6; ++i) {
    const std::string header = "<p>H" + std::to_string(i) + "</p>";
    doc += "<p>page " + std::to_string(i) + "</p>\n" + free_form_break("<p>Foot</p>", header.c_str()) + "\n";
  }
  doc += "</body></html>";
  load(doc);
  // These options belong to the library and outlast the fixture, so the test sets them back to
  // zero at its end. With them breaks 1, 3 and 5 are the odd ones, the first is passed over, and 3
  // and 5 get the new header.
  editing::section_options() = {1, 2, 1, 0};
  caret(0, 20);  // inside the third break
  // Ties the tool to the exchange and its caret. write_page_properties takes no exchange, so this
  // has to come first.
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  const hpb_entry_s record = free_record("<p>Foot</p>", "<p>New head</p>");
  ASSERT_EQ(tool.write_page_properties(&record, nullptr), 0);
  const std::vector<std::string> names = {"H1", "H2", "H3", "H4", "H5", "H6", "New head"};
  EXPECT_EQ(headers_in(text(), names),
            (std::vector<std::string>{"H1", "H2", "New head", "H4", "New head", "H6"}))
      << text();
  expect_one_undo_restores();
  editing::section_options() = {};
}

TEST_F(PageFields, MixedHeadersOfASelectionStayAsTheyWere) {
  std::string doc = "<html><body>\n";
  for (const char* header : {"<p>Alpha</p>", "<p>Beta</p>", "<p>Gamma</p>"})
    doc += "<p>text</p>\n" + free_form_break("<p>Old foot</p>", header) + "\n";
  doc += "</body></html>";
  load(doc);
  caret(0, 0);
  // Runs to the start of the last line, which takes in all three breaks.
  exchange.set_select(0, 0, 0, document.get_total_lines() - 1, 1, 0);
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  // As header text, "(mixed)" means that the selected breaks differ and each keeps its own. The
  // footer is an ordinary text and goes into all three.
  const hpb_entry_s record = free_record("<p>New foot</p>", "(mixed)");
  ASSERT_EQ(tool.write_page_properties(&record, nullptr), 0);
  const std::string after = text();
  EXPECT_EQ(headers_in(after, {"Alpha", "Beta", "Gamma"}), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}))
      << after;
  EXPECT_EQ(count_of(after, "New foot"), 3) << after;
  EXPECT_EQ(count_of(after, "Old foot"), 0) << after;
  // The marker itself must not end up in the document as a header.
  EXPECT_EQ(count_of(after, "(mixed)"), 0) << after;
  expect_one_undo_restores();
}

}  // namespace
