// The drop-target side of a view: files dragged over it are accepted when at
// least one is not a folder, a drop keeps their names in opFileList and asks
// the frame to open them (function 10105), which drag_to_open does.
#include <cstring>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/key_state.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// As an int this is the lowest negative value, so it stands apart from the 0 of a scroll call that
// did nothing and from the 1 of an accepted drag.
constexpr int SCROLLED = static_cast<int>(0x80000000u);
constexpr int DROP_OPEN_MODE = 0x10000;
constexpr int NAME_LIMIT = 4096;

bool is_folder(const dd_window& drag, int index) { return (drag.items[index].flags & DD_ITEM_FOLDER) != 0; }

// The module's calls reach the view through these, with the record set.
vic* view_for(void* view, dd_window* drag) {
  // The cast from void* adjusts nothing, so the pointer registered for a window must be exactly a
  // vic pointer.
  auto* object = static_cast<vic*>(view);
  object->drag_window = drag;
  return object;
}

const dd_view_operations_s view_operations = {
    [](void* view, dd_window* drag) { return view_for(view, drag)->ddw_drag_target_enter(); },
    [](void* view, dd_window* drag) { return view_for(view, drag)->ddw_drag_target_over(); },
    [](void* view, dd_window* drag) { return view_for(view, drag)->ddw_drag_target_leave(); },
    [](void* view, dd_window* drag) { return view_for(view, drag)->ddw_drag_target_scroll(); },
    [](void* view, dd_window* drag) { return view_for(view, drag)->ddw_drag_target_drop(); },
};

// The module learns the view operations when the library loads.
const bool operations_registered = (dragdrop::set_view_operations(view_operations), true);

}  // namespace

// The answer is kept in drop_accepted for the later over and drop calls. The search stops at the
// first item that is not a folder: a folder followed by a file gives 1, two folders give 0.
int vic::ddw_drag_target_enter() {
  drop_accepted = 0;
  if (drag_window == nullptr || drag_window->item_count <= 0) return 0;
  for (int i = 0; i < drag_window->item_count; i++) {
    if (!is_folder(*drag_window, i)) {
      drop_accepted = 1;
      return 1;
    }
  }
  return 0;
}

int vic::ddw_drag_target_over() { return drop_accepted; }

int vic::ddw_drag_target_leave() {
  drop_accepted = 0;
  return 0;
}

int vic::ddw_drag_target_scroll() {
  if (drag_window == nullptr) return 0;
  win::RECT client{};
  win::GetClientRect(drag_window->target, &client);
  const int band = win::GetSystemMetrics(win::SM_CXVSCROLL);
  const int y = drag_window->cursor.y;
  // The bands are as deep as a scroll bar is wide. With a client area from 0 to 300 and a width of
  // 17, y from 0 to 16 scrolls up and 283 to 299 scrolls down. The upper band is tested first and
  // wins where the two overlap in a very low window.
  if (y >= client.top && y < client.top + band) {
    win::SendMessageA(drag_window->target, win::WM_VSCROLL, win::SB_LINEUP, 0);
    return SCROLLED;
  }
  if (y < client.bottom && y >= client.bottom - band) {
    win::SendMessageA(drag_window->target, win::WM_VSCROLL, win::SB_LINEDOWN, 0);
    return SCROLLED;
  }
  return 0;
}

int vic::ddw_drag_target_drop() {
  if (drop_accepted == 0) return 0;
  opFileList.reset();
  if (drag_window != nullptr) {
    for (int i = 0; i < drag_window->item_count; i++) {
      if (is_folder(*drag_window, i)) continue;
      int result = opFileList.put_string(drag_window->item_name(i), -1, static_cast<int*>(nullptr));
      if (result < 0) return result;
    }
  }
  // The list ends with an empty entry.
  opFileList.put_string("", 0, static_cast<int*>(nullptr));
  // Posted rather than sent, so the drop returns before any file is opened. By then the drag
  // record may be gone, which is why the names were copied into opFileList.
  win::PostMessageA(frame_module::app()->hwFrame, win::WM_COMMAND, VIC_FUNCTION_DRAG_TO_OPEN, 0);
  return drop_accepted;
}

int vic::drag_to_open() {
  (void)operations_registered;
  const dll_control_s* record = frame_module::app();
  auto* frame = static_cast<frame_window_s*>(record->frame);
  if (frame == nullptr || frame->dropped_file_callback == nullptr) {
    mb::internal("vic::drag_to_open", 1, -1);
    return ERROR_CONDITION;
  }
  // Shift adds 1 and Ctrl adds 2, so both keys held give 0x10003. The keys are read when the
  // command runs, not at the moment of the drop.
  int mode = DROP_OPEN_MODE;
  if (platform::key_is_down(win::VK_SHIFT)) mode += 1;
  if (platform::key_is_down(win::VK_CONTROL)) mode += 2;
  const int size = opFileList.get_pool_size();
  const char* text = size > 0 ? opFileList.get_string_pointer(0) : nullptr;
  int position = 0;
  // Names lie one after another, each with its terminator, and the empty entry ends the walk. For
  // "a", "b" and the empty entry the positions are 0, 2 and 4, where the zero byte stops it.
  while (text != nullptr && position < size && text[position] != 0) {
    if (platform::key_is_down(win::VK_ESCAPE)) return ERROR_CANCEL;
    char name[NAME_LIMIT + 1];
    const size_t length = strnlen(text + position, static_cast<size_t>(size - position));
    const size_t kept = length < NAME_LIMIT ? length : NAME_LIMIT;
    std::memcpy(name, text + position, kept);
    name[kept] = 0;
    // Advances by the full length, not the kept one, so that a name cut at NAME_LIMIT does not
    // continue as a second name.
    position += static_cast<int>(length) + 1;
    int result = frame->dropped_file_callback(name, 0, mode);
    // The first failing file ends the walk; the names after it are not opened.
    if (result < 0) return result;
  }
  return 0;
}
