// The page-view and tool-control drivers against stand-in controls that
// answer like the real ones, and the edit companion with a real edit and
// list box.
#include "FrameWork/Support/ui/custom_control_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Sends the drivers' messages to small window procedures and checks how the answers turn into
// result codes, and how the edit companion couples an edit with a list box. page_proc answers from
// the global page, which tests change before a call and read after it; SetUp restores its starting
// values. tool_proc keeps no state and computes its answers from the message's parameters. The
// controls are children of one dialog and carry these ids, since the drivers address a control by
// dialog and id.
constexpr int PAGE_VIEW = 10, TOOL = 11, COMPANION_EDIT = 12, COMPANION_LIST = 13, SILENT = 14;
// A control sets this bit to show that it handled the message, and the driver removes it: HANDLED
// | 5 comes back as 5, a bare 5 as ERROR_SOFT. Without the bit, the 0 of a default procedure could
// pass for success.
constexpr LRESULT HANDLED = 0x20000000;

// What the stand-in page view holds.
struct page_state {
  int32_t caret[2] = {-1, -1};  // -1: it does not answer the caret question
  // With 1 a single area is selected, which get_select needs and get_select_array refuses; with 3
  // it is the other way round.
  int mode = 1;
  int areas = 1;
  pv_select_block_s block{3, 4, 5, 6, 0};
  pv_select_block_s selected{};
  LRESULT dtd_answer = HANDLED | 5;
  std::string text = "page text";
  WPARAM last_command = 0;
} page;

LRESULT page_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case get_caret_position_message:
      // The return value is 0 with or without an answer, so the driver has to tell the difference
      // by whether its memory was written.
      if (page.caret[0] >= 0) std::memcpy(reinterpret_cast<int32_t*>(lparam), page.caret, sizeof page.caret);
      return 0;
    case set_caret_position_message:
      std::memcpy(page.caret, reinterpret_cast<int32_t*>(lparam), sizeof page.caret);
      return 0;
    case edit_get_select_mode_message:
      // The answer comes in three parts: the mode as return value, the number of areas through
      // lparam and a further value through wparam. Either pointer may be null.
      if (wparam) *reinterpret_cast<int*>(wparam) = 2;
      if (lparam) *reinterpret_cast<int*>(lparam) = page.areas;
      return page.mode;
    case edit_get_select_area_message:
      // The code goes through int32_t so that it is sign-extended and stays negative in a 64-bit
      // LRESULT.
      if (static_cast<int>(wparam) > page.areas) return static_cast<LRESULT>(static_cast<int32_t>(0xC6000001u));
      for (WPARAM i = 0; i < wparam; ++i) {
        pv_select_block_s block = page.block;
        block.start_line += static_cast<int32_t>(i);  // tells the areas apart
        std::memcpy(reinterpret_cast<pv_select_block_s*>(lparam) + i, &block, sizeof block);
      }
      return static_cast<LRESULT>(wparam);
    case edit_select_message:
      std::memcpy(&page.selected, reinterpret_cast<void*>(lparam), sizeof page.selected);
      return 0;
    case PV_SET_DTD_TYPE: return page.dtd_answer;
    case PV_SET_BASE_PATH: return lparam ? HANDLED : static_cast<LRESULT>(static_cast<int32_t>(0x80000000u));
    case PV_SET_BROWSE_MODE: return HANDLED;
    case WM_COMMAND: page.last_command = wparam; return 0;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(page.text.size());
    case WM_GETTEXT: {
      // The size in WM_GETTEXT counts the terminator, so at most wparam - 1 characters are copied
      // and the zero follows them.
      size_t n = std::min<size_t>(page.text.size(), wparam - 1);
      std::memcpy(reinterpret_cast<char*>(lparam), page.text.data(), n);
      reinterpret_cast<char*>(lparam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT tool_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case TB_ADD_BUTTON: {
      int kind = static_cast<int>(wparam & 0xF0000);
      // Bits 16 to 19 of wparam select the kind of button and the low 16 bits hold its id. The
      // bitmap kind is refused without a handle.
      if (kind == 0x20000) return lparam ? HANDLED | (wparam & 0xFFFF) : static_cast<int32_t>(0x87000002u);
      if (kind == 0x10000) return HANDLED | (wparam & 0xFFFF);
      // For spacers lparam is the width: above 100 it becomes 100, zero or less becomes 5.
      if (kind == 0x50000 || kind == 0x60000) return HANDLED | (lparam > 100 ? 100 : lparam <= 0 ? 5 : lparam);
      return static_cast<int32_t>(0x87000000u);
    }
    case TB_GET_POPUP_POSITION:
      *reinterpret_cast<POINT*>(lparam) = POINT{40, 50};
      return HANDLED;
    case TB_SET_PADDING:
      if (static_cast<int>(wparam) > 20) return static_cast<int32_t>(0x87000001u);
      return HANDLED | static_cast<LRESULT>(wparam);
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class CustomControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "custom_controls_dialog";
    RegisterClassExA(&wc);
    wc.lpfnWndProc = page_proc;
    wc.lpszClassName = "page_control";
    RegisterClassExA(&wc);
    wc.lpfnWndProc = tool_proc;
    wc.lpszClassName = "tool_control";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    // page outlives a single test, so it is reset before the controls that read it are created.
    page = page_state{};
    dialog = CreateWindowExA(0, "custom_controls_dialog", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr,
                             nullptr);
    child("page_control", PAGE_VIEW);
    child("tool_control", TOOL);
    child(WC_EDIT, COMPANION_EDIT);
    child(WC_LISTBOX, COMPANION_LIST);
    child("custom_controls_dialog", SILENT);  // answers nothing of its own
  }
  void TearDown() override { DestroyWindow(dialog); }
  void child(const char* cls, int id) {
    ASSERT_NE(CreateWindowExA(0, cls, "", WS_CHILD, 0, 0, 100, 100, dialog,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr),
              nullptr);
  }
  HWND dialog = nullptr;
};

