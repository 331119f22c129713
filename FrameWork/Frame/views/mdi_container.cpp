// The MDI container's classes, window procedures, creation and destruction,
// message table and view slots. Layout and partitions are in
// mdi_container_layout.cpp, the close protocol in mdi_container_close.cpp.
#include "FrameWork/Frame/views/mdi_container.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_look.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/message.h"
#include "Platform/win/shell_drop.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::frame_record;

// Each container window is paired with an mdi_container that container_procedure makes at
// WM_CREATE and dispatch_message deletes at WM_NCDESTROY. In between, messages become packets that
// go to a handler, to the active view or to the default procedure. The path from window to object
// goes through the window's user pointer and a set of live objects. View slots are filled from the
// front without gaps; adding, deleting and showing views keep the slots, hidden bits and
// current_slot in step. init_mdi_classes must succeed before such windows can be created.
LRESULT mdi_corner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT mdi_grip_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT mdi_grip_move_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT cFakeCaptionProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT mdi_layered_rect_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
int init_tab_classes();

namespace {

// The live containers: get_mdi_container accepts only these.
std::unordered_set<const mdi_container*>& live_containers() {
  // A static inside the function exists from the first call on, whatever order the program's other
  // statics are set up in.
  static std::unordered_set<const mdi_container*> live;
  return live;
}

uint32_t frame_options() {
  frame_window_s* frame = frame_record();
  // With no frame record every option reads as off.
  return frame ? frame->flags : 0;
}
bool frame_in_mdi_mode() {
  uint32_t mode = frame_options() & FW_MODE_MASK;
  return mode == 1 || mode == 2;
}

// Must be read right after the failing call, because later system calls can overwrite it. The
// callers therefore store it before they log.
int system_error() { return static_cast<int>(GetLastError() & 0xFFFF); }
int windows_api_error(int code) { return ERROR_WINDOWS_API | (code & 0xFFFF); }

// The edit manager sees a container's views and caption through these.
int seam_views(HWND container, HWND* views) {
  // Uses the lookup that does not log. The caller's array needs room for MDI_VIEW_SLOTS handles;
  // unused slots are written as null.
  mdi_container* found = mdi_container::lookup(container);
  if (!found) return ERROR_CONDITION;
  for (int i = 0; i < MDI_VIEW_SLOTS; i++) views[i] = found->views[i].view;
  return 0;
}
int seam_caption(HWND container, const char* text) {
  mdi_container* found = mdi_container::lookup(container);
  return found ? found->set_caption(text) : ERROR_CONDITION;
}
void seam_tab_strip() { mdi_tab::strip().update(); }

struct class_row {
  const char* name;
  WNDPROC procedure;
  UINT style;
  HBRUSH background;
};

// The brush value of system colour index 10.
HBRUSH border_colour_brush() { return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_ACTIVEBORDER + 1)); }

// Filled by init_mdi_classes in the order of its rows. The first entry's atom also shows that
// registration has begun.
mdi_window_class_s window_classes[MDI_WINDOW_CLASS_COUNT] = {};

}  // namespace

mdi_window_class_s* mdi_window_classes() { return window_classes; }

int init_mdi_classes() {
  // A second call is refused. If the very first class failed, its atom is still zero and the call
  // may be repeated.
  if (window_classes[0].atom) {
    mb::internal("init_mdi_classes", 1, -1);
    return ERROR_CONDITION;
  }
  // The row order decides which slot of window_classes a class takes, so moving a row moves its
  // entry.
  const class_row rows[] = {
      {MDI_CONTAINER_CLASS, cMDIContainerProc, 0x4003, nullptr},
      {MDI_FRAME_CONTAINER_CLASS, cFrameContainerProc, 0x4003, nullptr},
      {MDI_CORNER_CLASS, mdi_corner_proc, 0x4008, border_colour_brush()},
      {MDI_GRIP_CLASS, mdi_grip_proc, 0x4008, border_colour_brush()},
      {MDI_GRIP_MOVE_CLASS, mdi_grip_move_proc, 0x4008, border_colour_brush()},
      {MDI_FAKE_CAPTION_CLASS, cFakeCaptionProc, 0x4000, border_colour_brush()},
      {MDI_LAYERED_RECT_CLASS, mdi_layered_rect_proc, 0, nullptr},
  };
  // Step 1 belongs to the refused second call, so rows report from 2 on: a failure of the fourth
  // row is logged as step 5.
  int step = 2;
  int slot = 0;
  for (const class_row& row : rows) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = row.style;
    wc.lpfnWndProc = row.procedure;
    wc.hInstance = frame_module::instance();
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
    wc.hbrBackground = row.background;
    wc.lpszClassName = row.name;
    ATOM atom = RegisterClassExA(&wc);
    if (!atom) {
      int code = system_error();
      mb::internal("init_mdi_classes", step, code);
      return windows_api_error(code);
    }
    std::snprintf(window_classes[slot].name, sizeof window_classes[slot].name, "%s", row.name);
    // Stored after a successful registration, so a zero atom marks a class that was not
    // registered.
    window_classes[slot].atom = atom;
    slot++;
    step++;
  }
  // The edit manager is given these functions once the classes exist, and from then on it can read
  // views and set captions without knowing the container type.
  edit_manager::set_container_seam({seam_views, seam_caption, seam_tab_strip});
  init_tab_classes();
  return 0;
}

// ---- The object ----

mdi_container::mdi_container() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

