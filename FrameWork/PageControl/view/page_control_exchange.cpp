// The page view's exchange with editing tools: the caret and selection
// messages of the qvxbase senders and the edit_data_exchange a tool fetches
// (WM_EDIT_GET_EDX) and hands back (WM_EDIT_SET_EDX).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The page view's window type and the size of the exchange as it reports it.
constexpr uint32_t PAGE_VIEW_WINDOW_TYPE = 0x20401000;
// Exchange flags.
constexpr uint32_t EDX_HAS_DOCUMENT = 0x1;
constexpr uint32_t EDX_HAS_CARET = 0x4;
constexpr uint32_t EDX_HAS_SELECTION = 0x8;
constexpr uint32_t EDX_OWNS_ARRAY = 0x10;
// set_edx_message's wParam bits.
constexpr uint64_t SET_EDX_SELECTION = 0x8;
constexpr uint64_t SET_EDX_CARET = 0x4;
constexpr uint64_t SET_EDX_NO_REPAINT = 0x100;
// Caret modes.
constexpr int CARET_OBJECT = 2;
constexpr int CARET_REPAINT_FIRST = 0x10002;
constexpr int CARET_REGION_OBJECT = 3;
constexpr int EXCHANGE_NOT_SUPPORTED = static_cast<int>(0x86000000u);
constexpr int BAD_EXCHANGE_BLOCK = static_cast<int>(0x80000000u);

// Selection arrays handed in: at most the 24-bit count of WM_EDIT_SELECT.
constexpr int MAX_ENTRIES = 0xFFFFFF;
constexpr int ENTRY_SIZE = static_cast<int>(sizeof(edx_select_s));

bool fits_32(uint64_t value) { return value <= 0xFFFFFFFFu; }

}  // namespace

// ---- The caret messages ----

int page_control::get_caret_position_message(wm_packet_s* packet) {
  auto* out = reinterpret_cast<int32_t*>(packet->lparam);
  if (xString::is_bad_write_pointer(out, 8)) return ERROR_CONDITION;
  out[0] = status.caret_x;
  out[1] = status.caret_y;
  return 0;
}

int page_control::set_caret_position_message(wm_packet_s* packet) {
  const auto* given = reinterpret_cast<const int32_t*>(packet->lparam);
  if (given != nullptr && xString::is_bad_read_pointer(given, 8)) return ERROR_CONDITION;
  int mode = 0;
  if (packet->wparam == 1) {
    update_window(1, nullptr);
    mode = CARET_OBJECT;
  } else if (packet->wparam == 2) {
    mode = CARET_REPAINT_FIRST;
  }
  if (hwnd == nullptr || GetFocus() != hwnd) mode |= CARET_NO_FOCUS;
  const int column = given != nullptr ? given[0] : status.caret_x;
  const int line = given != nullptr ? given[1] : status.caret_y;
  return set_caret_position(column, line, mode);
}

// ---- Fetching the exchange ----

