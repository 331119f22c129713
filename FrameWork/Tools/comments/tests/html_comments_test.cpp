// Comments and annotations over small documents in a recording view window
// (a message-only window that records the caret and mark messages); the
// dialogs run offscreen with posted input and a watchdog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_field_tokens.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Tools/comments/html_comments.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// Shared by the window procedure, which has no access to the fixture, and the tests. SetUp()
// empties it so that each test counts from its own first message.
std::vector<std::vector<int>>& comment_view_log() {
  static std::vector<std::vector<int>> messages;  // {message, wparam, the block's values...}
  return messages;
}

// The blocks behind lparam belong to the sender, so their values are copied into the log before
// the procedure returns. Other messages take the default handling.
LRESULT comment_view_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == HTML_TOOLS_SET_CARET) {
    const int* block = reinterpret_cast<const int*>(lparam);
    comment_view_log().push_back({static_cast<int>(message), static_cast<int>(wparam), block[0], block[1]});
    return 0;
  }
  if (message == HTML_TOOLS_MARK_AREA) {
    std::vector<int> entry = {static_cast<int>(message), static_cast<int>(wparam)};
    // A mark message without an area is logged with two values only, which is how the end of the
    // marking shows up in a test.
    if (lparam != 0) {
      const int* area = reinterpret_cast<const int*>(lparam);
      entry.insert(entry.end(), area, area + 4);
    }
    comment_view_log().push_back(entry);
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// Message boxes: their texts, answered by the queue (IDOK when empty).
std::vector<std::string>& comment_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
std::vector<int>& comment_answers() {
  static std::vector<int> answers;
  return answers;
}
// Stands in for the real message box through mb::set_dialog_runner. Answers are taken from the
// front of the queue, so a test lists them in the order the boxes will appear.
int comment_record_box(mb::mb_control_s* box) {
  comment_boxes().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  if (comment_answers().empty()) return mb::IDOK;
  const int answer = comment_answers().front();
  comment_answers().erase(comment_answers().begin());
  return answer;
}

// The windows the tests can leave open, for the watchdog.
const std::vector<std::string> COMMENT_DIALOGS = {"Insert Comment", "Insert Annotation", "Comments", "Annotations"};
// Packs the notification code into the high word and the control id into the low word: id 206 with
// code 1 gives 0x100CE. It is sent and not posted, so the dialog has already reacted when the next
// line of a step reads its controls.
void comment_command(HWND window, int id, int code = 0) {
  win::SendMessageA(window, win::WM_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(id),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(window, id)));
}
// The buffer starts as an empty string, so a control with no text reads as empty.
std::string comment_control_text(HWND window, int id) {
  char text[4096] = "";
  win::GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}
bool comment_enabled(HWND window, int id) { return win::IsWindowEnabled(win::GetDlgItem(window, id)) != 0; }

constexpr uint32_t COMMENT_HTML_FILE = 6401;
// The low twelve bits are 0x090, the value comment_delete() requires before it touches the
// document.
constexpr int32_t COMMENT_TEXT_VIEW = 0x28201090;

