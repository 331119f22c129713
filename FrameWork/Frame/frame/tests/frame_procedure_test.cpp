// The frame window's procedure: the close sequence with its busy checks,
// commands, the second instance's command line, dropped files, the
// clipboard chain, the status-bar requests, popup requests and the frame
// initialize functions.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Support/core/script_run.h"
#include "Platform/file_handle.h"
#include "Platform/key_state.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/shell_drop.h"

namespace {

using frame_jig::FrameTest;
using namespace win;

// Matches a part of any text recorded since the list was last cleared. A test that has already
// shown boxes must clear the list first, or an old text could satisfy the check.
bool any_box_holds(const std::string& text) {
  for (const std::string& box : frame_jig::box_texts())
    if (box.find(text) != std::string::npos) return true;
  return false;
}

// ---- Close ----

TEST_F(FrameTest, CloseWhileDebuggingShowsTheNoticeAndTheFrameStays) {
  HWND window = make_frame(1);
  // With this set, the close must be refused with a notice and not destroy the frame.
  support::app()->isd_mode = 1;
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(any_box_holds("One or more debug session are running. End the session to close the application."));
  // TearDown destroys the frame before it restores the shared record, so the mode is put back
  // here.
  support::app()->isd_mode = 0;
}

// The command callback is a plain function that captures nothing, so the frame it closes is handed
// to it through this variable.
HWND busy_frame = nullptr;
// One entry for each close attempt: true when the attempt showed no box. Whether the window
// survived is checked separately.
std::vector<bool>& alive_after() {
  static std::vector<bool> list;
  return list;
}
// The command in progress tries to close the frame four times.
LRESULT closing_command(fw_message_s* m) {
  // Other commands pass through, so only the one the test sends starts the closes.
  if (LOWORD(m->wparam) != 12000) return 0;
  for (int i = 0; i < 4; i++) {
    // The number of boxes before the close tells a silent refusal, which leaves it unchanged, from
    // one that asks.
    size_t boxes = frame_jig::box_texts().size();
    SendMessageA(busy_frame, WM_CLOSE, 0, 0);
    alive_after().push_back(frame_jig::box_texts().size() == boxes);
  }
  return 0;
}

TEST_F(FrameTest, CloseWhileBusyIsRefusedSilentlyThreeTimesThenAsks) {
  // The process counts refused closes: an earlier test's count would ask at once.
  frame_detail::forget_refused_closes();
  description.command_callback = closing_command;
  busy_frame = make_frame(1);
  alive_after().clear();
  // One answer is enough because only the fourth close asks. Without it the box would be answered
  // IDOK, which agrees to the close.
  frame_jig::box_answers() = {mb::IDCANCEL};
  // SendMessageA returns only when the command is done, so all four closes happen while the frame
  // is still busy with it.
  SendMessageA(busy_frame, WM_COMMAND, 12000, 0);
  // Attempts one to three add no box and the fourth adds one, which makes its entry false.
  EXPECT_EQ(alive_after(), (std::vector<bool>{true, true, true, false}));
  ASSERT_FALSE(frame_jig::box_texts().empty());
  const std::string& asked = frame_jig::box_texts().back();
  EXPECT_NE(asked.find("The application appears to be busy processing, do you want to attempt to close?"),
            std::string::npos);
  EXPECT_NE(asked.find("[0x00000000-1]"), std::string::npos);
  EXPECT_TRUE(IsWindow(busy_frame));
}

TEST_F(FrameTest, CloseWhenIdleDestroysTheFrame) {
  HWND window = make_frame(1);
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(support::app()->flags & APP_FLAG_CLIENT_DESTROYED);
  MSG msg;
  // Destroying the frame must post the quit that ends a message loop. PM_REMOVE also takes it off
  // the queue, so it cannot end a later loop.
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// ---- Commands ----

LRESULT answering_command(fw_message_s* m) { return static_cast<LRESULT>(LOWORD(m->wparam)) + 1; }

TEST_F(FrameTest, CommandsGoToTheProgram) {
  HWND window = make_frame(1);
  // The answer for a command nobody takes, widened through int32_t to the negative value the
  // procedure returns.
  const auto soft = static_cast<LRESULT>(static_cast<int32_t>(0x80000000u));
  EXPECT_EQ(SendMessageA(window, WM_COMMAND, 11302, 0), soft);
  description.command_callback = answering_command;
  struct row_s {
    WPARAM wparam;
    LRESULT expected;
  };
  // The high word decides whether the program is asked. Codes 0, 1 and 0x1300 reach the callback,
  // which answers 11302 + 1 = 11303; code 0x200 does not, and the answer stays the one given
  // without a callback.
  const row_s rows[] = {{MAKEWPARAM(11302, 0), 11303}, {MAKEWPARAM(11302, 1), 11303},
                        {MAKEWPARAM(11302, 0x1300), 11303}, {MAKEWPARAM(11302, 0x200), soft}};
  for (const row_s& row : rows) EXPECT_EQ(SendMessageA(window, WM_COMMAND, row.wparam, 0), row.expected);
  // A child's notification 0x100 makes it the active view.
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "frame_test_plain_child";
  RegisterClassExA(&wc);
  // The notification carries a window handle, so a real child of the frame is made for it.
  HWND child = CreateWindowExA(0, "frame_test_plain_child", "", WS_CHILD, 0, 0, 5, 5, window, nullptr, nullptr, nullptr);
  // The callback would have answered 1 + 1 = 2. The 0 shows that the frame dealt with this
  // notification itself.
  EXPECT_EQ(SendMessageA(window, WM_COMMAND, MAKEWPARAM(1, 0x100), reinterpret_cast<LPARAM>(child)), 0);
  EXPECT_EQ(description.active_view, child);
}

// ---- The second instance's command line ----

LRESULT copy(HWND window, uintptr_t id, const std::string& data) {
  // The size is exactly that of the string's contents, so a terminator is sent only when the
  // string itself contains one.
  COPYDATASTRUCT cd{id, static_cast<DWORD>(data.size()), const_cast<char*>(data.data())};
  return SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cd));
}

