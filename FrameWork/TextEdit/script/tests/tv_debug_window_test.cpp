// The debug information window in a real frame's tool pane (opened,
// shown again, closed, filled at a pause) and the variable value views its
// lines open, offscreen with every modal loop under a watchdog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/TextEdit/script/tv_debug_window.h"
#include "FrameWork/TextEdit/script/tv_value_views.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// Reads a control's text through a buffer larger than the longest text these tests display: a
// string view shows at most 65520 characters, so 70000 bytes leave room for the terminator and the
// buffer itself never does the cutting. The buffer starts empty, so a control without text gives
// an empty string.
std::string control_text(HWND dialog, int id) {
  char text[70000] = "";
  win::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Asks the status window for its line array by message and copies the labels out, so the result
// stays usable after the window is refilled or destroyed. A window that answers null gives an
// empty list, which the paused-run test reads as "nothing seen yet".
std::vector<std::string> array_labels(HWND window) {
  std::vector<std::string> labels;
  auto* array = reinterpret_cast<status_array*>(win::SendMessageA(window, status_window::SW_GET_ARRAY, 0, 0));
  if (array == nullptr) return labels;
  for (const sw_entry_s& entry : array->entries) labels.push_back(entry.label);
  return labels;
}

// Compares whole labels, not parts of them: "Stack:" is found only with its colon.
bool debug_has(const std::vector<std::string>& list, const std::string& item) {
  for (const std::string& entry : list)
    if (entry == item) return true;
  return false;
}

// Finds the tab of a window in the strip of the tool pane, or -1 when there is no strip or no tab
// for it. The pane is read from the application record on each call, because the fixture clears
// that field and opening the debug window sets it.
int debug_tab_index(HWND window) {
  HWND pane = support::app()->hwMgmtView;
  auto strip = reinterpret_cast<HWND>(win::SendMessageA(pane, WM_GET_CONTAINER_WINDOW, 258, 0));
  if (strip == nullptr) return -1;
  const LRESULT found = win::SendMessageA(strip, TM_FIND_ENTRY, 0, reinterpret_cast<LPARAM>(window));
  // The answer packs a flag and an index: 0x20000003 gives tab 3, while a plain 3 without the
  // 0x20000000 bit gives -1. The sign is tested first because a negative answer such as -1 has
  // that bit set too and would pass as an index of 0xFFFFF.
  return found >= 0 && (found & 0x20000000) ? static_cast<int>(found & 0xFFFFF) : -1;
}

// The MDI classes an earlier test of this program left registered: the
// frame registers its own.
void forget_mdi_classes() {
  mdi_window_class_s* classes = mdi_window_classes();
  for (int i = 0; i < MDI_WINDOW_CLASS_COUNT; i++) {
    // A slot without an atom has no registration to take back.
    if (!classes[i].atom) continue;
    win::UnregisterClassA(classes[i].name, frame_module::instance());
    // Clearing the atom and the name together marks the slot as unregistered, so a second pass
    // skips it and the frame can register the class anew.
    classes[i].atom = 0;
    classes[i].name[0] = 0;
  }
}

// Gives each test a real frame, a text view and the process-wide script state with neither a tool
// pane nor a debug window. The tests drive the window through the view's command or through the
// tv_debug_window functions, and TearDown takes everything down in the reverse direction.
class DebugWindow : public mdi_jig::real_frame_fixture {
 protected:
  void SetUp() override {
    // Runs before the base SetUp, which registers the frame's classes; done afterwards it would
    // take away the classes the new frame has just registered.
    forget_mdi_classes();
    real_frame_fixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be asked for here before anything is built on the frame.
    if (HasFatalFailure()) return;
    dialog_module::register_window_classes();
    // The library's script group is registered before any script runs, as the
    // program's start-up does (a run fixes the engine's name table).
    text_view_control::script_register();
    quiet_offscreen_defaults();
    // The tool pane's library runs on the program's record, as in the IDE.
    html_tools::keep_app_record(support::app());
    // Handles kept from an earlier test would name windows of a frame that is gone; with both
    // fields null the first open has to make its own pane and window.
    support::app()->hwMgmtView = nullptr;
    tv_script_state().debug_window = nullptr;
    make_text_view(400, 300, &window, &view);
  }
  void TearDown() override {
    // The key state outlives a test. Left held, Shift would turn the next test's open command into
    // a close.
    win::set_key_state(win::VK_SHIFT, false);
    // The debug window goes first, while its pane, the view and the application record it works
    // with still exist; the frame goes last.
    tv_debug_window_close();
    if (window) win::DestroyWindow(window);
    html_tools::keep_app_record(nullptr);
    real_frame_fixture::TearDown();
  }
  HWND window = nullptr;
  text_view* view = nullptr;
};

// Walks the command through its toggle: open, open again without effect, close, then the Shift
// variant. The same call, script_view_debug, opens or closes depending on whether a window exists
// and whether Shift is down.
TEST_F(DebugWindow, TheCommandOpensTheDebugTabAndClosesIt) {
  // On a failure the text of the last message box, if there was one, is printed as the reason.
  ASSERT_EQ(view->script_view_debug(), 0) << (test_boxes::box_texts().empty() ? "" : test_boxes::box_texts().back());
  HWND debug = tv_debug_window();
  ASSERT_NE(debug, nullptr);
  char name[64] = "";
  win::GetClassNameA(debug, name, sizeof name);
  EXPECT_STREQ(name, "status_window");
  EXPECT_GE(debug_tab_index(debug), 0) << "the pane shows a \"Debug\" tab for it";
  auto strip = reinterpret_cast<HWND>(win::SendMessageA(support::app()->hwMgmtView, WM_GET_CONTAINER_WINDOW, 258, 0));
  // With 1 as the first argument the strip looks the tab up by its title; debug_tab_index passes 0
  // to look it up by window. Both must find an entry.
  EXPECT_GE(win::SendMessageA(strip, TM_FIND_ENTRY, 1, reinterpret_cast<LPARAM>("Debug")), 0);
  // Opening an open window keeps it.
  EXPECT_EQ(tv_debug_window_open(), 0);
  EXPECT_EQ(tv_debug_window(), debug);
  // The command again closes it.
  EXPECT_EQ(view->script_view_debug(), 0);
  // The old handle is checked as well as the stored one: the window must be destroyed, not just
  // hidden or forgotten.
  EXPECT_FALSE(win::IsWindow(debug));
  EXPECT_EQ(tv_debug_window(), nullptr);
  // Shift held closes, and does not open a closed one.
  ASSERT_EQ(view->script_view_debug(), 0);
  // The reopened window has a new handle, so it is read again before the Shift checks compare
  // against it.
  debug = tv_debug_window();
  // Shift stays down for both calls below. The first finds a window and closes it; the second
  // finds none and must leave it so. TearDown releases the key.
  win::set_key_state(win::VK_SHIFT, true);
  EXPECT_EQ(view->script_view_debug(), 0);
  EXPECT_FALSE(win::IsWindow(debug));
  EXPECT_EQ(view->script_view_debug(), 0);
  EXPECT_EQ(tv_debug_window(), nullptr);
}

// The window can go without tv_debug_window_close being called, for instance with its pane.
// tv_debug_window must then answer null, not the dead handle, and the command must see a closed
// window and open a new one.
TEST_F(DebugWindow, AWindowDestroyedElsewhereIsForgotten) {
  ASSERT_EQ(tv_debug_window_open(), 0);
  HWND debug = tv_debug_window();
  win::DestroyWindow(debug);
  EXPECT_EQ(tv_debug_window(), nullptr);
  debug_pause_s pause;
  // Filling without a window is answered with ERROR_EOD, so a pause with the window closed is told
  // apart from a successful fill of 0.
  EXPECT_EQ(tv_debug_window_fill(pause, debug_script_state_s{}), ERROR_EOD);
  // The command then opens a new one.
  EXPECT_EQ(view->script_view_debug(), 0);
  EXPECT_NE(tv_debug_window(), nullptr);
}

TEST_F(DebugWindow, APaneWithoutRoomOrAnswerOpensNothing) {
  // A stand-in pane answering the view counts and the new view.
  HWND pane = win::CreateWindowExA(0, mdi_jig::VIEW_CLASS, "pane", win::WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                                   nullptr, nullptr, nullptr);
  ASSERT_NE(pane, nullptr);
  support::app()->hwMgmtView = pane;
  struct row {
    LRESULT most, count, added;
    int result;
  };
  // With 4 of 4 views the pane is full and the answer is ERROR_OVERFLOW. With 0 of 0 the count
  // also equals the maximum, yet ERROR_CONDITION is expected, so a zero maximum is not treated as
  // a full pane. With 1 of 4 there is room, but the add answers 0, no window.
  const row rows[] = {
      {4, 4, 0, ERROR_OVERFLOW},   // full
      {0, 0, 0, ERROR_CONDITION},  // no maximum
      {4, 1, 0, ERROR_CONDITION},  // no window made
  };
  for (const row& r : rows) {
    mdi_jig::answers()[{pane, WM_MDI_GET_MAX_VIEW_COUNT}] = r.most;
    mdi_jig::answers()[{pane, WM_MDI_GET_VIEW_COUNT}] = r.count;
    mdi_jig::answers()[{pane, WM_MDI_ADD_VIEW}] = r.added;
    EXPECT_EQ(tv_debug_window_open(), r.result) << r.most << " " << r.count;
    EXPECT_EQ(tv_debug_window(), nullptr);
  }
  support::app()->hwMgmtView = nullptr;
  win::DestroyWindow(pane);
}

// Runs a script in step mode with the debug window open. tv_script_run does not return until the
// script ends, so what the window shows at the pause is read from a timer that the waiting run
// still dispatches; that timer then lets the run go on.
TEST_F(DebugWindow, APausedRunFillsTheOpenWindow) {
  ASSERT_EQ(insert_text_lines(*view->document, "int a;\nint main() {\n a = 1;\n a = 2;\n return 5;\n}"), 0);
  // The run commands do nothing for a document of another type, so the type is set before the run.
  view->document->file_type = TV_SCRIPT_FILE_TYPE;
  tv_script_state().debug_options = sl_options_s{};
  // Marked as loaded, the default options are used as they stand and the run does not read stored
  // ones over them.
  tv_script_state().debug_options.loaded = 1;
  tv_script_state().script_run_window = nullptr;
  ASSERT_EQ(tv_debug_window_open(), 0);
  HWND debug = tv_debug_window();

  // The timer callbacks are plain functions without captures, so what they read and write is
  // static. Statics keep their values when the test is repeated in one process, hence the resets
  // below.
  static std::vector<std::string> seen;
  static HWND notified;
  static bool watchdog_fired;
  seen.clear();
  notified = nullptr;
  watchdog_fired = false;
  static HWND debug_seen;
  debug_seen = debug;
  const win::UINT_PTR step = win::SetTimer(nullptr, 0, 15, [](HWND, UINT, win::UINT_PTR, DWORD) {
    // A negative line means that no run is paused. A filled list means the pause has been read
    // already, so the labels are taken from the first pause only.
    if (tv_script_state().debug_paused_line < 0 || !seen.empty()) return;
    seen = array_labels(debug_seen);
    notified = status_window::from_window(debug_seen)->notify_window;
    // Given while the run is paused, the debug command continues it and does not start a second
    // one. It comes last, because the labels and the notify window must be read while the script
    // still stands in main.
    tv_script_run(text_view::from_window(tv_script_state().script_run_window), SCRIPT_RUN_DEBUG);
  });
  // Without this a run left at a pause would hang the test program; after 8 seconds it is stopped
  // and the flag fails the test.
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, [](HWND, UINT, win::UINT_PTR, DWORD) {
    watchdog_fired = true;
    tv_script_run_stop(SCRIPT_RUN_STOP);
  });
  tv_set_script_log_display(nullptr);
  // Log tabs are swallowed by two functions that answer 0. The struct is handed over by address,
  // so the setting is put back to null below before the struct goes out of scope.
  const tv_script_log_display_s quiet{[](const char*) { return 0; },
                                      [](class log*, const char*, const char*, HWND) { return 0; }};
  tv_set_script_log_display(&quiet);
  // Returns only after the timer has continued the run, with the value main returns.
  EXPECT_EQ(tv_script_run(view, SCRIPT_RUN_STEP), 5);
  tv_set_script_log_display(nullptr);
  win::KillTimer(nullptr, step);
  win::KillTimer(nullptr, dog);
  EXPECT_FALSE(watchdog_fired);
  EXPECT_TRUE(debug_has(seen, "Cadrel Debug Information"));
  // Paused inside main: its own block with the stack.
  EXPECT_TRUE(debug_has(seen, "Globals"));
  EXPECT_TRUE(debug_has(seen, "Locals"));
  EXPECT_TRUE(debug_has(seen, "Stack:"));
  // Its lines go to the paused document's view.
  EXPECT_EQ(notified, window);
}

