// Runs of a script view's document through the engine: the logs shown as
// tabs, the debugged run paused on the user-interface thread while timers
// (standing for menu commands) are still served, the keys the run commands
// post while it waits, breakpoints, stop and the session limit.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/TextEdit/script/tv_script_include.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"
#include "Platform/module_path.h"
#include "Platform/piped_process.h"
#include "Platform/user_interface.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

struct shown_tab {
  // The tab title the run asked for.
  std::string name;
  // The number of error messages in the log when the tab was shown, or -1 if no log was passed.
  int errors;
};

// The tabs a run closes and shows, in order.
struct tab_record {
  std::vector<std::string> closed;
  std::vector<shown_tab> shown;
};
// The display callbacks are plain functions without a context argument, so their record is a
// static that SetUp empties for each test.
tab_record& tabs() {
  static tab_record record;
  return record;
}
int record_close(const char* name) {
  tabs().closed.push_back(name);
  return 0;
}
// Counts the errors at once and does not keep the log pointer, which need not outlive the run that
// shows it.
int record_show(class log* source, const char* name, const char*, HWND) {
  tabs().shown.push_back({name, source ? source->get_message_count(LOG_ERROR) : -1});
  return 0;
}
// Lives at namespace scope because its address is handed to the run code and has to stay valid
// from SetUp to TearDown.
const tv_script_log_display_s recording{record_close, record_show};

// What happens at each pause of a debugged run, one step a pause; the step
// runs from a timer, so that only a loop dispatching messages reaches it.
struct pause_steps {
  // Called in order, one for each new pause. When they run out the next pause gets no step and the
  // run waits for the watchdog, so a test needs a step for each pause it expects.
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  // The line of each pause, zero-based, also for pauses that have no step left.
  std::vector<int> paused_lines;
  // Together with the window, the pause dealt with last. The timer ticks many times during one
  // pause and uses this pair to act once.
  int handled_line = -1;
  HWND handled_window = nullptr;
  bool watchdog_fired = false;
};
// Static for the same reason as tabs(): the timer callback has nowhere else to find it.
pause_steps& pauses() {
  static pause_steps p;
  return p;
}

// Runs real scripts from a text view. tv_script_run blocks until the script ends, but a paused run
// dispatches messages, so the fixture's timer fires inside that call and performs the test's next
// step. The steps may therefore capture the test's locals by reference. Log tabs go to the
// recorder and not to a real pane.
class ScriptCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library's script group is registered before any script runs, as the
    // program's start-up does (a run fixes the engine's name table).
    text_view_control::script_register();
    quiet_offscreen_defaults();
    make_text_view(400, 300, &window, &view);
    // Stops here if the view could not be made; TearDown still runs, so it tests the window before
    // destroying it.
    if (HasFatalFailure()) return;
    tabs() = tab_record{};
    pauses() = pause_steps{};
    tv_set_script_log_display(&recording);
    tv_script_state_s& state = tv_script_state();
    state.debug_options = sl_options_s{};
    // Keeps the run from reading stored options over these defaults.
    state.debug_options.loaded = 1;
    state.script_run_window = nullptr;
    kept_isd = support::app()->isd_mode;
    // A count at the limit in this field makes a run refuse to start, so it begins at 0; the
    // previous value is put back in TearDown.
    support::app()->isd_mode = 0;
    // Steps at each pause, and a watchdog that stops a run left waiting.
    step_timer = win::SetTimer(nullptr, 0, 15, [](HWND, UINT, win::UINT_PTR, DWORD) {
      tv_script_state_s& s = tv_script_state();
      pause_steps& p = pauses();
      // Nothing to do while no script runs or while the run is between pauses, when the line is
      // negative.
      if (s.script_run_window == nullptr || s.debug_paused_line < 0) return;
      // This pause has had its step.
      if (p.handled_line == s.debug_paused_line && p.handled_window == s.paused_window) return;
      // Noted before the step is called, so that a tick arriving during the step finds the pause
      // already handled.
      p.handled_line = s.debug_paused_line;
      p.handled_window = s.paused_window;
      p.paused_lines.push_back(s.debug_paused_line);
      // next moves on before the step runs, for the same reason.
      if (p.next < p.steps.size()) p.steps[p.next++]();
    });
    // A run still waiting after 8 seconds is stopped, so the test fails in TearDown instead of
    // hanging the program.
    watchdog = win::SetTimer(nullptr, 0, 8000, [](HWND, UINT, win::UINT_PTR, DWORD) {
      pauses().watchdog_fired = true;
      tv_script_run_stop(SCRIPT_RUN_STOP);
    });
  }
  void TearDown() override {
    // The timers go first; a late tick must not start a step or a stop while the view is being
    // destroyed.
    win::KillTimer(nullptr, step_timer);
    win::KillTimer(nullptr, watchdog);
    tv_set_script_log_display(nullptr);
    support::app()->isd_mode = kept_isd;
    if (window) win::DestroyWindow(window);
    // Checked here for every test of the fixture, so no test has to look at the flag itself.
    EXPECT_FALSE(pauses().watchdog_fired);
  }
  // Inserts the text and then sets the type that decides whether the run commands act on the
  // document; the default is accepted by them, the 6145 used further down is not. It adds to the
  // text already there, so a second load needs the old lines deleted first.
  void load(const std::string& text, uint32_t file_type = 26640) {
    ASSERT_EQ(insert_text_lines(*view->document, text), 0);
    view->document->file_type = file_type;
  }
  static std::vector<std::string> shown_names() {
    std::vector<std::string> names;
    for (const shown_tab& tab : tabs().shown) names.push_back(tab.name);
    return names;
  }
  static std::string left_status() {
    char text[512] = "";
    COLORREF colour = 0;
    status_bar::bar().get_left_message(text, &colour);
    return text;
  }

  HWND window = nullptr;
  text_view* view = nullptr;
  uint32_t kept_isd = 0;
  win::UINT_PTR step_timer = 0, watchdog = 0;
};

