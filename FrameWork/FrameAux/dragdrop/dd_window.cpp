// The drag-and-drop record and the table of view windows over file drops.
#include "FrameWork/FrameAux/dragdrop/dd_window.h"

#include <cstring>
#include <mutex>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/file_system.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/shell_drop.h"
#include "Platform/win/window.h"

dd_window::dd_window() : target(nullptr), cursor{0, 0}, item_count(0), names("dd_window"), view(nullptr) {}

// Blocks from get_data_handle are freed with the record, so a caller must not use them after it.
dd_window::~dd_window() { clear_converted_objects(); }

int dd_window::reset() {
  items.clear();
  item_count = 0;
  return names.reset();
}

// The item stores the name's offset in the pool, not a pointer. In an empty pool the spare byte
// goes in first, so the first real name gets offset 1. A null name is stored as an empty one.
int dd_window::add_item(const char* name, uint8_t flags) {
  int offset = 0;
  // Offset 0 means none, so the pool's first byte is a spare terminator.
  if (names.get_pool_size() == 0) {
    int result = names.put_string("", 0, &offset);
    if (result < 0) return result;
  }
  int result = names.put_string(name ? name : "", -1, &offset);
  if (result < 0) return result;
  items.push_back({static_cast<uint32_t>(offset), flags});
  // Kept equal to the size of items, as readers of the record loop over item_count.
  item_count = static_cast<int32_t>(items.size());
  return 0;
}

const char* dd_window::item_name(int index) {
  if (index < 0 || index >= item_count) return nullptr;
  return names.get_string_pointer(static_cast<int>(items[index].name));
}

