// The in-place editor: text conventions on open and write, the keys that
// end an edit, the parent's refusals, the count display and its format.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

// Each test drives the grid's editor under a parent that logs notifications. An entry in
// log.answers, keyed by notification code, is the parent's reply to it, so a test makes the parent
// refuse by adding an entry and agree again by erasing it.
class GridEditor : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    parent = grid_testing::attach_logging_parent(object, &log);
    send(3376, DCC_EDIT_MODE_ALLOWED);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(grid);
  }
  void TearDown() override {
    // The editor goes first, while its parent is still the logging one; then the old parent is put
    // back and the grid is torn down.
    object->edit_control_destroy();
    grid_testing::detach_logging_parent(object, dialog, parent);
    GridTest::TearDown();
  }
  // Each UTF-16 unit is cut to one char, so the result is right for ASCII text only, up to 255
  // characters.
  std::string editor_text() {
    char16_t wide[256] = {};
    GetWindowTextW(object->edit_window, wide, 256);
    std::string out;
    for (char16_t* p = wide; *p; ++p) out += static_cast<char>(*p);
    return out;
  }
  // Runs what is waiting in this thread's queue, for any window, and returns when it is empty.
  // Work the editor has posted happens here, not in the call that posted it.
  void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  HWND parent = nullptr;
  grid_testing::parent_log log;
};

TEST_F(GridEditor, LineBreaksAreShownAsCrLfAndKeptAsCr) {
  add("x\ty");
  // The cell keeps a bare CR, while the edit control breaks lines at CR LF. The CR also makes the
  // editor multi-line; the LF cell further down opens as a single line.
  ASSERT_EQ(object->set_cell_text(0, 0, "a\rb"), 0);
  ASSERT_EQ(object->edit_control_open(0, 0, 0), 0);
  ASSERT_NE(object->edit_window, nullptr);
  EXPECT_EQ(object->edit_kind, 1);
  EXPECT_EQ(object->edit_multi_line, 1);
  EXPECT_EQ(editor_text(), "a\r\nb");
  SetWindowTextA(object->edit_window, "a\r\nc");
  // Message 3196 writes the editor's text to the cell and closes the editor, turning CR LF back
  // into CR on the way.
  EXPECT_EQ(send32(3196, 0, 0), 0x20000000u);
  EXPECT_EQ(text(0, 0), "a\rc");
  EXPECT_EQ(object->edit_window, nullptr);
  // A bare LF opens as a space.
  object->set_cell_text(0, 1, "p\nq");
  object->edit_control_open(0, 1, 0);
  EXPECT_EQ(editor_text(), "p q");
  EXPECT_EQ(object->edit_multi_line, 0);
}

TEST_F(GridEditor, EnterTabAndEscReachTheGrid) {
  add("old\tx");
  object->edit_control_open(0, 0, 0);
  SetWindowTextA(object->edit_window, "new");
  // The key is sent, not posted, so the editor has already handled it when the next line looks at
  // edit_window.
  SendMessageA(object->edit_window, WM_CHAR, VK_ESCAPE, 1);
  EXPECT_EQ(object->edit_window, nullptr);
  pump();  // the end-of-focus message writes nothing after Esc
  EXPECT_EQ(text(0, 0), "old");
  object->edit_control_open(0, 0, 0);
  SetWindowTextA(object->edit_window, "new");
  SendMessageA(object->edit_window, WM_CHAR, VK_RETURN, 1);
  EXPECT_EQ(object->edit_window, nullptr);
  EXPECT_EQ(text(0, 0), "new");
  pump();
  EXPECT_EQ(send32(3572, VK_TAB, 0), 0x82000000u);  // no editor open
}