const char* const FOUR_STATEMENTS = "int a;\nint main() {\n a = 1;\n a = 2;\n a = 3;\n return 5;\n}";

// All three log tabs of an earlier run are closed at the start, but only the error tab is shown at
// the end, here with no errors in it. Afterwards the view's state and the running window must be
// back at their idle values.
TEST_F(ScriptCommands, APlainRunShowsItsErrorTabEveryTime) {
  load(FOUR_STATEMENTS);
  EXPECT_EQ(tv_script_run(view, SCRIPT_RUN), 5);
  EXPECT_EQ(tabs().closed, (std::vector<std::string>{"Cadrel Errors", "Cadrel Log", "Cadrel Trace"}));
  ASSERT_EQ(shown_names(), (std::vector<std::string>{"Cadrel Errors"}));
  EXPECT_EQ(tabs().shown[0].errors, 0);
  EXPECT_EQ(view->script_state, 0);
  EXPECT_EQ(tv_script_state().script_run_window, nullptr);
  EXPECT_EQ(left_status(), "Ready");
  EXPECT_EQ(document_text(*view->document), FOUR_STATEMENTS);  // a run leaves the text alone
}

// With the option set, a clean run shows no tab, while a script that fails to compile shows the
// error tab and returns a negative code.
TEST_F(ScriptCommands, OnlyErrorsShowTheTabWhenTheOptionIsOn) {
  tv_script_state().debug_options.display_log_only_on_errors = 1;
  load(FOUR_STATEMENTS);
  tv_script_run(view, SCRIPT_RUN);
  EXPECT_TRUE(tabs().shown.empty());
  // A script that does not compile.
  view->document->delete_lines(0, view->document->get_total_lines());
  load("int main() {\n a = ;\n}");
  EXPECT_LT(tv_script_run(view, SCRIPT_RUN), 0);
  ASSERT_EQ(shown_names(), (std::vector<std::string>{"Cadrel Errors"}));
  EXPECT_GT(tabs().shown[0].errors, 0);
}

// The loaded mark alone decides: with it set the changed option survives the call, and without it
// the options are read and the mark is set.
TEST_F(ScriptCommands, TheOptionsAreLoadedOnce) {
  load(FOUR_STATEMENTS);
  tv_script_state().debug_options = sl_options_s{};
  tv_script_state().debug_options.display_log_only_on_errors = 1;
  tv_script_state().debug_options.loaded = 1;  // already read: kept as they are
  EXPECT_EQ(tv_script_run_options(view), 0);
  EXPECT_EQ(tv_script_state().debug_options.display_log_only_on_errors, 1);
  tv_script_state().debug_options = sl_options_s{};
  EXPECT_EQ(tv_script_run_options(view), 0);
  EXPECT_EQ(tv_script_state().debug_options.loaded, 1);
}

// The commands answer 0 for another document type and stop before closing any tab, so the tabs of
// an earlier run stay.
TEST_F(ScriptCommands, OtherDocumentsRunNothing) {
  load(FOUR_STATEMENTS, 6145);
  for (int id : {SCRIPT_RUN, SCRIPT_RUN_DEBUG, SCRIPT_RUN_STEP}) EXPECT_EQ(tv_script_run(view, id), 0);
  EXPECT_EQ(tv_script_break_toggle(view), 0);
  EXPECT_TRUE(tabs().closed.empty());
}