TEST_F(FrameTest, HandedOverCommandLines) {
  HWND window = make_frame(1);
  struct row_s {
    uintptr_t id;
    std::string data;
    bool taken;
  };
  // The length of 6 includes the terminator after the five characters. The upper half of the low
  // 32 bits must be 0x3317: 0x3317FFFF passes, 0x1233170000 passes because the bits above 32 are
  // ignored, and 0x33180000 fails. Empty data is refused even under a matching id.
  const row_s rows[] = {
      {0x33170000u, std::string("a.htm", 6), true},
      {0x3317FFFFu, std::string("b.htm", 6), true},
      {0x1233170000ull, std::string("c.htm", 6), true},
      {0x33180000u, std::string("d.htm", 6), false},
      {0x33170001u, std::string(), false},
  };
  for (const row_s& row : rows) {
    // The previous row's copy is freed and the pointer cleared, so a text found afterwards can
    // only come from this row. The first pass deletes a null pointer, which does nothing.
    delete[] description.handed_over_command_line;
    description.handed_over_command_line = nullptr;
    copy(window, row.id, row.data);
    EXPECT_EQ(description.handed_over_command_line != nullptr, row.taken) << std::hex << row.id;
    if (row.taken) {
      EXPECT_STREQ(description.handed_over_command_line, row.data.c_str());
    }
  }
  // Without a terminator the copy is still a text; a second copy drops the
  // first with the internal error.
  frame_jig::box_texts().clear();
  // These five bytes come without a terminator, so the frame has to add one for the copy to be
  // readable as a text.
  copy(window, 0x33170000u, "first");
  copy(window, 0x33170000u, "second");
  EXPECT_STREQ(description.handed_over_command_line, "second");
  EXPECT_TRUE(any_box_holds("fw_copy_data()"));
}

// ---- Dropped files ----

std::vector<std::string>& opened() {
  static std::vector<std::string> list;
  return list;
}
// Each name is recorded before the answer is chosen, so a refused file still appears in the list.
// A negative answer is the refusal that ends the drop.
int opening(const char* name, int, int keys) {
  opened().push_back(name);
  // Files from a drop arrive with this bit set in keys, whether they were dropped through the
  // shell or dragged over the frame.
  EXPECT_EQ(keys & 0x10000, 0x10000);
  if (std::string(name).find("refuse") != std::string::npos) return -1;
  return 0;
}