TEST_F(CustomControls, CaretAndSelection) {
  int x = 7, y = 7;
  EXPECT_EQ(pv_ctrl::get_caret_position(dialog, PAGE_VIEW, &x, &y), ERROR_EOD);  // no answer
  // The outputs keep their 7 when there is no answer, so a caller can preset a default.
  EXPECT_EQ(x, 7);
  EXPECT_EQ(pv_ctrl::set_caret_position(dialog, PAGE_VIEW, 12, 34), 0);
  EXPECT_EQ(pv_ctrl::get_caret_position(dialog, PAGE_VIEW, &x, &y), 0);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);

  edit_area_s area{};
  ASSERT_EQ(pv_ctrl::get_select(dialog, PAGE_VIEW, &area), 0);
  // The block's lines and columns are swapped into the area's pairs.
  EXPECT_EQ(area.start_x, 4);
  EXPECT_EQ(area.start_y, 3);
  EXPECT_EQ(area.end_x, 6);
  EXPECT_EQ(area.end_y, 5);
  page.mode = 3;
  EXPECT_EQ(pv_ctrl::get_select(dialog, PAGE_VIEW, &area), static_cast<int>(0x80000001u));
  // Several areas come as an array of blocks with one spare element.
  page.areas = 3;
  mem_object list;
  ASSERT_EQ(pv_ctrl::get_select_array(dialog, PAGE_VIEW, &list), 3);
  EXPECT_EQ(list.acd.used, 3);
  EXPECT_GE(list.acd.allocated, 4);
  EXPECT_EQ(list.acd.element_size, 24);
  EXPECT_STREQ(list.acd.id_name, "sam");
  EXPECT_STREQ(list.acd.class_name, "pv_ctrl");
  auto* blocks = static_cast<pv_select_block_s*>(list.get_pointer());
  // page_proc adds the index to the first line, so area 2 starts at 3 + 2 = 5; the other fields
  // are the same in all areas.
  EXPECT_EQ(blocks[2].start_line, 5);
  EXPECT_EQ(blocks[2].end_column, 6);
  // Asked again, the list takes the new areas in a fresh block.
  page.areas = 2;
  ASSERT_EQ(pv_ctrl::get_select_array(dialog, PAGE_VIEW, &list), 2);
  EXPECT_EQ(list.acd.used, 2);
  page.mode = 1;
  EXPECT_EQ(pv_ctrl::get_select_array(dialog, PAGE_VIEW, &list), static_cast<int>(0x80000001u));  // one area only
  page.mode = 3;
  page.areas = 1;
  int mode = 0, extra = 0;
  EXPECT_EQ(pv_ctrl::get_select_info(dialog, PAGE_VIEW, &mode, &extra), 3);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(extra, 2);

  edit_area_s chosen{1, 2, 3, 4};
  EXPECT_EQ(pv_ctrl::set_select(dialog, PAGE_VIEW, &chosen), 0);
  EXPECT_EQ(page.selected.start_line, 2);
  EXPECT_EQ(page.selected.start_column, 1);
  EXPECT_EQ(page.selected.end_line, 4);
  EXPECT_EQ(page.selected.end_column, 3);
}