TEST_F(ScriptCommands, AStepStartsADebuggedRunAndThenPostsItsKey) {
  load(FOUR_STATEMENTS);
  // Each starts at a value the test does not expect, so a step that never ran shows up as a
  // failure.
  int pause_result = 1, sessions = -1, state_while = -1;
  bool marker = false;
  pauses().steps = {
      [&] {
        // Paused at the first statement: the run's state, the marker and
        // the commands' answers while it waits.
        state_while = view->script_state;
        sessions = tv_debug_session_count();
        uint16_t flags = 0;
        view->document->get_line_user_flags(2, &flags);
        marker = (flags & TV_LINE_PAUSED) != 0;
        pause_result = tv_script_run_stop(SCRIPT_RUN_PAUSE);
        EXPECT_EQ(tv_script_run(view, SCRIPT_RUN_STEP), 0);  // posts F10
      },
      [&] { tv_script_run(view, SCRIPT_RUN_DEBUG); },  // posts F5: on to the end
  };
  EXPECT_EQ(tv_script_run(view, SCRIPT_RUN_STEP), 5);
  EXPECT_EQ(pauses().paused_lines, (std::vector<int>{2, 3}));
  EXPECT_EQ(state_while, 3);
  EXPECT_EQ(sessions, 1);
  EXPECT_TRUE(marker);
  EXPECT_EQ(pause_result, 0);
  EXPECT_EQ(tv_debug_session_count(), 0);
  // The pause command answered 0 while the run waited; with no run left it reports that nothing is
  // running.
  EXPECT_EQ(tv_script_run_stop(SCRIPT_RUN_PAUSE), TV_SCRIPT_NOT_RUNNING);
  // The markers are gone with the run.
  for (int line = 0; line < view->document->get_total_lines(); ++line) {
    uint16_t flags = 0;
    view->document->get_line_user_flags(line, &flags);
    EXPECT_EQ(flags & TV_LINE_PAUSED, 0) << line;
  }
}

TEST_F(ScriptCommands, AContinueRunsToTheBreakpoints) {
  load(FOUR_STATEMENTS);
  view->caret_line = 4;
  ASSERT_EQ(tv_script_break_toggle(view), 0);
  pauses().steps = {[&] { tv_script_run(view, SCRIPT_RUN_DEBUG); }};
  EXPECT_EQ(tv_script_run(view, SCRIPT_RUN_DEBUG), 5);
  EXPECT_EQ(pauses().paused_lines, (std::vector<int>{4}));
}

TEST_F(ScriptCommands, ABreakpointRequestWhilePausedJoinsTheRun) {
  load(FOUR_STATEMENTS);
  int request_result = 1;
  pauses().steps = {
      [&] {
        // Paused at line 2: a breakpoint asked for on line 4, then continue.
        view->caret_line = 4;
        request_result = tv_script_breakpoint_request(view);
        view->caret_line = 2;
        tv_script_run(view, SCRIPT_RUN_DEBUG);
      },
      [&] { tv_script_run(view, SCRIPT_RUN_DEBUG); },
  };
  EXPECT_EQ(tv_script_run(view, SCRIPT_RUN_STEP), 5);
  EXPECT_EQ(request_result, 0);
  EXPECT_EQ(pauses().paused_lines, (std::vector<int>{2, 4}));
  // With no run there is no map to rebuild; the flag is still toggled.
  view->caret_line = 1;
  EXPECT_EQ(tv_script_breakpoint_request(view), ERROR_CONTEXT);
  uint16_t flags = 0;
  view->document->get_line_user_flags(1, &flags);
  EXPECT_EQ(flags & TV_LINE_BREAKPOINT, TV_LINE_BREAKPOINT);
}

// The stop is accepted with 0, but the run it ends returns a negative code and not main's 5. The
// view goes back to idle and the error tab is still shown.
TEST_F(ScriptCommands, StopEndsAPausedRun) {
  load(FOUR_STATEMENTS);
  pauses().steps = {[&] { EXPECT_EQ(tv_script_run_stop(SCRIPT_RUN_STOP), 0); }};
  EXPECT_LT(tv_script_run(view, SCRIPT_RUN_STEP_INTO), 0);
  EXPECT_EQ(pauses().paused_lines, (std::vector<int>{2}));
  EXPECT_EQ(view->script_state, 0);
  EXPECT_EQ(shown_names(), (std::vector<std::string>{"Cadrel Errors"}));
}

TEST_F(ScriptCommands, ASixteenthDebuggedScriptIsRefused) {
  load(FOUR_STATEMENTS);
  // Sets the count to the limit directly, which spares the test from starting that many scripts.
  // The plain run and the debugged one are both refused with a box, before any tab is closed.
  support::app()->isd_mode = TV_DEBUG_SESSION_LIMIT;
  for (int id : {SCRIPT_RUN, SCRIPT_RUN_DEBUG})
    EXPECT_EQ(tv_script_run(view, id), TV_SCRIPT_NOT_RUNNING) << id;
  EXPECT_NE(platform::ui_last_box_text().find("Too many debug sessions running."), std::string::npos);
  EXPECT_TRUE(tabs().closed.empty());
}

TEST_F(ScriptCommands, ABreakpointIsNotToggledWithASelection) {
  load(FOUR_STATEMENTS);
  view->caret_line = 3;
  view->select_mode = 1;
  EXPECT_EQ(tv_script_break_toggle(view), TV_SCRIPT_NOT_RUNNING);
  view->select_mode = 0;
  uint16_t flags = 0;
  view->document->get_line_user_flags(3, &flags);
  EXPECT_EQ(flags & TV_LINE_BREAKPOINT, 0);
}

