// The page-break dialogs offscreen: the properties and set-up forms over
// small documents, their rules and refusals, and the header and footer
// tools (number, link, templates, tools popup). Steps are posted into each
// modal loop by a timer; a watchdog cancels whatever is still open. The
// header and footer editors are a small text control registered under the
// page view's class name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Editing/pages/page_break_page.h"
#include "FrameWork/Editing/pages/tests/page_break_text.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// ---- The editors: a text control under the page view's name ----

std::map<HWND, std::string>& editor_texts() {
  // Keyed by window, so the footer and the header editor of one dialog hold separate texts.
  // Looking up a window that has no entry creates an empty one.
  static std::map<HWND, std::string> texts;
  return texts;
}
// Collects the command ids that reach any editor window, in order of arrival. The windows share
// the list, so a test tells them apart only by which editor it focused.
std::vector<int>& editor_functions() {
  static std::vector<int> run;
  return run;
}

// Stands in for the real editor with just enough behaviour for the dialog: text can be set, read
// and appended, and commands are logged instead of carried out. Messages it does not model go to
// the default procedure, apart from the range answered as handled below.
LRESULT editor_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  constexpr LRESULT HANDLED = 0x20000000;
  std::string& text = editor_texts()[window];
  switch (message) {
    case win::WM_SETTEXT:
      // A null pointer clears the text, the same as setting an empty string.
      text = lparam ? reinterpret_cast<const char*>(lparam) : "";
      return 1;
    case win::WM_GETTEXTLENGTH: return static_cast<LRESULT>(text.size());
    case win::WM_GETTEXT: {
      auto* out = reinterpret_cast<char*>(lparam);
      // The size passed in wparam includes the terminator. With 5 and the text \"Page 1\", four
      // characters are copied and the terminator goes to index 4.
      const size_t room = wparam > 0 ? static_cast<size_t>(wparam) - 1 : 0;
      const size_t n = std::min(room, text.size());
      std::memcpy(out, text.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case 2496:  // insert at the caret, which stays at the end
      text += reinterpret_cast<const char*>(lparam);
      return HANDLED;
    case win::WM_COMMAND:
      editor_functions().push_back(static_cast<int>(wparam));
      return 0;
    // Erasing the entry ends the life of the reference taken at the top, so nothing after this may
    // use it; the case goes straight on to the default procedure.
    case win::WM_DESTROY: editor_texts().erase(window); break;
    default:
      // The other messages from 2400 to 3199 are answered as handled, although nothing is done for
      // them, so a dialog that checks the answer carries on.
      if (message >= 2400 && message < 3200) return HANDLED;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// ---- Steps in the modal loops ----

using step_s = modal_steps::step_s;

// Whatever the page-break tools can leave open, for the watchdog.
const std::vector<std::string> PAGE_BREAK_DIALOGS = {
    "Insert Auto Page Number", "Table of Contents Link",         "Index Link",           "Properties for Footer",
    "Properties for Header",   "HTML Coding Error(s) in Header", "Page Break Properties", "Page Break Insert Setup"};

int run_with_steps(std::vector<step_s> steps, const std::function<int()>& open) {
  return modal_steps::run(std::move(steps), open, PAGE_BREAK_DIALOGS);
}

// Packs the notification code into the high word and the control id into the low word: id 201 with
// code 6 gives 0x600C9. The message is posted, so its handler runs after the current step has
// returned, and its effect has to be looked at in a later step.
void command(HWND window, int id, int code = 0) {
  win::PostMessageA(window, win::WM_COMMAND, static_cast<WPARAM>((code << 16) | id),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(window, id)));
}
// Sets the box first and then posts the click notification, code 0, so the dialog's handler finds
// the new state. Where a test calls bc::set alone, the box changes without that notification.
void check(HWND window, int id, int state) {
  bc::set(window, id, state);
  command(window, id, 0);
}
// CB_SETCURSEL does not notify the parent, so the selection change, code 1, is posted by hand.
// Without it the dialog would not react to the new item.
void choose(HWND window, int id, int index) {
  win::SendDlgItemMessageA(window, id, win::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  command(window, id, 1);
}
void type_into(HWND window, int id, const char* text) { win::SetWindowTextA(win::GetDlgItem(window, id), text); }
std::string editor_text(HWND window, int id) { return editor_texts()[win::GetDlgItem(window, id)]; }
bool enabled(HWND window, int id) { return win::IsWindowEnabled(win::GetDlgItem(window, id)) != 0; }
// The view tells its parent at once when it gains the focus.
void focus_editor(HWND window, int id) {
  // Code 0x100 is the focus notification of an edit control. It is sent and not posted, so the
  // dialog has already reacted when this returns and the same step can inspect the controls.
  win::SendMessageA(window, win::WM_COMMAND, static_cast<WPARAM>((0x100 << 16) | id),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(window, id)));
}
// Posting lets the step finish before the dialog handles OK, which may close the window the step
// is working with.
void press_ok(HWND window) { win::PostMessageA(window, win::WM_COMMAND, win::IDOK, 0); }
void press_cancel(HWND window) { win::PostMessageA(window, win::WM_COMMAND, win::IDCANCEL, 0); }

// ---- Boxes ----

std::vector<std::string>& boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// Takes the place of message boxes: it keeps the text for box_shown and answers at once, with Yes
// when button_kind is 2 or more and OK otherwise. The remember fields are cleared, so the answer
// does not ask to be kept.
int record_box(mb::mb_control_s* box) {
  boxes().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return box->button_kind >= 2 ? mb::IDYES : mb::IDOK;
}
bool box_shown(const std::string& part) {
  for (const std::string& b : boxes())
    if (b.find(part) != std::string::npos) return true;
  return false;
}

// ---- Documents ----

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  // The search moves on by one character, so overlapping matches count: \"aa\" is found twice in
  // \"aaa\".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Gives each test a document, an exchange and an editing object of its own. A test calls load
// first, then places the caret or a selection, runs the command with its steps, and compares
// text() with what it expects or with the original.
class PageBreakDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a platform that the environment already names, so offscreen is
    // only the default.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
    win::WNDCLASSEXA editor{};
    editor.cbSize = sizeof editor;
    editor.lpfnWndProc = editor_procedure;
    // The dialog creates its editors by this class name, so the class has to be registered before
    // the first dialog opens.
    editor.lpszClassName = "page_view";
    win::RegisterClassExA(&editor);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The whole record is copied, so TearDown undoes whatever a test changes in it, such as the
    // settings file name, and not just the menu set here.
    saved = *support::app();
    support::app()->menu = &menus;
    editing::keep_app_record(support::app());
    mb::set_dialog_runner(record_box);
    boxes().clear();
    editor_functions().clear();
    // These options are shared state that outlives a dialog. Without the reset, the section
    // options stored by one test would decide how the next one writes.
    editing::page_fields_auto_update() = 1;
    editing::section_options() = {};
  }
  // The runner is removed and the document closed first; the record is let go with keep_app_record
  // before its saved contents are copied back over it.
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    document.map_close();
    editing::keep_app_record(nullptr);
    *support::app() = saved;
    platform::ui_set_quiet(false);
  }
  void load(const std::string& html) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0), 0);
    ASSERT_EQ(insert_text_lines(document, html), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    // Read back from the document instead of kept from the argument, so later comparisons use text
    // joined in the same way on both sides.
    original = text();
  }
  // Moves the edit position along with the caret and clears any selection, so that the command
  // works on the break at the caret or on its section.
  void caret(int column, int line) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  std::string text() { return document_text(document); }
  int properties(std::vector<step_s> steps) {
    return run_with_steps(std::move(steps), [&] { return tool.html_page_break_properties(&exchange); });
  }
  // Undoes a single step and expects the loaded text. This fails if a command spreads its edits,
  // renumbering included, over more than one transaction.
  void expect_one_undo_restores() {
    ASSERT_EQ(document.undo(1, nullptr), 0);
    EXPECT_EQ(text(), original);
  }

  dll_control_s saved{};
  menu_support menus;
  mapped_data document;
  edit_data_exchange exchange;
  editing tool;
  std::string original;
};