// ---- The value views ----

// A progress window that reports a cancel from a given row on.
struct cancelling_progress : progress {
  // 0 stands for a run without a cancel. With 512, reports below 512 answer 0 and go on, and the
  // report of 512 and later ones answer the code.
  int cancel_at = 0;
  int code = ERROR_CANCEL;
  int update(int done, int total) override {
    (void)total;
    return cancel_at > 0 && done >= cancel_at ? code : 0;
  }
};
// The factory handed to the value views takes no argument, so the test leaves its progress object
// here for make_cancelling to return. It points to a local of the test and is valid only while
// that local lives.
cancelling_progress* made_progress = nullptr;
progress* make_cancelling() { return made_progress; }

// Tests the value dialogs without a frame or a running script. Variables are put straight into the
// global pool of the fixture's own engine, and a dialog is opened by sending the text view the
// same click message a debug line sends. Each test has a new engine, so entry names and indexes
// start afresh.
class ValueViews : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_module::register_window_classes();
    quiet_offscreen_defaults();
    make_text_view(400, 300, &window, &view);
    modal_steps::reset();
  }
  void TearDown() override {
    // The factory is process-wide and is withdrawn here too, because a test that stops at a fatal
    // assertion does not reach its own clean-up.
    tv_set_value_view_progress(nullptr);
    if (window) win::DestroyWindow(window);
  }
  variable_pool* pool() { return engine.global_pool(); }
  // Adds a variable and writes its storage class and raw 64 bits directly into the record, with no
  // conversion on the way. That lets a test store 0xFFFF in a short or the bit pattern of a
  // double. Returns the entry's index in the pool.
  int scalar(const char* name, uint32_t storage, int type, int64_t value) {
    const int entry = pool()->add(name, static_cast<uint32_t>(type));
    vp_entry_s* record = pool()->get_record(entry);
    record->class_word = storage;
    record->value.integer = value;
    return entry;
  }
  // Creates an array from its axis sizes. A size of 0 makes a growing axis: {3, 2} is a fixed
  // table of 3 rows and 2 columns, {0, 2} a table whose rows grow.
  int array(const char* name, int type, std::vector<int> sizes) {
    const int entry = pool()->add(name, static_cast<uint32_t>(type));
    vp_subscript_s shape{};
    for (int size : sizes) {
      // The flag and the size must land on the same axis, so the count is raised only in the next
      // statement.
      shape.axis_flags[shape.count] = size ? VP_AXIS_SIZED : VP_AXIS_GROWING;
      shape.index[shape.count++] = size;
    }
    EXPECT_EQ(pool()->create_array(pool()->get_record(entry), &shape), 0);
    return entry;
  }
  // Writes one cell; the index list must have as many entries as the array has axes, as {2, 1} for
  // a table.
  void store(int entry, std::vector<int> where, int64_t value) {
    vp_subscript_s at{};
    for (int index : where) at.index[at.count++] = index;
    EXPECT_GE(pool()->set_value(entry, &at, value), 0);
  }
  // The click record of a variable line.
  static sw_click_s click_of(variable_pool* on, int index) {
    sw_click_s record{};
    // The receiver checks the size: a record that gives a smaller one is ignored, as the test of
    // bad records shows.
    record.size = sizeof record;
    record.signed_slots[0] = index;
    record.pointers[0] = on;
    return record;
  }
  // Sends the line's message to the view; the dialog of `caption` is read
  // by `look` and closed.
  void open_value_view(int entry, const char* caption, const std::function<void(HWND)>& look) {
    // The record is a local, which is enough because the send returns only after the dialog is
    // closed. For the same reason look may capture the caller's variables by reference.
    sw_click_s record = click_of(pool(), entry);
    modal_steps::reset();
    modal_steps::driver().steps = {{caption, [look](HWND dialog) {
                                      look(dialog);
                                      // Posted, not sent, so that the step returns first and the
                                      // dialog's own loop then handles the OK.
                                      win::PostMessageA(dialog, win::WM_COMMAND, win::IDOK, 0);
                                    }}};
    modal_steps::run_queued([&] {
      return static_cast<int>(
          win::SendMessageA(window, status_window::SW_CLICK, 0, reinterpret_cast<LPARAM>(&record)));
    });
  }

  script engine;
  HWND window = nullptr;
  text_view* view = nullptr;
};