int mdi_container::set_caption(const char* text) {
  // Room for 1024 units and a closing zero. The wide call keeps characters outside the system's
  // code page, and a null text clears the caption.
  char16_t wide[1025] = {};
  unicode::utf_8_to_unicode(text ? text : "", wide, 1024);
  SetWindowTextW(hwnd, wide);
  return 0;
}

mdi_container* mdi_container::lookup(HWND window) {
  auto* pointer = static_cast<mdi_container*>(wfc::get_window_user_pointer(window));
  // The order matters: the live set is asked before the object is read, so a pointer to a deleted
  // container is not followed. Comparing hwnd then rejects an object that belongs to another
  // window.
  if (!pointer || !live_containers().count(pointer) || pointer->hwnd != window) return nullptr;
  return pointer;
}

// Makes the same tests as lookup but logs a failure, with 1 for an unknown object and 2 for the
// wrong window. Use it where a container is expected and lookup where there may be none.
mdi_container* mdi_container::get_mdi_container(HWND window) {
  auto* pointer = static_cast<mdi_container*>(wfc::get_window_user_pointer(window));
  if (!pointer || !live_containers().count(pointer)) {
    mb::internal("mdi_container::get_mdi_container", 1, -1);
    return nullptr;
  }
  if (pointer->hwnd != window) {
    mb::internal("mdi_container::get_mdi_container", 2, -1);
    return nullptr;
  }
  return pointer;
}

// Stops at the first empty slot, so the count is right as long as the slots have no gaps; adding
// and deleting views preserve that.
int mdi_container::used_slots() const {
  int count = 0;
  while (count < MDI_VIEW_SLOTS && views[count].view) count++;
  return count;
}

int mdi_container::find_view(HWND view) {
  // A null handle would otherwise match the first empty slot.
  if (!view) return ERROR_EOD;
  for (int i = 0; i < MDI_VIEW_SLOTS; i++)
    if (views[i].view == view) return i;
  return ERROR_EOD;
}

// Returns the address of the field rather than its value, so one function serves both reading and
// replacing a window.
HWND* mdi_container::band_of_code(int code) {
  switch (code) {
    case MDI_CODE_TOP_BAND: return &top_band;
    case MDI_CODE_EXTRA_BAND: return &extra_band;
    case MDI_CODE_BOTTOM_BAND: return &bottom_band;
    case MDI_CODE_LEFT_BAND: return &left_band;
    case MDI_CODE_GRIP_B: return &grip_b;
    case MDI_CODE_GRIP_A: return &grip_a;
    default: return nullptr;
  }
}

// The four codes tried first depend on the slot. Band and grip codes belong to the whole
// container, so the slot makes no difference for them.
HWND* mdi_container::slot_window(mdi_view_s* slot, int code) {
  switch (code) {
    case MDI_CODE_HSCROLL: return &slot->hscroll;
    case MDI_CODE_VSCROLL: return &slot->vscroll;
    case MDI_CODE_CORNER: return &slot->corner;
    case MDI_CODE_VIEW: return &slot->view;
    default: return band_of_code(code);
  }
}

LRESULT mdi_container::default_procedure(wm_packet_s* packet) {
  // Dock windows are children of the frame or top level, never of the MDI
  // client, so the MDI child procedure (whose close goes to the client) is
  // only for document containers.
  if (frame_in_mdi_mode() && !is_dock())
    return DefMDIChildProcA(packet->hwnd, packet->message, packet->wparam, packet->lparam);
  return DefWindowProcA(packet->hwnd, packet->message, packet->wparam, packet->lparam);
}

// ---- Creation ----

int mdi_container::create_slot_windows(int slot, uint32_t view_flags, bool visible) {
  // The answer is 0 or the number of the failed step, 4 to 6, which wm_create logs. Windows made
  // before a failure stay in the slot and go when their parent is destroyed.
  mdi_view_s& s = views[slot];
  DWORD shown = visible ? DWORD(WS_VISIBLE) : 0;
  HINSTANCE instance = frame_module::app()->hAppInst;
  if (!(view_flags & FW_VIEW_NO_HSCROLL)) {
    s.hscroll = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | shown, 0, 0, 1, 1, hwnd, nullptr, instance, nullptr);
    if (!s.hscroll) return 4;
  }
  if (!(view_flags & FW_VIEW_NO_VSCROLL)) {
    s.vscroll =
        CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | shown | SBS_VERT, 0, 0, 1, 1, hwnd, nullptr, instance, nullptr);
    if (!s.vscroll) return 5;
  }
  // The corner fills the square where the two scroll bars meet, so a slot with one bar or none
  // gets no corner.
  if (s.hscroll && s.vscroll) {
    // With a bottom band the corner is a plain window of the library's own class; without one it
    // is a size box.
    if (bottom_band)
      s.corner = CreateWindowExA(0, MDI_CORNER_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, hwnd, nullptr,
                                 frame_module::instance(), nullptr);
    else
      s.corner = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | shown | SBS_SIZEBOX, 0, 0, 1, 1, hwnd, nullptr,
                                 instance, nullptr);
    if (!s.corner) return 6;
  }
  return 0;
}

