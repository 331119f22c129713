// The run record's breakpoint map from the document's line flags, the keys
// of the run commands, pause and stop with and without a run, the debug
// session count and the execution trace dump.
#include "FrameWork/TextEdit/script/tv_script_run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

std::vector<int> breakpoint_lines(const tv_script_run_s& run) {
  std::vector<int> lines;
  const auto* entries = reinterpret_cast<const tv_breakpoint_s*>(run.debugger.breakpoints);
  for (int n = 0; n < run.debugger.breakpoint_count; ++n) {
    EXPECT_EQ(entries[n].first_line, entries[n].last_line);
    lines.push_back(entries[n].first_line);
  }
  return lines;
}

TEST(ScriptRunBreakpoints, OnlyLinesCarryingTheBreakpointFlagAreInTheMap) {
  mapped_data document;
  ASSERT_EQ(insert_text_lines(document, "int a;\nint main() {\n a = 1;\n a = 2;\n return 0;\n}"), 0);
  ASSERT_GE(document.set_line_user_flags(2, TV_LINE_BREAKPOINT), 0);
  ASSERT_GE(document.set_line_user_flags(3, TV_LINE_PAUSED), 0);  // the paused line alone is no breakpoint
  ASSERT_GE(document.set_line_user_flags(5, TV_LINE_BREAKPOINT | TV_LINE_PAUSED), 0);
  tv_script_run_s run;
  ASSERT_EQ(tv_build_breakpoint_map(&document, &run), 0);
  EXPECT_EQ(run.breakpoint_count, 2);
  EXPECT_EQ(breakpoint_lines(run), (std::vector<int>{2, 5}));

  // Toggled off and on again: the map is rebuilt from scratch each time.
  ASSERT_EQ(tv_toggle_line_breakpoint(&document, 2), 0);
  ASSERT_EQ(tv_toggle_line_breakpoint(&document, 0), 0);
  ASSERT_EQ(tv_build_breakpoint_map(&document, &run), 0);
  EXPECT_EQ(breakpoint_lines(run), (std::vector<int>{0, 5}));
  uint16_t flags = 0;
  document.get_line_user_flags(5, &flags);
  EXPECT_EQ(flags, TV_LINE_BREAKPOINT | TV_LINE_PAUSED);  // the other flags are kept

  // No flags left: an empty map.
  tv_toggle_line_breakpoint(&document, 0);
  tv_toggle_line_breakpoint(&document, 5);
  ASSERT_EQ(tv_build_breakpoint_map(&document, &run), 0);
  EXPECT_EQ(run.breakpoint_count, 0);
  EXPECT_EQ(run.debugger.breakpoint_count, 0);
}

TEST(ScriptRunBreakpoints, ManyBreakpointsGrowTheMap) {
  mapped_data document;
  std::string text;
  for (int n = 0; n < 300; ++n) text += (n ? "\n" : "") + std::string("a = 1;");
  ASSERT_EQ(insert_text_lines(document, text), 0);
  std::vector<int> expected;
  for (int line = 0; line < 300; line += 2) {
    ASSERT_GE(document.set_line_user_flags(line, TV_LINE_BREAKPOINT), 0);
    expected.push_back(line);
  }
  tv_script_run_s run;
  ASSERT_EQ(tv_build_breakpoint_map(&document, &run), 0);
  EXPECT_EQ(breakpoint_lines(run), expected);
}

TEST(ScriptRunBreakpoints, BadRequestsGiveTheirCodes) {
  mapped_data document;
  ASSERT_EQ(insert_text_lines(document, "a;\nb;"), 0);
  tv_script_run_s run;
  mem_object* kept = run.breakpoint_memory;
  run.breakpoint_memory = nullptr;
  EXPECT_EQ(tv_build_breakpoint_map(&document, &run), ERROR_CONTEXT);
  run.breakpoint_memory = kept;
  EXPECT_EQ(tv_build_breakpoint_map(nullptr, &run), 0);  // no document: no breakpoints
  EXPECT_LT(tv_toggle_line_breakpoint(&document, 7), 0);  // beyond the document
  EXPECT_LT(tv_toggle_line_breakpoint(&document, -1), 0);
  EXPECT_EQ(document_text(document), "a;\nb;");
}