// The preprocess returns 0 in all the cases here, so its outcome is read elsewhere: a box when
// there are no errors, the tab when there are, and neither tab nor closing when the host flag is
// off.
TEST_F(ScriptCommands, APreprocessChecksWithoutRunning) {
  dll_control_s* app = support::app();
  const uint64_t kept_flags = app->flags;
  app->flags = kept_flags | TV_IDE_HOST_FLAG;
  load(FOUR_STATEMENTS);
  EXPECT_EQ(tv_script_preprocess(view), 0);
  EXPECT_EQ(tabs().closed, (std::vector<std::string>{"Cadrel Preprocess"}));
  EXPECT_TRUE(tabs().shown.empty());
  EXPECT_NE(platform::ui_last_box_text().find("Preprocess completed without errors."), std::string::npos);
  // Coding errors fill the tab.
  view->document->delete_lines(0, view->document->get_total_lines());
  load("int main() {\n a = ;\n}");
  EXPECT_EQ(tv_script_preprocess(view), 0);
  ASSERT_EQ(shown_names(), (std::vector<std::string>{"Cadrel Preprocess"}));
  EXPECT_GT(tabs().shown[0].errors, 0);
  // Outside the IDE nothing happens.
  tabs() = tab_record{};
  app->flags = kept_flags & ~TV_IDE_HOST_FLAG;
  EXPECT_EQ(tv_script_preprocess(view), 0);
  EXPECT_TRUE(tabs().closed.empty());
  app->flags = kept_flags;
  EXPECT_EQ(document_text(*view->document), "int main() {\n a = ;\n}");
}

TEST_F(ScriptCommands, GoingToAnItemFindsItsLine) {
  dll_control_s* app = support::app();
  const uint64_t kept_flags = app->flags;
  app->flags = kept_flags | TV_IDE_HOST_FLAG;
  load("#define LIMIT 10\nint total;\nint Sum(int a);\nint main() {\n  total = Sum(LIMIT);\n  return total;\n}\n"
       "int Twice(int a) {\n  return a * 2;\n}");
  struct row {
    int column;  // on line 4, "  total = Sum(LIMIT);"
    int definition;
    int code;
    int line, caret_column;
    const char* box;
  };
  const row rows[] = {
      {3, 0, 0, 1, 4, nullptr},                                   // total: its declaration
      {11, 0, 0, 2, 4, nullptr},                                  // Sum: declared
      {11, 1, TV_SCRIPT_NOT_RUNNING, -1, -1, "does not have a body defined."},  // ...with no body
      {16, 0, 0, 0, 8, nullptr},                                  // LIMIT: the define
      {1, 0, TV_SCRIPT_NOT_RUNNING, -1, -1, "Syntax in name of item."},          // on the blanks
  };
  for (const row& r : rows) {
    view->caret_line = 4;
    view->caret_column = r.column;
    // The caret is set again for each row because a successful call moves it.
    EXPECT_EQ(tv_script_go_to_item(view, r.definition), r.code) << r.column << " " << r.definition;
    if (r.code == 0) {
      EXPECT_EQ(view->caret_line, r.line) << r.column;
      EXPECT_EQ(view->caret_column, r.caret_column) << r.column;
    } else {
      EXPECT_NE(platform::ui_last_box_text().find(r.box), std::string::npos) << platform::ui_last_box_text();
    }
  }
  // A defined function's body; a keyword; a name the script does not have.
  view->caret_line = 7;
  view->caret_column = 5;
  EXPECT_EQ(tv_script_go_to_item(view, 1), 0);
  EXPECT_EQ(view->caret_line, 7);
  view->caret_line = 5;
  view->caret_column = 3;
  EXPECT_EQ(tv_script_go_to_item(view, 0), TV_SCRIPT_NOT_RUNNING);
  EXPECT_NE(platform::ui_last_box_text().find("is a keyword"), std::string::npos) << platform::ui_last_box_text();
  view->caret_line = 8;
  // Column 10 is just behind the "a" of "return a * 2;". The name before the caret is taken, and a
  // parameter is not among the items the command finds.
  view->caret_column = 10;
  EXPECT_EQ(tv_script_go_to_item(view, 0), TV_SCRIPT_NOT_RUNNING);
  EXPECT_NE(platform::ui_last_box_text().find("does not exist"), std::string::npos) << platform::ui_last_box_text();
  // Outside the IDE nothing moves.
  app->flags = kept_flags & ~TV_IDE_HOST_FLAG;
  view->caret_line = 4;
  view->caret_column = 3;
  EXPECT_EQ(tv_script_go_to_item(view, 0), 0);
  EXPECT_EQ(view->caret_line, 4);
  app->flags = kept_flags;
}

// Checks the name search on plain text. A caret just past a name still takes it: column 13 is the
// bracket after Sum. An underscore belongs to a name, a number such as 12 is none, and a column
// beyond the end of the line gives an empty name.
TEST(ScriptItems, TheNameUnderTheCaret) {
  struct row {
    const char* line;
    int column;
    const char* name;
  };
  const row rows[] = {{"  total = Sum(LIMIT);", 4, "total"}, {"  total = Sum(LIMIT);", 2, "total"},
                      {"  total = Sum(LIMIT);", 13, "Sum"},  {"a=b_c+1;", 3, "b_c"},
                      {"x = 12;", 5, "" },                   {"", 0, ""},
                      {"f(a)", 40, ""}};
  for (const row& r : rows) EXPECT_EQ(tv_script_item_name(r.line, r.column), r.name) << r.line << " @" << r.column;
}