constexpr char PROPERTIES[] = "Page Break Properties";
constexpr char SETUP[] = "Page Break Insert Setup";
constexpr char NUMBER[] = "Insert Auto Page Number";

std::string one_break_document() {
  return "<html><body>\n<p>one</p>\n" + free_form_break("<p>Foot</p>", "<p>Head</p>") + "\n<p>two</p>\n</body></html>";
}

// ---- Properties ----

TEST_F(PageBreakDialogs, ASelectionWithDifferentHeadersShowsMixedAndOkLeavesEachHeader) {
  std::string doc = "<html><body>\n";
  // The three breaks share their footer and differ only in the header, so only the header should
  // appear as mixed.
  for (const char* header : {"<p>Alpha</p>", "<p>Beta</p>", "<p>Gamma</p>"})
    doc += "<p>text</p>\n" + free_form_break("<p>Old foot</p>", header) + "\n";
  doc += "</body></html>";
  load(doc);
  exchange.set_select(0, 0, 0, document.get_total_lines() - 1, 1, 0);
  std::string shown_header;
  // The flags start with the opposite of the expected values, so the checks fail if the step never
  // ran.
  bool section_enabled = true, new_section_enabled = true;
  const int result = properties({{PROPERTIES, [&](HWND page) {
                                    shown_header = editor_text(page, 222);
                                    section_enabled = enabled(page, 301);
                                    new_section_enabled = enabled(page, 201);
                                    press_ok(page);
                                  }}});
  ASSERT_EQ(result, 0);
  EXPECT_EQ(shown_header, EDITING_MIXED_CODE);
  EXPECT_FALSE(section_enabled) << "several breaks: no apply to section";
  EXPECT_FALSE(new_section_enabled);
  const std::string after = text();
  // One occurrence of each header shows that the mixed marker left all three as they were and was
  // not itself taken as text.
  for (const char* header : {"Alpha", "Beta", "Gamma"}) EXPECT_EQ(occurrences(after, header), 1) << after;
  EXPECT_EQ(occurrences(after, "Old foot"), 3) << after;
  EXPECT_EQ(occurrences(after, "(mixed)"), 0) << after;
  expect_one_undo_restores();
}

