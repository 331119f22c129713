// The options: the built-in defaults, the section "ASCII Reformat" read and
// written key by key, and the option dialogs offscreen, driven by steps
// posted into their modal loop under a watchdog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_options_pages.h"
#include "FrameWork/Format/reformat/tests/reformat_fixture.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/key_state.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

namespace {

using step = std::function<void(HWND page)>;

// ---- Running a dialog offscreen ----

struct run_state {
  // The open dialog is found by this window title, so it has to match the dialog's own. With a
  // wrong one no step would ever run and the watchdog could not close the sheet.
  std::string caption;
  std::vector<step> steps;
  // Index of the step to run next. Once it equals steps.size(), every step has been started, which
  // run() checks at the end.
  size_t next = 0;
  bool watchdog_fired = false;
};
// The timer callbacks have no parameter for data of their own, so the state of the run lives in
// one static object. Only one dialog can therefore be driven at a time.
run_state& state() {
  static run_state s;
  return s;
}
HWND open_sheet() { return win::FindWindowA(nullptr, state().caption.c_str()); }

// Runs one step per timer tick, from within the dialog's own modal loop. A tick that finds no
// sheet or no page yet uses up no step and simply waits for the next. The page is asked for anew
// each time, because a step may have switched to another one. The index moves on before the step
// is called, so a tick that arrives while the step is still running cannot start it again.
void run_step(HWND, UINT, win::UINT_PTR timer, DWORD) {
  run_state& s = state();
  HWND sheet = open_sheet();
  if (!sheet) return;
  HWND page = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
  if (!page) return;
  if (s.next < s.steps.size()) {
    s.steps[s.next++](page);
    return;
  }
  win::KillTimer(nullptr, timer);
}

// Fires once, kills its own timer and posts Cancel, so that a dialog left open by its steps ends
// and open() can return. The flag then makes run() report the failure, whatever result the dialog
// gave.
void watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  if (HWND sheet = open_sheet()) win::PostMessageA(sheet, win::WM_COMMAND, win::IDCANCEL, 0);
  state().watchdog_fired = true;
}

int run(const char* caption, std::vector<step> steps, const std::function<int()>& open) {
  run_state& s = state();
  s = run_state{caption, std::move(steps), 0, false};
  // Both timers have to be set before open(), which does not return until the dialog has closed.
  // The steps come 20 milliseconds apart, and the whole run has 5 seconds.
  win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, run_step);
  win::UINT_PTR dog = win::SetTimer(nullptr, 0, 5000, watchdog);
  const int result = open();
  // The stepper has often been killed by run_step already, and killing it again does no harm.
  // Neither timer may outlive the run, or it would tick into the next dialog.
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  EXPECT_FALSE(s.watchdog_fired) << caption << " ran into its watchdog";
  // Steps left over mean that the dialog closed too early, and the values they should have read
  // are still the initial ones.
  EXPECT_EQ(s.next, s.steps.size()) << "every step ran";
  return result;
}

step set_check(int id, int on) {
  return [id, on](HWND page) {
    bc::set(page, id, on);
    // Setting the check mark alone does not tell the page. The posted command, with a notification
    // code of 0 (BN_CLICKED), lets it react as it would to a user's click, for example by enabling
    // fields that depend on the box.
    win::PostMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
  };
}
// Only the pointer is kept, so the text has to live until the run is over. The tests pass string
// literals.
step type(int id, const char* text) {
  return [id, text](HWND page) { tc::set(page, id, text); };
}
// The value is stored when the step runs, not when it is made, so the target has to outlive the
// call of run(). The other reading steps work the same way.
step read_check(int id, int* out) {
  return [id, out](HWND page) { *out = bc::get(page, id); };
}
step read_selection(int id, int* out) {
  return [id, out](HWND page) { *out = static_cast<int>(win::SendMessageA(win::GetDlgItem(page, id), win::CB_GETCURSEL, 0, 0)); };
}
step read_enabled(int id, bool* out) {
  return [id, out](HWND page) { *out = win::IsWindowEnabled(win::GetDlgItem(page, id)) != 0; };
}
step press(int button) {
  // Posted, not sent, so the step has returned before the sheet acts on the button and perhaps
  // closes.
  return [button](HWND) { win::PostMessageA(open_sheet(), win::WM_COMMAND, static_cast<WPARAM>(button), 0); };
}

std::vector<std::string>& boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// Stands in for the message box, which would otherwise wait for a user. It keeps the text for the
// test and answers 1, the value of IDOK, with nothing to be remembered for the next time.
int record_box(mb::mb_control_s* box) {
  boxes().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return 1;
}

class ReformatOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 leaves a platform that is already set in the environment as it is.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(record_box);
    boxes().clear();
    // The process id keeps test processes that run side by side out of each other's settings.
    folder = std::filesystem::temp_directory_path() / ("reformat_options_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    settings = (folder / "settings.ini").string();
    // The record in force: another test may have handed the library the
    // application's record in place of its stand-by one.
    std::memcpy(saved_ini_name, format::app()->ini_name, sizeof saved_ini_name);
    // From here on the library reads and writes the test's own settings file. The old name has to
    // be saved first, since TearDown puts it back.
    std::snprintf(format::app()->ini_name, sizeof format::app()->ini_name, "%s", settings.c_str());
    // The remembered options are shared by the whole process, so each test starts them from the
    // defaults and not from what the test before it left.
    reformat::options_set_default(reformat::remembered_options());
  }
  void TearDown() override {
    // A test that stops while it holds a key down would otherwise pass that key on to the next
    // one.
    platform::release_all_keys();
    mb::set_dialog_runner(nullptr);
    std::memcpy(format::app()->ini_name, saved_ini_name, sizeof saved_ini_name);
    std::filesystem::remove_all(folder);
  }
  std::string settings_text() const {
    std::ifstream in(settings);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The AutoFormat dialog over a copy of the defaults; its result.
  int query(rt_options_s* options, int no_selection, std::vector<step> steps) {
    return run("AutoFormat Text Options", std::move(steps),
               [&] { return reformat::options_query(options, 0, no_selection); });
  }

  std::filesystem::path folder;
  std::string settings;
  char saved_ini_name[sizeof format::app()->ini_name] = {};
};

// ---- Defaults and settings ----

TEST_F(ReformatOptions, DefaultsAreTheBuiltInValues) {
  rt_options_s o{};
  ASSERT_EQ(reformat::options_set_default(&o), 0);
  const int values[] = {o.add_edgar_tags,       o.character_set_mode,       o.convert_multi_character_quotes,
                        o.convert_white_text,   o.fill_blank_spaces_mode,   static_cast<int>(o.capital_character_flag),
                        o.reflow_right_margin,  o.full_justify,             o.single_line_paragraph,
                        o.indent_level_calculation, o.fixed_indent_value,   o.html_line_width};
  // In the same order as the list above; a mismatch prints its index. The 5 is the threshold for
  // blank spaces, and 80 is the right margin.
  const int expected[] = {1, 0, 1, 1, 5, 1, 80, 1, 1, 1, 4, -1};
  for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) EXPECT_EQ(values[i], expected[i]) << i;
  EXPECT_EQ(o.initialised, 1u);
  EXPECT_EQ(o.scope, RT_SCOPE_ENTIRE);
}

TEST_F(ReformatOptions, SettingsRoundTripAllElevenKeys) {
  rt_options_s saved{};
  reformat::options_set_default(&saved);
  // Each of the eleven values set here differs from its default, so a key that is not written or
  // not read back cannot go unnoticed.
  saved.add_edgar_tags = 0;
  saved.character_set_mode = 2;
  saved.convert_multi_character_quotes = 0;
  saved.convert_white_text = 0;
  saved.fill_blank_spaces_mode = 17;
  saved.capital_character_flag = 0xD7;
  saved.reflow_right_margin = 133;
  saved.full_justify = 0;
  saved.single_line_paragraph = 0;
  saved.indent_level_calculation = 0;
  saved.fixed_indent_value = 9;
  ASSERT_EQ(reformat::options_save(&saved), 0);

  const std::string text = settings_text();
  EXPECT_NE(text.find("[ASCII Reformat]"), std::string::npos);
  for (const char* key : {"Add EDGAR Tags=0", "Character Set Mode=2", "Convert Multi-character Quotes=0",
                          "Convert White Text Flag=0", "Fill Blank Spaces Mode=17", "Capital Character Flag=215",
                          "Reflow Right Margin Value=133", "Full Justify Text Flag=0", "Single Line Paragraph Flag=0",
                          "Indent Level Calculation=0", "Fixed Indent Value=9"})
    EXPECT_NE(text.find(key), std::string::npos) << key;

  rt_options_s loaded{};
  // The comparison below covers the whole record, including fields such as scope that none of the
  // keys hold. Both records therefore have to start from the same defaults.
  reformat::options_set_default(&loaded);
  ASSERT_EQ(reformat::options_load(&loaded), 0);
  EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof loaded), 0);
}

