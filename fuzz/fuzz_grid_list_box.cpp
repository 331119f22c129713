// The grid as a list box, driven by fuzzed sequences: rows from hostile tab
// and CSV texts (icon and rank prefixes among them), inserts, deletions,
// selections, finds, tab stops, replacements and sorts of every sort type.
// After each step the row count, the row texts (LB_GETTEXTLEN is the length
// LB_GETTEXT writes, no row has more than 511 cells) and the selection must
// hold. Beside it the item lists of a combo-box and a list-box cell take the
// cell list commands and must keep the items a plain model of each list
// says.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "fuzz_require.h"

using namespace win;

namespace {

struct input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool more(size_t n) const { return at + n <= size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  int32_t word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w |= static_cast<uint32_t>(byte()) << (8 * i);
    return static_cast<int32_t>(w);
  }
  // A text of up to 4095 bytes from the input; NUL ends it as it would a
  // caller's text.
  std::string text() {
    size_t length = (static_cast<size_t>(byte()) | (static_cast<size_t>(byte()) << 8)) % 4096;
    length = std::min(length, size - at);
    std::string out(reinterpret_cast<const char*>(data + at), length);
    at += length;
    return std::string(out.c_str());
  }
  // A short item text of letters, so that a list's own separators never
  // appear in it.
  std::string item() {
    size_t length = byte() % 12;
    std::string out;
    for (size_t i = 0; i < length; ++i) out += static_cast<char>('a' + byte() % 26);
    return out;
  }
};

HWND make_grid() {
  HWND grid =
      CreateWindowExA(0, "data_control", "", WS_CHILD, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr, nullptr);
  require(grid != nullptr);
  return grid;
}

void check_rows(HWND window, const data_control* grid) {
  const int rows = grid->sheet->row_count;
  require(static_cast<int>(SendMessageA(window, LB_GETCOUNT, 0, 0)) == rows);
  const int columns = std::max(grid->sheet->column_count, 1);
  require(grid->caret_row >= 0 && grid->caret_row < std::max(rows, 1));
  require(grid->caret_column >= 0 && grid->caret_column < columns);
  for (const ds_select_s& entry : grid->selection) {
    require(entry.row >= -1 && entry.row < std::max(rows, 1));
    require(entry.column >= -1 && entry.column < columns);
  }
  // Every row's text, in the size its length promises (plus the NUL).
  for (int row = 0; row < rows; row += std::max(1, rows / 8)) {
    const LRESULT length = SendMessageA(window, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    require(length >= 0);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\x7F');
    const LRESULT written = SendMessageA(window, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.data()));
    require(written == length);
    require(buffer[static_cast<size_t>(length)] == 0 && std::strlen(buffer.data()) == static_cast<size_t>(length));
  }
  require(SendMessageA(window, LB_GETTEXTLEN, static_cast<WPARAM>(rows), 0) == LB_ERR);
}