TEST_F(PageBreakDialogs, ApplyToSectionWithRightPagesAndIgnoreFirstPage) {
  std::string doc = "<html><body>\n";
  for (int i = 1; i <= 6; ++i) {
    const std::string header = "<p>H" + std::to_string(i) + "</p>";
    doc += "<p>page " + std::to_string(i) + "</p>\n" + free_form_break("<p>Foot</p>", header.c_str()) + "\n";
  }
  doc += "</body></html>";
  load(doc);
  caret(0, 20);  // inside the third break
  const int result = properties({
      {PROPERTIES,
       [&](HWND page) {
         // Box 301 turns on the section option, 305 is the choice stored as pages 2, and 306 is
         // ignore_first. 303 is cleared directly, without a notification.
         check(page, 301, 1);
         bc::set(page, 303, 0);
         check(page, 305, 1);
         check(page, 306, 1);
         type_into(page, 222, "<p>New head</p>");
       }},
      {PROPERTIES, [&](HWND page) { press_ok(page); }},
  });
  ASSERT_EQ(result, 0);
  std::vector<std::string> headers;
  const std::string after = text();
  for (size_t at = after.find("<!-- Field: Page;"); at != std::string::npos; at = after.find("<!-- Field: Page;", at + 1)) {
    // Cuts out one break, from its opening field comment to the closing one. An untouched header
    // is named by the two characters after \"<p>\", so \"<p>H4</p>\" gives \"H4\".
    const std::string one = after.substr(at, after.find("<!-- Field: /Page -->", at) - at);
    headers.push_back(one.find("New head") != std::string::npos ? "new" : one.substr(one.find("<p>H") + 3, 2));
  }
  // Break 1 is passed over as the first page and 2, 4 and 6 as even, which leaves 3 and 5 with the
  // new header.
  EXPECT_EQ(headers, (std::vector<std::string>{"H1", "H2", "new", "H4", "new", "H6"})) << after;
  const page_section_options kept = editing::section_options();
  EXPECT_EQ(kept.apply_section, 1);
  EXPECT_EQ(kept.pages, 2);
  EXPECT_EQ(kept.ignore_first, 1) << "the options are remembered for the next dialog";
  expect_one_undo_restores();
}