// Each test loads a document, queues the steps that will drive the dialogs and then calls run(),
// which builds a fresh html_comments and passes it to one command. What the command did is read
// back through text(), the recorded boxes and the view log.
class HtmlComments : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 leaves a platform already set in the environment in force.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = comment_view_procedure;
    wc.lpszClassName = "comment_recording_view";
    // The class is registered once for the suite, while SetUp() creates a new window of it for
    // each test.
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    comment_view_log().clear();
    comment_boxes().clear();
    comment_answers().clear();
    modal_steps::reset();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    // The record is process-wide, so the earlier one is noted before the fixture's own takes its
    // place.
    tools_record_before = html_tools::app();
    html_tools::keep_app_record(record.get());
    mb::set_dialog_runner(comment_record_box);
    view = win::CreateWindowExA(0, "comment_recording_view", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
    // These two choices live as long as the process. Without the reset, a test that picks another
    // list kind would change how the next one starts.
    html_comments::remembered_kind() = HTML_COMMENTS_FIELDS;
    html_comments::remembered_use_fields() = 1;
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    // The document is closed while the view registered with it still exists, and only then is the
    // window destroyed.
    document.map_close();
    if (view) win::DestroyWindow(view);
    // Done before the fixture's own record is freed with its members, so the process is not left
    // pointing at freed memory.
    html_tools::keep_app_record(tools_record_before);
  }
  // May be called several times in one test, as it closes the previous document first. A failed
  // ASSERT leaves only this helper, and the calling test goes on.
  void load(const std::string& text, int caret_column = 0, int caret_line = 0) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(COMMENT_HTML_FILE), 0), 0);
    document.file_type = COMMENT_HTML_FILE;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    document.register_window(view);
    exchange.window = view;
    exchange.caller_word_1 = COMMENT_TEXT_VIEW;
    exchange.caret_column = exchange.edit_column = caret_column;
    exchange.caret_line = exchange.edit_line = caret_line;
  }
  // Lines are joined with a newline between them and none after the last, so a document of one
  // line compares equal to its bare text.
  std::string text() {
    std::string out;
    std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
    for (int line = 0; line < document.get_total_lines(); ++line) {
      int length = 0;
      EXPECT_GE(document.read_line(line, buffer.data(), &length), 0);
      if (line > 0) out += '\n';
      out.append(buffer.data(), static_cast<size_t>(length));
    }
    return out;
  }
  // The object lives only for the duration of the call, as it does for a command of the view.
  // Steps must be queued beforehand, because the member may sit in a modal dialog until one of
  // them closes it.
  int run(const std::function<int(html_comments&)>& member) {
    return modal_steps::run_queued([&] {
      html_comments tool;
      return member(tool);
    }, COMMENT_DIALOGS);
  }
  // Steps often capture the test's locals by reference, so those locals must still exist when
  // run() is called.
  void step(const char* caption, std::function<void(HWND)> action) {
    modal_steps::driver().steps.push_back({caption, std::move(action)});
  }
  std::string last_box() { return comment_boxes().empty() ? std::string() : comment_boxes().back(); }

  std::unique_ptr<dll_control_s> record;
  dll_control_s* tools_record_before = nullptr;  // put back for the fixtures that follow
  HWND view = nullptr;
  mapped_data document;
  edit_data_exchange exchange;
};