int mdi_container::wm_create(wm_packet_s* packet, uint64_t request_address) {
  auto* request = reinterpret_cast<fw_create_window_s*>(static_cast<uintptr_t>(request_address));
  // The size field is checked before the rest of the request is used, which catches a null address
  // and a record of another layout.
  if (!request || request->size != FW_CREATE_WINDOW_SIZE) {
    mb::internal("mdi_container::wm_create", 1, -1);
    return ERROR_PARAMETER;
  }
  // 1. Kind and dock side.
  window_kind = static_cast<uint32_t>(request->kind);
  uint32_t side = static_cast<uint32_t>(request->flags);
  // The first bit found wins, in the order top, bottom, left, right, even if several are set. Top
  // and bottom docks start 200 high, side docks 250 wide. With no bit set the container becomes a
  // document.
  if (side & MDI_DOCK_TOP) {
    flags |= MDI_DOCK_TOP, dock_height = 200;
  } else if (side & MDI_DOCK_BOTTOM) {
    flags |= MDI_DOCK_BOTTOM, dock_height = 200;
  } else if (side & MDI_DOCK_LEFT) {
    flags |= MDI_DOCK_LEFT, dock_width = 250;
  } else if (side & MDI_DOCK_RIGHT) {
    flags |= MDI_DOCK_RIGHT, dock_width = 250;
  }
  // 2. The user pointer.
  int result = wfc::set_window_user_pointer(packet->hwnd, this);
  if (result < 0) {
    int code = system_error();
    mb::internal("mdi_container::wm_create", 1, code);
    return windows_api_error(code);
  }
  // lookup compares this field with the window, so the container can be found from here on. It has
  // to be set before the child windows below, whose creation already sends messages to their
  // parent.
  hwnd = packet->hwnd;
  // 3. The manager's entry.
  mdi_control_s entry{};
  entry.hwnd = hwnd;
  entry.kind = is_dock() ? MDI_KIND_DOCK : MDI_KIND_DOCUMENT;
  entry.object = this;
  // From here the manager knows the container; wm_ncdestroy removes the entry again, also when a
  // later step of the creation fails.
  if ((result = frame::get_mdi_class()->add_entry(&entry)) < 0) return result;
  // 4. Bands.
  HINSTANCE instance = frame_module::app()->hAppInst;
  // Each row ties a class name in the request to the field that receives the window, the phase
  // told to the new window and the step logged on failure.
  struct band_row {
    const char* class_name;
    HWND* window;
    uint32_t phase;
    int step;
  } bands[] = {{request->top_band_class, &top_band, 1, 2},
               {request->extra_band_class, &extra_band, 2, 2},
               {request->bottom_band_class, &bottom_band, 3, 3},
               {request->left_band_class, &left_band, 4, 2}};
  for (const band_row& band : bands) {
    // An empty class name means that the container has no such band.
    if (!band.class_name[0]) continue;
    // Only the low four bits change: 0x25 with phase 3 becomes 0x23. The request is passed to the
    // band as its creation parameter, so the phase must be written before the window is created.
    request->creation_phase = (request->creation_phase & ~0xFu) | band.phase;
    *band.window = CreateWindowExA(0, band.class_name, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1, 1, hwnd,
                                   nullptr, instance, request);
    if (!*band.window) {
      int code = system_error();
      mb::internal("mdi_container::wm_create", band.step, code);
      return windows_api_error(code);
    }
  }
  // 5. Views.
  uint32_t options = frame_options();
  int created = 0;
  // Creation stops at the first empty class name, so the slots start out without gaps.
  for (; created < MDI_VIEW_SLOTS && request->views[created].class_name[0]; created++) {
    const fw_view_s& record = request->views[created];
    // The scroll bars exist before the view, so a view can already find them through its container
    // while it is being created.
    int step = create_slot_windows(created, record.flags, true);
    if (step == 0) {
      views[created].view = CreateWindowExA((options & FW_ACCEPT_FILES) ? WS_EX_ACCEPTFILES : 0, record.class_name, "",
                                            WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, hwnd, nullptr, instance, request);
      if (!views[created].view) step = 7;
    }
    if (step) {
      int code = system_error();
      mb::internal("mdi_container::wm_create", step, code);
      return windows_api_error(code);
    }
    if (options & FW_DRAG_AND_DROP)
      dragdrop::add_vic_window(views[created].view, message::get_vic_class(views[created].view));
  }
  // 6. and 7. The partition.
  partition_mode = MDI_SINGLE;
  partition_pos = 0;
  last_split_mode = MDI_SPLIT_ROWS;
  last_split_pos = 5000;
  // The one-at-a-time flag is tested first, so it also applies to two views. Without it exactly
  // two views are joined, and another number leaves the container in MDI_SINGLE, which later
  // refuses added views.
  if (request->flags & FW_VIEWS_ONE_AT_A_TIME) {
    partition_mode = MDI_ONE_AT_A_TIME;
  } else if (created == 2) {
    partition_mode = MDI_JOINED;
    // The two grips share a class and differ in their creation parameter: 1 for grip_a, null for
    // grip_b.
    grip_a = CreateWindowExA(0, MDI_GRIP_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, hwnd, nullptr,
                             frame_module::instance(), reinterpret_cast<void*>(1));
    if (!grip_a) {
      int code = system_error();
      mb::internal("mdi_container::wm_create", 8, code);
      return windows_api_error(code);
    }
    grip_b = CreateWindowExA(0, MDI_GRIP_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, hwnd, nullptr,
                             frame_module::instance(), nullptr);
    if (!grip_b) {
      int code = system_error();
      mb::internal("mdi_container::wm_create", 9, code);
      return windows_api_error(code);
    }
    // A joined container starts with the first view in front. The hidden bit is what wm_show_view
    // tests later, so it has to agree with the two calls below.
    views[1].hidden = 1;
    show_view_window(&views[0], 1, 1);
    show_view_window(&views[1], 0, 0);
  }
  // 8. A dock window's fake caption.
  if (is_dock()) {
    close_pressed = close_hot = hide_pressed = hide_hot = 0;
    fake_caption = CreateWindowExA(0, MDI_FAKE_CAPTION_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, MDI_CAPTION_HEIGHT,
                                   hwnd, nullptr, frame_module::instance(), this);
    if (!fake_caption) {
      int code = system_error();
      mb::internal("mdi_container::wm_create", 10, code);
      return windows_api_error(code);
    }
  }
  return 0;
}