TEST_F(FrameTest, DroppedFilesOpenInOrderUntilARefusalOrEscape) {
  description.dropped_file_callback = opening;
  HWND window = make_frame(1 | FW_ACCEPT_FILES);
  struct row_s {
    const char* uris;
    bool escape;
    std::vector<std::string> expected;
  };
  // The refusal in the second row keeps c.htm from being tried. In the third row Escape is down
  // before the first file, so none is opened.
  const row_s rows[] = {
      {"file:///tmp/a.htm\r\nfile:///tmp/b.htm\r\nfile:///tmp/c.htm\r\n", false,
       {"/tmp/a.htm", "/tmp/b.htm", "/tmp/c.htm"}},
      {"file:///tmp/a.htm\r\nfile:///tmp/refuse.htm\r\nfile:///tmp/c.htm\r\n", false,
       {"/tmp/a.htm", "/tmp/refuse.htm"}},
      {"file:///tmp/a.htm\r\nfile:///tmp/b.htm\r\n", true, {}},
  };
  for (const row_s& row : rows) {
    opened().clear();
    // Delivering the drop only queues it. The files open during the pump, which is why Escape can
    // still be set in between.
    ASSERT_TRUE(deliver_uri_list_drop(window, POINT{5, 5}, row.uris));
    platform::set_key_down(VK_ESCAPE, row.escape);
    frame_jig::pump();
    // The key state is shared by the process, so the key is released before the next row and
    // before later tests.
    platform::set_key_down(VK_ESCAPE, false);
    EXPECT_EQ(opened(), row.expected) << row.uris;
  }
}

TEST_F(FrameTest, DraggedItemsOverTheFrame) {
  description.dropped_file_callback = opening;
  HWND window = make_frame(1 | FW_DRAG_AND_DROP);
  opened().clear();
  // The folder is left out and the file alone makes the drag acceptable, so the answer is 1. With
  // only the folder, as below, it is 0.
  EXPECT_EQ(dragdrop::deliver_frame_drag(window, POINT{1, 1}, {"/tmp", "/tmp/x.htm"}), 1);
  frame_jig::pump();
  EXPECT_EQ(opened(), std::vector<std::string>{"/tmp/x.htm"});
  // Only folders: nothing to open.
  opened().clear();
  EXPECT_EQ(dragdrop::deliver_frame_drag(window, POINT{1, 1}, {"/tmp"}), 0);
  frame_jig::pump();
  EXPECT_TRUE(opened().empty());
  DestroyWindow(window);
  // Destroying the frame must also take it off the list of drag targets, or a later drag could be
  // delivered to a dead window.
  EXPECT_FALSE(dragdrop::is_frame_window(window));
}

// ---- Clipboard chain ----

std::vector<int>& clipboard_calls() {
  static std::vector<int> list;
  return list;
}
// The number makes four distinct functions from one body, so the recorded list shows which slots
// were called and in what order.
template <int N>
int clipboard_callback(dll_control_s* record) {
  clipboard_calls().push_back(N);
  EXPECT_EQ(record, support::app());
  return 0;
}

TEST_F(FrameTest, ClipboardChangesAreCountedAndAnnounced) {
  HWND window = make_frame(1);
  dll_control_s* r = support::app();
  // The record keeps the callbacks as integers, hence the casts. TearDown restores the whole
  // record, so they do not remain installed for other tests.
  r->clipboard_change_0 = reinterpret_cast<uintptr_t>(&clipboard_callback<0>);
  r->clipboard_change_1 = reinterpret_cast<uintptr_t>(&clipboard_callback<1>);
  r->clipboard_change_2 = reinterpret_cast<uintptr_t>(&clipboard_callback<2>);
  r->clipboard_change_3 = reinterpret_cast<uintptr_t>(&clipboard_callback<3>);
  // The counter runs on through the process, so the test compares with the value before the
  // message.
  int count = r->cb_change_count;
  clipboard_calls().clear();
  SendMessageA(window, WM_DRAWCLIPBOARD, 0, 0);
  EXPECT_EQ(r->cb_change_count, count + 1);
  EXPECT_EQ(clipboard_calls(), (std::vector<int>{0, 1, 2, 3}));
  // A viewer leaving that is the next one: the one after it follows.
  HWND next = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x12345));
  r->hwClipboardNext = next;
  // wparam names the viewer that leaves and lparam the one after it. As lparam is 0 here, the
  // chain ends at this frame.
  SendMessageA(window, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(next), 0);
  EXPECT_EQ(r->hwClipboardNext, nullptr);
}