bool comment_has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The insert dialog: each row the values typed and the document after.
TEST_F(HtmlComments, InsertWritesFieldOrPlainComment) {
  // The date 2027-01-01 is stored as 2027%2D01%2D01, since a hyphen in a field value is escaped
  // like the semicolon (%3B). The value "(none)" leaves the parameter out. The annotation row has
  // use_fields 0 and is written as a field all the same.
  const struct {
    const char* name;
    bool annotation;
    int use_fields;
    const char* typed;
    const char* date;
    const char* author;
    const char* after;
  } rows[] = {
      {"field comment with date and user", false, 1, "check this", "2027-01-01", "mira",
       "<P>a<!-- Field: Comment; Data: check this; Date: 2027%2D01%2D01; Name: mira -->b</P>"},
      {"box cleared: a plain comment with the text only", false, 0, "check this", "2027-01-01", "mira",
       "<P>a<!-- check this -->b</P>"},
      {"semicolon, hyphens and less-than escaped", false, 1, "a;b -- c<d>", "(none)", "(none)",
       "<P>a<!-- Field: Comment; Data: a%3Bb %2D%2D c%3Cd%3E -->b</P>"},
      {"annotation, author left out", true, 0, "note", "2027-01-02", "(none)",
       "<P>a<!-- Field: Annotation; Data: note; Date: 2027%2D01%2D02 -->b</P>"},
      {"plain comment keeps two hyphens apart", false, 0, "x -- y-", "", "",
       "<P>a<!-- x - - y-  -->b</P>"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Column 4 lies just after "<P>a", so the new comment has to appear between the a and the b.
    load("<P>ab</P>", 4, 0);
    modal_steps::reset();
    bool hidden = false;
    std::string offered_date;
    step(r.annotation ? "Insert Annotation" : "Insert Comment", [&](HWND w) {
      // Control 204 is the choice between field and plain comment, which the annotation dialog
      // must hide.
      hidden = win::IsWindowVisible(win::GetDlgItem(w, 204)) == 0;
      // Read before the step types its own date, so this is the value the dialog itself proposed.
      offered_date = comment_control_text(w, 202);
      win::SetDlgItemTextA(w, 201, r.typed);
      if (!r.annotation) win::SendDlgItemMessageA(w, 204, win::BM_SETCHECK, static_cast<WPARAM>(r.use_fields), 0);
      win::SetDlgItemTextA(w, 202, r.date);
      win::SetDlgItemTextA(w, 203, r.author);
      // Posted and not sent, so the step has returned before the dialog handles OK and closes.
      win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
    });
    EXPECT_EQ(run([&](html_comments& c) { return r.annotation ? c.annotation_new(&exchange) : c.comment_new(&exchange); }),
              0);
    EXPECT_EQ(text(), r.after);
    EXPECT_EQ(hidden, r.annotation);
    EXPECT_FALSE(offered_date.empty());
    // Only the comment dialog offers the choice, so only there can it be remembered for the next
    // time.
    if (!r.annotation) {
      EXPECT_EQ(html_comments::remembered_use_fields(), r.use_fields);
    }
  }
}

TEST_F(HtmlComments, InsertRefusals) {
  // A selection.
  load("<P>ab</P>", 4, 0);
  // No step is queued, because the refusal must come before any dialog opens.
  exchange.select_mode = 1;
  EXPECT_EQ(run([&](html_comments& c) { return c.comment_new(&exchange); }), ERROR_CANCEL);
  EXPECT_TRUE(comment_has(last_box(), "Deselect prior inserting a comment or annotation.")) << last_box();
  exchange.select_mode = 0;
  // An empty text keeps the dialog open; Cancel then writes nothing.
  comment_boxes().clear();
  // Both steps act on the same dialog: the second can find it only because the refused OK left it
  // open.
  step("Insert Comment", [](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0); });
  step("Insert Comment", [](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0); });
  EXPECT_EQ(run([&](html_comments& c) { return c.comment_new(&exchange); }), ERROR_CANCEL);
  EXPECT_EQ(text(), "<P>ab</P>");
  // Exactly one box means that the refused OK spoke up and that Cancel asked nothing.
  ASSERT_EQ(comment_boxes().size(), 1u);
  EXPECT_TRUE(comment_has(last_box(), "Text")) << last_box();
}

// One comment on each of five lines: a comment field, a plain comment, an annotation, a control
// field, and a comment field in lower case with escaped characters. The last one checks both the
// matching without regard to case and the decoding of "Alpha%3B%2D%2D" to "Alpha;--".
constexpr const char* COMMENT_FIXTURE =
    "<P>one<!-- Field: Comment; Data: zeta; Date: 2027-01-01; Name: ann -->\n"
    "<!-- plain words -->\n"
    "<!-- Field: Annotation; Data: note; Name: bo -->\n"
    "<!-- Field: Page-Break; Page: 2 -->\n"
    "<!-- field: comment; Data: Alpha%3B%2D%2D -->x</P>";

