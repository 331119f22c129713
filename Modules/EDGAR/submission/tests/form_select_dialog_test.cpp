// The form selection dialog: the type-ahead over the shipped forms library
// as a pure function, the list's groups and left-out forms, OK's choice of
// a twin record, the dialog itself offscreen (keys, paste, OK, Cancel, the
// refusal of a header) and the reference libraries' menus and windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Modules/EDGAR/submission/form_select_dialog.h"
#include "Modules/EDGAR/submission/library_runners.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/menu.h"
#include "Platform/win/tests/modal_steps.h"

namespace {

using fs_names = std::vector<std::string>;

// A form line reads name, tab, record index, so "8-K\t2" gives "8-K". A header has no tab; find
// then returns npos and substr hands back the whole text.
std::string fs_line_name(const qvxedgar_form_line_s& line) { return line.text.substr(0, line.text.find('\t')); }

// The forms library is loaded once per suite into the qvxedgar_man singleton. The tests read its
// records in place through library(), so a line's index can be used directly as a subscript there.
class FormSelect : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE), 0); }
  const edgar_form_s* library() { return qvxedgar_man::instance().get_form(0); }
  int library_count() { return qvxedgar_man::instance().get_form_count(); }
  // The form the type-ahead selects for what a user typed key by key.
  std::string typed(const std::string& keystrokes) {
    // filter_typed answers 0 for a character to drop, so only non-zero results are appended.
    // "1#0K" becomes "10K" before the type-ahead sees it.
    std::string text;
    for (char c : keystrokes)
      if (char kept = qvxedgar_form_keys::filter_typed(c); kept) text += kept;
    const auto lines = qvxedgar_form_select::build_lines(library(), library_count(), 0, 0);
    // The answer is a position in lines, not a record index, and is negative when nothing is
    // selected; hence the check before the subscript.
    const int line = qvxedgar_form_select::type_ahead_line(lines, text);
    return line < 0 ? "<none>" : fs_line_name(lines[static_cast<size_t>(line)]);
  }
};

TEST_F(FormSelect, TypeAheadKnowsTheShorthand) {
  // key is what search_key makes of the filtered text, and selected is the name on the line the
  // type-ahead lands on. The two differ where the key matches no line, as for NT20F.
  struct Case {
    const char* typed;
    const char* key;
    const char* selected;
  } cases[] = {
      {"10K", "10-K", "10-K"},
      {"8K", "8-K", "8-K"},
      {"NT10K", "NT 10-K", "NT 10-K"},
      {"NT 20F", "NT 20-F", "NT 20-F"},
      {"NT 11K", "NT 11-K", "NT 11-K"},
      {"NT20F", "NT20F", "1-A"},  // no blank after NT: no rule, no line, the first line
      {"SC13D", "SCHEDULE 13D", "SCHEDULE 13D"},
      {"SC13G", "SCHEDULE 13G", "SCHEDULE 13G"},
      {"SBS", "SBS DISPUTE NOTICE", "SBS DISPUTE NOTICE"},
      {"NRN", "N-RN", "N-RN"},
      {"SC14D1F", "SC14D1F", "SC14D1F"},
      {"FWP", "FWP", "FWP"},
      {"MFP", "N-MFP2", "N-MFP2"},
      {"NM", "N-MFP2", "N-MFP2"},
      {"NPORT", "NPORT-NP", "NPORT-NP"},
      {"N-POR", "NPORT-NP", "NPORT-NP"},
      {"S1", "S-1", "S-1"},
      {"TA1", "TA-1", "TA-1"},
      {"40F", "40-F", "40-F"},
      {"13FHR", "13F-HR", "13F-HR"},
      {"ABS15G", "ABS-15G", "ABS-15G"},
      {"10k", "10-K", "10-K"},     // lower case comes out upper
      {"1#0K", "10-K", "10-K"},    // '#' is dropped
  };
  for (const Case& c : cases) {
    // The filtering is repeated here because typed() returns just the selected name. With the key
    // checked on its own, a failure shows whether the shorthand rule or the line search went
    // wrong.
    std::string text;
    for (const char* p = c.typed; *p; ++p)
      if (char kept = qvxedgar_form_keys::filter_typed(*p); kept) text += kept;
    EXPECT_EQ(qvxedgar_form_keys::search_key(text), c.key) << c.typed;
    EXPECT_EQ(typed(c.typed), c.selected) << c.typed;
  }
  // The filter: control characters pass, the rest of the punctuation not.
  EXPECT_EQ(qvxedgar_form_keys::filter_typed('\b'), '\b');
  EXPECT_EQ(qvxedgar_form_keys::filter_typed('a'), 'A');
  for (char c : {'#', '.', '_', '(', '%'}) EXPECT_EQ(qvxedgar_form_keys::filter_typed(c), 0) << c;
  // Characters that pass come back unchanged. The dash is among them, so a typed "N-POR" keeps its
  // dash, unlike pasted text.
  for (char c : {'/', '-', ' ', '7'}) EXPECT_EQ(qvxedgar_form_keys::filter_typed(c), c) << c;
  // Pasted text loses its dashes and so types 10K.
  EXPECT_EQ(qvxedgar_form_keys::paste_as_typed("10-K"), "10K");
  // Pasting upper-cases and drops '#' as typing does, and also drops the dash; the blank stays
  // because rules such as the one for "NT 10-K" depend on it.
  EXPECT_EQ(qvxedgar_form_keys::paste_as_typed("sc 13-d#"), "SC 13D");
  EXPECT_EQ(typed(qvxedgar_form_keys::paste_as_typed("10-K")), "10-K");
  // Nothing typed selects nothing; a text longer than 255 is cut there.
  EXPECT_EQ(typed(""), "<none>");
  EXPECT_EQ(qvxedgar_form_keys::search_key(std::string(300, 'Q')).size(), 255u);
}