namespace dragdrop {

namespace {

struct listed_window {
  HWND window;
  void* view;
  win::WNDPROC own_procedure;  // the window's procedure before the module's
};

// Guards both the view table and the frame list. It is not recursive, so it is held only around
// list access and let go before a window call or a view operation, which could come back into this
// module.
std::mutex table_lock;
std::vector<listed_window> table;
// Zeroed before any dynamic initializer runs, so a registration made while another file's globals
// are set up is not overwritten. Until then the pointers are null, which is why callers test them.
dd_view_operations_s operations{};

win::WNDPROC own_procedure_of(HWND window) {
  std::lock_guard hold(table_lock);
  for (auto& entry : table)
    if (entry.window == window) return entry.own_procedure;
  return nullptr;
}

// Files dropped on a listed window go to its view; other messages to the
// window's own procedure.
LRESULT drop_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  win::WNDPROC own = own_procedure_of(window);
  if (message == win::WM_DROPFILES) {
    auto drop = reinterpret_cast<win::HDROP>(wparam);
    std::vector<std::string> paths;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = win::DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; i++) {
      // The length reported leaves out the terminator, so one byte is added for the call and
      // trimmed afterwards: a path of 8 characters uses a buffer of 9 and ends as a string of 8.
      std::string name(win::DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
      win::DragQueryFileA(drop, i, name.data(), static_cast<UINT>(name.size()));
      name.resize(name.size() - 1);
      paths.push_back(name);
    }
    win::POINT at{};
    win::DragQueryPoint(drop, &at);
    // Frees the drop handle, so the names and the point have to be copied out before this.
    win::DragFinish(drop);
    deliver_file_drop(window, at, paths);
    return 0;
  }
  return own ? win::CallWindowProcA(own, window, message, wparam, lparam) : win::DefWindowProcA(window, message, wparam, lparam);
}

// A path whose status cannot be read counts as a file, not as a folder.
bool is_folder(const std::string& path) {
  platform::file_status status;
  return platform::fs_status(path.c_str(), &status) && (status.attributes & platform::FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void set_view_operations(const dd_view_operations_s& given) { operations = given; }

int add_vic_window(HWND window, void* view) {
  if (!window || !view) return ERROR_PARAMETER;
  {
    std::lock_guard hold(table_lock);
    for (auto& entry : table)
      if (entry.window == window) {
        // Only the view changes here. Reading the window procedure again would yield
        // drop_procedure itself, which would then call itself without end.
        entry.view = view;
        return 0;
      }
  }
  // The window takes dropped files, which its view is offered first.
  auto own = reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtrA(window, win::GWLP_WNDPROC));
  {
    std::lock_guard hold(table_lock);
    // The entry goes in before the procedure is replaced, so the first message that reaches
    // drop_procedure already finds the window's own procedure.
    table.push_back({window, view, own});
  }
  // A handle that is no live window still stays in the table, and deliver_file_drop can be called
  // for it directly.
  if (win::IsWindow(window)) {
    win::SetWindowLongPtrA(window, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&drop_procedure));
    win::DragAcceptFiles(window, TRUE);
  }
  return 0;
}

int remove_vic_window(HWND window) {
  win::WNDPROC own = nullptr;
  {
    std::lock_guard hold(table_lock);
    auto it = table.begin();
    while (it != table.end() && it->window != window) ++it;
    if (it == table.end()) return ERROR_EOD;
    // Copied out before the erase, which invalidates the iterator; it is needed below to put the
    // window's own procedure back.
    own = it->own_procedure;
    table.erase(it);
  }
  if (win::IsWindow(window)) {
    win::DragAcceptFiles(window, FALSE);
    if (own) win::SetWindowLongPtrA(window, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(own));
  }
  return 0;
}

void* find_vic_window(HWND window) {
  std::lock_guard hold(table_lock);
  for (auto& entry : table)
    if (entry.window == window) return entry.view;
  return nullptr;
}

int deliver_file_drop(HWND window, win::POINT point, const std::vector<std::string>& paths) {
  void* view = find_vic_window(window);
  if (!view || !operations.drag_target_enter) return ERROR_EOD;
  // The record lives on the stack for this one drop, so a view has to copy whatever it wants to
  // keep.
  dd_window drag;
  drag.target = window;
  drag.cursor = point;
  drag.view = view;
  for (const auto& path : paths) {
    int result = drag.add_item(path.c_str(), is_folder(path) ? DD_ITEM_FOLDER : 0);
    if (result < 0) return result;
  }
  int accepted = operations.drag_target_enter(view, &drag);
  // The answer of over replaces that of enter, so a view can still refuse here. Without an over
  // operation the answer of enter stands.
  if (accepted > 0 && operations.drag_target_over) accepted = operations.drag_target_over(view, &drag);
  if (accepted <= 0) {
    if (operations.drag_target_leave) operations.drag_target_leave(view, &drag);
    return 0;
  }
  return operations.drag_target_drop ? operations.drag_target_drop(view, &drag) : 0;
}

namespace {

constexpr UINT FRAME_DRAG_OVER = 0xA0E;
constexpr WPARAM PHASE_OVER = 1, PHASE_LEAVE = 2, PHASE_DROP = 5;

std::vector<HWND> frames;

}  // namespace

int add_frame_window(HWND window) {
  if (!window) return ERROR_PARAMETER;
  {
    std::lock_guard hold(table_lock);
    for (HWND listed : frames)
      if (listed == window) return 0;
    frames.push_back(window);
  }
  if (win::IsWindow(window)) win::DragAcceptFiles(window, TRUE);
  return 0;
}

int remove_frame_window(HWND window) {
  std::lock_guard hold(table_lock);
  for (auto it = frames.begin(); it != frames.end(); ++it)
    if (*it == window) {
      frames.erase(it);
      return 0;
    }
  return ERROR_EOD;
}

bool is_frame_window(HWND window) {
  std::lock_guard hold(table_lock);
  for (HWND listed : frames)
    if (listed == window) return true;
  return false;
}

int deliver_frame_drag(HWND window, win::POINT point, const std::vector<std::string>& paths) {
  if (!is_frame_window(window)) return ERROR_EOD;
  dd_window drag;
  drag.target = window;
  drag.cursor = point;
  for (const auto& path : paths) {
    int result = drag.add_item(path.c_str(), is_folder(path) ? DD_ITEM_FOLDER : 0);
    if (result < 0) return result;
  }
  dll_control_s* record = support::app();
  // The earlier drag is remembered and put back at the end, since ddw must not go on pointing at
  // the local record after the return.
  void* before = record->ddw;
  record->ddw = &drag;
  int32_t answer = 0;
  // SendMessage returns only once the frame has handled the message, so handing it the address of
  // a local answer works. A frame that writes nothing leaves 0 and gets the leave phase.
  win::SendMessageA(window, FRAME_DRAG_OVER, PHASE_OVER, reinterpret_cast<LPARAM>(&answer));
  if (answer == 1) win::SendMessageA(window, FRAME_DRAG_OVER, PHASE_DROP, reinterpret_cast<LPARAM>(&answer));
  else win::SendMessageA(window, FRAME_DRAG_OVER, PHASE_LEAVE, reinterpret_cast<LPARAM>(&answer));
  record->ddw = before;
  return answer;
}

}  // namespace dragdrop