TEST_F(GridEditor, TheParentMayRefuseTheEditOrTheChange) {
  add("keep\tx");
  // A nonzero reply to the activate notification stops the open before an editor window exists.
  log.answers[DCN_EDIT_CONTROL_ACTIVATE] = 1;
  EXPECT_EQ(static_cast<uint32_t>(object->edit_control_open(0, 0, 0)), 0x82000000u);
  EXPECT_EQ(object->edit_window, nullptr);
  log.answers.erase(DCN_EDIT_CONTROL_ACTIVATE);
  // The update hands the parent's negative reply back unchanged, so -5 is what the caller sees and
  // the cell keeps its text. Once the entry is erased, the same open editor can be written without
  // opening it again.
  log.answers[DCN_EDIT_CHANGING] = -5;
  object->edit_control_open(0, 0, 0);
  SetWindowTextA(object->edit_window, "other");
  EXPECT_EQ(object->edit_control_update_cell(), -5);
  EXPECT_EQ(text(0, 0), "keep");
  EXPECT_NE(object->edit_window, nullptr);  // a refused change leaves the editor open
  log.answers.erase(DCN_EDIT_CHANGING);
  EXPECT_EQ(object->edit_control_update_cell(), 0);
  EXPECT_EQ(text(0, 0), "other");
  EXPECT_TRUE(log.heard(DCN_EDIT_CHANGE));
}

TEST_F(GridEditor, TheCountDisplayNeedsTwoNumbersAndColoursNearTheMaximum) {
  struct {
    const char* format;
    uint32_t answer;
  } formats[] = {{"%d%%", 0x84000000}, {"%s %d %d", 0x84000000}, {"%d of %d", 0x20000000}, {"", 0x20000000},
                 {"%d of %d", 0x20000000}};
  // A format is accepted with exactly two %d or when empty; one number, or an added %s, is
  // refused. The last entry has to be a valid one, because it stays in force for the "30 of 50"
  // texts below.
  for (const auto& f : formats) EXPECT_EQ(send32(3204, 0, reinterpret_cast<LPARAM>(f.format)), f.answer) << f.format;
  HWND status = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 100, 20, dialog, nullptr, nullptr, nullptr);
  EXPECT_EQ(send32(3375, reinterpret_cast<WPARAM>(status)), 0x20000000u);
  add("\tx");
  // The parent is asked for the maximum while the editor opens, so the reply has to be in place
  // before that.
  log.answers[DCN_GET_EDIT_CONTROL_SIZE] = 50;
  object->edit_control_open(0, 0, 0);
  EXPECT_EQ(object->edit_maximum, 50);
  // With a maximum of 50 the colour changes at 31 and again at 51, so both sides of each step are
  // tried. A COLORREF holds red in its low byte: 0x137DFF is orange and 0xFF pure red.
  struct {
    int length;
    COLORREF colour;
  } lengths[] = {{30, 0}, {31, 0x137DFF}, {50, 0x137DFF}, {51, 0xFF}};
  for (const auto& k : lengths) {
    SetWindowTextA(object->edit_window, std::string(static_cast<size_t>(k.length), 'a').c_str());
    // EN_CHANGE sits in the high word, as in WM_COMMAND. The direct call brings count and colour
    // up to date before they are read.
    object->edit_control_command_message(WPARAM{EN_CHANGE} << 16);
    EXPECT_EQ(object->edit_status_color, k.colour) << k.length;
    char shown[64] = {};
    GetWindowTextA(status, shown, sizeof shown);
    EXPECT_EQ(std::string(shown), std::to_string(k.length) + " of 50");
  }
  object->edit_control_destroy();
  // The buffer starts as "x", so an empty result shows that the display was read and had been
  // cleared with the editor.
  char shown[64] = "x";
  GetWindowTextA(status, shown, sizeof shown);
  EXPECT_STREQ(shown, "");
  DestroyWindow(status);
}

TEST_F(GridEditor, OverwriteStartsFromTheTypedKey) {
  add("filled\tx");
  send(3376, DCC_EDIT_MODE_ALLOWED | DCC_EDIT_OVERWRITE);
  // The third argument is the typed key. In overwrite mode "filled" is dropped and the editor
  // holds just "x".
  object->edit_control_open(0, 0, 'x');
  pump();
  EXPECT_EQ(editor_text(), "x");
  // Opening another cell closes this one without writing it.
  object->edit_control_open(0, 1, 0);
  EXPECT_EQ(text(0, 0), "filled");
  EXPECT_EQ(object->edit_column, 1);
}