TEST_F(FormSelect, ActGroupsAndLeftOutForms) {
  // The third argument is the sort mode: 0 lists by name without headers, 2 groups by act and 3 by
  // category. The fourth tells whether excluded records are left out.
  const auto lines = qvxedgar_form_select::build_lines(library(), library_count(), 2, 0);
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> headers;
  for (const auto& line : lines)
    if (line.index < 0) headers.push_back(line.text);
  ASSERT_GE(headers.size(), 3u);
  EXPECT_EQ(headers.front(), "Any Act");
  EXPECT_EQ(headers.back(), "Act 33 or 40");
  // Two marks must agree on every line: a header has a negative index and no tab, a form line has
  // an index and a tab. resolve_line depends on the text alone, so the tab matters as much as the
  // index.
  for (const auto& line : lines) EXPECT_EQ(line.index < 0, line.text.find('\t') == std::string::npos);
  // Forms under "Any Act" have no act; forms after "Act 33 or 40" have 3340.
  std::string group;
  // A form belongs to the last header before it, so group is carried along while the lines are
  // read in order.
  for (const auto& line : lines) {
    if (line.index < 0) {
      group = line.text;
      continue;
    }
    const char* act = library()[line.index].act;
    if (group == "Any Act") EXPECT_STREQ(act, "") << line.text;
    if (group == "Act 33 or 40") EXPECT_STREQ(act, "3340") << line.text;
  }

  // Twins: the record that may not start a submission is not listed, and
  // OK on it takes its neighbour of the same name.
  std::vector<edgar_form_s> records(4);
  // Records 0 and 1 are the twins. Record 1 may not start a submission and record 3 is excluded,
  // which gives one record for each reason to be left out.
  const char* names[] = {"10-K", "10-K", "8-K", "S-1"};
  for (size_t i = 0; i < records.size(); ++i) {
    std::memset(&records[i], 0, sizeof records[i]);
    std::strcpy(records[i].name, names[i]);
    records[i].fee_type = 255;
    // Zeroing leaves category 0, so 255 is written to make these records without a category. The
    // category listing at the end of the test needs that.
    records[i].category = 255;
  }
  records[1].new_not_allowed = 1;
  records[3].excluded = 1;
  auto listed = [&](int respect) {
    std::vector<std::string> out;
    for (const auto& line : qvxedgar_form_select::build_lines(records.data(), 4, 0, respect)) out.push_back(line.text);
    return out;
  };
  // Record 1 is missing from both lists, while the excluded S-1 goes only when respect is 1. The
  // order is not plain character order, which would put "10-K" before "8-K".
  EXPECT_EQ(listed(0), (fs_names{"8-K\t2", "10-K\t0", "S-1\t3"}));
  EXPECT_EQ(listed(1), (fs_names{"8-K\t2", "10-K\t0"}));
  EXPECT_EQ(qvxedgar_form_select::ok_choice(1, records.data(), 4, 0), 0);
  // The flags are swapped so that the usable twin now follows the chosen record. The search for a
  // neighbour must work in both directions: 1 gave 0 above, and 0 gives 1 here.
  records[0].new_not_allowed = 1;
  records[1].new_not_allowed = 0;
  EXPECT_EQ(qvxedgar_form_select::ok_choice(0, records.data(), 4, 0), 1);  // the one after
  EXPECT_EQ(qvxedgar_form_select::ok_choice(3, records.data(), 4, 1), 3);  // no twin: as chosen
  // A line without a tab resolves by name; a header does not.
  EXPECT_EQ(qvxedgar_form_select::resolve_line("8-K", records.data(), 4), 2);
  EXPECT_EQ(qvxedgar_form_select::resolve_line("Miscellaneous Forms", records.data(), 4), -1);
  // The number after the tab is checked against the record count: 9 is outside the four records,
  // and the valid name before the tab does not rescue the line.
  EXPECT_EQ(qvxedgar_form_select::resolve_line("8-K\t9", records.data(), 4), -1);
  // Category mode: records without a category group under their header.
  const auto grouped = qvxedgar_form_select::build_lines(records.data(), 4, 3, 0);
  ASSERT_FALSE(grouped.empty());
  EXPECT_EQ(grouped.front().text, "Miscellaneous Forms");
}