// ---- Views added and removed ----

LRESULT mdi_container::wm_mdi_add_view(wm_packet_s* packet) {
  // Success is a window handle, so a failure answers 0 and leaves its code in the thread's last
  // error. The small numbers added to a code tell apart two checks that share it.
  auto fail = [](int code) -> LRESULT {
    SetLastError(static_cast<DWORD>(code));
    return 0;
  };
  // 1. The slot and the record.
  if (packet->wparam > MDI_VIEW_SLOTS - 1) return fail(ERROR_PARAMETER | 1);
  auto* record = reinterpret_cast<mdi_add_view_s*>(packet->lparam);
  if (!record || record->size != sizeof(mdi_add_view_s)) return fail(ERROR_PARAMETER | 2);
  // 2. Room.
  int used = used_slots();
  // Tested before anything is created, because shifting the slots of a full container would push
  // the last view out.
  if (used >= MDI_VIEW_SLOTS) return fail(ERROR_OVERFLOW);
  // 3. Only one-at-a-time and two-view containers take views.
  if (partition_mode == MDI_SINGLE) return fail(ERROR_CONDITION | 1);
  // A joined container that already shows two views refuses a third, while one that lost a view
  // can take another.
  if (partition_mode != MDI_ONE_AT_A_TIME && used >= 2) return fail(ERROR_CONDITION | 2);
  // 4. The view window.
  uint32_t options = frame_options();
  // The view is created invisible and is made visible by wm_show_view below. The caller's own
  // record is changed here, not a copy.
  record->style = (record->style & ~WS_VISIBLE) | WS_CHILD;
  if (options & FW_ACCEPT_FILES)
    record->ex_style |= WS_EX_ACCEPTFILES;
  else
    record->ex_style &= ~WS_EX_ACCEPTFILES;
  HWND view = CreateWindowExA(record->ex_style, record->class_name ? record->class_name : "", "", record->style, 0, 0, 1,
                              1, hwnd, nullptr, frame_module::app()->hAppInst, nullptr);
  if (!view) {
    int code = system_error();
    support::log_print(0, "\t\tmdi_container::wm_mdi_add_view() 0x%08X, class '%s", static_cast<unsigned>(code),
                       record->class_name ? record->class_name : "");
    // The extra bit marks a system error and keeps the code from being zero even when the system
    // reported none.
    return fail(code | 0x10000);
  }
  // 5. The slot: slots never have gaps, so a slot past the used ones is the
  // first free one.
  int slot = static_cast<int>(packet->wparam);
  // With two slots used, a higher position becomes 2, the next free one. A lower position inserts
  // the view in front of the one there.
  if (slot > used) slot = used;
  // Source and target overlap, so memmove is needed. The last slot drops off the end; the check
  // for room made sure that it is empty.
  std::memmove(&views[slot + 1], &views[slot], sizeof(mdi_view_s) * (MDI_VIEW_SLOTS - 1 - slot));
  views[slot] = mdi_view_s{};
  views[slot].view = view;
  // The new slot starts with the current view area as its rectangle, so it has a size before the
  // next layout.
  views[slot].x = view_area_x;
  views[slot].y = view_area_y;
  views[slot].width = view_area_width;
  views[slot].height = view_area_height;
  // Without the hidden bit wm_show_view would take the view for one already on screen and return
  // without showing it.
  views[slot].hidden = 1;
  // 6. Drag and drop.
  if (options & FW_DRAG_AND_DROP) dragdrop::add_vic_window(view, message::get_vic_class(view));
  // 7. Scroll bars and corner (hidden until shown; failures leave them out).
  if (!(record->flags & FW_VIEW_NO_HSCROLL))
    views[slot].hscroll = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD, 0, 0, 1, 1, hwnd, nullptr,
                                          frame_module::app()->hAppInst, nullptr);
  if (!(record->flags & FW_VIEW_NO_VSCROLL))
    views[slot].vscroll = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | DWORD(SBS_VERT), 0, 0, 1, 1, hwnd, nullptr,
                                          frame_module::app()->hAppInst, nullptr);
  if (views[slot].hscroll && views[slot].vscroll) {
    if (bottom_band)
      views[slot].corner = CreateWindowExA(0, MDI_CORNER_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, hwnd, nullptr,
                                           frame_module::instance(), nullptr);
    else
      views[slot].corner = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | DWORD(SBS_SIZEBOX), 0, 0, 1, 1, hwnd, nullptr,
                                           frame_module::app()->hAppInst, nullptr);
  }
  // 8. Shown and activated unless asked not to.
  if (!(record->flags & MDI_ADD_HIDDEN)) {
    // A copy is changed so that the sender's packet stays as it was. The handle in lparam takes
    // precedence over the slot number.
    wm_packet_s show = *packet;
    show.message = WM_MDI_SHOW_VIEW;
    show.wparam = 0;
    show.lparam = reinterpret_cast<LPARAM>(view);
    wm_show_view(&show, 1);
  }
  // 9. The edit manager takes the new view list.
  auto* manager = static_cast<edit_manager*>(frame_module::app()->edit_manager);
  if (manager) {
    int index = manager->find_entry(hwnd, nullptr);
    // Done after the slots are final, so the manager reads the finished list. A container without
    // an entry there is passed over.
    if (index >= 0) manager->sync_mdi_container_data(index);
  }
  // 10.
  SetLastError(0);
  return reinterpret_cast<LRESULT>(view);
}