// ---- Status-bar requests ----

TEST_F(FrameTest, PositionsAndKeysReachTheStatusBar) {
  HWND window = make_frame(1 | FW_STATUS_BAR);
  // The fields are column, character and line in that order, as the text "Ln 40", "Col 12", "Ch 3"
  // shows.
  fw_position_s at{12, 3, 40};
  // wparam chooses the form: 1 shows line, column and character, 0 leaves the character out, 2
  // takes lparam as a finished text and 3 clears the field.
  SendMessageA(window, FWM_POSITION_DISPLAY, 1, reinterpret_cast<LPARAM>(&at));
  char text[SB_TEXT_SIZE];
  status_bar::bar().get_file_info(text);
  EXPECT_STREQ(text, "Ln 40\tCol 12\tCh 3");
  SendMessageA(window, FWM_POSITION_DISPLAY, 0, reinterpret_cast<LPARAM>(&at));
  status_bar::bar().get_file_info(text);
  EXPECT_STREQ(text, "Ln 40\tCol 12");
  SendMessageA(window, FWM_POSITION_DISPLAY, 2, reinterpret_cast<LPARAM>("Page 3"));
  status_bar::bar().get_file_info(text);
  EXPECT_STREQ(text, "Page 3");
  SendMessageA(window, FWM_POSITION_DISPLAY, 3, 0);
  status_bar::bar().get_file_info(text);
  EXPECT_STREQ(text, "");
  frame_jig::box_texts().clear();
  // Form 1 needs a position. A null one is reported in a box that names the function, and the list
  // was cleared above so that no earlier box can match.
  SendMessageA(window, FWM_POSITION_DISPLAY, 1, 0);
  EXPECT_TRUE(any_box_holds("fw_position_display"));
  // Insert toggles.
  SendMessageA(window, FWM_KEY_DISPLAY, VK_INSERT, 0);
  status_bar::bar().get_key_info(text);
  EXPECT_STREQ(text, "OVR");
  SendMessageA(window, FWM_KEY_DISPLAY, VK_INSERT, 0);
  status_bar::bar().get_key_info(text);
  EXPECT_STREQ(text, "INS");
  // The key record, handed out or copied.
  auto* record = reinterpret_cast<int32_t*>(SendMessageA(window, FWM_GET_KEY_STATE, 0, 0));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record[0], 1);
  // The nines differ from the values expected, so the 1 and the 0 found afterwards must have been
  // written by the frame.
  int32_t copy[5] = {9, 9, 9, 9, 9};
  SendMessageA(window, FWM_GET_KEY_STATE, 0, reinterpret_cast<LPARAM>(copy));
  EXPECT_EQ(copy[0], 1);
  EXPECT_EQ(copy[1], 0);
  // The left message with a colour.
  EXPECT_EQ(SendMessageA(window, FWM_LEFT_MESSAGE, RGB(1, 2, 3), reinterpret_cast<LPARAM>("Left")), 0x20000000);
  COLORREF colour = 0;
  status_bar::bar().get_left_message(text, &colour);
  EXPECT_STREQ(text, "Left");
  EXPECT_EQ(colour, RGB(1, 2, 3));
  // A missing text gives a negative code, and the cast through int32_t matches its sign in 64
  // bits.
  EXPECT_EQ(SendMessageA(window, FWM_LEFT_MESSAGE, 0, 0), static_cast<LRESULT>(static_cast<int32_t>(0x81000000u)));
}

// Zero tells the frame to leave the message alone, and any other answer lets it go on. Only the
// key display is stopped, so the rest of the frame works as usual.
LRESULT vetoing(fw_message_s* m) { return m->message == FWM_KEY_DISPLAY ? 0 : 1; }