void list_box_step(HWND window, data_control* grid, input& in) {
  const uint8_t op = in.byte();
  const int32_t w = in.word();
  switch (op % 13) {
    case 0:
    case 1: {
      // Tab or CSV rows, sometimes with icon or rank prefixes in front.
      std::string text = in.text();
      const uint8_t prefix = in.byte();
      if (prefix & 1) text = "\x01I" + std::to_string(in.byte()) + "I" + std::string(in.byte() % 600, '9') + text;
      if (prefix & 2) text = std::string("\x02") + static_cast<char>(in.byte() | 1) + text;
      // The icon reader stops inside the text, past every 0x01 group.
      const char* past = data_control::column_sort_skip_icons(text.c_str());
      require(past >= text.c_str() && past <= text.c_str() + text.size() && *past != 0x01);
      const bool csv = op % 13 == 1;
      const LRESULT row = op & 0x80 ? SendMessageA(window, LB_INSERTSTRING, static_cast<WPARAM>(static_cast<uint32_t>(w) & 0x1FFFFFFF) | (csv ? 0x10000000u : 0u), reinterpret_cast<LPARAM>(text.c_str()))
                                    : SendMessageA(window, LB_ADDSTRING, csv ? 0x10000000u : 0u, reinterpret_cast<LPARAM>(text.c_str()));
      if (row >= 0) {
        int cells = 0;
        for (int c = 0; c < grid->sheet->column_count; ++c)
          if (grid->sheet->get_cell_text(static_cast<int>(row), c)) ++cells;
        require(cells <= 511);
      }
      break;
    }
    case 2: SendMessageA(window, LB_DELETESTRING, static_cast<WPARAM>(static_cast<int64_t>(w % 64)), 0); break;
    case 3: SendMessageA(window, LB_SETSEL, op & 0x40, static_cast<LPARAM>((w & 0x40000000) ? -1 : w % 64)); break;
    case 4: SendMessageA(window, LB_SETCURSEL, static_cast<WPARAM>(static_cast<int64_t>(w % 64)), 0); break;
    case 5: {
      std::string text = in.text();
      SendMessageA(window, op & 0x40 ? LB_FINDSTRINGEXACT : LB_FINDSTRING, static_cast<WPARAM>(static_cast<int64_t>(w % 64)),
                   reinterpret_cast<LPARAM>(text.c_str()));
      break;
    }
    case 6: {
      std::vector<int32_t> stops(in.byte() % 12);
      for (int32_t& stop : stops) stop = static_cast<int16_t>(in.word());
      SendMessageA(window, LB_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
      break;
    }
    case 7: {
      std::vector<int> rows(static_cast<size_t>(in.byte() % 16) + 1);
      SendMessageA(window, LB_GETSELITEMS, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
      break;
    }
    case 8: SendMessageA(window, LB_RESETCONTENT, op & 0x40, 0); break;
    case 9: {
      std::string text = in.text();
      SendMessageA(window, 3300, static_cast<WPARAM>(static_cast<uint32_t>(w) & 0x1FFFFFFF), reinterpret_cast<LPARAM>(text.c_str()));
      break;
    }
    case 10: SendMessageA(window, 3372, 0, (op & 0x40) ? 0x1000 : 0); break;
    case 11:
      if (op & 0x40) {
        // A sort by a column of any sort type reads the prefixes of every row.
        if (grid->sheet->column_count > 0) {
          grid->sheet->column_array_alloc(0);
          const int column = static_cast<int>(static_cast<uint32_t>(w) % static_cast<uint32_t>(grid->sheet->column_count));
          ds_column_s& record = grid->sheet->column_store()[static_cast<size_t>(column)];
          record.flags = (record.flags & ~0x000F0000u) | ((static_cast<uint32_t>(op) % 6) << 16);
          SendMessageA(window, 3382, (op & 0x80) ? 1 : 0, column);
        }
      } else {
        SendMessageA(window, LB_SETTOPINDEX, static_cast<WPARAM>(static_cast<int64_t>(w % 64)), 0);
      }
      break;
    case 12: {
      // Any other list-box message number answers without a fault.
      SendMessageA(window, 384 + static_cast<UINT>(static_cast<uint32_t>(w) % 42), static_cast<WPARAM>(w & 0xFF), 0);
      break;
    }
  }
}

// The cell list commands on one combo-box and one list-box cell, each
// against a vector of its items.
struct cell_lists {
  HWND window;
  data_control* grid;
  std::vector<std::string> model[2];

  int command(int which, uint32_t type, int index, const char* text, int length = 0, uint32_t flags = 0) {
    dc_list_box_s request{};
    request.size = sizeof request;
    request.command = type;
    request.row = 0;
    request.column = which;
    request.index = index;
    request.length = length;
    request.string = const_cast<char*>(text);
    request.find_flags = flags;
    const int32_t answer = static_cast<int32_t>(SendMessageA(window, 3274, 0, reinterpret_cast<LPARAM>(&request)));
    last_index = request.index;
    last_length = request.length;
    return answer;
  }
  int last_index = 0, last_length = 0;

  int count(int which) {
    const int answer = command(which, 4, 0, nullptr);
    require(answer >= 0);
    return which == 0 ? answer & 0xFFFFF : last_length;
  }

  // The items a list starts with (a list-box cell's list is made from its
  // cell when first reached).
  void load(int which) {
    model[which].clear();
    const int n = count(which);
    for (int i = 0; i < n; ++i) {
      char buffer[64] = {};
      require(command(which, 5, i, buffer, sizeof buffer) >= 0);
      model[which].push_back(buffer);
    }
  }

  void check(int which) {
    std::vector<std::string>& items = model[which];
    require(count(which) == static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
      char buffer[64] = {};
      require(command(which, 5, static_cast<int>(i), buffer, sizeof buffer) >= 0);
      require(items[i] == buffer);
    }
  }

  void step(input& in) {
    const uint8_t op = in.byte();
    const int which = op & 1;  // 0 the combo box, 1 the list box
    std::vector<std::string>& items = model[which];
    const int size = static_cast<int>(items.size());
    int index = static_cast<int8_t>(in.byte()) % (size + 3);
    switch ((op >> 1) % 6) {
      case 0: {
        // No empty items: a list box's items end at an empty one, and a
        // combo box's list is kept as its cell's edit attribute, which
        // holds no empty items.
        std::string text = in.item();
        if (text.empty()) text = "x";
        const int answer = command(which, 7, index, text.c_str());
        const bool fits = index == -1 || (index >= 0 && index <= size);
        require((answer >= 0) == fits);
        if (fits) items.insert(items.begin() + (index == -1 ? size : index), text);
        break;
      }
      case 1: {
        const int answer = command(which, 1, index, nullptr);
        const bool inside = index >= 0 && index < size;
        require((answer >= 0) == inside);
        if (inside) items.erase(items.begin() + index);
        break;
      }
      case 2: {
        std::vector<std::string> block;
        std::string text;
        for (int n = in.byte() % 4 + 1; n > 0; --n) {
          std::string item = in.item();
          if (item.empty()) item = "y";
          block.push_back(item);
          text += item;
          text += '\0';
        }
        text += '\0';
        const int answer = command(which, 6, index, text.data());
        const bool fits = index == -1 || (index >= 0 && index <= size);
        require((answer >= 0) == fits);
        if (fits) {
          const int at = index == -1 ? size : index;
          // A list box whose only item is empty loses it to the new list.
          if (which == 1 && size == 1 && items[0].empty()) items.clear();
          items.insert(items.begin() + std::min(at, static_cast<int>(items.size())), block.begin(), block.end());
        }
        break;
      }
      case 3:
        require(command(which, 8, 0, nullptr) >= 0);
        items.clear();
        break;
      case 4: {
        std::string text = in.item();
        const uint32_t flags = (op & 0x40 ? DCC_LBC_FIND_NO_CASE : 0) | (op & 0x80 ? DCC_LBC_FIND_PARTIAL : 0);
        command(which, 2, which == 1 ? std::max(index, 0) : 0, text.c_str(), 0, flags);
        break;
      }
      case 5: command(which, 9, index, nullptr); break;
    }
    check(which);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    return true;
  }();
  (void)ready;
  input in{data, size};

  // The list box: a grid of its own per input.
  HWND window = make_grid();
  data_control* grid = data_control::from_window(window);
  require(grid != nullptr);
  const size_t half = size / 2;
  input first{data, half};
  while (first.more(6)) {
    list_box_step(window, grid, first);
    check_rows(window, grid);
  }
  DestroyWindow(window);

  // The cell lists.
  HWND lists_window = make_grid();
  data_control* lists_grid = data_control::from_window(lists_window);
  require(SendMessageA(lists_window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("combo\tlist")) == 0);
  POINT combo{0, 0}, list{1, 0};
  SendMessageA(lists_window, 3326, reinterpret_cast<WPARAM>(&combo), DS_CF_DISPLAY_COMBOBOX);
  SendMessageA(lists_window, 3326, reinterpret_cast<WPARAM>(&list), DS_CF_DISPLAY_LISTBOX);
  cell_lists lists{lists_window, lists_grid, {}};
  lists.load(0);
  lists.load(1);
  input second{data + half, size - half};
  while (second.more(3)) lists.step(second);
  DestroyWindow(lists_window);
  return 0;
}