TEST_F(GridEditor, OnlyEditableCellsOpenFromTheCaret) {
  add("a\tb");
  // x is the column and y the row.
  POINT cell{0, 0};
  send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_CHECKBOX);
  // Success here doesn't mean that an editor is open: the check-box cell gives the success code
  // and edit_window stays null. Read-only cells are refused with 0x81000000 instead.
  EXPECT_EQ(send32(3192), 0x20000000u);
  EXPECT_EQ(object->edit_window, nullptr);
  object->caret_column = 1;
  uint32_t data = 0, flags = DS_CF_READ_ONLY;
  object->sheet->set_cell_flags(0, 1, &data, &flags);
  EXPECT_EQ(send32(3192), 0x81000000u);
  send(3376, 0);
  EXPECT_EQ(send32(3192), 0x81000000u);
}

// A timer procedure gets no pointer of the caller's, so the test and its timers share these
// globals. The test sets them before the menu opens.
menu_support* shown_menus = nullptr;
std::vector<std::pair<UINT, std::string>> shown_items;
HWND menu_window = nullptr;
// Reads the pop-up menu while its loop runs, then closes it.
void read_menu_and_close(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer repeats until killed; this makes it fire once, so the keys are posted a single time.
  KillTimer(nullptr, timer);
  HMENU menu = shown_menus ? shown_menus->get_current_popup_menu() : nullptr;
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
    shown_items.emplace_back(info.wID, text);
  }
  // The second item, "Cut", is chosen.
  for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageA(menu_window, WM_KEYDOWN, key, 0);
}

std::vector<WPARAM> frame_commands;
LRESULT command_frame(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) frame_commands.push_back(wparam & 0xFFFF);
  return DefWindowProcA(window, message, wparam, lparam);
}

// Keeps a stuck menu from hanging the run: after three seconds Esc ends the loop and the test
// fails.
void menu_watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (menu_window) PostMessageA(menu_window, WM_KEYDOWN, VK_ESCAPE, 0);
  ADD_FAILURE() << "the menu loop ran into the watchdog";
}

TEST_F(GridEditor, TheEditorsContextMenuShowsTheClipboardFunctions) {
  add("x\ty");
  menu_support menus;
  // The application record is shared by the whole process and "menus" lives on this stack frame,
  // so the old pointer and flags are kept and put back below.
  void* saved = support::app()->menu;
  const uint32_t saved_flags = support::app()->menu_flags;
  support::app()->menu = &menus;
  support::app()->menu_flags |= MENU_OWNER_DRAW;
  const struct {
    int id;
    const char* text;
  } functions[] = {{11009, "Copy Text"}, {11016, "Cut Text"}, {11042, "Paste Text"}};
  menus.load_functions(nullptr, 0, 0, 1);  // an empty table, filled below
  for (const auto& f : functions) {
    menu_function_s record{};
    record.FunctionID = f.id;
    std::snprintf(record.FunctionCode, sizeof record.FunctionCode, "F%d", f.id);
    std::snprintf(record.MenuEntryText, sizeof record.MenuEntryText, "%s", f.text);
    ASSERT_GE(menus.add_function_record(&record), 0);
  }
  // The menu's commands go to the frame window.
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = command_frame;
  wc.lpszClassName = "grid_command_frame";
  RegisterClassExA(&wc);
  HWND frame = CreateWindowExA(0, "grid_command_frame", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND saved_frame = support::app()->hwFrame;
  support::app()->hwFrame = frame;
  frame_commands.clear();
  ASSERT_EQ(object->edit_control_open(0, 0, 0), 0);
  shown_menus = &menus;
  shown_items.clear();
  menu_window = object->edit_window;
  ASSERT_NE(menu_static::load_menu_object(dialog_templates::module(), "DataControlEditPopupMenu"), nullptr);
  // Both timers are set before the menu is requested, since SendMessageA doesn't return until the
  // menu's own loop has ended. That loop dispatches them.
  SetTimer(nullptr, 0, 100, read_menu_and_close);
  UINT_PTR dog = SetTimer(nullptr, 0, 3000, menu_watchdog);
  // The position is packed with y, 40, in the high word and x, 30, in the low word.
  SendMessageA(object->edit_window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(object->edit_window),
               static_cast<LPARAM>((40u << 16) | 30u));
  KillTimer(nullptr, dog);
  // A command that the menu posted is still in the queue, so it is delivered before the frame
  // window is destroyed.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  shown_menus = nullptr;
  support::app()->hwFrame = saved_frame;
  DestroyWindow(frame);
  // The first Down selects the first item and the second Down the next, so Return picks 11016,
  // "Cut Text".
  EXPECT_EQ(frame_commands, std::vector<WPARAM>{11016});
  support::app()->menu = saved;
  support::app()->menu_flags = saved_flags;
  ASSERT_EQ(shown_items.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown_items[i].first, static_cast<UINT>(functions[i].id));
    EXPECT_EQ(shown_items[i].second.rfind(functions[i].text, 0), 0u) << shown_items[i].second;
  }
  EXPECT_NE(object->edit_window, nullptr);  // the editor stays open
}