TEST(ScriptRunKeys, EachRunCommandHasItsKey) {
  struct row {
    int id;
    int while_running;
    int at_start;
  };
  const row rows[] = {
      {SCRIPT_RUN, 0, 0},
      {SCRIPT_RUN_DEBUG, TV_KEY_F5, TV_KEY_F5},
      {SCRIPT_RUN_STEP, TV_KEY_F10, TV_KEY_F10},
      {SCRIPT_RUN_STEP_INTO, TV_KEY_F11, TV_KEY_F11},
      {SCRIPT_RUN_STEP_OUT_BLOCK, TV_KEY_F12, 0},
      {SCRIPT_RUN_STEP_OUT_FUNCTION, TV_KEY_F8, 0},
      {SCRIPT_RUN_FILE, 0, 0},
  };
  for (const row& r : rows) {
    EXPECT_EQ(tv_debug_key_of(r.id), r.while_running) << r.id;
    EXPECT_EQ(tv_debug_start_key_of(r.id), r.at_start) << r.id;
  }
}

TEST(ScriptRunKeys, PauseAndStopWithoutARunAreRefused) {
  tv_script_state().script_run_window = nullptr;
  EXPECT_EQ(tv_script_run_stop(SCRIPT_RUN_PAUSE), TV_SCRIPT_NOT_RUNNING);
  EXPECT_EQ(tv_script_run_stop(SCRIPT_RUN_STOP), TV_SCRIPT_NOT_RUNNING);
  EXPECT_EQ(static_cast<uint32_t>(TV_SCRIPT_NOT_RUNNING), 0x82100000u);
}

TEST(ScriptRunKeys, TheSessionCountKeepsToFourBits) {
  dll_control_s* app = support::app();
  ASSERT_NE(app, nullptr);
  const uint32_t kept = app->isd_mode;
  app->isd_mode = 0x120;
  tv_debug_session_add(1);
  EXPECT_EQ(tv_debug_session_count(), 1);
  for (int n = 0; n < 20; ++n) tv_debug_session_add(1);
  EXPECT_EQ(tv_debug_session_count(), TV_DEBUG_SESSION_LIMIT);
  EXPECT_EQ(app->isd_mode & ~0xFu, 0x120u);  // the other bits are not touched
  for (int n = 0; n < 20; ++n) tv_debug_session_add(-1);
  EXPECT_EQ(tv_debug_session_count(), 0);
  app->isd_mode = kept;
}

TEST(ScriptRunTrace, TheRingIsDumpedOldestFirst) {
  // Written in order: entry (slot 2), statements 10, 11 (slots 3, 0), then
  // 10 again (slot 1), the last written; slot 4 never written.
  sl_trace_ring_entry_s entries[5] = {{11, 1, 1}, {10, 2, 1}, {-1, 0xFFFF, 3}, {10, 1, 1}, {0, 0, 0}};
  int key = 1;
  sl_trace_ring_s ring{&key, entries, 5};
  const std::map<int, std::pair<int, std::string>> sources = {{10, {4, "  a   =  1;"}}, {11, {5, "b = 2;"}}};
  auto source = [&](int statement, int* line, std::string* text) {
    auto found = sources.find(statement);
    if (found == sources.end()) return false;
    *line = found->second.first;
    *text = found->second.second;
    return true;
  };
  std::vector<std::string> lines = tv_trace_dump("t.cx", ring, 1, source);
  EXPECT_EQ(lines, (std::vector<std::string>{"Cadrel Execution Trace Dump: t.cx",
                                             "---- -- :: ====== SCRIPT ENTRY ======", "     4  1 :: a = 1;",
                                             "     5  1 :: b = 2;", "^    4  2 :: a = 1;"}));
  // An empty ring: the heading alone.
  sl_trace_ring_s none{&key, nullptr, 0};
  EXPECT_EQ(tv_trace_dump("t.cx", none, 0, source).size(), 1u);
  // A long source line is cut.
  const std::map<int, std::pair<int, std::string>> wide = {{10, {1, std::string(1000, 'x')}}};
  sl_trace_ring_entry_s one[1] = {{10, 1, 1}};
  sl_trace_ring_s single{&key, one, 1};
  std::vector<std::string> cut = tv_trace_dump("t.cx", single, 0, [&](int, int* line, std::string* text) {
    *line = 1;
    *text = wide.at(10).second;
    return true;
  });
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_LT(cut[1].size(), 300u);
  EXPECT_EQ(cut[1].substr(cut[1].size() - 3), "...");
}

}  // namespace