int mdi_container::wm_mdi_delete_view(wm_packet_s* packet) {
  // 1. The slot.
  int slot = static_cast<int>(packet->wparam & 0xFFFF);
  if (packet->lparam) {
    // A handle in lparam takes precedence over the slot number in wparam.
    slot = find_view(reinterpret_cast<HWND>(packet->lparam));
    if (slot < 0) return ERROR_EOD;
  }
  // The copy keeps the handles after later slots have been moved over this one; the comparison
  // with active_view at the end needs it.
  mdi_view_s removed = views[slot];
  // 2. Drag and drop.
  if ((frame_options() & FW_DRAG_AND_DROP) && removed.view) dragdrop::remove_vic_window(removed.view);
  // 3. The slot's windows close.
  if (!(packet->wparam & MDI_DELETE_KEEP_WINDOW) && removed.view) SendMessageA(removed.view, WM_CLOSE, 0, 0);
  // The scroll bars and the corner are closed even when MDI_DELETE_KEEP_WINDOW spares the view
  // itself.
  if (removed.vscroll) SendMessageA(removed.vscroll, WM_CLOSE, 0, 0);
  if (removed.hscroll) SendMessageA(removed.hscroll, WM_CLOSE, 0, 0);
  if (removed.corner) SendMessageA(removed.corner, WM_CLOSE, 0, 0);
  // 4. Later slots move down.
  std::memmove(&views[slot], &views[slot + 1], sizeof(mdi_view_s) * (MDI_VIEW_SLOTS - 1 - slot));
  // The move leaves the last slot in place twice, so the second copy is cleared.
  views[MDI_VIEW_SLOTS - 1] = mdi_view_s{};
  // 5. The current slot.
  if (current_slot > slot) {
    // The same view stays current under its new number: with slot 3 current, deleting slot 1 makes
    // it 2.
    current_slot--;
  } else if (current_slot == slot) {
    // The view that moved into the freed slot follows, or the one before it if the last was
    // deleted. Deleting the sole view gives -1, which wm_paint reads as an empty container.
    int next = views[slot].view ? slot : slot - 1;
    if (next != -1) {
      wm_packet_s show = *packet;
      show.wparam = static_cast<WPARAM>(next);
      // A zero lparam makes wm_show_view go by the slot number; the handle still in the copied
      // packet is that of the deleted view.
      show.lparam = 0;
      wm_show_view(&show, 1);
    }
    // wm_show_view leaves current_slot alone when the view is already shown, and it is not called
    // for -1, so the value is set here as well.
    current_slot = next;
  }
  // Keeps focus and forwarded messages from going to a view that is no longer part of the
  // container.
  if (active_view == removed.view) active_view = nullptr;
  return 0;
}

int mdi_container::wm_show_view(wm_packet_s* packet, int activate) {
  // 1. The slot.
  int slot;
  if (packet->lparam) {
    // A handle takes precedence over the slot number, and both paths end with ERROR_EOD when there
    // is no such slot.
    slot = find_view(reinterpret_cast<HWND>(packet->lparam));
    if (slot < 0) return ERROR_EOD;
  } else {
    slot = static_cast<int>(packet->wparam & 0xFFFF);
    if (slot > MDI_VIEW_SLOTS - 1) return ERROR_EOD;
  }
  // 2. A shown slot stays as it is.
  if (!(views[slot].hidden & 1)) return 0;
  // 3. Shown; every other shown slot hidden.
  show_view_window(&views[slot], 1, activate);
  // The chosen view is shown before the others are hidden, so the area is not left bare in
  // between.
  int used = used_slots();
  for (int i = 0; i < used; i++) {
    if (i == slot || (views[i].hidden & 1)) continue;
    show_view_window(&views[i], 0, 0);
    views[i].hidden |= 1;
  }
  // 4.
  views[slot].hidden &= ~1u;
  current_slot = slot;
  // Comes last, when the hidden bits and current_slot already describe the new state.
  relayout();
  return 0;
}

// ---- Activation, focus, commands and scroll bars ----

int mdi_container::wm_mdiactivate(wm_packet_s* packet) {
  // Windows sends this message to the child losing activation as well as to the one gaining it;
  // lparam names the one gaining it.
  if (reinterpret_cast<HWND>(packet->lparam) != hwnd) return 0;
  SendMessageA(frame_module::app()->hwFrame, WM_SET_ACTIVE_WINDOW, 0, reinterpret_cast<LPARAM>(hwnd));
  if (active_view) SetFocus(active_view);
  return 0;
}

int mdi_container::wm_setfocus(wm_packet_s*) {
  // Before any view has been active the first one gets the focus; a container without views keeps
  // it.
  HWND target = active_view ? active_view : views[0].view;
  if (target) SetFocus(target);
  // Posted rather than sent, so the frame handles the command after this focus change is over.
  PostMessageA(frame_module::app()->hwFrame, WM_COMMAND, FRAME_COMMAND_LAYOUT, 0);
  char shown[257] = {};
  // The status bar is redrawn only if it shows something other than "Ready"; if the text cannot be
  // read, it is left alone.
  if (frame::get_status_message(shown, sizeof shown) >= 0 && std::strcmp(shown, "Ready") != 0) {
    frame::set_status_message("Ready", GetSysColor(COLOR_MENUTEXT), static_cast<COLORREF>(-1),
                              GetSysColor(COLOR_ACTIVECAPTION));
    frame::update_status_bar();
  }
  return 0;
}