// The options query is a plain function without captures, so it leaves the proposed path in this
// static.
std::string& proposed_destination() {
  static std::string text;
  return text;
}

// Crunches the saved source, then runs the written file in a separate engine and compares the
// result with main's 5. Both ends of the options dialog are covered through a replaced query: a
// negative answer writes nothing and is returned, 0 accepts the proposal.
TEST_F(ScriptCommands, ACrunchedScriptRunsAsItsSource) {
  dll_control_s* app = support::app();
  const uint64_t kept_flags = app->flags;
  app->flags = kept_flags | TV_IDE_HOST_FLAG;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("cadrel_crunch_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  const std::string source = (folder / "a.cx").string();
  test_files::write_file(source, FOUR_STATEMENTS);
  load(FOUR_STATEMENTS);
  // The document keeps a pointer into this string, so the string must live until the name is reset
  // at the end of the test.
  view->document->current_name = source.c_str();

  // A cancelled dialog writes nothing.
  tv_set_crunch_options_query([](sl_cc_options_s* options) {
    proposed_destination() = options->destination;
    return -1;
  });
  EXPECT_EQ(tv_script_crunch(view), -1);
  // The proposed name is the source's with a "c" added, a.cx becoming a.cxc.
  EXPECT_EQ(proposed_destination(), source + "c");
  EXPECT_FALSE(std::filesystem::exists(source + "c"));

  tv_set_crunch_options_query([](sl_cc_options_s*) { return 0; });
  EXPECT_EQ(tv_script_crunch(view), 0);
  tv_set_crunch_options_query(nullptr);
  const std::string crunched = test_files::read_file(source + "c");
  EXPECT_TRUE(sl_is_crunched(crunched.data(), crunched.size()));
  EXPECT_EQ(crunched.find("a = 2;"), std::string::npos);  // the text is not there in the clear
  // The crunched file runs with the source's result.
  script engine;
  xStringPool pool("test crunched");
  ASSERT_GE(pool.append_from_file((source + "c").c_str()), 0);
  sl_run_s request{};
  request.source = &pool;
  EXPECT_EQ(engine.run(&request), 0);
  // run answers 0 for success; the script's own result is found in the request's return block.
  EXPECT_EQ(request.return_block.integer, 5);
  EXPECT_EQ(document_text(*view->document), FOUR_STATEMENTS);

  view->document->current_name = "";
  app->flags = kept_flags;
  std::filesystem::remove_all(folder);
}

}  // namespace

// Repeats the pause and breakpoint flow through the entry points a user reaches: the menu dispatch
// and the window message. The dispatch passes the run's result on, 5 or the not-running code; the
// message answers handled in place of 0 and passes an error on.
TEST_F(ScriptCommands, TheMenuAndTheDebuggerReachTheRunThroughTheView) {
  load(FOUR_STATEMENTS);
  LRESULT request_answer = 0;
  int pause_answer = 1;
  pauses().steps = {
      [&] {
        // Paused at line 2: the debugger's breakpoint request for line 4
        // through the window, then the menu's continue.
        view->caret_line = 4;
        request_answer = win::SendMessageA(window, WM_SCRIPT_BREAKPOINT_REQUEST, 0, 0);
        view->caret_line = 2;
        pause_answer = view->menu_function_dispatch(SCRIPT_RUN_PAUSE, nullptr, 0, 0);
        view->menu_function_dispatch(SCRIPT_RUN_DEBUG, nullptr, 0, 0);
      },
      [&] { view->menu_function_dispatch(SCRIPT_RUN_DEBUG, nullptr, 0, 0); },
  };
  EXPECT_EQ(view->menu_function_dispatch(SCRIPT_RUN_STEP, nullptr, 0, 0), 5);
  EXPECT_EQ(request_answer, TV_HANDLED);
  EXPECT_EQ(pause_answer, 0);
  EXPECT_EQ(pauses().paused_lines, (std::vector<int>{2, 4}));
  EXPECT_EQ(view->menu_function_dispatch(SCRIPT_RUN_PAUSE, nullptr, 0, 0), TV_SCRIPT_NOT_RUNNING);
  // With no run the request still toggles the caret line's flag and says
  // that no run has a map.
  view->caret_line = 1;
  EXPECT_EQ(win::SendMessageA(window, WM_SCRIPT_BREAKPOINT_REQUEST, 0, 0), ERROR_CONTEXT);
  uint16_t flags = 0;
  view->document->get_line_user_flags(1, &flags);
  EXPECT_EQ(flags & TV_LINE_BREAKPOINT, TV_LINE_BREAKPOINT);
}