TEST_F(PageBreakDialogs, HeaderOnlyUnchecksApplyToSectionAndCheckingItAgainIsRefusedWith1096) {
  load(one_break_document());
  caret(0, 4);  // inside the break
  bool unchecked_by_type = false, footer_enabled = true, new_section_after_301 = true;
  const int result = properties({
      {PROPERTIES,
       [&](HWND page) {
         // Box 201 is set without a notification, so it is the handler of 301 that has to clear
         // it. The result is read in the next step, once the posted click has been handled.
         bc::set(page, 201, 1);
         check(page, 301, 1);
       }},
      {PROPERTIES,
       [&](HWND page) {
         new_section_after_301 = bc::get(page, 201) == 1;
         choose(page, 233, 1);  // "Header Only"
       }},
      {PROPERTIES,
       [&](HWND page) {
         unchecked_by_type = bc::get(page, 301) == 0;
         footer_enabled = enabled(page, 212);
         check(page, 301, 1);
       }},
      {PROPERTIES, [&](HWND page) { press_ok(page); }},
      {PROPERTIES, [&](HWND page) { press_cancel(page); }},
  });
  // The fourth step pressed OK. Getting ERROR_CANCEL here shows that OK did not end the dialog and
  // that the cancel in the last step did.
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_FALSE(new_section_after_301) << "checking 301 unchecks 201";
  EXPECT_TRUE(unchecked_by_type);
  EXPECT_FALSE(footer_enabled) << "Header Only disables the footer editor";
  EXPECT_TRUE(box_shown("Only the Header/Footer combination may be applied to a complete section."));
  EXPECT_EQ(text(), original) << "a cancelled dialog writes nothing";
}

TEST_F(PageBreakDialogs, AnEmptyHeaderIsWrittenAsTheNoBreakSpace) {
  load(one_break_document());
  caret(0, 4);
  std::string shown_footer;
  const int result = properties({{PROPERTIES, [&](HWND page) {
                                    shown_footer = editor_text(page, 212);
                                    // The empty text has to come out as &nbsp; after OK, while the
                                    // footer, which the step only reads, must still be there
                                    // exactly once.
                                    type_into(page, 222, "");
                                    press_ok(page);
                                  }}});
  ASSERT_EQ(result, 0);
  EXPECT_NE(shown_footer.find("Foot"), std::string::npos) << shown_footer;
  const std::string after = text();
  EXPECT_EQ(occurrences(after, "Head"), 0) << after;
  EXPECT_NE(after.find("&nbsp;"), std::string::npos) << after;
  EXPECT_EQ(occurrences(after, "<p>Foot</p>"), 1) << after;
  expect_one_undo_restores();
}

TEST_F(PageBreakDialogs, TheControlRulesFollowTheChecksAndTheFocusedEditor) {
  load(one_break_document());
  caret(0, 4);
  struct seen_s {
    bool pages = false, page_no = false, new_section = false, tools = false, footer_marker = false,
         header_marker = false;
  };
  auto look = [](HWND page) {
    seen_s s;
    // True only when all four controls are enabled, so the check for a checked 301 covers the
    // whole group at once.
    s.pages = enabled(page, 303) && enabled(page, 304) && enabled(page, 305) && enabled(page, 306);
    s.page_no = enabled(page, 231);
    s.new_section = enabled(page, 201);
    s.tools = enabled(page, 269);
    s.footer_marker = win::IsWindowVisible(win::GetDlgItem(page, 280)) != 0;
    s.header_marker = win::IsWindowVisible(win::GetDlgItem(page, 281)) != 0;
    return s;
  };
  seen_s at_load, new_section, footer_focused, header_focused, section;
  const int result = properties({
      {PROPERTIES,
       [&](HWND page) {
         at_load = look(page);
         check(page, 201, 1);
       }},
      {PROPERTIES,
       [&](HWND page) {
         new_section = look(page);
         // Two focus changes can be examined within one step because focus_editor sends its
         // message; the click on 301 after them is posted and needs the next step.
         focus_editor(page, 212);
         footer_focused = look(page);
         focus_editor(page, 222);
         header_focused = look(page);
         check(page, 301, 1);
       }},
      {PROPERTIES,
       [&](HWND page) {
         section = look(page);
         press_cancel(page);
       }},
  });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_FALSE(at_load.pages) << "303 to 306 follow 301";
  EXPECT_FALSE(at_load.page_no) << "the page number follows 201";
  EXPECT_FALSE(at_load.tools) << "no editor focused yet";
  EXPECT_FALSE(at_load.footer_marker || at_load.header_marker);
  EXPECT_TRUE(new_section.page_no);
  EXPECT_TRUE(footer_focused.tools);
  EXPECT_TRUE(footer_focused.footer_marker && !footer_focused.header_marker);
  EXPECT_TRUE(header_focused.header_marker && !header_focused.footer_marker);
  EXPECT_TRUE(section.pages);
  EXPECT_FALSE(section.new_section || section.page_no) << "a whole section keeps its own numbering";
}