TEST_F(ValueViews, EachScalarClassOpensItsDialog) {
  struct row {
    uint32_t storage;
    int type;
    int64_t value;
    const char* caption;
    const char* size;
    const char* decimal;
    const char* hexadecimal;
  };
  double real = 2.5;
  int64_t real_bits = 0;
  // The pool slot is written as an integer, so the double goes in by its bits; a plain conversion
  // would store 2.
  std::memcpy(&real_bits, &real, sizeof real);
  // The type, not the stored 64 bits, decides the display. 0xFFFF in a short is read as signed 16
  // bits, -1, with four hexadecimal digits; -5 in an int gives 0xFFFFFFFB; 64-bit values are split
  // into two groups of eight digits. A char adds its character, with a dot for the unprintable 10.
  // An empty column means that the control shows no text.
  const row rows[] = {
      {VP_CLASS_INTEGER, VP_TYPE_CHAR, 10, "Inspect Numeric Type Value", "8 bits", "10   .", "0x0A"},
      {VP_CLASS_INTEGER, VP_TYPE_CHAR, 'A', "Inspect Numeric Type Value", "8 bits", "65   A", "0x41"},
      {VP_CLASS_INTEGER, VP_TYPE_SHORT, 0xFFFF, "Inspect Numeric Type Value", "16 bits", "-1", "0xFFFF"},
      {VP_CLASS_INTEGER, VP_TYPE_INT, -5, "Inspect Numeric Type Value", "32 bits", "-5", "0xFFFFFFFB"},
      {VP_CLASS_INTEGER, VP_TYPE_LONG, -2, "Inspect Numeric Type Value", "64 bits", "-2", "0xFFFFFFFF FFFFFFFE"},
      {VP_CLASS_INTEGER, VP_TYPE_QWORD, -1, "Inspect Numeric Type Value", "64 bits", "18446744073709551615",
       "0xFFFFFFFF FFFFFFFF"},
      {VP_CLASS_FLOAT, VP_TYPE_FLOAT, real_bits, "Inspect Floating Point Value", "64 bits", "2.5000000000000000", ""},
      {VP_CLASS_HANDLE, VP_TYPE_HANDLE, 0, "Inspect Handle Value", "", "0x00000000   (unknown)", ""},
  };
  int n = 0;
  for (const row& r : rows) {
    // The names run v0, v1 and so on, so each row has an entry of its own; the check below uses n
    // - 1 because n has moved on by then.
    const int entry = scalar(("v" + std::to_string(n++)).c_str(), r.storage, r.type, r.value);
    std::string size, decimal, hexadecimal, name, type;
    open_value_view(entry, r.caption, [&](HWND dialog) {
      name = control_text(dialog, TVI_NAME);
      type = control_text(dialog, TVI_TYPE);
      size = control_text(dialog, TVI_SIZE);
      decimal = control_text(dialog, TVI_VALUE);
      hexadecimal = control_text(dialog, TVI_SECOND_VALUE);
    });
    EXPECT_EQ(name, "v" + std::to_string(n - 1)) << r.caption;
    EXPECT_EQ(type, debug_type_name(r.type));
    EXPECT_EQ(size, r.size) << type;
    EXPECT_EQ(decimal, r.decimal) << type;
    EXPECT_EQ(hexadecimal, r.hexadecimal) << type;
  }
}