int page_control::get_edx_message(wm_packet_s* packet) {
  auto* exchange = reinterpret_cast<edit_data_exchange*>(packet->lparam);
  if (!edit_data_exchange::is_valid_class(exchange)) {
    mb::internal("page_control::get_edx_message", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  return get_edx(exchange);
}

int page_control::get_edx(edit_data_exchange* x) {
  // 1. A document that failed to save hands out its state and name only.
  x->document_state = 0;
  x->file_name = document != nullptr ? document->get_filename() : nullptr;
  if (status.status_flags & PC_STATUS_SAVE_ERROR) return BAD_EXCHANGE_BLOCK;
  // 2.
  if (document != nullptr) {
    if (document->total_edits != 0) x->document_state |= 0x1;
    if (document->edits_since_save != 0) x->document_state |= 0x2;
  }
  x->window = hwnd;
  x->view_word_1 = PAGE_VIEW_WINDOW_TYPE;
  x->caller_word_3 = reinterpret_cast<uint64_t>(this);
  x->document = document;
  x->flags |= EDX_HAS_DOCUMENT;
  // 3. The caret: realized (tabs expanded) first, native second.
  const int lines = document != nullptr ? document->get_total_lines() : 0;
  if (status.caret_y >= lines) status.caret_x = status.caret_y = 0;
  x->caret_column = x->edit_column = status.caret_x;
  x->caret_line = x->edit_line = status.caret_y;
  x->flags |= EDX_HAS_CARET;
  if (status.caret_x != -1 && status.caret_y != -1 && document != nullptr) {
    int realized = 0;
    if (document->native_to_realized_position(status.caret_y, status.caret_x, &realized) < 0) {
      status.caret_x = status.caret_y = 0;
      x->caret_column = x->caret_line = x->edit_column = x->edit_line = 0;
    } else {
      x->caret_column = realized;
    }
  }
  // 4. The selection.
  x->select_mode = status.sel_mode;
  x->select_sub_mode = status.sel_type;
  x->flags |= EDX_HAS_SELECTION;
  if (status.sel_mode == 0) {
    x->select_count = 0;
    x->selection = nullptr;
  } else if (status.sel_mode == 3) {
    // An array of its own, which the exchange frees.
    try {
      x->working_block.assign(static_cast<size_t>(std::max(sm_last, 1)), edx_select_s{});
    } catch (const std::bad_alloc&) {
      mb::memory("page_control::emx_get_edx", ERROR_MEMORY);
      return ERROR_MEMORY;
    }
    std::copy(sm.begin(), sm.begin() + sm_last, x->working_block.begin());
    x->selection = x->working_block.data();
    x->select_count = sm_last;
    x->flags |= EDX_OWNS_ARRAY;
  } else {
    x->inline_entry = !sm.empty() ? sm[0] : edx_select_s{};
    x->selection = &x->inline_entry;
    x->select_count = 1;
  }
  // 5. The exchange has no named settings yet for "CodeWidth" and
  // "CodeIndent"; tools read them from the view's options meanwhile.
  return static_cast<int>(EDX_SIZE_STAMP);
}

// ---- Handing the exchange back ----

int page_control::set_edx_message(wm_packet_s* packet) {
  auto* x = reinterpret_cast<edit_data_exchange*>(packet->lparam);
  // 1.
  if (!edit_data_exchange::is_valid_class(x)) {
    mb::internal("page_control::set_edx_message", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (status.status_flags & PC_STATUS_SAVE_ERROR) return BAD_EXCHANGE_BLOCK;
  const uint64_t what = packet->wparam;
  // 2. The selection.
  if (what & SET_EDX_SELECTION) {
    const int count = x->select_count;
    if (count < 0 || count > MAX_ENTRIES ||
        (count > 0 && xString::is_bad_read_pointer(x->selection, count * ENTRY_SIZE)))
      return ERROR_PARAMETER | 1;
    const size_t wanted = static_cast<size_t>(count) + 2;
    if (sm.size() < wanted) {
      try {
        sm.resize(wanted, edx_select_s{});
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
    }
    status.sel_mode = x->select_mode;
    status.sel_type = x->select_sub_mode;
    std::copy(x->selection, x->selection + count, sm.begin());
    sm_last = count;
    if (count > 0) {
      status.anchor_x = sm[0].start_column;
      status.anchor_y = sm[0].start_line;
    }
  }
  // 3. The caret, held inside the document.
  bool object_case = false;
  if (what & SET_EDX_CARET) {
    mrt_reset();
    const int lines = document != nullptr ? document->get_total_lines() : 0;
    int line = std::clamp(x->caret_line, 0, std::max(lines - 1, 0));
    int size = 0, attributes = 0;
    if (document == nullptr || document->get_native_data_size(line, &size, &attributes) < 0) size = 0;
    int column = std::clamp(x->caret_column, 0, std::max(size, 0));
    x->caret_line = line;
    x->caret_column = column;
    if (status.sel_mode == 4) {
      caret_mode = saved_caret_mode = CARET_OBJECT;
      status.caret_x = column;
      status.caret_y = line;
      caret_region_type = CARET_REGION_OBJECT;
      if (compose_object != nullptr) {
        int32_t position = 0;
        ra_entry_s entry{};
        if (compose_object->find_object_at_point(column, line, &position, &entry) >= 0) caret_ox = entry.ox;
      }
      object_case = true;
    } else {
      int result = set_caret_position(column, line, CARET_OBJECT);
      if (result < 0) return result;
    }
  }
  // 4.
  if (what & SET_EDX_NO_REPAINT) return 0;
  update_window(1, nullptr);
  if (object_case) update_status();
  return 0;
}

// ---- The selection messages ----

int page_control::edit_get_select_area_message(wm_packet_s* packet) {
  const int available = std::min<int>(status.sel_mode == 1 ? 1 : sm_last, static_cast<int>(sm.size()));
  if (!fits_32(packet->wparam) || packet->wparam > static_cast<uint64_t>(std::max(available, 0)))
    return ERROR_PARAMETER | 1;
  const int count = static_cast<int>(packet->wparam);
  if (count == 0) return 0;
  auto* out = reinterpret_cast<edx_select_s*>(packet->lparam);
  if (xString::is_bad_write_pointer(out, static_cast<uint64_t>(count) * ENTRY_SIZE))
    return ERROR_PARAMETER | 2;
  std::copy(sm.begin(), sm.begin() + count, out);
  return count;
}

int page_control::edit_get_select_mode_message(wm_packet_s* packet) {
  auto* type = reinterpret_cast<int32_t*>(packet->wparam);
  auto* count = reinterpret_cast<int32_t*>(packet->lparam);
  if (type != nullptr && !xString::is_bad_write_pointer(type, 4)) *type = status.sel_type;
  if (count != nullptr && !xString::is_bad_write_pointer(count, 4)) *count = sm_last;
  return status.sel_mode;
}

int page_control::edit_select_message(wm_packet_s* packet) {
  const uint64_t w = packet->wparam;
  const auto action = static_cast<uint32_t>((w >> 28) & 0xF);
  int result = 0;
  switch (action) {
    case 0: result = select_reset(0); break;
    case 2: {
      const auto* entry = reinterpret_cast<const edx_select_s*>(packet->lparam);
      if (xString::is_bad_read_pointer(entry, static_cast<int>(sizeof(edx_select_s)))) return BAD_EXCHANGE_BLOCK;
      if ((result = select_linear_area(entry, 0)) < 0) return result;
      status.sel_type = static_cast<int32_t>((w >> 24) & 0xF);
      break;
    }
    case 4: result = select_all_linear(0); break;
    case 5: {
      const int count = static_cast<int>(w & 0xFFFFFF);
      const auto* entries = reinterpret_cast<const edx_select_s*>(packet->lparam);
      if (count > 0 && xString::is_bad_read_pointer(entries, count * ENTRY_SIZE)) return BAD_EXCHANGE_BLOCK;
      result = select_array(entries, count, 0);
      break;
    }
    case 1:
    case 3: return EXCHANGE_NOT_SUPPORTED;
    default: return ERROR_PARAMETER | 1;
  }
  if (result < 0) return result;
  update_window(1, nullptr);
  return 0;
}