int mdi_container::wm_command(wm_packet_s* packet) {
  HWND child = reinterpret_cast<HWND>(packet->lparam);
  // The high word of wparam carries the notification code, and 256 from a window inside this
  // container makes that window the active view.
  if (((packet->wparam >> 16) & 0xFFFF) == 256 && child && IsChild(hwnd, child)) {
    active_view = child;
    int slot = find_view(child);
    // IsChild also accepts windows deeper than the views. Such a window becomes active_view
    // without a slot of its own, and current_slot falls back to 0.
    current_slot = slot < 0 ? 0 : slot;
    frame::set_active_mdi_view(hwnd);
  }
  // Returned in both cases; dispatch_message takes it as the request to run the default procedure
  // too.
  return ERROR_CANCEL;
}

LRESULT mdi_container::wm_hscroll(wm_packet_s* packet) {
  HWND bar = reinterpret_cast<HWND>(packet->lparam);
  // Windows sends scroll messages to the scroll bar's parent, so the container passes them to the
  // view in the same slot. The test of bar keeps a null handle from matching a slot without a
  // scroll bar.
  for (mdi_view_s& slot : views)
    if (bar && slot.hscroll == bar && slot.view) return SendMessageA(slot.view, WM_HSCROLL, packet->wparam, packet->lparam);
  return ERROR_EOD;
}

LRESULT mdi_container::wm_vscroll(wm_packet_s* packet) {
  HWND bar = reinterpret_cast<HWND>(packet->lparam);
  for (mdi_view_s& slot : views)
    if (bar && slot.vscroll == bar && slot.view) return SendMessageA(slot.view, WM_VSCROLL, packet->wparam, packet->lparam);
  return ERROR_EOD;
}

// ---- Painting and destruction ----

int mdi_container::wm_paint(wm_packet_s* packet) {
  PAINTSTRUCT paint{};
  // Document containers draw nothing here, yet the BeginPaint and EndPaint pair is still needed:
  // it marks the area as painted, and without it WM_PAINT would keep coming.
  HDC dc = BeginPaint(packet->hwnd, &paint);
  if (!dc) return ERROR_WINDOWS_API;
  if (is_dock()) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // A floating dock is filled completely; a docked one gets just a strip along one edge.
    if (!is_docked()) {
      FillRect(dc, &client, mdi_look::brush(108));
    } else {
      // The strip lies on the side facing away from the frame's edge: a top dock 300 high gets it
      // from 300 minus MDI_BORDER down to 300. It starts as the whole client area, and one side is
      // then moved.
      RECT strip = client;
      if (flags & MDI_DOCK_TOP) strip.top = strip.bottom - MDI_BORDER;
      if (flags & MDI_DOCK_BOTTOM) strip.bottom = strip.top + MDI_BORDER;
      if (flags & MDI_DOCK_LEFT) strip.left = strip.right - MDI_BORDER;
      if (flags & MDI_DOCK_RIGHT) strip.right = strip.left + MDI_BORDER;
      FillRect(dc, &strip, mdi_look::brush(108));
      HGDIOBJ old = SelectObject(dc, mdi_look::pen(16));
      bool across = (flags & (MDI_DOCK_TOP | MDI_DOCK_BOTTOM)) != 0;
      // The two lines run along the strip's long sides. The far one is drawn at bottom or right
      // minus one, because those edges lie just outside the rectangle.
      if (across) {
        MoveToEx(dc, strip.left, strip.top, nullptr), LineTo(dc, strip.right, strip.top);
        MoveToEx(dc, strip.left, strip.bottom - 1, nullptr), LineTo(dc, strip.right, strip.bottom - 1);
      } else {
        MoveToEx(dc, strip.left, strip.top, nullptr), LineTo(dc, strip.left, strip.bottom);
        MoveToEx(dc, strip.right - 1, strip.top, nullptr), LineTo(dc, strip.right - 1, strip.bottom);
      }
      SelectObject(dc, old);
    }
    // With no view to cover it, the view area would keep old pixels, so it is filled here.
    if (current_slot == -1 || !views[0].view) {
      RECT area{view_area_x, view_area_y, view_area_x + view_area_width, view_area_y + view_area_height};
      FillRect(dc, &area, mdi_look::brush(24));
    }
  }
  EndPaint(packet->hwnd, &paint);
  return 0;
}

int mdi_container::wm_destroy(wm_packet_s*) {
  // WM_DESTROY reaches a parent before its children are destroyed, so the views' handles still
  // exist here; by WM_NCDESTROY they are gone.
  if (frame_options() & FW_DRAG_AND_DROP)
    for (int i = 0; i < used_slots(); i++) dragdrop::remove_vic_window(views[i].view);
  return 0;
}

int mdi_container::wm_ncdestroy(wm_packet_s*) {
  dll_control_s* app = frame_module::app();
  // The frame hears of the closing before the manager's entry is removed, so it can still look the
  // container up while it handles the message.
  SendMessageA(app->hwFrame, WM_MDI_CONTAINER_CLOSING, 0, reinterpret_cast<LPARAM>(hwnd));
  frame::get_mdi_class()->delete_entry(hwnd);
  // The application record must not keep the handle of a destroyed window.
  if (app->hwInfoView == hwnd) app->hwInfoView = nullptr;
  if (app->hwMgmtView == hwnd) app->hwMgmtView = nullptr;
  if (is_dock()) {
    frame_window_s* frame = frame_record();
    // After a dock closes, the focus goes back to the frame's active view, provided that window
    // still exists.
    if (frame && frame->active_view && IsWindow(frame->active_view)) SetFocus(frame->active_view);
    if (frame_options() & 2) mdi_tab::strip().onsize();
  }
  return 0;
}