// Covers the records that must be turned down: a short size, a negative index, no pool, an index
// past the entries, and a class that has no value view. The message is still answered as handled,
// and no modal step is queued here that would close a dialog.
TEST_F(ValueViews, BadRecordsAndOtherClassesOpenNothing) {
  const int entry = scalar("count", VP_CLASS_INTEGER, VP_TYPE_INT, 1);
  const int object = scalar("thing", VP_CLASS_OBJECT, VP_TYPE_CLASS, 0);
  sw_click_s short_record = click_of(pool(), entry);
  short_record.size = 80;
  const sw_click_s records[] = {short_record, click_of(pool(), -1), click_of(nullptr, entry),
                                click_of(pool(), 999), click_of(pool(), object)};
  for (const sw_click_s& record : records) {
    // No dialog opens: the answer comes back at once.
    EXPECT_EQ(win::SendMessageA(window, status_window::SW_CLICK, 0, reinterpret_cast<LPARAM>(&record)), TV_HANDLED);
  }
  EXPECT_EQ(tv_value_view_template(VP_CLASS_SYMBOL), nullptr);
}

// Pins the limit from both sides: 65520 characters are shown whole without a note, 70000 are cut
// to the first 65520 with the note. The size line gives the full length in both cases, so the cut
// is in the display and not in the variable.
TEST_F(ValueViews, ALongStringIsShownInPartWithTheNote) {
  struct row {
    size_t length;
    const char* note;
    size_t shown;
  };
  const row rows[] = {{65520, "", 65520}, {70000, "String is too large to display completely.", 65520}};
  int n = 0;
  for (const row& r : rows) {
    const int entry = pool()->add(("s" + std::to_string(n++)).c_str(), VP_TYPE_STRING);
    const std::string text(r.length, 'x');
    ASSERT_GE(pool()->set_value(entry, nullptr, text.c_str(), static_cast<int>(text.size())), 0);
    std::string note, size, value;
    open_value_view(entry, "Inspect String Value", [&](HWND dialog) {
      note = control_text(dialog, TVI_NOTE);
      size = control_text(dialog, TVI_SIZE);
      value = control_text(dialog, TVI_VALUE);
    });
    EXPECT_EQ(note, r.note) << r.length;
    // rfind from position 0 is a test of the beginning; the text after the bracket is left
    // unchecked.
    EXPECT_EQ(size.rfind(std::to_string(r.length) + " characters (", 0), 0u) << size;
    EXPECT_EQ(value.size(), r.shown);
  }
}