// ---- The drop source ----

int dd_window::setup_dropsource(HWND window, void* source) {
  if (window == nullptr || source == nullptr) return ERROR_PARAMETER;
  source_window = window;
  source_view = source;
  dd_source_is_self = 0;
  source_data.clear();
  return 0;
}

// Copies the bytes, so the caller keeps its buffer. There is one entry per format: a second put
// replaces the first. Null data is allowed only with size 0 and stores an empty entry, which still
// counts as available.
int dd_window::put_data(unsigned format, const void* data, size_t size) {
  if (data == nullptr && size != 0) return ERROR_PARAMETER;
  std::string bytes(static_cast<const char*>(data), static_cast<const char*>(data) + size);
  for (auto& entry : source_data)
    if (entry.first == format) {
      entry.second = std::move(bytes);
      return 0;
    }
  source_data.emplace_back(format, std::move(bytes));
  return 0;
}

// The pointer leads into source_data and holds only until the next change to that list.
const std::string* dd_window::get_data(unsigned format) const {
  for (const auto& entry : source_data)
    if (entry.first == format) return &entry.second;
  return nullptr;
}

namespace {

// The view window under a screen point: the window there, or the source
// itself when the point lies on it (a window the layer cannot place).
HWND drop_window_at(HWND source, win::POINT screen) {
  HWND at = win::WindowFromPoint(screen);
  // A registered window under the pointer comes first; the source's rectangle is tried only when
  // there is none.
  if (at != nullptr && dragdrop::find_vic_window(at) != nullptr) return at;
  win::RECT frame{};
  if (source != nullptr && win::GetWindowRect(source, &frame) && screen.x >= frame.left && screen.x < frame.right &&
      screen.y >= frame.top && screen.y < frame.bottom)
    return source;
  return at;
}

}  // namespace