TEST_F(PageBreakDialogs, TheEditorCommandsRunInTheFocusedEditor) {
  load(one_break_document());
  caret(0, 4);
  std::vector<int> before_focus;
  const int result = properties({
      {PROPERTIES,
       [&](HWND page) {
         win::SendMessageA(page, win::WM_COMMAND, 11400, 0);
         // A copy is taken because the commands below append to the shared list. It must be empty,
         // since no editor had the focus when the first 11400 was sent.
         before_focus = editor_functions();
         focus_editor(page, 222);
         for (int id : {10501, 11400, 13000, 14000, 14101, 10545}) win::SendMessageA(page, win::WM_COMMAND, id, 0);
         // Focusing the new-section box ends the editor focus.
         command(page, 201, 6);
       }},
      {PROPERTIES,
       [&](HWND page) {
         EXPECT_FALSE(win::IsWindowVisible(win::GetDlgItem(page, 281)));
         EXPECT_FALSE(enabled(page, 269));
         press_cancel(page);
       }},
  });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(before_focus.empty()) << "without a focused editor the tools do nothing";
  // Insert Field runs the field insertion of the view.
  EXPECT_EQ(editor_functions(), (std::vector<int>{10501, 11400, 13000, 14000, 14101, 10549}));
}

TEST(PageBreakSummary, TheSummaryNamesWhatTheBlockStyleAdds) {
  constexpr uint32_t MIXED = 0xFFFFFFFEu, SIX_POINTS = 0x80000258u;
  // Each row changes a fresh default style, so nothing carries over from the row before.
  auto blank = [] {
    hpb_style_s style{};
    html_page_break::html_pba_style_default(&style);
    return style;
  };
  struct row {
    const char* name;
    std::function<void(hpb_style_s*)> change;
    const char* summary;
  } rows[] = {
      {"nothing", [](hpb_style_s*) {}, ""},
      {"a padding", [&](hpb_style_s* s) { s->padding_left = SIX_POINTS; }, "[ padding added ]"},
      {"a mixed padding wins", [&](hpb_style_s* s) {
         s->padding_left = SIX_POINTS;
         s->padding_top = MIXED;
       }, "[ padding mixed ]"},
      {"a border colour", [](hpb_style_s* s) { std::snprintf(s->borders[2].color, 64, "%s", "red"); },
       "[ border added ]"},
      {"a mixed border width and a fill", [](hpb_style_s* s) {
         s->borders[0].width = MIXED;
         std::snprintf(s->background_color, 64, "%s", "silver");
       }, "[ border mixed, fill added ]"},
      {"everything", [&](hpb_style_s* s) {
         s->padding_right = SIX_POINTS;
         s->borders[1].style = 0x38000005u;
         std::snprintf(s->background_color, 64, "%s", "(mixed)");
       }, "[ padding added, border added, fill mixed ]"},
  };
  for (const row& r : rows) {
    hpb_style_s style = blank();
    r.change(&style);
    // Within one group a mixed value outranks an added one, as in the row with a padding of six
    // points on the left and a mixed one on top. Groups appear in the order padding, border, fill,
    // and unchanged groups are left out.
    EXPECT_EQ(page_break_page::style_summary(style), r.summary) << r.name;
  }
}

TEST_F(PageBreakDialogs, OkKeepsTheDialogOpenOnCodeItCannotTake) {
  load(one_break_document());
  caret(0, 4);
  bool listed = false;
  const int result = properties({
      {PROPERTIES,
       [&](HWND page) {
         // The tags close in the wrong order, so OK opens the error list instead of ending the
         // dialog. After the list is closed, the next step finds the properties dialog still open.
         type_into(page, 222, "<p><b>bold</p></b>");
         press_ok(page);
       }},
      {"HTML Coding Error(s) in Header",
       [&](HWND list) {
         listed = true;
         press_ok(list);
       }},
      {PROPERTIES,
       [&](HWND page) {
         // 4097 characters and 7 for the tags make 4104, and the excess of 9 in the message is
         // again counted from 4095.
         type_into(page, 222, ("<p>" + std::string(4097, 'x') + "</p>").c_str());
         press_ok(page);
       }},
      {PROPERTIES, [&](HWND page) { press_cancel(page); }},
  });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(listed) << "the coding errors are listed under the editor's title";
  EXPECT_TRUE(box_shown("exceeds the maximum size of 4096 characters by 9 characters"));
  EXPECT_EQ(text(), original);
}