TEST_F(ValueViews, AWideStringIsShownAsAnsiText) {
  const int entry = pool()->add("wide", VP_TYPE_WSTRING);
  const char16_t text[] = u"x\u20ACy\u4E00";
  // The length is 4 characters, not 8 bytes, and the size line below counts the same way.
  ASSERT_GE(pool()->set_value(entry, nullptr, text, 4), 0);
  std::string value, size, type;
  open_value_view(entry, "Inspect String Value", [&](HWND dialog) {
    value = control_text(dialog, TVI_VALUE);
    size = control_text(dialog, TVI_SIZE);
    type = control_text(dialog, TVI_TYPE);
  });
  // The euro sign has its Windows-1252 byte; a character without one is '?'.
  EXPECT_EQ(value, "x\x80y?");
  EXPECT_EQ(size.rfind("4 characters (", 0), 0u) << size;
  EXPECT_EQ(type, "wstring");
}

// Changes the display mode from inside the open dialog. Each step reads the text left by the
// previous choice before it makes the next one, so the order is adjusted, hexadecimal, native.
TEST_F(ValueViews, TheViewMenuChangesTheStringDisplay) {
  menu_support menus;
  void* kept_menu = support::app()->menu;
  support::app()->menu = &menus;
  const int entry = pool()->add("text", VP_TYPE_STRING);
  ASSERT_GE(pool()->set_value(entry, nullptr, "a\rb", 3), 0);
  // The mode is a process-wide value handed out by reference, so it is set at the start and again
  // at the end to keep other tests independent of this one.
  tv_value_view_string_mode() = DEBUG_STRING_ADJUSTED;
  // The menu's items from the top: Native, Adjusted, Hexadecimal.
  auto choose = [](HWND dialog, int downs) {
    win::PostMessageA(dialog, win::WM_COMMAND, TVI_VIEW, 0);
    for (int n = 0; n < downs; ++n) win::PostMessageA(dialog, win::WM_KEYDOWN, win::VK_DOWN, 0);
    win::PostMessageA(dialog, win::WM_KEYDOWN, win::VK_RETURN, 0);
  };
  std::string adjusted, hexadecimal, native;
  sw_click_s record = click_of(pool(), entry);
  modal_steps::reset();
  const char* caption = "Inspect String Value";
  modal_steps::driver().steps = {
      {caption, [&](HWND dialog) {
         adjusted = control_text(dialog, TVI_VALUE);
         choose(dialog, 3);
       }},
      {caption, [&](HWND dialog) {
         hexadecimal = control_text(dialog, TVI_VALUE);
         choose(dialog, 1);
       }},
      {caption, [&](HWND dialog) {
         native = control_text(dialog, TVI_VALUE);
         win::PostMessageA(dialog, win::WM_COMMAND, win::IDOK, 0);
       }},
  };
  modal_steps::run_queued(
      [&] { return static_cast<int>(win::SendMessageA(window, status_window::SW_CLICK, 0, reinterpret_cast<LPARAM>(&record))); });
  // The lone carriage return becomes a full line end in adjusted mode, while the native text keeps
  // the single 0D byte that the hexadecimal view shows.
  EXPECT_EQ(adjusted, "a\r\nb");
  EXPECT_NE(hexadecimal.find("61 0D 62"), std::string::npos) << hexadecimal;
  EXPECT_EQ(native, "a\rb");
  EXPECT_EQ(tv_value_view_string_mode(), DEBUG_STRING_NATIVE) << "the mode is kept for the process";
  tv_value_view_string_mode() = DEBUG_STRING_ADJUSTED;
  support::app()->menu = kept_menu;
}