// Runs a file chosen by path while the view holds another script. The file's main returns 7, yet
// the call answers 0, and the view's own text stays as it was. Only two tabs are closed here,
// without the trace tab a run of the view's document closes.
TEST_F(ScriptCommands, ARunFileRunsTheChosenFileWithoutItsName) {
  load(FOUR_STATEMENTS);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tv_run_file_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "other.cx").string();
  test_files::write_file(path, "int main() {\n return 7;\n}\n");
  EXPECT_EQ(tv_script_run_path(view, path.c_str()), 0);  // 0 whatever the script answers
  EXPECT_EQ(tabs().closed, (std::vector<std::string>{"Cadrel Errors", "Cadrel Log"}));
  EXPECT_EQ(shown_names(), (std::vector<std::string>{"Cadrel Errors"}));
  EXPECT_EQ(document_text(*view->document), FOUR_STATEMENTS);
  // A missing file is reported and runs nothing.
  tabs() = tab_record{};
  // A file that cannot be read is found out before any tab is closed, so the earlier logs stay.
  EXPECT_LT(tv_script_run_path(view, (folder / "missing.cx").string().c_str()), 0);
  EXPECT_TRUE(tabs().closed.empty());
  std::filesystem::remove_all(folder);
}

TEST(ScriptLogTabs, EachTabHasItsIconAndFont) {
  struct row {
    const char* tab;
    const char* icon;
    const char* font;
  };
  const row rows[] = {{"Cadrel Errors", "CV_CX_ERRORS", nullptr},
                      {"Cadrel Log", "CV_CX_DATA", "Lucida Console"},
                      {"Cadrel Trace", "CV_CX_TRACE", "Lucida Console"}};
  for (const row& r : rows) {
    const tv_script_tab_style_s* style = tv_script_tab_style(r.tab);
    ASSERT_NE(style, nullptr) << r.tab;
    EXPECT_STREQ(style->icon_name, r.icon);
    // A null font in the table means the style names none; the two sides must agree before the
    // names are compared, as a null cannot be compared as a string.
    EXPECT_EQ(style->font_face == nullptr, r.font == nullptr) << r.tab;
    if (r.font != nullptr) EXPECT_STREQ(style->font_face, r.font);
    HICON icon = tv_script_tab_icon(r.icon);
    EXPECT_NE(icon, nullptr) << r.icon;
    // A second request must give the same handle, not a newly loaded icon.
    EXPECT_EQ(tv_script_tab_icon(r.icon), icon) << "loaded once and kept";
  }
  EXPECT_EQ(tv_script_tab_style("Cadrel Preprocess"), nullptr);
}

// The application's open_file for a pause in an include file: the file is
// opened as the edit manager's entry, shown in a view of its own.
struct include_jig {
  // Owns the opened documents. The view windows only borrow them, so each test takes the document
  // out of its view before the jig goes out of scope.
  edit_manager manager;
  std::vector<std::string> asked;
  // The view and the entry of the file opened last; a second opening would overwrite both.
  HWND window = nullptr;
  int index = -1;
};
// The open callbacks carry no context of their own, so a test puts its jig here before a file can
// be opened and clears it when done.
include_jig* include_jig_now = nullptr;

// Stands in for the application's open function: it makes an entry in the edit manager, fills its
// document from the file, and shows it in a new view. The entry must name the view's window, as
// that is how an open file is later found again and not opened twice.
int include_jig_open(void* argument) {
  include_jig& jig = *include_jig_now;
  const auto* request = static_cast<const include_open_request_s*>(argument);
  jig.asked.push_back(request->name);
  if (jig.manager.new_entry(&jig.index) < 0) return ERROR_CONDITION;
  mapped_data* document = jig.manager.get_mapped_data(jig.index);
  document->file_type = static_cast<uint32_t>(request->file_type);
  EXPECT_EQ(insert_text_lines(*document, test_files::read_file(request->name)), 0);
  text_view* included = nullptr;
  make_text_view(300, 200, &jig.window, &included);
  // The view is created with a document of its own and switched to the manager's, so that markers
  // and carets set on the entry are seen in this window.
  win::SendMessageA(jig.window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document));
  jig.manager.get_entry(jig.index, 1)->views[0] = jig.window;
  // The name goes into memory allocated by the document, so it does not depend on the string the
  // caller passed in.
  document->current_name = document->caller_local_alloc_data_a(request->name, 0);
  return 0;
}