TEST_F(ReformatOptions, MissingSectionLeavesTheDefaults) {
  // The temporary stream is closed at the end of this statement, so the text is on disk before it
  // is loaded. The key is there, but under another section, and must not be found.
  std::ofstream(settings) << "[Other]\r\nAdd EDGAR Tags=0\r\n";
  rt_options_s loaded{}, defaults{};
  reformat::options_set_default(&loaded);
  reformat::options_set_default(&defaults);
  EXPECT_LT(reformat::options_load(&loaded), 0);
  EXPECT_EQ(std::memcmp(&loaded, &defaults, sizeof loaded), 0);
  // Without "Add EDGAR Tags" the other keys are not read either.
  std::ofstream(settings) << "[ASCII Reformat]\r\nFixed Indent Value=7\r\n";
  EXPECT_LT(reformat::options_load(&loaded), 0);
  // Still the default of 4, not the 7 from the file.
  EXPECT_EQ(loaded.fixed_indent_value, 4);
}

// ---- The AutoFormat dialog ----

TEST_F(ReformatOptions, NoDialogFlagShowsNothing) {
  rt_options_s o{};
  reformat::options_set_default(&o);
  o.reflow_right_margin = 99;
  // Called directly and not through run(), because no dialog is expected. The call returns 0 as OK
  // would and leaves the margin of 99 alone.
  EXPECT_EQ(reformat::options_query(&o, RT_NO_DIALOG, 1), 0);
  EXPECT_EQ(o.reflow_right_margin, 99);
}

TEST_F(ReformatOptions, CapitalsWithoutAnyStyleStoreZero) {
  rt_options_s o{};
  reformat::options_set_default(&o);
  ASSERT_EQ(query(&o, 1, {set_check(rt_options_text::ID_CAPITALS, 1), set_check(rt_options_text::ID_BOLD, 0),
                          set_check(rt_options_text::ID_ITALIC, 0), set_check(rt_options_text::ID_UNDERLINE, 0),
                          press(win::IDOK)}),
            0);
  // Capitals switched on with no style to apply amount to nothing, so the flag is stored as 0 and
  // the next dialog shows the box cleared.
  EXPECT_EQ(o.capital_character_flag, 0u);
  int shown = -1;
  EXPECT_EQ(query(&o, 1, {read_check(rt_options_text::ID_CAPITALS, &shown), press(win::IDCANCEL)}), ERROR_CANCEL);
  EXPECT_EQ(shown, 0);
  // Underline is stored in its own form.
  ASSERT_EQ(query(&o, 1, {set_check(rt_options_text::ID_CAPITALS, 1), set_check(rt_options_text::ID_UNDERLINE, 1),
                          set_check(rt_options_text::ID_ITALIC, 1), press(win::IDOK)}),
            0);
  // 0xD4 for underline and 0x02 for italic make 0xD6 together.
  EXPECT_EQ(o.capital_character_flag, 0xD4u | 0x02u);
}

TEST_F(ReformatOptions, ClearingReflowClearsFullJustify) {
  rt_options_s o{};
  reformat::options_set_default(&o);
  bool justify_enabled = true;
  ASSERT_EQ(query(&o, 1, {set_check(rt_options_text::ID_REFLOW, 0),
                          read_enabled(rt_options_text::ID_FULL_JUSTIFY, &justify_enabled), press(win::IDOK)}),
            0);
  EXPECT_FALSE(justify_enabled);
  // A margin of 0 stands for no reflow. Full justify goes to 0 with it, although it was on by
  // default and no step touched it.
  EXPECT_EQ(o.reflow_right_margin, 0);
  EXPECT_EQ(o.full_justify, 0);
}

TEST_F(ReformatOptions, NumberFieldsOutsideTheirRangesAreRefused) {
  // Tests both sides of the limits: the margin is refused at 39 and 257 and taken at 40 and 256,
  // and the blank threshold is refused at 2 and 41 and taken at 40.
  const struct {
    int check, field;
    const char* text;
    bool refused;
  } cases[] = {
      {rt_options_text::ID_REFLOW, rt_options_text::ID_RIGHT_MARGIN, "39", true},
      {rt_options_text::ID_REFLOW, rt_options_text::ID_RIGHT_MARGIN, "257", true},
      {rt_options_text::ID_REFLOW, rt_options_text::ID_RIGHT_MARGIN, "40", false},
      {rt_options_text::ID_REFLOW, rt_options_text::ID_RIGHT_MARGIN, "256", false},
      {rt_options_text::ID_FILL_BLANKS, rt_options_text::ID_THRESHOLD, "2", true},
      {rt_options_text::ID_FILL_BLANKS, rt_options_text::ID_THRESHOLD, "41", true},
      {rt_options_text::ID_FILL_BLANKS, rt_options_text::ID_THRESHOLD, "40", false},
  };
  for (const auto& c : cases) {
    rt_options_s o{};
    reformat::options_set_default(&o);
    // run() does not clear the recorded boxes, so each case does it here to count only its own.
    boxes().clear();
    // A refused OK keeps the dialog open; Cancel then closes it.
    std::vector<step> steps = {set_check(c.check, 1), type(c.field, c.text), press(win::IDOK)};
    // Without this step a refused dialog would stay open until the watchdog fired.
    if (c.refused) steps.push_back(press(win::IDCANCEL));
    const int result = query(&o, 1, std::move(steps));
    if (c.refused) {
      EXPECT_EQ(result, ERROR_CANCEL) << c.text;
      EXPECT_EQ(boxes().size(), 1u) << c.text;
      // A refused value must not reach the record, so both fields keep their defaults, also the
      // one this case did not edit.
      EXPECT_EQ(o.reflow_right_margin, 80) << c.text;
      EXPECT_EQ(o.fill_blank_spaces_mode, 5) << c.text;
    } else {
      EXPECT_EQ(result, 0) << c.text;
      EXPECT_TRUE(boxes().empty()) << c.text;
      const int stored = c.field == rt_options_text::ID_RIGHT_MARGIN ? o.reflow_right_margin : o.fill_blank_spaces_mode;
      EXPECT_EQ(stored, std::atoi(c.text));
    }
  }
}