namespace {

// The key loop of a paused run, on a real message queue; a watchdog timer
// posts the break key so that a broken loop cannot hang the test.
class ScriptDebugKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    make_text_view(300, 200, &window, &view);
    watchdog = win::SetTimer(nullptr, 0, 5000, [](HWND, UINT, win::UINT_PTR, DWORD) {
      watchdog_fired() = true;
      win::PostMessageA(nullptr, WM_SCRIPT_DEBUG_KEY, 0, TV_KEY_BREAK);
    });
    watchdog_fired() = false;
  }
  void TearDown() override {
    win::KillTimer(nullptr, watchdog);
    if (window) win::DestroyWindow(window);
    EXPECT_FALSE(watchdog_fired());
  }
  static bool& watchdog_fired() {
    static bool fired = false;
    return fired;
  }
  HWND window = nullptr;
  text_view* view = nullptr;
  win::UINT_PTR watchdog = 0;
};

TEST_F(ScriptDebugKeys, PostedAndPressedKeysResumeTheRun) {
  struct row {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    int key;
  };
  const row rows[] = {
      {WM_SCRIPT_DEBUG_KEY, 0, TV_KEY_F10, TV_KEY_F10}, {WM_SCRIPT_DEBUG_KEY, 0, TV_KEY_BREAK, TV_KEY_BREAK},
      {win::WM_KEYDOWN, TV_KEY_F5, 0, TV_KEY_F5},       {win::WM_KEYDOWN, TV_KEY_F11, 0, TV_KEY_F11},
      {win::WM_KEYDOWN, TV_KEY_BREAK, 0, TV_KEY_BREAK},
  };
  for (const row& r : rows) {
    win::PostMessageA(window, r.message, r.wparam, r.lparam);
    EXPECT_EQ(tv_debug_get_key(nullptr), r.key) << r.message << " " << r.wparam;
  }
  // Other keys and a key message with a wParam are dispatched, not taken.
  win::PostMessageA(window, win::WM_KEYDOWN, 'A', 0);
  win::PostMessageA(window, WM_SCRIPT_DEBUG_KEY, 1, TV_KEY_F5);
  win::PostMessageA(window, WM_SCRIPT_DEBUG_KEY, 0, TV_KEY_F12);
  EXPECT_EQ(tv_debug_get_key(nullptr), TV_KEY_F12);
}

TEST_F(ScriptDebugKeys, OtherMessagesAreDispatchedWhilePaused) {
  static int dispatched = 0;
  dispatched = 0;
  // A timer stands for a menu command reaching another view: it is only
  // served when the loop dispatches, and it resumes the run.
  win::UINT_PTR timer = win::SetTimer(nullptr, 0, 20, [](HWND, UINT, win::UINT_PTR id, DWORD) {
    if (++dispatched == 3) {
      win::KillTimer(nullptr, id);
      win::PostMessageA(nullptr, WM_SCRIPT_DEBUG_KEY, 0, TV_KEY_F5);
    }
  });
  EXPECT_EQ(tv_debug_get_key(nullptr), TV_KEY_F5);
  EXPECT_EQ(dispatched, 3);
  win::KillTimer(nullptr, timer);
}

TEST_F(ScriptDebugKeys, AQuitStopsTheRunAndIsKept) {
  win::PostQuitMessage(7);
  EXPECT_EQ(tv_debug_get_key(nullptr), TV_KEY_BREAK);
  win::MSG message{};
  ASSERT_TRUE(win::PeekMessageA(&message, nullptr, 0, 0, 1));
  EXPECT_EQ(message.message, static_cast<UINT>(win::WM_QUIT));
  EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