TEST_F(ValueViews, ATableShowsItsCellsAndShape) {
  const int entry = array("grid", VP_TYPE_INT, {3, 2});
  store(entry, {0, 0}, 1);
  // The far corner is written so that the used depth reaches the allocated 3 x 2; the depth
  // follows the highest index stored.
  store(entry, {2, 1}, 255);
  int rows = 0;
  std::string shape, first, last;
  open_value_view(entry, "Inspect Table", [&](HWND dialog) {
    rows = dc_ctrl::get_row_count(dialog, TVI_VALUE);
    shape = control_text(dialog, TVI_SIZE);
    char cell[256] = "";
    dc_ctrl::get_cell_text(dialog, TVI_VALUE, 0, 0, cell);
    first = cell;
    dc_ctrl::get_cell_text(dialog, TVI_VALUE, 2, 1, cell);
    last = cell;
  });
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(shape, "Depth: 3 x 2        Allocated: 3 x 2");
  EXPECT_EQ(first, "1   0x00000001");
  EXPECT_EQ(last, "255   0x000000FF");
}

// The third index picks the plane. The dialog opens on plane 0, where cell 0,0 holds 7, and the 9
// at {1, 1, 2} is seen only after plane 2 is chosen.
TEST_F(ValueViews, ACubeShowsOnePlaneAtATime) {
  const int entry = array("cube", VP_TYPE_INT, {2, 2, 3});
  store(entry, {0, 0, 0}, 7);
  store(entry, {1, 1, 2}, 9);
  std::string planes, first_plane, last_plane;
  bool z_shown = false;
  open_value_view(entry, "Inspect Cube", [&](HWND dialog) {
    z_shown = win::IsWindowVisible(win::GetDlgItem(dialog, TVI_Z_AXIS)) != 0;
    char cell[256] = "";
    dc_ctrl::get_cell_text(dialog, TVI_VALUE, 0, 0, cell);
    first_plane = cell;
    // The last plane chosen in the Z axis list.
    HWND list = win::GetDlgItem(dialog, TVI_Z_AXIS);
    const int count = static_cast<int>(win::SendMessageA(list, win::CB_GETCOUNT, 0, 0));
    planes = std::to_string(count);
    // Setting the selection by message does not notify the parent, so the change notice is sent by
    // hand; without it the grid would keep the first plane.
    win::SendMessageA(list, win::CB_SETCURSEL, count - 1, 0);
    win::SendMessageA(dialog, win::WM_COMMAND, win::MAKEWPARAM(TVI_Z_AXIS, win::CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list));
    dc_ctrl::get_cell_text(dialog, TVI_VALUE, 1, 1, cell);
    last_plane = cell;
  });
  EXPECT_TRUE(z_shown);
  EXPECT_EQ(planes, "3");
  EXPECT_EQ(first_plane, "7   0x00000007");
  EXPECT_EQ(last_plane, "9   0x00000009");
}