// ---- The dialog, offscreen ----

int fs_boxes = 0;
int fs_last_box = 0;
// Stands in for the message box so that no test waits for a user. It counts the box, keeps its
// string id and answers OK at once.
int fs_count_box(mb::mb_control_s* box) {
  ++fs_boxes;
  fs_last_box = box->string_id;
  return mb::IDOK;
}

class FormSelectDialog : public FormSelect {
 protected:
  // This hides the base class's static function of the same name, so the base version is called by
  // name; otherwise the library would not be loaded for this suite.
  static void SetUpTestSuite() {
    FormSelect::SetUpTestSuite();
    // The last argument 0 leaves a value already in the environment alone, so a run can still
    // choose another Qt platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The application flags are shared by the whole process. They are saved before FLAG_CONSOLE is
    // cleared, and TearDown puts them back for the tests that follow.
    saved_flags = support::app()->flags;
    support::app()->flags &= ~mb::FLAG_CONSOLE;
    mb::set_dialog_runner(fs_count_box);
    fs_boxes = 0;
    // The sort mode outlives a dialog, so without this reset a test that sorts by act would change
    // the list that the next test opens.
    qvxedgar_form_select::set_sort_mode(0);
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    support::app()->flags = saved_flags;
    platform::ui_set_quiet(false);
  }
  static std::string text_of(HWND dialog, int id) {
    char text[512] = {};
    win::GetWindowTextA(win::GetDlgItem(dialog, id), text, sizeof text);
    return text;
  }
  static void type(HWND dialog, const char* keystrokes) {
    HWND edit = win::GetDlgItem(dialog, qvxedgar_form_select::ID_FORM);
    // Each key is sent, not posted, so the dialog has handled it before the next one goes out. The
    // cast to unsigned char keeps a character above 127 from being sign-extended into the message
    // parameter.
    for (const char* p = keystrokes; *p; ++p) win::SendMessageA(edit, win::WM_CHAR, static_cast<unsigned char>(*p), 0);
  }
  static std::string selected_line(HWND dialog) {
    HWND list = win::GetDlgItem(dialog, qvxedgar_form_select::ID_LIST);
    const int index = static_cast<int>(win::SendMessageA(list, win::LB_GETCURSEL, 0, 0));
    if (index < 0) return "<none>";
    // LB_GETTEXT takes no buffer size, so a whole line, with its tab and index, must fit in these
    // 512 bytes.
    char text[512] = {};
    win::SendMessageA(list, win::LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return std::string(text).substr(0, std::string(text).find('\t'));
  }
  uint64_t saved_flags = 0;
};

TEST_F(FormSelectDialog, TypedShorthandSelectsAndOkAnswersTheForm) {
  const int ten_k = qvxedgar_man::instance().lookup_form_type("10-K");
  ASSERT_GE(ten_k, 0);
  std::string edit_text, line, description, caption;
  // -7 is no record index, so a test can tell an answer that was written from one left untouched.
  int chosen = -7;
  const int result = modal_steps::run(
      {{"Pick a form", [&](HWND w) {
          type(w, "1#0k");
          edit_text = text_of(w, qvxedgar_form_select::ID_FORM);
          line = selected_line(w);
          description = text_of(w, qvxedgar_form_select::ID_DESCRIPTION);
          // OK is posted so that this step returns before the dialog acts on it. The texts are
          // read first because the controls are gone once the dialog closes.
          win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
        }}},
      [&] { return qvxedgar_man::instance().run_form_select(-1, &chosen, nullptr, 0, nullptr, 0, "Pick a form"); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(edit_text, "10K");  // as typed: upper case, '#' dropped
  EXPECT_EQ(line, "10-K");
  EXPECT_EQ(description, qvxedgar_man::instance().get_form_description(ten_k));
  EXPECT_EQ(chosen, ten_k);
}

TEST_F(FormSelectDialog, PastedFormNameIsTypedWithoutItsDashes) {
  std::string edit_text, line;
  int chosen = -7;
  const int result = modal_steps::run(
      "Select Form Type",
      {[&](HWND w) {
         clipboard writer;
         // A failed ASSERT in a step leaves just that lambda; the run itself goes on to the next
         // step, which closes the dialog.
         ASSERT_EQ(writer.create_new(nullptr), 0);
         ASSERT_EQ(writer.post_ansi("10-K"), 0);
         writer.close();
         win::SendMessageA(win::GetDlgItem(w, qvxedgar_form_select::ID_FORM), win::WM_PASTE, 0, 0);
       },
       [&](HWND w) {
         edit_text = text_of(w, qvxedgar_form_select::ID_FORM);
         line = selected_line(w);
         win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
       }},
      [&] { return qvxedgar_man::instance().run_form_select(-1, &chosen); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(edit_text, "10K");
  EXPECT_EQ(line, "10-K");
  EXPECT_EQ(chosen, qvxedgar_man::instance().lookup_form_type("10-K"));
}

TEST_F(FormSelectDialog, ArrowKeysInTheFieldMoveTheList) {
  std::string before, after, edit_text;
  DWORD selection = 0;
  const int result = modal_steps::run(
      {{"Select Form Type", [&](HWND w) {
          type(w, "10K");
          before = selected_line(w);
          HWND edit = win::GetDlgItem(w, qvxedgar_form_select::ID_FORM);
          // The key goes to the edit field, not to the list, since the field is expected to pass
          // the arrow on. The list moves, and the new form's name is written back into the field.
          win::SendMessageA(edit, win::WM_KEYDOWN, win::VK_DOWN, 0);
          after = selected_line(w);
          edit_text = text_of(w, qvxedgar_form_select::ID_FORM);
          // EM_GETSEL packs the start of the selection in the low word and its end in the high
          // word. For a five-character name fully selected that is 0 and 5.
          selection = static_cast<DWORD>(win::SendMessageA(edit, win::EM_GETSEL, 0, 0));
          win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
        }}},
      [&] {
        int chosen = -1;
        return qvxedgar_man::instance().run_form_select(-1, &chosen);
      });
  EXPECT_LT(result, 0);
  EXPECT_EQ(before, "10-K");
  EXPECT_NE(after, before);
  EXPECT_EQ(edit_text, after);  // the list's form written into the field
  EXPECT_EQ(selection & 0xFFFF, 0u);
  EXPECT_EQ(selection >> 16, edit_text.size());  // and all of it selected
}

TEST_F(FormSelectDialog, StartsOnTheCurrentFormAndCancelKeepsTheAnswer) {
  // The index is passed as the current form, where the other tests give -1 for none. The dialog
  // must open with both the field and the list on it.
  const int eight_k = qvxedgar_man::instance().lookup_form_type("8-K");
  std::string edit_text, line;
  int chosen = -7;
  const int result = modal_steps::run(
      {{"Select Form Type", [&](HWND w) {
          edit_text = text_of(w, qvxedgar_form_select::ID_FORM);
          line = selected_line(w);
          win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
        }}},
      [&] { return qvxedgar_man::instance().run_form_select(eight_k, &chosen); });
  EXPECT_LT(result, 0);
  EXPECT_EQ(chosen, -7);
  EXPECT_EQ(edit_text, "8-K");
  EXPECT_EQ(line, "8-K");
}

TEST_F(FormSelectDialog, OkOnAHeaderIsRefused) {
  int chosen = -7;
  int boxes_while_open = -1;
  std::string line;
  const int result = modal_steps::run(
      {{"Select Form Type", [&](HWND w) {
          // Sorted by act, the first line is the "Any Act" header.
          HWND sorting = win::GetDlgItem(w, qvxedgar_form_select::ID_SORTING);
          // CB_SETCURSEL sends no notification of its own, so the CBN_SELCHANGE command is built
          // by hand: the code in the high word, the control id in the low word and the control's
          // handle in the last parameter.
          win::SendMessageA(sorting, win::CB_SETCURSEL, 2, 0);
          win::SendMessageA(w, win::WM_COMMAND,
                            (static_cast<WPARAM>(win::CBN_SELCHANGE) << 16) | qvxedgar_form_select::ID_SORTING,
                            reinterpret_cast<LPARAM>(sorting));
          HWND list = win::GetDlgItem(w, qvxedgar_form_select::ID_LIST);
          win::SendMessageA(list, win::LB_SETCURSEL, 0, 0);
          line = selected_line(w);
          // Sent, unlike the other OKs, so the refusal has already run when fs_boxes is read on
          // the next line. The dialog stays open and needs the Cancel below to end.
          win::SendMessageA(w, win::WM_COMMAND, win::IDOK, 0);
          boxes_while_open = fs_boxes;
          win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
        }}},
      [&] { return qvxedgar_man::instance().run_form_select(-1, &chosen); });
  EXPECT_LT(result, 0);
  EXPECT_EQ(line, "Any Act");
  EXPECT_EQ(boxes_while_open, 1);
  EXPECT_EQ(fs_last_box, 6230);
  EXPECT_EQ(chosen, -7);
  // The sort mode stays for the next opening.
  EXPECT_EQ(qvxedgar_form_select::get_sort_mode(), 2);
}

// ---- The reference libraries ----

std::vector<std::string> fs_library_calls;
int fs_cik_editor() { return fs_library_calls.push_back("cik editor"), 11; }
int fs_ro_reader(char* a, char* b) { return fs_library_calls.push_back(std::string("ro ") + a + b), 12; }
int fs_sc_reader() { return fs_library_calls.push_back("sc reader"), 13; }
int fs_sc_reader_with(const char*, const char*, mem_object*) { return fs_library_calls.push_back("sc with"), 14; }

TEST_F(FormSelectDialog, LibraryWindowsAndMenus) {
  qvxedgar_library_runners_s runners;
  runners.cik_editor = fs_cik_editor;
  runners.ro_reader = fs_ro_reader;
  runners.sc_reader = fs_sc_reader;
  runners.sc_reader_with = fs_sc_reader_with;
  // runners is a local variable, so the registration is taken back with nullptr before the test
  // ends. ro_editor-style entries not assigned above count as not registered.
  qvxedgar_libraries::set_runners(&runners);
  fs_library_calls.clear();
  EXPECT_EQ(qvxedgar_man::lib_edit_cik(), 11);
  char issuer[16] = "a", ticker[16] = "b";
  EXPECT_EQ(qvxedgar_man::lib_get_ro(issuer, ticker), 12);
  EXPECT_EQ(qvxedgar_man::lib_get_sc("a", "b", nullptr), 13);  // not all three given
  EXPECT_EQ(qvxedgar_man::lib_get_sc("a", "b", reinterpret_cast<mem_object*>(&runners)), 14);
  EXPECT_EQ(qvxedgar_man::lib_edit_ro(), ERROR_FUNCTION_NOT_SUPPORTED);  // not registered
  EXPECT_EQ(fs_library_calls, (fs_names{"cik editor", "ro ab", "sc reader", "sc with"}));
  qvxedgar_libraries::set_runners(nullptr);
  EXPECT_EQ(qvxedgar_man::lib_edit_cik(), ERROR_FUNCTION_NOT_SUPPORTED);

  // The two menus of the module: their first pop-ups and function ids.
  struct Case {
    const char* menu;
    std::vector<int> ids;  // 0 a separator
  } cases[] = {{"ManLibraryMnu", {10821, 10823, 10824}},
               {"GetLibraryMnu", {10825, 10827, 10829, 10828, 0, 10830}},
               {"SELECTPOPUP", {11092}}};
  for (const Case& c : cases) {
    win::HMENU menu = win::LoadMenuA(qvxedgar_form_select::resource_module(), c.menu);
    ASSERT_NE(menu, nullptr) << c.menu;
    win::HMENU popup = win::GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr) << c.menu;
    std::vector<int> ids;
    // GetMenuItemID gives 0 for a separator and -1 for an item that opens a pop-up. Comparing
    // whole vectors checks order and separators as well as ids.
    for (int i = 0; i < win::GetMenuItemCount(popup); ++i) {
      const int id = static_cast<int>(win::GetMenuItemID(popup, i));
      ids.push_back(id == -1 ? -1 : id);
    }
    EXPECT_EQ(ids, c.ids) << c.menu;
    // Destroying the menu also destroys its pop-ups, so popup needs no release of its own.
    win::DestroyMenu(menu);
  }
  // Without the frame's menu support the pop-ups load and close again.
  win::POINT at{10, 10};
  EXPECT_EQ(qvxedgar_man::lib_edit_popup(&at), 0);
  EXPECT_EQ(qvxedgar_man::lib_get_popup(&at), 0);
}

}  // namespace