TEST_F(ScriptCommands, APauseInAnIncludeFileMovesTheMarkerToItsView) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tv_include_pause_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  test_files::write_file(folder / "inc.cx", "int f() {\n int x;\n x = 1;\n return 0;\n}\n");
  const std::string main_file = (folder / "main.cx").string();
  load("#include \"inc.cx\"\n\nint main() {\n f();\n return 5;\n}");
  // Only the name is needed: main.cx is not written to disk, but its folder is where inc.cx lies.
  view->document->current_name = main_file.c_str();

  include_jig jig;
  ASSERT_EQ(jig.manager.init(), 0);
  include_jig_now = &jig;
  dll_control_s* app = support::app();
  void* kept_manager = app->edit_manager;
  const app_callback kept_open = app->open_file;
  app->edit_manager = &jig.manager;
  app->open_file = include_jig_open;

  // Both start at the wrong answer, so the test fails if the pause in the include is never
  // reached.
  bool main_marked_at_include = true, include_marked = false;
  pauses().steps = {
      [&] { tv_script_run(view, SCRIPT_RUN_STEP_INTO); },  // at " f();": into f
      [&] {
        // Paused in inc.cx: its view has the marker, the script's has none.
        mapped_data* included = jig.manager.get_mapped_data(jig.index);
        uint16_t flags = 0;
        included->get_line_user_flags(tv_script_state().debug_paused_line, &flags);
        include_marked = (flags & TV_LINE_PAUSED) != 0;
        // Assumed clear, then set again by any marked line in the script's own document.
        main_marked_at_include = false;
        for (int line = 0; line < view->document->get_total_lines(); ++line) {
          view->document->get_line_user_flags(line, &flags);
          if (flags & TV_LINE_PAUSED) main_marked_at_include = true;
        }
        tv_script_run(view, SCRIPT_RUN_DEBUG);
      },
  };
  EXPECT_EQ(tv_script_run(view, SCRIPT_RUN_STEP), 5);
  ASSERT_EQ(jig.asked.size(), 1u) << "the include file is opened once";
  EXPECT_EQ(std::filesystem::path(jig.asked[0]).filename(), "inc.cx");
  ASSERT_GE(pauses().paused_lines.size(), 2u);
  EXPECT_TRUE(include_marked);
  EXPECT_FALSE(main_marked_at_include);
  // The run's end clears the include's marker too.
  mapped_data* included = jig.manager.get_mapped_data(jig.index);
  for (int line = 0; line < included->get_total_lines(); ++line) {
    uint16_t flags = 0;
    included->get_line_user_flags(line, &flags);
    EXPECT_EQ(flags & TV_LINE_PAUSED, 0) << line;
  }

  // The application's own manager and callback come back before the jig ends, as the record would
  // otherwise point to a local.
  app->edit_manager = kept_manager;
  app->open_file = kept_open;
  include_jig_now = nullptr;
  // Takes the document out of the view before the window is destroyed; the document belongs to the
  // jig's manager.
  win::SendMessageA(jig.window, WM_SET_MAP_CLASS, 0, 0);
  win::DestroyWindow(jig.window);
  view->document->current_name = "";
  std::filesystem::remove_all(folder);
}

// The frame's open function for the go-to test: the file opened as the
// edit manager's entry in a view of its own (as include_jig_open does).
int include_jig_frame_open(const char* name, int, int) {
  // Wraps the frame's plain arguments in the request form, so both tests open files through the
  // same code.
  include_open_request_s request{name, 26640, 0};
  return include_jig_open(&request);
}

TEST_F(ScriptCommands, AnItemInAnIncludeFileIsShownInItsView) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tv_include_item_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  test_files::write_file(folder / "inc.cx", "int spare;\n\nint helper() {\n return 1;\n}\n");
  const std::string main_file = (folder / "main.cx").string();
  load("#include \"inc.cx\"\nint main() {\n return helper();\n}");
  view->document->current_name = main_file.c_str();

  dll_control_s* app = support::app();
  const uint64_t kept_flags = app->flags;
  void* kept_manager = app->edit_manager;
  void* kept_frame = app->frame;
  app->flags = kept_flags | TV_IDE_HOST_FLAG;
  // Without the edit manager and the frame the item cannot be shown.
  app->edit_manager = nullptr;
  view->caret_line = 2;
  view->caret_column = 9;  // on "helper"
  EXPECT_EQ(tv_script_go_to_item(view, 1), ERROR_CONTEXT);

  include_jig jig;
  ASSERT_EQ(jig.manager.init(), 0);
  include_jig_now = &jig;
  frame_window_s frame{};
  // The rest of the frame is zero; opening the file is what this test needs from it.
  frame.open_file_callback = include_jig_frame_open;
  app->edit_manager = &jig.manager;
  app->frame = &frame;
  EXPECT_EQ(tv_script_go_to_item(view, 1), 0);
  ASSERT_EQ(jig.asked.size(), 1u);
  text_view* included = text_view::from_window(jig.window);
  ASSERT_NE(included, nullptr);
  EXPECT_EQ(included->caret_line, 2);
  EXPECT_EQ(included->caret_column, 4);
  EXPECT_EQ(view->caret_line, 2) << "the script's own caret stays";
  // Open already: the same view, no second opening.
  included->move_caret(0, 0, 0);
  EXPECT_EQ(tv_script_go_to_item(view, 0), 0);
  EXPECT_EQ(jig.asked.size(), 1u);
  EXPECT_EQ(included->caret_line, 2);

  app->flags = kept_flags;
  app->edit_manager = kept_manager;
  app->frame = kept_frame;
  include_jig_now = nullptr;
  win::SendMessageA(jig.window, WM_SET_MAP_CLASS, 0, 0);
  win::DestroyWindow(jig.window);
  view->document->current_name = "";
  std::filesystem::remove_all(folder);
}