// The list of each kind over one document.
TEST_F(HtmlComments, BuildMapByKind) {
  // The field kinds give the decoded Data value, while the full list gives the raw text with its
  // escapes. In the full list only the Page-Break entry carries a flag.
  const struct {
    int kind;
    std::vector<std::string> texts;
    std::vector<uint32_t> flags;
  } rows[] = {
      {HTML_COMMENTS_FIELDS, {"zeta", "Alpha;--"}, {HTML_COMMENT_FIELD, HTML_COMMENT_FIELD}},
      {HTML_COMMENTS_PLAIN, {"plain words"}, {0}},
      {HTML_COMMENTS_ALL,
       {"Field: Comment; Data: zeta; Date: 2027-01-01; Name: ann", "plain words", "Field: Annotation; Data: note; Name: bo",
        "Field: Page-Break; Page: 2", "field: comment; Data: Alpha%3B%2D%2D"},
       {0, 0, 0, HTML_COMMENT_CONTROL, 0}},
      {HTML_COMMENTS_ANNOTATIONS, {"note"}, {HTML_COMMENT_ANNOTATION}},
  };
  load(COMMENT_FIXTURE);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    html_comments c;
    ASSERT_EQ(c.setup_sgml_stuff(&document), 0);
    EXPECT_EQ(c.build_map(r.kind), 0);
    ASSERT_EQ(c.entry_count(), static_cast<int>(r.texts.size()));
    for (int i = 0; i < c.entry_count(); ++i) {
      // One side is a std::string, so the characters are compared and not the pointers.
      EXPECT_EQ(c.entry(i)->text, r.texts[static_cast<size_t>(i)]);
      EXPECT_EQ(c.entry(i)->flags, r.flags[static_cast<size_t>(i)]);
    }
  }
  // This object is kept for the rest of the test and set up again after each load, which also
  // covers reuse on a replaced document.
  html_comments c;
  ASSERT_EQ(c.setup_sgml_stuff(&document), 0);
  ASSERT_EQ(c.build_map(HTML_COMMENTS_FIELDS), 0);
  EXPECT_STREQ(c.entry(0)->name, "ann");
  EXPECT_STREQ(c.entry(0)->date, "2027-01-01");
  // "<P>one" takes columns 0 to 5, so the first comment starts at column 6.
  EXPECT_EQ(c.entry(0)->start_x, 6);
  EXPECT_EQ(c.entry(1)->start_y, 4);
  // No comment at all, against comments of another kind only.
  load("<P>none</P>");
  ASSERT_EQ(c.setup_sgml_stuff(&document), 0);
  // An empty list has two meanings: ERROR_EOD when the document has no comment, and 0 when it has
  // comments but none of the kind asked for.
  EXPECT_EQ(c.build_map(HTML_COMMENTS_FIELDS), ERROR_EOD);
  load("<!-- only plain -->");
  ASSERT_EQ(c.setup_sgml_stuff(&document), 0);
  EXPECT_EQ(c.build_map(HTML_COMMENTS_FIELDS), 0);
  EXPECT_EQ(c.entry_count(), 0);
}

TEST_F(HtmlComments, DeleteAtCaret) {
  // In the second row the comment starts at column 4, so a caret at 6 is inside it; in the last
  // row column 1 is inside the P tag. The third row has two spaces before the comment, and the
  // line still goes because only blanks remain.
  const struct {
    const char* name;
    const char* before;
    int column, line;
    int result;
    const char* after;
  } rows[] = {
      {"the only comment of a line takes the line", "<P>\n<!-- gone -->\n</P>", 3, 1, 0, "<P>\n</P>"},
      {"text beside it keeps the line", "<P>a<!-- gone -->b</P>", 6, 0, 0, "<P>ab</P>"},
      {"a field comment", "<P>\n  <!-- Field: Comment; Data: x -->\n</P>", 4, 1, 0, "<P>\n</P>"},
      {"not on a comment", "<P>a<!-- kept -->b</P>", 1, 0, static_cast<int>(0x82100000u), "<P>a<!-- kept -->b</P>"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.before, r.column, r.line);
    // last_box() returns the most recent text, so boxes from an earlier row must not be left to
    // satisfy this one.
    comment_boxes().clear();
    EXPECT_EQ(run([&](html_comments& c) { return c.comment_delete(&exchange); }), r.result);
    EXPECT_EQ(text(), r.after);
    if (r.result != 0) {
      EXPECT_TRUE(comment_has(last_box(), "Place the caret on a comment.")) << last_box();
    }
  }
  // Another window kind is not served; a selection does nothing.
  load("<P>a<!-- kept -->b</P>", 6, 0);
  // The low twelve bits of this value are 0, so the command turns away before it looks for a
  // comment. It still returns 0, which is why the box and not the result is checked.
  exchange.caller_word_1 = 0x400000;
  comment_boxes().clear();
  EXPECT_EQ(run([&](html_comments& c) { return c.comment_delete(&exchange); }), 0);
  EXPECT_TRUE(comment_has(last_box(), "to be completed")) << last_box();
  // The text view's word has to be back in place, since the window kind is tested before the
  // selection.
  exchange.caller_word_1 = COMMENT_TEXT_VIEW;
  exchange.select_mode = 1;
  EXPECT_EQ(run([&](html_comments& c) { return c.comment_delete(&exchange); }), 0);
  EXPECT_EQ(text(), "<P>a<!-- kept -->b</P>");
}