// ---- The message table ----

LRESULT mdi_container::dispatch_message(wm_packet_s* p) {
  // A handler's negative code becomes -1; otherwise the default procedure runs and supplies the
  // answer.
  auto failed_or_default = [&](int result) { return result < 0 ? LRESULT(-1) : default_procedure(p); };
  switch (p->message) {
    case WM_DESTROY: return failed_or_default(wm_destroy(p));
    case WM_SIZE: wm_size(p); return default_procedure(p);
    case WM_SETFOCUS: wm_setfocus(p); return 0;
    case WM_KILLFOCUS: return 0;
    case WM_PAINT: return failed_or_default(wm_paint(p));
    case WM_CLOSE:
    case WM_QUERYENDSESSION: return wm_close(p) < 0 ? LRESULT(-1) : default_procedure(p);
    case WM_WINDOWPOSCHANGED:
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return default_procedure(p);
    case WM_NCDESTROY: {
      // The order matters. The pointer and the live-set entry go before the default procedure
      // runs, so a message arriving during it finds no object. The object itself goes last, since
      // default_procedure reads its flags, and after the delete no member may be touched.
      int result = wm_ncdestroy(p);
      wfc::set_window_user_pointer(p->hwnd, nullptr);
      live_containers().erase(this);
      LRESULT answer = result < 0 ? LRESULT(-1) : default_procedure(p);
      delete this;
      return answer;
    }
    case WM_COMMAND: {
      int result = wm_command(p);
      return result == ERROR_CANCEL ? default_procedure(p) : result;
    }
    case WM_HSCROLL: wm_hscroll(p); return default_procedure(p);
    // A vertical scroll message from an unknown scroll bar is answered with -1, whereas the
    // horizontal case above goes on to the default procedure regardless.
    case WM_VSCROLL: return wm_vscroll(p) == ERROR_EOD ? LRESULT(-1) : default_procedure(p);
    case WM_MOUSEMOVE: wm_mousemove(p); return default_procedure(p);
    case WM_LBUTTONDOWN: wm_lbuttondown(p); return default_procedure(p);
    case WM_MDIACTIVATE: wm_mdiactivate(p); return default_procedure(p);
    // The question is passed to the active view, and a container without one answers 0.
    case WM_GET_WINDOW_CLASS: return active_view ? SendMessageA(active_view, p->message, p->wparam, p->lparam) : 0;
    case WM_SET_CONTAINER_WINDOW:
    case WM_GET_CONTAINER_WINDOW: {
      bool set = p->message == WM_SET_CONTAINER_WINDOW;
      // The low word selects the window and the high word the slot: 0x00010000 plus a code
      // addresses slot 1.
      int code = static_cast<int>(p->wparam & 0xFFFF);
      int slot = static_cast<int>((p->wparam >> 16) & 0xFFFF);
      if (slot >= MDI_VIEW_SLOTS) {
        mb::internal(set ? "WM_SET_CONTAINER_WINDOW" : "WM_GET_CONTAINER_WINDOW", 1, -1);
        return ERROR_PARAMETER;
      }
      // When reading, a handle in lparam picks the slot in place of the high word. When setting,
      // lparam is the new window, so it cannot be used for that.
      if (!set && p->lparam) {
        slot = find_view(reinterpret_cast<HWND>(p->lparam));
        if (slot < 0) return 0;
      }
      HWND* place = slot_window(&views[slot], code);
      if (!place) return ERROR_CONDITION;
      if (!set) return reinterpret_cast<LRESULT>(*place);
      *place = reinterpret_cast<HWND>(p->lparam);
      return 0;
    }
    case WM_MDI_SET_ACTIVE_VIEW: {
      active_view = reinterpret_cast<HWND>(p->lparam);
      int slot = find_view(active_view);
      // A handle that is in no slot still becomes the active view, with slot 0 as the current one.
      current_slot = slot < 0 ? 0 : slot;
      return MESSAGE_HANDLED;
    }
    case WM_VIEW_FOCUS_CHANGED:
      if (fake_caption) InvalidateRect(fake_caption, nullptr, FALSE);
      return 0;
    // A result of exactly 0 counts as consent and is answered with 1; other results, positive ones
    // included, are answered with 0.
    case WM_MDI_CLOSE_QUERY: return wm_close(p) == 0 ? 1 : 0;
    case WM_MDI_CLOSE_FORCE: wm_force_close(p); return 0;
    case WM_MDI_ADD_VIEW: return wm_mdi_add_view(p);
    case WM_MDI_DELETE_VIEW: return wm_mdi_delete_view(p);
    case WM_MDI_FIND_VIEW: {
      HWND view = reinterpret_cast<HWND>(p->lparam);
      int used = used_slots();
      for (int i = 0; view && i < used; i++)
        if (views[i].view == view) return i;
      return ERROR_EOD;
    }
    case WM_MDI_GET_ACTIVE_VIEW: return reinterpret_cast<LRESULT>(active_view);
    case WM_MDI_GET_PARTITION:
      // In these two modes the container has no divider to report.
      if (partition_mode == MDI_SINGLE || partition_mode == MDI_ONE_AT_A_TIME) return ERROR_FUNCTION_NOT_SUPPORTED;
      // The mode goes into the high word and the position, divided by 100, into the low word: mode
      // 2 at 5000 gives 0x20032.
      return (static_cast<LRESULT>(partition_mode) << 16) | ((partition_pos / 100) & 0xFFFF);
    case WM_MDI_GET_MAX_VIEW_COUNT: return MDI_VIEW_SLOTS;
    case WM_MDI_GET_VIEW_COUNT: {
      int count = 0;
      for (const mdi_view_s& slot : views) count += slot.view ? 1 : 0;
      return count;
    }
    case WM_MDI_GET_VIEW_HANDLE:
      // The cast drops the upper half of wparam, so that half is tested separately; 0x100000000
      // would otherwise pass as slot 0.
      if (static_cast<uint32_t>(p->wparam) > MDI_VIEW_SLOTS - 1 || (p->wparam >> 32)) {
        mb::internal("WM_GET_CONTAINER_WINDOW", 1, -1);
        return ERROR_PARAMETER;
      }
      return reinterpret_cast<LRESULT>(views[p->wparam].view);
    case WM_MDI_SET_PARTITION: return mdi_set_partition(p);
    case WM_MDI_SHOW_VIEW:
    case WM_MDI_SHOW_VIEW_NOACTIVATE: {
      // The answer is the handle of the current view, also when it was already shown, and 0 if the
      // slot was not found.
      if (wm_show_view(p, p->message == WM_MDI_SHOW_VIEW ? 1 : 0) < 0) return 0;
      return current_slot < 0 ? 0 : reinterpret_cast<LRESULT>(views[current_slot].view);
    }
    default: break;
  }
  // Messages 1025 to 32766 without a case above go to the active view, so views can have their own
  // without the container knowing them. With no active view they take the default path.
  if (p->message >= 1025 && p->message <= 32766 && active_view)
    return SendMessageA(active_view, p->message, p->wparam, p->lparam);
  return default_procedure(p);
}