TEST_F(FrameTest, TheProgramMayVetoStatusRequests) {
  // Set before the frame is made, so the callback is already in place while the window is created
  // and must let those messages pass.
  description.message_callback = vetoing;
  HWND window = make_frame(1 | FW_STATUS_BAR);
  char before[SB_TEXT_SIZE], after[SB_TEXT_SIZE];
  status_bar::bar().get_key_info(before);
  SendMessageA(window, FWM_KEY_DISPLAY, VK_INSERT, 0);
  status_bar::bar().get_key_info(after);
  // Without the veto Insert would have flipped the text between INS and OVR.
  EXPECT_STREQ(before, after);
  // A user message the frame does not handle: the callback's answer.
  EXPECT_EQ(SendMessageA(window, 0x7000, 0, 0), 1);
}

// ---- Popup requests ----

TEST_F(FrameTest, PopupRequestsOfAnotherSizeAreRefused) {
  HWND window = make_frame(1);
  fw_popup_menu_s request{};
  // The request states its own size and the frame compares it before using the rest. 60 is refused
  // and 64 is the size it takes.
  request.size = 60;
  const auto parameter = static_cast<LRESULT>(static_cast<int32_t>(0xC6000000u));
  EXPECT_EQ(SendMessageA(window, FWM_TRACK_MENU, 0, reinterpret_cast<LPARAM>(&request)), parameter);
  EXPECT_EQ(SendMessageA(window, FWM_TRACK_MENU, 0, 0), parameter);
  // The right size without a menu object.
  request.size = 64;
  // Now the size is right and only the menu object is missing. The code is the same, so a caller
  // cannot tell the two refusals apart by it.
  support::app()->menu = nullptr;
  EXPECT_EQ(SendMessageA(window, FWM_TRACK_MENU, 0, reinterpret_cast<LPARAM>(&request)), parameter);
}

// ---- Frame initialize functions ----

std::vector<std::string>& ran() {
  static std::vector<std::string> list;
  return list;
}
// Stands in for the script runner and notes file, function and, if the first parameter is a
// string, its text. A function added without parameters still gets a record here, one whose first
// entry is not a string.
int recording_runner(const char* file, const char* function, sl_run_param_s* parameters) {
  std::string entry = std::string(file) + ":" + function;
  if (parameters->entry[0].kind == SL_RUN_PARAM_STRING) entry += std::string(":") + parameters->entry[0].string;
  ran().push_back(entry);
  return 0;
}

TEST_F(FrameTest, InitializeFunctionsRunByPriorityThenOrderOfAdding) {
  // The list of functions belongs to the process, so entries of earlier tests are dropped before
  // the order is checked.
  frame::clear_frame_initialize_functions();
  frame::set_initialize_runner(recording_runner);
  HWND window = make_frame(1);
  // The message answers 0x20000000 even when there is nothing to run; only the direct call reports
  // the empty list.
  EXPECT_EQ(SendMessageA(window, FWM_RUN_INITIALIZE, 0, 0), 0x20000000);
  EXPECT_EQ(frame::run_frame_initialize_functions(), static_cast<int>(0x81000000u));
  sl_run_param_s p{};
  p.entry[0].kind = SL_RUN_PARAM_STRING;
  std::string value = "given";
  // The parameter points into value, so changing value after the add shows whether the library
  // kept the text or only the pointer.
  p.entry[0].string = value.c_str();
  ASSERT_EQ(frame::add_frame_initialize_function(10, "a.cx", "First", &p), 0);
  value = "changed";  // the entry holds its own copy
  ASSERT_EQ(frame::add_frame_initialize_function(5, "b.cx", "Early", nullptr), 0);
  ASSERT_EQ(frame::add_frame_initialize_function(10, "c.cx", "Second", nullptr), 0);
  // An empty file name is refused and takes no slot, which the count further down depends on.
  EXPECT_EQ(frame::add_frame_initialize_function(1, "", "x", nullptr), static_cast<int>(0xC6000000u));
  ran().clear();
  EXPECT_EQ(SendMessageA(window, FWM_RUN_INITIALIZE, 0, 0), 0x20000000);
  // Priority 5 runs before 10 although it was added later. The two entries of priority 10 keep the
  // order in which they were added.
  EXPECT_EQ(ran(), (std::vector<std::string>{"b.cx:Early", "a.cx:First:given", "c.cx:Second"}));
  // Starting at 3 is right only because running the functions does not remove them: the three
  // entries still hold their slots, and the loop fills the others.
  for (int i = 3; i < FW_INITIALIZE_COUNT; i++) ASSERT_EQ(frame::add_frame_initialize_function(1, "d.cx", "f", nullptr), 0);
  EXPECT_EQ(frame::add_frame_initialize_function(1, "d.cx", "f", nullptr), static_cast<int>(0x83000000u));
  frame::clear_frame_initialize_functions();
  // The runner is kept by the library beyond this test, so it is taken out here.
  frame::set_initialize_runner(nullptr);
}