// CadrelBasic's output and exit code for a script file; empty when the
// program is not built beside these tests.
struct basic_run_s {
  // True only after a normal end of the program. A program that is not there, fails to start, ends
  // otherwise or runs out of time leaves it false.
  bool ran = false;
  std::string output;
  int exit_code = -1;
};
// Starts the console program on a file and gathers its output until it ends, for at most 30
// seconds. The program is looked for relative to the test program's own folder.
basic_run_s run_in_basic(const std::string& file) {
  basic_run_s run;
  const std::filesystem::path basic =
      std::filesystem::path(platform::program_link()).parent_path() / "../../Applications/Console/CadrelBasic";
  if (!std::filesystem::exists(basic)) return run;
  platform::piped_process process;
  if (!platform::start_piped_process(basic.string().c_str(), {"CadrelBasic", file}, nullptr, &process)) return run;
  // A steady clock, so that a change of the system time neither shortens nor extends the wait.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int state = 0;
  while (std::chrono::steady_clock::now() < until) {
    // Read in each round, so that the child does not block on a full pipe while this loop waits
    // for it to end.
    platform::read_piped_output(&process, &run.output, 1 << 20);
    state = platform::piped_process_state(&process, &run.exit_code);
    if (state != 0 && process.output_ended) break;
    // The program has ended but its output is not yet marked as ended: one more read picks up what
    // it wrote between the read above and its exit.
    if (state != 0) platform::read_piped_output(&process, &run.output, 1 << 20);
    if (state != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  platform::release_piped_process(&process);
  // State 0 is still running, as after the time limit, so it does not count as a run.
  run.ran = state == 1;
  return run;
}

// Compares a whole run of the crunched file with that of its source: same output, same exit code.
// The script adds 1 + 4 + 9 + 16, hence the 30 in the expected line.
TEST_F(ScriptCommands, ACrunchedFileRunsInCadrelBasicAsItsSource) {
  const char* const text =
      "int total;\nint main() {\n  int i;\n  for (i = 1; i <= 4; i++) {\n    total += i * i;\n  }\n"
      "  AddMessage(\"squares add up to %d\", total);\n  return 0;\n}\n";
  dll_control_s* app = support::app();
  const uint64_t kept_flags = app->flags;
  app->flags = kept_flags | TV_IDE_HOST_FLAG;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("cadrel_crunch_basic_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  const std::string source = (folder / "a.cx").string();
  test_files::write_file(source, text);
  load(text);
  view->document->current_name = source.c_str();
  tv_set_crunch_options_query([](sl_cc_options_s*) { return 0; });
  EXPECT_EQ(tv_script_crunch(view), 0);
  tv_set_crunch_options_query(nullptr);
  view->document->current_name = "";
  app->flags = kept_flags;

  // The runs keep their settings and data in the scratch folder.
  const char* kept_config = std::getenv("XDG_CONFIG_HOME");
  const char* kept_data = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may overwrite or release the text that getenv pointed to.
  const std::string config = kept_config ? kept_config : "", data = kept_data ? kept_data : "";
  setenv("XDG_CONFIG_HOME", (folder / "config").string().c_str(), 1);
  setenv("XDG_DATA_HOME", (folder / "data").string().c_str(), 1);
  // Both runs come before the variables are put back, as the started programs take them from this
  // process.
  const basic_run_s plain = run_in_basic(source), crunched = run_in_basic(source + "c");
  // A variable that was not set is removed again; an empty value would not be the same.
  if (kept_config) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  if (kept_data) setenv("XDG_DATA_HOME", data.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(folder);
  // The skip leaves the test at once, so it stands after the environment is restored and the
  // folder removed.
  if (!plain.ran) GTEST_SKIP() << "CadrelBasic is not built beside the tests";
  EXPECT_NE(plain.output.find("squares add up to 30"), std::string::npos) << plain.output;
  // If the program ran the source it must run the crunched file too; this is a failure, not a
  // reason to skip.
  ASSERT_TRUE(crunched.ran);
  EXPECT_EQ(crunched.output, plain.output);
  EXPECT_EQ(crunched.exit_code, plain.exit_code);
}

// The dialog is cancelled by a posted command from the queued step, and the cancel comes back as
// the call's result before any tab is closed. A document of another type answers 0 without a
// dialog, so no step is needed for it.
TEST_F(ScriptCommands, ACancelledRunFileDialogRunsNothing) {
  load(FOUR_STATEMENTS);
  modal_steps::reset();
  modal_steps::driver().steps = {
      {"Run Script File...", [](HWND dialog) { win::PostMessageA(dialog, win::WM_COMMAND, win::IDCANCEL, 0); }}};
  const int result = modal_steps::run_queued([&] { return tv_script_run_file(view); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(tabs().closed.empty());
  // Other documents open no dialog.
  view->document->file_type = 6145;
  EXPECT_EQ(tv_script_run_file(view), 0);
}