TEST_F(ReformatOptions, SelectionPreselectsSelectedAreaOnly) {
  rt_options_s o{};
  reformat::options_set_default(&o);
  // Set to the entire text on purpose: with a selection present, the dialog has to override it and
  // start on index 1, the selected area.
  o.scope = RT_SCOPE_ENTIRE;
  int selected = -1;
  bool enabled = false;
  ASSERT_EQ(query(&o, 0, {read_selection(rt_options_text::ID_SCOPE, &selected),
                          read_enabled(rt_options_text::ID_SCOPE, &enabled), press(win::IDOK)}),
            0);
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(o.scope, RT_SCOPE_SELECTION);
  // Without a selection the list is disabled on the remembered scope.
  ASSERT_EQ(query(&o, 1, {read_selection(rt_options_text::ID_SCOPE, &selected),
                          read_enabled(rt_options_text::ID_SCOPE, &enabled), press(win::IDOK)}),
            0);
  // The first run stored the selection scope in the same record, so index 1 shows again, this time
  // only because it was remembered.
  EXPECT_EQ(selected, 1);
  EXPECT_FALSE(enabled);
}

TEST_F(ReformatOptions, CancelLeavesTheOptions) {
  rt_options_s o{}, before{};
  reformat::options_set_default(&o);
  // Copied after the defaults are set, so any field the cancelled dialog wrote would show in the
  // comparison.
  before = o;
  EXPECT_EQ(query(&o, 1, {set_check(rt_options_text::ID_EDGAR_TAGS, 0), press(win::IDCANCEL)}), ERROR_CANCEL);
  EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
}

TEST_F(ReformatOptions, ControlAtOkSavesAndChangesNothing) {
  const reformat_test::text_lines text = {"", "The committee met on the first day of the month to talk about the",
                                          "plans that were made for the coming year and the work that was to",
                                          "be done by all of the members who had been asked to take part in",
                                          "the effort, and they agreed on a date for the next meeting of all.", ""};
  reformat_test::document_fixture doc(text);
  reformat engine;
  // Control is pressed as a step of its own between the change and OK, so it is down when the
  // sheet handles the button. OK then saves the options and ends the command with 0, without
  // formatting the document.
  const int result = run("AutoFormat Text Options",
                         {set_check(rt_options_text::ID_EDGAR_TAGS, 0),
                          [](HWND) { platform::set_key_down(win::VK_CONTROL, true); }, press(win::IDOK)},
                         [&] { return engine.auto_format(&doc.exchange, RT_NO_LOG); });
  // Released before the checks, so that a failed one cannot leave the key down.
  platform::release_all_keys();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(doc.all(), text);
  EXPECT_NE(settings_text().find("Add EDGAR Tags=0"), std::string::npos);
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(boxes().back().find("Options Saved"), std::string::npos);
}

TEST_F(ReformatOptions, DaruZovuSheetHasThreePlaceholderPages) {
  rt_options_s o{}, before{};
  reformat::options_set_default(&o);
  before = o;
  const int result = run("DaruZovu HTML Options",
                         {[](HWND) {
                            // Visits the pages from the last to the first, so each one is shown at
                            // least once and the sheet ends on page 0. The messages are sent, so
                            // one switch is done before the next begins.
                            for (int i = 2; i >= 0; --i)
                              win::SendMessageA(open_sheet(), win::PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
                          },
                          press(win::IDOK)},
                         [&] { return reformat::html_options_query(&o, 0, 1); });
  EXPECT_EQ(result, 0);
  // OK on these pages returns 0 but stores nothing in the record.
  EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
}

}  // namespace