TEST_F(FrameTest, AnInitializeScriptThatCannotBeReadIsSkipped) {
  frame::clear_frame_initialize_functions();
  // Adding does not look at the file. The missing script is met only when the functions run, and
  // even then the run answers 0.
  ASSERT_EQ(frame::add_frame_initialize_function(1, "/nonexistent/init.cx", "Main", nullptr), 0);
  EXPECT_EQ(frame::run_frame_initialize_functions(), 0);
  frame::clear_frame_initialize_functions();
}

// ---- The ribbon manager's requests ----

std::vector<std::string>& ribbon_calls() {
  static std::vector<std::string> calls;
  return calls;
}
// Only compared, never used as a window, so any value that is neither null nor the stale 1 below
// would do.
HWND const TOOL_WINDOW = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5150));
// The entries are, in order, update, select, enable, disable and the tool handle. The lambdas
// capture nothing, so they convert to plain function pointers and share their record through
// ribbon_calls().
const frame_ribbon_s recording_ribbon{
    [] { ribbon_calls().push_back("update"); return 0; },
    [](int id) { ribbon_calls().push_back("select " + std::to_string(id)); return 0; },
    [](int id) { ribbon_calls().push_back("enable " + std::to_string(id)); return 0; },
    [](int id) { ribbon_calls().push_back("disable " + std::to_string(id)); return 0; },
    [](int id, HWND* out) {
      ribbon_calls().push_back("tool " + std::to_string(id));
      *out = TOOL_WINDOW;
      return 0;
    }};

TEST_F(FrameTest, RibbonRequestsReachTheRibbonManagerWhenThereIsOne) {
  HWND window = make_frame(2);
  struct row_s {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    const char* call;
  };
  // The ribbon's id is in lparam and keeps its sign, as -1 shows. For FWM_ENABLE_RIBBON only a
  // wparam of exactly 1 enables; 0 and 2 both disable.
  const row_s rows[] = {{FWM_UPDATE_BARS, 0, 0, "update"},      {FWM_SELECT_RIBBON, 0, 3, "select 3"},
                        {FWM_ENABLE_RIBBON, 1, 2, "enable 2"},  {FWM_ENABLE_RIBBON, 0, -1, "disable -1"},
                        {FWM_ENABLE_RIBBON, 2, 4, "disable 4"}};
  // The second pass runs without a ribbon manager: the answers stay the same and no call is made.
  for (bool with_ribbon : {true, false}) {
    frame::install_ribbon(with_ribbon ? &recording_ribbon : nullptr);
    for (const row_s& row : rows) {
      ribbon_calls().clear();
      EXPECT_EQ(SendMessageA(window, row.message, row.wparam, row.lparam), 0x20000000) << row.call;
      EXPECT_EQ(ribbon_calls(), with_ribbon ? std::vector<std::string>{row.call} : std::vector<std::string>{})
          << row.call;
    }
    ribbon_calls().clear();
    HWND tool = reinterpret_cast<HWND>(static_cast<uintptr_t>(1));  // stale: always written
    EXPECT_EQ(SendMessageA(window, FWM_GET_TOOL_HANDLE, 11205, reinterpret_cast<LPARAM>(&tool)), 0x20000000);
    // Without a ribbon manager the frame must still clear the caller's variable, or the stale
    // value would pass for a window.
    EXPECT_EQ(tool, with_ribbon ? TOOL_WINDOW : nullptr);
    EXPECT_EQ(ribbon_calls(), with_ribbon ? std::vector<std::string>{"tool 11205"} : std::vector<std::string>{});
    // With no variable to write to, the request is still answered in the same way.
    EXPECT_EQ(SendMessageA(window, FWM_GET_TOOL_HANDLE, 11205, 0), 0x20000000);
  }
}