// Only index 2 of 10 is written, so the used depth is 3 and three rows are listed until the box is
// checked; then all 10 allocated rows are.
TEST_F(ValueViews, TheAllocatedSpaceBoxReloadsTheWholeRoom) {
  const int entry = array("room", VP_TYPE_INT, {10});
  store(entry, {2}, 5);
  int used = 0, allocated = 0;
  std::string shape;
  open_value_view(entry, "Inspect List", [&](HWND dialog) {
    used = dc_ctrl::get_row_count(dialog, TVI_VALUE);
    shape = control_text(dialog, TVI_SIZE);
    // Like the list selection, setting the check sends no notice, so the click is sent separately.
    win::SendMessageA(win::GetDlgItem(dialog, TVI_ALLOCATED), win::BM_SETCHECK, 1, 0);
    win::SendMessageA(dialog, win::WM_COMMAND, win::MAKEWPARAM(TVI_ALLOCATED, win::BN_CLICKED),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(dialog, TVI_ALLOCATED)));
    allocated = dc_ctrl::get_row_count(dialog, TVI_VALUE);
  });
  EXPECT_EQ(shape, "Depth: 3        Allocated: 10");
  EXPECT_EQ(used, 3);
  EXPECT_EQ(allocated, 10);
}

TEST_F(ValueViews, KeyedRowsAndColumnsShowTheirKeys) {
  // A keyed list: each row its key and its value.
  const int list = array("sales", VP_TYPE_INT, {0});
  // Asking for the index of a key not yet in the array adds the key. The second argument is the
  // axis, 0 for rows and 1 for columns.
  store(list, {pool()->array_key_get_index(list, 0, "North")}, 4);
  store(list, {pool()->array_key_get_index(list, 0, "South")}, 5);
  // The page is loaded directly, without a window, so its rows can be compared as text.
  script_inspect_page listed(pool(), list, VP_CLASS_ARRAY, nullptr);
  listed.load();
  ASSERT_EQ(listed.rows.size(), 2u);
  EXPECT_EQ(listed.rows[0].csv, "North,4   0x00000004");
  EXPECT_EQ(listed.rows[1].csv, "South,5   0x00000005");
  // A table keyed both ways: a first "(key)" row with the column keys, then
  // each row's key before its cells.
  const int table = array("grid", VP_TYPE_INT, {0, 2});
  const int east = pool()->array_key_get_index(table, 0, "East");
  const int q1 = pool()->array_key_get_index(table, 1, "Q1");
  const int q2 = pool()->array_key_get_index(table, 1, "Q2");
  // Only East/Q2 is written. The row still has both cells, with 0 under Q1, and the key row starts
  // with an empty field that stands above the row keys.
  store(table, {east, q2}, 1);
  script_inspect_page tabled(pool(), table, VP_CLASS_ARRAY, nullptr);
  tabled.load();
  ASSERT_EQ(tabled.rows.size(), 2u);
  EXPECT_EQ(tabled.rows[0].caption, "(key)");
  EXPECT_EQ(tabled.rows[0].csv, ",Q1,Q2");
  EXPECT_EQ(tabled.rows[1].csv, "East,0   0x00000000,1   0x00000001");
  EXPECT_EQ(q1, 0);
}