TEST_F(CustomControls, AnswersBecomeResultCodes) {
  struct {
    LRESULT answer;
    int result;
  } dtd[] = {{HANDLED | 5, 5}, {5, ERROR_SOFT}, {static_cast<int32_t>(0xC6000000u), static_cast<int>(0xC6000000u)}};
  for (auto& c : dtd) {
    page.dtd_answer = c.answer;
    // Three outcomes: the handled bit is stripped, an answer without it becomes ERROR_SOFT, and a
    // negative error code passes through unchanged. The view's 0x80000000 below is an exception
    // and becomes ERROR_SOFT.
    EXPECT_EQ(pv_ctrl::set_dtd_type(dialog, PAGE_VIEW, 3), c.result) << std::hex << c.answer;
  }
  EXPECT_EQ(pv_ctrl::set_base_path(dialog, PAGE_VIEW, "/base"), 0);
  EXPECT_EQ(pv_ctrl::set_base_path(dialog, PAGE_VIEW, nullptr), ERROR_SOFT);  // the view's own 0x80000000
  EXPECT_EQ(pv_ctrl::set_browse_mode(dialog, PAGE_VIEW, 1), 0);
  // A control that answers nothing, and a missing one, are not handled.
  EXPECT_EQ(pv_ctrl::set_base_path(dialog, SILENT, "/base"), ERROR_SOFT);
  EXPECT_EQ(pv_ctrl::set_base_path(dialog, 99, "/base"), ERROR_SOFT);
  EXPECT_EQ(pv_ctrl::execute_menu_function(dialog, PAGE_VIEW, 11201), 0);
  EXPECT_EQ(page.last_command, 11201u);

  char text[32];
  EXPECT_EQ(pv_ctrl::get_text_size(dialog, PAGE_VIEW), 9);
  EXPECT_EQ(pv_ctrl::get_text(dialog, PAGE_VIEW, text, sizeof text), 9);
  EXPECT_STREQ(text, "page text");
  xStringPool pool;
  EXPECT_EQ(pv_ctrl::get_text_as_pool(dialog, PAGE_VIEW, &pool), 9);
  EXPECT_STREQ(pool.get_string_pointer(0), "page text");
}

TEST_F(CustomControls, ToolControlButtonsAndPadding) {
  // 0x1234 need not be a real bitmap, as tool_proc checks the handle for null and does not use it.
  EXPECT_EQ(tb_ctrl::add_button_as_bitmap(dialog, TOOL, 3, reinterpret_cast<HBITMAP>(0x1234)), 3);
  EXPECT_EQ(tb_ctrl::add_button_as_bitmap(dialog, TOOL, 3, nullptr), static_cast<int>(0x87000002u));
  EXPECT_EQ(tb_ctrl::add_button_as_file(dialog, TOOL, 4, "/icons/save.png"), 4);
  EXPECT_EQ(tb_ctrl::add_spacer(dialog, TOOL, 250, 0x60000), 100);
  EXPECT_EQ(tb_ctrl::add_spacer(dialog, TOOL, 0, 0x12345), 5);  // any other kind: the narrow spacer
  POINT at{};
  EXPECT_EQ(tb_ctrl::get_popup_screen_position(dialog, TOOL, &at), 0);
  EXPECT_EQ(at.x, 40);
  // tool_proc answers with the first value alone; 20 is its limit, so 21 is refused below.
  EXPECT_EQ(tb_ctrl::set_padding(dialog, TOOL, 8, 2), 8);
  EXPECT_EQ(tb_ctrl::set_padding(dialog, TOOL, 21, 2), static_cast<int>(0x87000001u));
}

TEST_F(CustomControls, CompanionTakesUpAndDown) {
  HWND edit = GetDlgItem(dialog, COMPANION_EDIT);
  for (const char* item : {"Arial", "Courier", "Times"})
    SendDlgItemMessageA(dialog, COMPANION_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendDlgItemMessageA(dialog, COMPANION_LIST, LB_SETCURSEL, 0, 0);
  SetWindowTextA(edit, "Ari");
  {
    // The companion lives in its own block, because leaving the block destroys it and uncouples
    // the edit; the checks after the block depend on that.
    edit_companion pair;
    EXPECT_EQ(pair.edit_id, -1);
    ASSERT_EQ(pair.make_companions(dialog, COMPANION_EDIT, COMPANION_LIST), 0);
    // The answer 1 comes from the companion, which took the key and moved the list from item 0 to
    // 1 in place of the edit.
    EXPECT_EQ(SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0), 1);
    EXPECT_EQ(SendDlgItemMessageA(dialog, COMPANION_LIST, LB_GETCURSEL, 0, 0), 1);
    // The companion posts its selection message instead of sending it, so the queue must be
    // emptied before EM_GETSEL can see the effect.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);  // the posted EM_SETSEL
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);

    pair.set_enable_state(0);
    SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);  // the edit's own now
    EXPECT_EQ(SendDlgItemMessageA(dialog, COMPANION_LIST, LB_GETCURSEL, 0, 0), 1);
  }
  // Uncoupled again: the edit's own procedure and no user data.
  EXPECT_EQ(GetWindowLongPtrA(edit, GWLP_USERDATA), 0);
  SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendDlgItemMessageA(dialog, COMPANION_LIST, LB_GETCURSEL, 0, 0), 1);
}

}  // namespace