// A stand-in for the application's frame window: it records the status-bar
// texts (message 2572) that reach it.
std::vector<std::pair<WPARAM, std::string>> status_texts;
LRESULT recording_frame(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == 2572) {
    // A null text is logged as "<null>", which keeps it apart from the empty text that clears the
    // status bar.
    status_texts.emplace_back(wparam, lparam ? reinterpret_cast<const char*>(lparam) : "<null>");
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(GridEditor, TheCountReachesTheFramesStatusBarUnlessTheGridSitsInADialogWithoutAStatusWindow) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = recording_frame;
  wc.lpszClassName = "grid_test_frame";
  RegisterClassExA(&wc);
  HWND frame = CreateWindowExA(0, "grid_test_frame", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND saved_frame = support::app()->hwFrame;
  support::app()->hwFrame = frame;
  send32(3204, 0, reinterpret_cast<LPARAM>("%d of %d"));
  add("\tx");
  log.answers[DCN_GET_EDIT_CONTROL_SIZE] = 50;
  HWND status = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 100, 20, dialog, nullptr, nullptr, nullptr);
  // The third case takes this flag away, so the grid's own value is kept and put back after the
  // loop.
  const uint32_t dialog_bit = object->state_flags & wfc::WS_DIALOG_CONTROL;
  struct {
    const char* what;
    bool in_dialog, status_window;
    // The first value of each pair is the colour, 0xFF for 51 characters of 50. Outside a dialog,
    // closing the editor also sends an empty text with 0; in a dialog with a status window the
    // frame hears the count alone.
    std::vector<std::pair<WPARAM, std::string>> heard;
  } cases[] = {
      {"in a dialog without a status window", true, false, {}},
      {"in a dialog with a status window", true, true, {{0xFF, "51 of 50"}}},
      {"outside a dialog", false, false, {{0xFF, "51 of 50"}, {0, ""}}},
  };
  for (const auto& k : cases) {
    status_texts.clear();
    object->state_flags = k.in_dialog ? (object->state_flags | dialog_bit) : (object->state_flags & ~wfc::WS_DIALOG_CONTROL);
    object->edit_status_window = k.status_window ? status : nullptr;
    object->edit_control_open(0, 0, 0);
    ASSERT_NE(object->edit_window, nullptr) << k.what;
    SetWindowTextA(object->edit_window, std::string(51, 'a').c_str());
    status_texts.clear();  // what opening and typing told; the last change follows
    object->edit_control_command_message(WPARAM{EN_CHANGE} << 16);
    // Closed before the comparison, so that the clearing text counts as part of what was heard.
    object->edit_control_destroy();
    EXPECT_EQ(status_texts, k.heard) << k.what;
  }
  object->state_flags |= dialog_bit;
  support::app()->hwFrame = saved_frame;
  DestroyWindow(status);
  DestroyWindow(frame);
}

}  // namespace