// Loads 600 rows under a progress object that answers the reports. A cancel keeps the 512 rows
// loaded so far, 0 to 511, and adds a "**STOPPED**" row, which makes 513; the other failure ends
// with row 511 as the last. The report text is the same for the uncancelled load, so no report
// follows that of row 512.
TEST_F(ValueViews, ALongListReportsItsRowsAndStopsOnACancel) {
  const int entry = array("list", VP_TYPE_INT, {600});
  for (int row = 0; row < 600; ++row) store(entry, {row}, row);
  struct row {
    int cancel_at;
    int code;
    size_t rows;
    const char* last;
  };
  // Cancelled at the report of row 512 (the rows before it loaded), by a
  // cancel code, by 2, and by another failure that adds no row.
  const row rows[] = {{0, 0, 600, "599   0x00000257"},
                      {512, ERROR_CANCEL, 513, "**STOPPED**"},
                      {512, 2, 513, "**STOPPED**"},
                      {512, ERROR_SOFT, 512, "511   0x000001FF"}};
  for (const row& r : rows) {
    cancelling_progress fake;
    fake.cancel_at = r.cancel_at;
    fake.code = r.code;
    made_progress = &fake;
    tv_set_value_view_progress(make_cancelling);
    script_inspect_page page(pool(), entry, VP_CLASS_ARRAY, nullptr);
    page.load();
    ASSERT_EQ(page.rows.size(), r.rows) << r.code;
    EXPECT_EQ(page.rows.back().csv, r.last) << r.code;
    EXPECT_EQ(page.progress_text, "Row 512 of 600");
    EXPECT_EQ(page.rows[0].caption, "[ 0 ]");
  }
  // The object it pointed to was a local of the loop and is gone.
  made_progress = nullptr;
}

}  // namespace