// ---- The application manager's part in closing ----

int shutdown_queries = 0;
// What the query answers. The test changes it between closes: a negative code refuses and 0
// agrees.
int shutdown_answer = 0;
int shutdown_query(void*) {
  shutdown_queries++;
  return shutdown_answer;
}

TEST_F(FrameTest, TheApplicationManagerMayRefuseTheClose) {
  HWND window = make_frame(1);
  frame::install_app_manager({shutdown_query});
  shutdown_queries = 0;
  shutdown_answer = static_cast<int>(0x82000000u);
  // No manager in the record: not asked.
  EXPECT_NE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), 0);
  EXPECT_EQ(shutdown_queries, 0);
  // The frame only needs a manager pointer that is not null, and shutdown_query ignores its
  // argument, so the address of an int is enough.
  int manager = 0;
  support::app()->amc = &manager;
  EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), 0);
  EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(IsWindow(window));
  // One query for the end of the session and one for the close, both refused.
  EXPECT_EQ(shutdown_queries, 2);
  shutdown_answer = 0;
  EXPECT_NE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), 0);
  // The next close is not refused and runs to its end, so the mail layer is replaced by functions
  // that do nothing and answer 0.
  frame::set_mail_layer({[](const char*) { return 0; }, [](const char*, const char*, const char*, unsigned short) { return 0; },
                         [] { return 0; },
                         [](int, const char*, const char*, const char*, const char*, unsigned short, const char*) {
                           return 0;
                         }});
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  // Two refused and two agreed: each WM_QUERYENDSESSION and each WM_CLOSE asked exactly once.
  EXPECT_EQ(shutdown_queries, 4);
  frame::set_mail_layer({});
  // The manager is a local variable, so the record must stop pointing to it before the test body
  // ends.
  support::app()->amc = nullptr;
}

// ---- Other private requests ----

TEST_F(FrameTest, TheFrameAnswersItsDescription) {
  HWND window = make_frame(1);
  // The frame keeps a pointer to the caller's description and not a copy, so the description has
  // to live as long as the window.
  EXPECT_EQ(reinterpret_cast<frame_window_s*>(SendMessageA(window, FWM_GET_FRAME, 0, 0)), &description);
}

TEST_F(FrameTest, AWorkersHandleIsClosedAndZeroed) {
  HWND window = make_frame(1);
  // The name of the running test is part of the file name, which keeps it apart from files of
  // other tests in the same directory.
  std::string name = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
  HANDLE handle = platform::file_create(name.c_str(), true, false);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // The frame clears the handle through the pointer, so its value is kept to check that the file
  // behind it was closed.
  HANDLE kept = handle;
  EXPECT_EQ(SendMessageA(window, FWM_CLOSE_HANDLE, 0, reinterpret_cast<LPARAM>(&handle)), 0x20000000);
  EXPECT_EQ(handle, nullptr);
  uint64_t size = 0;
  // Asking for the size must fail on a closed handle; success would mean that the frame only
  // cleared the variable.
  EXPECT_FALSE(platform::file_size(kept, &size)) << "the handle is still open";
  std::remove(name.c_str());
  // No handle, the invalid handle and no pointer are answered alike.
  for (HANDLE none : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    handle = none;
    EXPECT_EQ(SendMessageA(window, FWM_CLOSE_HANDLE, 0, reinterpret_cast<LPARAM>(&handle)), 0x20000000);
    // INVALID_HANDLE_VALUE is turned into null too, so after the request the caller has one value
    // to test for.
    EXPECT_EQ(handle, nullptr);
  }
  EXPECT_EQ(SendMessageA(window, FWM_CLOSE_HANDLE, 0, 0), 0x20000000);
}

}  // namespace