// ---- Window procedures ----

namespace {

// Serves both container classes. The name is used for logging and also decides how the creation
// request is unpacked and which default procedure applies.
LRESULT container_procedure(const char* name, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  dll_control_s* app = frame_module::app();
  wm_packet_s packet{hwnd, message, wparam, lparam, app->frame, static_cast<uint32_t>(wparam),
                     static_cast<uint32_t>(lparam), 0};
  auto* object = static_cast<mdi_container*>(wfc::get_window_user_pointer(hwnd));
  if (message == WM_CREATE) {
    // A window that already has an object must not get a second one, as the first would then be
    // lost.
    if (object) {
      mb::internal(name, 1, -1);
      return -1;
    }
    // An exception must not travel through a window procedure, so a lack of memory comes back as
    // null. Answering -1 makes the window's creation fail.
    object = new (std::nothrow) mdi_container();
    if (!object) {
      mb::internal(name, 2, -1);
      return -1;
    }
    // Entered before wm_create runs, because messages sent to the window while its children are
    // made must already find a live object.
    live_containers().insert(object);
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    uint64_t request = 0;
    if (create && create->lpCreateParams) {
      // For an MDI child the creation parameter is an MDICREATESTRUCTA, and the request's address
      // sits in its lParam. The frame's containers get the request directly.
      if (std::strcmp(name, "cMDIContainerProc") == 0)
        request = static_cast<uint64_t>(static_cast<MDICREATESTRUCTA*>(create->lpCreateParams)->lParam);
      else
        request = reinterpret_cast<uintptr_t>(create->lpCreateParams);
    }
    if (object->wm_create(&packet, request) < 0) {
      // WM_NCDESTROY removes the entry and deletes the object once the
      // system destroys the half-made window; an object that never became
      // the user pointer is deleted here.
      if (wfc::get_window_user_pointer(hwnd) != object) {
        live_containers().erase(object);
        delete object;
      }
      return -1;
    }
    return 0;
  }
  // Some messages arrive before WM_CREATE or after the object is gone, so having no object is
  // normal here and is not logged.
  if (!object || !live_containers().count(object)) {
    frame_window_s* frame = static_cast<frame_window_s*>(app->frame);
    // MDI children must still go to the MDI child procedure, or the client window would miss part
    // of its bookkeeping.
    uint32_t mode = frame ? frame->flags & FW_MODE_MASK : 0;
    if ((mode == 1 || mode == 2) && std::strcmp(name, "cMDIContainerProc") == 0)
      return DefMDIChildProcA(hwnd, message, wparam, lparam);
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }
  return object->dispatch_message(&packet);
}

}  // namespace

LRESULT cMDIContainerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return container_procedure("cMDIContainerProc", hwnd, message, wparam, lparam);
}

LRESULT mdi_frame_container_extra(mdi_container* container, wm_packet_s* packet, bool* answered);

LRESULT cFrameContainerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // At WM_CREATE there is no container yet, so that message goes straight to the shared procedure,
  // which makes one.
  if (message != WM_CREATE) {
    mdi_container* container = mdi_container::lookup(hwnd);
    if (container) {
      wm_packet_s packet{hwnd, message, wparam, lparam, frame_module::app()->frame, static_cast<uint32_t>(wparam),
                         static_cast<uint32_t>(lparam), 0};
      bool answered = false;
      // The extra handler sees a message first. If it sets answered, its result is final;
      // otherwise the message continues along the path shared by both classes.
      LRESULT answer = mdi_frame_container_extra(container, &packet, &answered);
      if (answered) return answer;
    }
  }
  return container_procedure("cFrameContainerProc", hwnd, message, wparam, lparam);
}