// The list: sorted by text in the combo box, the arrows in document order,
// each entry shown in the view (2436 mode 2 and 2482); an edit and a
// delete are written back as one change.
TEST_F(HtmlComments, ListDialogArrowsAndWriteBack) {
  load("<P><!-- Field: Comment; Data: zeta -->\n"
       "<!-- Field: Comment; Data: Alpha -->\n"
       "x<!-- Field: Comment; Data: mid; Name: ann -->\n</P>",
       0, 1);
  std::vector<std::string> lines, positions;
  std::vector<bool> previous_enabled, next_enabled;
  // Notes the position text and the state of the previous (208) and next (209) buttons together,
  // so the three lists compared at the end run in step.
  auto look = [&](HWND w) {
    positions.push_back(comment_control_text(w, 202));
    previous_enabled.push_back(comment_enabled(w, 208));
    next_enabled.push_back(comment_enabled(w, 209));
  };
  step("Comments", [&](HWND w) {
    const int count = static_cast<int>(win::SendDlgItemMessageA(w, 201, win::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char line[256] = "";
      win::SendDlgItemMessageA(w, 201, win::CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
      lines.push_back(line);
    }
    look(w);  // the caret's line: the second entry
    // Button 207 goes to the first entry. The last use shows it best, where it jumps from the
    // third straight to the first.
    comment_command(w, 207);
    look(w);
    comment_command(w, 209);
    look(w);
    win::SetDlgItemTextA(w, 201, "Alpha two");
    comment_command(w, 209);  // commits, then the last
    look(w);
    comment_command(w, 205);  // deleted
    look(w);
    comment_command(w, 207);
    look(w);
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  });
  EXPECT_EQ(run([&](html_comments& c) { return c.comment_edit(&exchange); }), 0);
  // The combo box lists the texts in sorted order, whereas "zeta" comes first in the document and
  // is the entry shown as "1 of 3".
  EXPECT_EQ(lines, (std::vector<std::string>{"Alpha", "mid", "zeta"}));
  // Deleting only marks the entry: it stays in the count of three and can still be shown until OK
  // writes the changes.
  EXPECT_EQ(positions, (std::vector<std::string>{"2 of 3", "1 of 3", "2 of 3", "3 of 3", "3 of 3 - Deleted", "1 of 3"}));
  EXPECT_EQ(previous_enabled, (std::vector<bool>{true, false, true, true, true, false}));
  EXPECT_EQ(next_enabled, (std::vector<bool>{true, true, true, false, false, true}));
  // The deleted comment shared its line with an x, so that line stays. The edited one is written
  // on its own line with the new text.
  EXPECT_EQ(text(), "<P><!-- Field: Comment; Data: zeta -->\n<!-- Field: Comment; Data: Alpha two -->\nx\n</P>");
  // The view was moved to each entry shown and its area marked.
  const std::vector<std::vector<int>>& log = comment_view_log();
  // Guards the two indexed reads below, which would otherwise run past the end of a short log.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], (std::vector<int>{2436, 2, 0, 1}));
  // The area is given as line, column, line, column, while the caret message above has the column
  // first. The second comment is 36 characters long and starts at column 0, so the end column is
  // one past its last character.
  EXPECT_EQ(log[1], (std::vector<int>{2482, static_cast<int>(HTML_TOOLS_MARK_ON), 1, 0, 1, 36}));
  // The last message carries no area, so no mark is left in the view once the dialog is done.
  EXPECT_EQ(log.back(), (std::vector<int>{2482, 0}));
}

// Kind 2 lists every comment; a control field may be deleted but not
// altered, an empty text is refused; a new kind with changes asks first.
TEST_F(HtmlComments, ListDialogRefusals) {
  load(COMMENT_FIXTURE, 0, 3);
  html_comments::remembered_kind() = HTML_COMMENTS_ALL;
  std::string control_position, after_no;
  int kind_after_no = -1;
  step("Comments", [&](HWND w) {
    control_position = comment_control_text(w, 202);
    win::SetDlgItemTextA(w, 201, "altered");
    comment_command(w, 207);  // refused: a control field
    win::SetDlgItemTextA(w, 201, "");
    comment_command(w, 209);  // refused: empty
    // After the refusal the box must show the entry's own text again, neither the empty one nor
    // "altered".
    after_no = comment_control_text(w, 201);
    comment_command(w, 205);  // the control field deleted
    // Set only now, so that the two refusals before it took the default IDOK and this answer goes
    // to the question about the changes.
    comment_answers() = {mb::IDNO};
    // CB_SETCURSEL does not notify the parent window, so the selection change is sent by hand on
    // the next line with code 1.
    win::SendDlgItemMessageA(w, 206, win::CB_SETCURSEL, 0, 0);
    comment_command(w, 206, 1);
    // After No, the kind box has to be back on the full list, because the changes were kept.
    kind_after_no = static_cast<int>(win::SendDlgItemMessageA(w, 206, win::CB_GETCURSEL, 0, 0));
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  });
  EXPECT_EQ(run([&](html_comments& c) { return c.comment_edit(&exchange); }), 0);
  EXPECT_EQ(control_position, "4 of 5 (Control Field)");
  // One box for each refusal and one for the question; the deletion itself shows none.
  ASSERT_EQ(comment_boxes().size(), 3u);
  EXPECT_TRUE(comment_has(comment_boxes()[0], "Non-comment/annotation fields cannot be altered")) << comment_boxes()[0];
  EXPECT_TRUE(comment_has(comment_boxes()[1], "Comment text required.")) << comment_boxes()[1];
  EXPECT_TRUE(comment_has(comment_boxes()[2], "abandon those changes")) << comment_boxes()[2];
  EXPECT_EQ(after_no, "Field: Page-Break; Page: 2");
  EXPECT_EQ(kind_after_no, HTML_COMMENTS_ALL);
  EXPECT_EQ(html_comments::remembered_kind(), HTML_COMMENTS_ALL);
  // The Page-Break field stood alone on its line, so the line goes with it. The other four
  // comments are unchanged, as neither refused edit was stored.
  EXPECT_EQ(text(),
            "<P>one<!-- Field: Comment; Data: zeta; Date: 2027-01-01; Name: ann -->\n"
            "<!-- plain words -->\n"
            "<!-- Field: Annotation; Data: note; Name: bo -->\n"
            "<!-- field: comment; Data: Alpha%3B%2D%2D -->x</P>");
}

TEST_F(HtmlComments, ListDialogEmptyDocuments) {
  // The second document does hold a comment, so build_map() returns 0 with an empty list, and the
  // annotation command must still report that there is nothing to show.
  const struct {
    const char* name;
    bool annotations;
    const char* document;
    const char* message;
  } rows[] = {
      {"no comment at all", false, "<P>x</P>", "No comments found."},
      {"no annotation", true, "<P><!-- Field: Comment; Data: a --></P>", "There are no annotations in the document."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.document);
    comment_boxes().clear();
    // No step is queued here, as the message has to take the place of the dialog.
    EXPECT_EQ(run([&](html_comments& c) { return r.annotations ? c.annotation_edit(&exchange) : c.comment_edit(&exchange); }),
              ERROR_CANCEL);
    EXPECT_TRUE(comment_has(last_box(), r.message)) << last_box();
  }
  // Comments of another kind only: the dialog opens on "No Items" with OK off.
  load("<P><!-- plain --></P>");
  std::string position;
  bool ok_enabled = true;
  // SetUp() chose the field kind, which does not list the plain comment. The dialog opens anyway,
  // so that another kind can be picked.
  step("Comments", [&](HWND w) {
    position = comment_control_text(w, 202);
    ok_enabled = comment_enabled(w, win::IDOK);
    win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
  });
  EXPECT_EQ(run([&](html_comments& c) { return c.comment_edit(&exchange); }), ERROR_CANCEL);
  EXPECT_EQ(position, "No Items");
  EXPECT_FALSE(ok_enabled);
}

}  // namespace
