// Grid message sequences over 3172 to 3406 and the list-box messages 384 to
// 425: each step picks a message, two fuzzed scalars and, where the message
// takes an address, a fuzz-owned buffer of at least the stated size (a size
// stamp fuzzed too). The grid must answer without a fault and keep its caret
// and anchor inside the sheet and its selection entries inside the sheet or
// at -1.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "fuzz_require.h"

using namespace win;

namespace {

// Messages whose wParam is an address (a cell POINT or an out word).
bool wparam_is_address(UINT m) {
  return m == 3176 || m == 3178 || m == 3216 || (m >= 3220 && m <= 3228) || (m >= 3310 && m <= 3326 && m != 3318) ||
         m == 3282 || m == 3384 || m == 3385 || m == 3386;
}

// Messages whose lParam is an address of a buffer or record (3329 and 3357
// hand a heading text on to the heading windows).
bool lparam_is_address(UINT m) {
  switch (m) {
    case 3172: case 3176: case 3178: case 3184: case 3186: case 3204: case 3212: case 3216: case 3218: case 3220:
    case 3222: case 3224: case 3226: case 3230: case 3244: case 3259: case 3260: case 3262: case 3266:
    case 3282: case 3300: case 3329: case 3357: case 3304: case 3306: case 3318: case 3320: case 3324: case 3330: case 3342: case 3378:
    case 3384: case 3385: case 3386: case 3388: case 3389: case 3390: case 3396: case 3398: case 3402:
      return true;
    default: return false;
  }
}

// The list-box messages' arguments as a list box's callers give them: texts
// ended, result buffers of the size the message writes. LB_DIR is left out
// (it lists folders of the machine).
bool list_box_arguments(HWND grid, UINT message, WPARAM* wparam, LPARAM* lparam, std::vector<uint8_t>& wbuffer,
                        std::vector<uint8_t>& lbuffer) {
  static std::vector<char> text;
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      *lparam = reinterpret_cast<LPARAM>(lbuffer.data());
      return true;
    case LB_GETTEXT: {
      const LRESULT length = SendMessageA(grid, LB_GETTEXTLEN, *wparam, 0);
      if (length < 0) return true;  // no such row: nothing is written
      text.assign(static_cast<size_t>(length) + 1, 0);
      *lparam = reinterpret_cast<LPARAM>(text.data());
      return true;
    }
    case LB_GETSELITEMS:
      *wparam = *wparam % (lbuffer.size() / sizeof(int));
      *lparam = reinterpret_cast<LPARAM>(lbuffer.data());
      return true;
    case LB_SETTABSTOPS:
      *wparam = *wparam % std::min<size_t>(64, wbuffer.size() / sizeof(int32_t));
      *lparam = reinterpret_cast<LPARAM>(wbuffer.data());
      return true;
    case LB_DIR: return false;
    default: return true;
  }
}

void check_invariants(const data_control* grid) {
  const data_sheet* sheet = grid->sheet;
  int rows = std::max(sheet->row_count, 1), columns = std::max(sheet->column_count, 1);
  require(grid->caret_row >= 0 && grid->caret_row < rows);
  require(grid->caret_column >= 0 && grid->caret_column < columns);
  require(grid->anchor_row >= -1 && grid->anchor_row < rows);
  require(grid->anchor_column >= -1 && grid->anchor_column < columns);
  for (const ds_select_s& entry : grid->selection) {
    require(entry.row >= -1 && entry.row < rows);
    require(entry.column >= -1 && entry.column < columns);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    return true;
  }();
  (void)ready;
  // A grid of its own per input: nothing carries over, and every run ends
  // with the grid's destruction.
  HWND grid_window =
      CreateWindowExA(0, "data_control", "", WS_CHILD, 0, 0, 200, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
  require(grid_window != nullptr);
  data_control* grid = data_control::from_window(grid_window);
  require(grid != nullptr);

  // The buffers: big enough for any text the input can put in a cell.
  std::vector<uint8_t> wbuffer(size + 4096), lbuffer(size + 4096);
  xStringPool pool;
  size_t at = 0;
  while (at + 12 <= size) {
    uint8_t shape = data[at + 1];
    // Bit 3 of the shape picks a list-box message (384 to 425) instead.
    UINT message = (shape & 8) ? 384 + data[at] % 42 : 3172 + data[at] % 235;
    uint64_t w = 0, l = 0;
    std::memcpy(&w, data + at + 2, 4);
    std::memcpy(&l, data + at + 6, 4);
    if (shape & 0x10) w = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(w)));
    if (shape & 0x20) l = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(l)));
    if (shape & 0x40) w |= uint64_t(1) << 40;
    uint16_t text_length = static_cast<uint16_t>(data[at + 10] | (data[at + 11] << 8)) % 512;
    at += 12;
    // The buffers' first word is a fuzzed stamp or the record's own size;
    // texts follow from the input, always ended.
    std::fill(wbuffer.begin(), wbuffer.end(), 0);
    std::fill(lbuffer.begin(), lbuffer.end(), 0);
    size_t n = std::min<size_t>(text_length, size - at);
    std::memcpy(lbuffer.data(), data + at, n);
    std::memcpy(wbuffer.data(), data + at, std::min<size_t>(n, 8));
    at += n;
    if (shape & 0x80) {
      uint32_t stamp = static_cast<uint32_t>(l & 0xFFF);
      std::memcpy(lbuffer.data(), &stamp, sizeof stamp);
    }
    WPARAM wparam = wparam_is_address(message) ? ((shape & 1) ? 0 : reinterpret_cast<WPARAM>(wbuffer.data()))
                                               : static_cast<WPARAM>(w);
    LPARAM lparam = lparam_is_address(message) ? ((shape & 2) ? 0 : reinterpret_cast<LPARAM>(lbuffer.data()))
                                               : static_cast<LPARAM>(l);
    // One flags word per column, as the column flags message reads.
    static std::vector<uint32_t> column_words;
    if (message == 3332 && w == 0 && !(shape & 2)) {
      column_words.assign(static_cast<size_t>(std::max(grid->sheet->column_count, 1)), static_cast<uint32_t>(l));
      lparam = reinterpret_cast<LPARAM>(column_words.data());
    }
    if (message == 3248) lparam = (shape & 2) ? 0 : reinterpret_cast<LPARAM>(&pool);
    // The change counter lives while undo is on, as its callers keep it.
    static uint32_t change_counter = 0;  // outlives every grid
    if (message == 3210) lparam = (shape & 2) ? 0 : reinterpret_cast<LPARAM>(&change_counter);
    if (message == 3391 || message == 2310 || message == 3186 || message == 3402 || message == 3389 ||
        message == 3388 || message == 3334 || message == 3274 || message == 3212 || (message == 3368 && ((w >> 28) & 0xF) == 5))
      continue;  // records holding addresses of their own are not made from bytes
    // A row text or an area list the size of its caller's own claim.
    if (message == 3256) continue;
    if (message == 3368 && ((w >> 28) & 0xF) == 3) {
      w = 0x30000000u | std::min<uint64_t>(w & 0xFFFFFF, lbuffer.size() / 24);
      wparam = static_cast<WPARAM>(w);
      lparam = (shape & 2) ? 0 : reinterpret_cast<LPARAM>(lbuffer.data());
    }
    if (message >= 384 && message <= 425 && !list_box_arguments(grid_window, message, &wparam, &lparam, wbuffer, lbuffer))
      continue;
    SendMessageA(grid_window, message, wparam, lparam);
    check_invariants(grid);
  }
  DestroyWindow(grid_window);
  return 0;
}