TEST_F(PageBreakDialogs, PropertiesRefusals) {
  struct row {
    std::string html;
    int select_mode;
    const char* message;
  } rows[] = {
      {"<p>a</p>\n<p>b</p>", 0, "No compatible page breaks in selected area."},
      {"<p>a</p>\n<!-- Field: Page; Sequence: 1 -->\n<p>foot</p>", 0, "Syntax error in page field."},
      {one_break_document(), 2, "Select mode not supported for page properties."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message);
    boxes().clear();
    load(r.html);
    caret(0, 0);
    // Only the third row makes a selection. The other two leave the caret at the start of the
    // document.
    if (r.select_mode == 2) exchange.set_select(0, 0, 3, 1, 2, 0);
    // No steps are supplied, because the refusal is expected before any dialog opens.
    EXPECT_EQ(tool.html_page_break_properties(&exchange), ERROR_CANCEL);
    EXPECT_TRUE(box_shown(r.message));
    EXPECT_EQ(text(), original);
  }
}

// ---- Set-up ----

TEST_F(PageBreakDialogs, SetUpChangesTheDefaultsAndWritesThemOverTheSelectedBreaks) {
  std::string doc = "<html><body>\n";
  for (int i = 0; i < 2; ++i) doc += "<p>text</p>\n" + free_form_break("<p>Old foot</p>", "<p>Old head</p>") + "\n";
  doc += "</body></html>";
  load(doc);
  exchange.set_select(0, 0, 0, document.get_total_lines() - 1, 1, 0);
  bool type_hidden = false;
  const int result = run_with_steps({{SETUP, [&](HWND page) {
                                        type_hidden = !win::IsWindowVisible(win::GetDlgItem(page, 233));
                                        // The three spaces are there on purpose: the stored
                                        // default must hold the reduced text with one space.
                                        type_into(page, 212, "<p>Setup   foot</p>");
                                        type_into(page, 222, "<p>Setup head</p>");
                                        press_ok(page);
                                      }}},
                                    [&] { return tool.html_page_break_setup(&exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_TRUE(type_hidden) << "the set-up form has no break type";
  EXPECT_STREQ(editing::page_break_defaults()->footer.text_free, "<p>Setup foot</p>");
  EXPECT_STREQ(editing::page_break_defaults()->header.text_free, "<p>Setup head</p>");
  // The selection is rewritten after this question, which record_box answers. Both breaks must
  // then carry the new footer, and neither the old header.
  EXPECT_TRUE(box_shown("Apply changes to selected area?"));
  const std::string after = text();
  EXPECT_EQ(occurrences(after, "Setup foot"), 2) << after;
  EXPECT_EQ(occurrences(after, "Old head"), 0) << after;
  expect_one_undo_restores();
}

// ---- The header and footer tools ----

TEST_F(PageBreakDialogs, ThePageNumberDialogInsertsTheFieldAndRefusesBadTypes) {
  load(one_break_document());
  caret(0, 4);
  std::string example, header;
  bool suffix_followed = false;
  const int result = properties({
      {PROPERTIES,
       [&](HWND page) {
         // The header is emptied first, so its final text can be compared with the inserted field
         // as a whole.
         type_into(page, 222, "");
         focus_editor(page, 222);
         command(page, 10628);
       }},
      {NUMBER,
       [&](HWND number) {
         // The suffix starts with a bracket that does not match, so the \")\" read in the next
         // step can only come from choosing the prefix.
         type_into(number, 202, "]");
         choose(number, 201, 0);  // "("
       }},
      {NUMBER,
       [&](HWND number) {
         char suffix[16] = "";
         cb::get_edit_text(number, 202, suffix, sizeof suffix);
         suffix_followed = std::string(suffix) == ")";
         // Two letters are refused as a syntax error and the empty type after them as missing. The
         // number dialog stays open both times, which is why the following steps still find it.
         type_into(number, 203, "ab");
         press_ok(number);
       }},
      {NUMBER,
       [&](HWND number) {
         type_into(number, 203, "");
         press_ok(number);
       }},
      {NUMBER, [&](HWND number) { choose(number, 203, 3); }},  // "i (Roman)"
      {NUMBER,
       [&](HWND number) {
         char text[64] = "";
         tc::get(number, 204, text, sizeof text);
         example = text;
         press_ok(number);
       }},
      {PROPERTIES,
       [&](HWND page) {
         header = editor_text(page, 222);
         press_cancel(page);
       }},
  });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(suffix_followed) << "the prefix \"(\" brings \")\"";
  EXPECT_TRUE(box_shown("Syntax error in number type required."));
  EXPECT_TRUE(box_shown("Page number type required."));
  EXPECT_EQ(example, "(i)");
  EXPECT_EQ(header, "(<!-- Field: Sequence; Type: LowerRoman; Name: PageNo -->i<!-- Field: /Sequence -->)");
}

TEST_F(PageBreakDialogs, TheLinkDialogsInsertALinkToTheBookmark) {
  // One row for each of the two link commands. The bookmark and text numbers are positions in the
  // dialog's lists, so they depend on the order of the items there.
  struct row {
    int command;
    const char* caption;
    int bookmark, text;  // items of the two lists
    const char* href;
    const char* shown;
  } rows[] = {
      {10629, "Table of Contents Link", 1, 0, "#toc\"", ">Table of Contents</"},
      {10625, "Index Link", 0, 1, "#index\"", ">(index)</"},
  };
  // The document is loaded again for each row, and the boxes are cleared so that the
  // required-bookmark check cannot be met by a box from the row before.
  for (const row& r : rows) {
    SCOPED_TRACE(r.caption);
    boxes().clear();
    load(one_break_document());
    caret(0, 4);
    std::string footer;
    const int result = properties({
        {PROPERTIES,
         [&](HWND page) {
           type_into(page, 212, "");
           focus_editor(page, 212);
           command(page, r.command);
         }},
        {r.caption,
         [&](HWND link) {
           type_into(link, 201, "");  // an earlier dialog's bookmark is offered again
           press_ok(link);
         }},
        {r.caption,
         [&](HWND link) {
           choose(link, 201, r.bookmark);
           choose(link, 202, r.text);
           type_into(link, 203, "Contents");
           bc::set(link, 204, 1);
         }},
        {r.caption, [&](HWND link) { press_ok(link); }},
        {PROPERTIES,
         [&](HWND page) {
           footer = editor_text(page, 212);
           press_cancel(page);
         }},
    });
    EXPECT_EQ(result, ERROR_CANCEL);
    EXPECT_FALSE(boxes().empty()) << "a bookmark is required";
    EXPECT_NE(footer.find(r.href), std::string::npos) << footer;
    // The quote after the word shows that the text typed into 203 ended up at the end of an
    // attribute value and not as the visible link text.
    EXPECT_NE(footer.find("Contents\""), std::string::npos) << footer;
    EXPECT_NE(footer.find("bold"), std::string::npos) << footer;
    EXPECT_NE(footer.find(r.shown), std::string::npos) << footer;
  }
}

TEST_F(PageBreakDialogs, TheTemplatesPopupReplacesTheFocusedEditorsText) {
  std::vector<hf_template_s> templates;
  // At least two templates are needed, because the second one is picked from the menu and indexed
  // below.
  ASSERT_GE(editing::load_header_footer_templates(&templates), 2);
  load(one_break_document());
  caret(0, 4);
  std::string header;
  const int result = properties({
      {PROPERTIES,
       [&](HWND page) {
         focus_editor(page, 222);
         // The menu reads the keys posted before it opens.
         for (WPARAM key : {win::VK_DOWN, win::VK_DOWN, win::VK_RETURN})
           win::PostMessageA(support::app()->hwFrame, win::WM_KEYDOWN, key, 0);
         // Sent, so it returns only after the popup has taken the queued keys: two downs and
         // Return pick the second entry. The editor can therefore be read on the next line.
         win::SendMessageA(page, win::WM_COMMAND, 12641, 0);
         header = editor_text(page, 222);
         press_cancel(page);
       }},
  });
  EXPECT_EQ(result, ERROR_CANCEL);
  // The second template, "Blank -- Right Align", in the document's own
  // (lower-case) HTML.
  EXPECT_EQ(templates[1].name, "Blank -- Right Align");
  EXPECT_EQ(header.rfind("<table cellpadding=\"0\" cellspacing=\"0\"", 0), 0u) << header;
  EXPECT_NE(header.find("<td style=\"width: 100%; text-align: right\">&nbsp;</td>"), std::string::npos) << header;
  EXPECT_EQ(header.find("<TABLE"), std::string::npos) << header;
}

TEST_F(PageBreakDialogs, BordersWithoutAFocusedEditorAreRefusedWith1098) {
  load(one_break_document());
  caret(0, 4);
  const int result = properties({
      {PROPERTIES,
       [&](HWND page) {
         for (WPARAM key : {win::VK_DOWN, win::VK_RETURN})
           win::PostMessageA(support::app()->hwFrame, win::WM_KEYDOWN, key, 0);
         // The keys have to be waiting before this call, since the menu it opens holds the step
         // until an entry is chosen. No editor has been focused, which is what brings the refusal.
         win::SendMessageA(page, win::WM_COMMAND, 15101, 0);
         press_cancel(page);
       }},
  });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(box_shown("Select the header or footer text to apply properties."));
}

// The page of a property sheet that holds a control.
HWND sheet_page_with(HWND sheet, int control) {
  // Goes through the direct children in sibling order and returns the first that owns the control,
  // or null when none does.
  for (HWND child = win::GetWindow(sheet, win::GW_CHILD); child; child = win::GetWindow(child, win::GW_HWNDNEXT))
    if (win::GetDlgItem(child, control) != nullptr) return child;
  return nullptr;
}

TEST_F(PageBreakDialogs, TheBlockStyleDialogSetsTheFooterBorders) {
  load(one_break_document());
  caret(0, 4);
  std::string summary_before, summary_after;
  const int result = properties({
      {PROPERTIES,
       [&](HWND page) {
         char text[128] = "";
         tc::get(page, 217, text, sizeof text);
         summary_before = text;
         focus_editor(page, 212);
         command(page, 10623);
       }},
      {"Properties for Footer",
       [&](HWND sheet) {
         HWND borders = sheet_page_with(sheet, 207);
         // Inside a step the assertion leaves only this function, so the remaining steps still run
         // and close the sheet.
         ASSERT_NE(borders, nullptr);
         command(borders, 207);  // the outline preset: every side in the current line
       }},
      {"Properties for Footer", [&](HWND sheet) { press_ok(sheet); }},
      {PROPERTIES,
       [&](HWND page) {
         char text[128] = "";
         tc::get(page, 217, text, sizeof text);
         summary_after = text;
         press_ok(page);
       }},
  });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(summary_before, "");
  EXPECT_EQ(summary_after, "[ border added ]");
  const std::string after = text();
  // The footer's block, on the line that holds it, and the header's.
  auto line_with = [&](const std::string& part) {
    const size_t at = after.find(part);
    if (at == std::string::npos) return std::string();
    // On the first line there is no line feed before the match; rfind then gives npos, and adding
    // 1 wraps to 0, the start of the text. A missing line feed at the end makes the length too
    // large, and substr cuts it off at the end of the text.
    const size_t start = after.rfind('\n', at);
    return after.substr(start + 1, after.find('\n', at) - start - 1);
  };
  const std::string footer = line_with("<p>Foot</p>"), header = line_with("<p>Head</p>");
  EXPECT_NE(footer.find("border"), std::string::npos) << after;
  EXPECT_NE(footer.find("solid"), std::string::npos) << after;
  // The preset was applied with the footer focused, so a border on the header's line would mean
  // that the two styles had been mixed up.
  EXPECT_EQ(header.find("border"), std::string::npos) << "the header keeps its style\n" << after;
  expect_one_undo_restores();
}

TEST_F(PageBreakDialogs, SaveAsDefaultWritesTheDialogsValuesToTheSettings) {
  const std::string file = testing::TempDir() + "page_break_default_" + std::to_string(::getpid()) + ".ini";
  // A file left by an earlier process with the same id is removed first, so what is loaded later
  // was written by this run.
  std::remove(file.c_str());
  // Directs the save to the temporary file. The fixture restores the record afterwards, and the
  // file name with it.
  support::set_record_text(support::app()->ini_name, file.c_str());
  load(one_break_document());
  caret(0, 4);
  const int result = properties({
      {PROPERTIES,
       [&](HWND page) {
         type_into(page, 222, "<p>Saved head</p>");
         // Sent, so the save is finished before the cancel is even posted. The values come from
         // the open dialog, and cancelling it does not take them back.
         win::SendMessageA(page, win::WM_COMMAND, 10631, 0);
         press_cancel(page);
       }},
  });
  EXPECT_EQ(result, ERROR_CANCEL);
  hpb_entry_s loaded{};
  xStringPool pool;
  html_page_break reader;
  ASSERT_GE(reader.html_pba_load_default(&loaded, 0, &pool, nullptr, file.c_str()), 0);
  // Asserted because the next line builds a std::string from the pointer, which must not be null.
  ASSERT_NE(loaded.header.text_free, nullptr);
  EXPECT_NE(std::string(loaded.header.text_free).find("Saved head"), std::string::npos) << loaded.header.text_free;
  EXPECT_EQ(text(), original) << "saving the style writes nothing into the document";
  std::remove(file.c_str());
}

}  // namespace