int dd_window::perform_drag_event(int effects, const win::RECT* start) {
  if (source_window == nullptr || !win::IsWindow(source_window)) return 0;
  dd_source_is_self = 0;
  win::SetCapture(source_window);
  // Without a start rectangle the pointer counts as having left it already, so any release of the
  // button is a drop.
  bool left_start = start == nullptr;
  bool dropped = false;
  win::POINT last{0, 0};
  for (;;) {
    win::MSG msg;
    const auto got = win::GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // This loop has taken the quit message off the queue, so it is posted again for the outer
      // message loop to end on.
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    if (msg.message == win::WM_KEYDOWN && msg.wParam == win::VK_ESCAPE) break;
    if (msg.message == win::WM_MOUSEMOVE || msg.message == win::WM_LBUTTONUP) {
      // The coordinates are signed: with the mouse captured, a pointer left of or above the window
      // gives negative values.
      win::POINT point{win::GET_X_LPARAM(msg.lParam), win::GET_Y_LPARAM(msg.lParam)};
      win::ClientToScreen(msg.hwnd != nullptr ? msg.hwnd : source_window, &point);
      last = point;
      // Once set, left_start stays set, so dragging out of the rectangle and back into it still
      // ends in a drop.
      if (start != nullptr && !(point.x >= start->left && point.x < start->right && point.y >= start->top &&
                                point.y < start->bottom))
        left_start = true;
      if (msg.message == win::WM_LBUTTONUP) {
        dropped = left_start;
        break;
      }
      // A move without the left button held means the release went unseen, so the drag ends
      // without a drop.
      if (!(msg.wParam & win::MK_LBUTTON)) break;
    } else {
      win::TranslateMessage(&msg);
      win::DispatchMessageA(&msg);
    }
    // A dispatched message may have taken the capture away, and without it the button release
    // could go to another window.
    if (win::GetCapture() != source_window) break;
  }
  if (win::GetCapture() == source_window) win::ReleaseCapture();
  if (!dropped) return 0;
  // The drop on the window under the pointer.
  HWND at = drop_window_at(source_window, last);
  void* target_view = at != nullptr ? dragdrop::find_vic_window(at) : nullptr;
  if (target_view == nullptr || dragdrop::operations.drag_target_enter == nullptr) return 0;
  // The target operations read these fields from the record, so they are filled before enter runs,
  // with the cursor turned into client coordinates of the target.
  target = at;
  cursor = last;
  win::ScreenToClient(at, &cursor);
  view = target_view;
  int accepted = dragdrop::operations.drag_target_enter(target_view, this);
  if (accepted > 0 && dragdrop::operations.drag_target_over) accepted = dragdrop::operations.drag_target_over(target_view, this);
  if (accepted <= 0) {
    if (dragdrop::operations.drag_target_leave) dragdrop::operations.drag_target_leave(target_view, this);
    return 0;
  }
  if (dragdrop::operations.drag_target_drop == nullptr || dragdrop::operations.drag_target_drop(target_view, this) < 0) return 0;
  dd_source_is_self = at == source_window ? 3 : 0;
  // The high bit of the key state means the key is down. With effects 3 the answer is 2, or 1
  // while Ctrl is held; with effects 1 it is 1 either way.
  const bool copy = (win::GetKeyState(win::VK_CONTROL) & 0x8000) != 0 || !(effects & 2);
  return copy ? 1 : 2;
}

int dd_window::format_available(unsigned format) const { return get_data(format) != nullptr ? 1 : 0; }

void* dd_window::get_data_handle(unsigned format) {
  const std::string* data = get_data(format);
  if (data == nullptr) return nullptr;
  void* block = win::GlobalAlloc(win::GMEM_MOVEABLE, data->size());
  if (block == nullptr) return nullptr;
  if (void* place = win::GlobalLock(block)) {
    if (!data->empty()) std::memcpy(place, data->data(), data->size());
    win::GlobalUnlock(block);
  }
  // The record owns the block from here on, so the caller must not free it.
  converted_objects.push_back(block);
  return block;
}

// The bytes are copied into source_data and the block is freed, whether or not the copy was
// stored. The value returned only tells success and must not be used as a block.
void* dd_window::set_data_handle(unsigned format, void* block) {
  if (block == nullptr) return nullptr;
  const void* bytes = win::GlobalLock(block);
  const size_t size = static_cast<size_t>(win::GlobalSize(block));
  const int put = bytes != nullptr ? put_data(format, bytes, size) : ERROR_MEMORY;
  win::GlobalUnlock(block);
  win::GlobalFree(block);
  return put < 0 ? nullptr : block;
}

int dd_window::clear_converted_objects() {
  for (void* block : converted_objects) win::GlobalFree(block);
  // The list is emptied so that a second call, or the destructor, does not free the blocks again.
  converted_objects.clear();
  return 0;
}

int dd_window::cleanup_dropsource() {
  source_window = nullptr;
  source_view = nullptr;
  source_data.clear();
  return 0;
}
