// The frame's message loops (the main loop and the two yield loops), the
// table of modeless windows they serve as dialogs, and the creation of view
// windows (single views, MDI children, docked panes) on the user-interface
// thread for any thread.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/clock.h"
#include "Platform/win/accelerators.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/message.h"
#include "Platform/win/shell_drop.h"
#include "Platform/win/window.h"

using namespace win;
using namespace frame_detail;

namespace {

// Messages pass through one shared path, handle, whether the main loop or a yield loop fetched
// them; it offers each to the accelerators, the MDI client and the modeless windows in this table
// before dispatching it. The two yield loops share the record's yield_lock, so neither runs inside
// the other. View windows are made by create_on_ui_thread, which create_window calls directly on
// the user-interface thread; from another thread it posts a create_hand_over and waits, and
// create_window_for_waiter does the work. Creation and close_window both keep the frame's window
// fields and its view area in step with the windows that exist.
HWND modeless[FW_MODELESS_COUNT] = {};
// Null except while windows_message_dispatch_loop runs; close_window then falls back to
// description().
frame_window_s* loop_frame = nullptr;

constexpr int ACTIVITY_MOUSE = 0, ACTIVITY_KEYBOARD = 1;

HACCEL accelerators_of(const frame_window_s* frame) { return static_cast<HACCEL>(frame->accelerators); }

// Steps 1, 2 and 4 of the main loop: true when the message was taken.
void handle(frame_window_s* frame, MSG& msg) {
  // 1. By mode.
  if (frame) {
    int mode = mode_of(frame);
    if (mode == 0) {
      // Messages for the frame or its view try the accelerators before the modeless windows do. A
      // key meant for a modeless window fails this test, so IsDialogMessageA sees it first and the
      // accelerators only get it in step 4.
      if ((msg.hwnd == frame->mdi_client || msg.hwnd == frame->frame_window) && accelerators_of(frame) &&
          TranslateAcceleratorA(frame->frame_window, accelerators_of(frame), &msg))
        return;
    } else if (mode == 1 || mode == 2) {
      if (frame->mdi_client && TranslateMDISysAccel(frame->mdi_client, &msg)) return;
    }
  }
  // 2. Modeless windows as dialogs.
  for (HWND window : modeless) {
    // The table has no gaps, so the first null ends it. delete_handle_from_dispatch_loop must keep
    // it that way, or windows behind a gap would lose their dialog keys.
    if (!window) break;
    if (IsDialogMessageA(window, &msg)) return;
  }
  // 4. Accelerators, else the message itself.
  if (frame && accelerators_of(frame) && frame->frame_window &&
      TranslateAcceleratorA(frame->frame_window, accelerators_of(frame), &msg))
    return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

// Tells yield_dispatch_loop which messages to leave in the queue for a later loop: closing, menu
// opening, the keyboard range 0x100 to 0x109, and commands with ids outside 10100 to 10200.
// Command 10150 is handled during a yield, 11205 ends it.
bool stops_yield(const MSG& msg) {
  UINT m = msg.message;
  if (m == WM_DESTROY || m == WM_CLOSE || m == WM_INITMENU) return true;
  if (m >= 0x100 && m <= 0x109) return true;
  if (m == WM_COMMAND) {
    int id = LOWORD(msg.wParam);
    return id < 10100 || id > 10200;
  }
  return false;
}

// The hand-over of a view request to the user-interface thread. Both sides
// hold the record: the worker until it returns (also after a time-out), the
// user-interface thread until it has handled the message, so neither writes
// what the other freed. The request travels as a copy; the worker takes the
// window out of it.
struct create_hand_over {
  std::mutex lock;
  std::condition_variable done_signal;
  // Guarded by lock, like done. The worker clears it on a time-out, which tells the user-interface
  // thread that the window has no taker.
  bool waiter_present = true;
  bool done = false;
  int result = 0;
  fw_create_window_s request;
};

}  // namespace

frame_window_s* frame_detail::loop_description() { return loop_frame; }

int frame::windows_message_dispatch_loop(frame_window_s* frame) {
  loop_frame = frame;
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // 3. The last key and click.
    if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR || msg.message == WM_SYSKEYDOWN ||
        msg.message == WM_SYSCHAR)
      app()->activity_ticks[ACTIVITY_KEYBOARD] = platform::tick_count_ms();
    else if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN)
      app()->activity_ticks[ACTIVITY_MOUSE] = platform::tick_count_ms();
    handle(frame, msg);
  }
  // The frame the loop ran for may go with it: a later close_window reads
  // the frame's description again, not this one.
  loop_frame = nullptr;
  return 0;
}

int frame::yield_dispatch_loop(frame_window_s* frame) {
  dll_control_s* record = app();
  // A handler dispatched from here may yield again; the lock makes that inner call return at once
  // instead of nesting loops.
  if (record->yield_lock) return 0;
  record->yield_lock = 1;
  MSG msg;
  // The message is looked at without removing it, so one that stops the yield is still queued when
  // this returns.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (stops_yield(msg)) break;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    handle(frame, msg);
  }
  record->yield_lock = 0;
  return 0;
}

// Empties the queue without asking stops_yield, so keys, closes and commands are handled here too.
// It takes the same yield_lock as yield_dispatch_loop.
int frame::yield_settle_loop(frame_window_s* frame) {
  dll_control_s* record = app();
  if (record->yield_lock) return 0;
  record->yield_lock = 1;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) handle(frame, msg);
  record->yield_lock = 0;
  return 0;
}

// Uses the first free place. A window already in the table is reported and refused with
// ERROR_CONDITION, a full table with ERROR_OVERFLOW.
int frame::add_handle_to_dispatch_loop(HWND window) {
  for (HWND& place : modeless) {
    if (place == window) {
      mb::internal("frame::add_handle_to_dispatch_loop", 1, -1);
      return ERROR_CONDITION;
    }
    if (!place) {
      place = window;
      return 0;
    }
  }
  mb::internal("frame::add_handle_to_dispatch_loop", 2, -1);
  return ERROR_OVERFLOW;
}

int frame::delete_handle_from_dispatch_loop(HWND window) {
  for (int i = 0; i < FW_MODELESS_COUNT; i++) {
    if (!modeless[i]) return ERROR_EOD;
    if (modeless[i] != window) continue;
    // Moves the later windows down one place to close the gap: A, B, C without B becomes A, C,
    // null. For the last place the size is 0 and only the clearing below has an effect.
    std::memmove(&modeless[i], &modeless[i + 1], sizeof(HWND) * static_cast<size_t>(FW_MODELESS_COUNT - 1 - i));
    modeless[FW_MODELESS_COUNT - 1] = nullptr;
    return 0;
  }
  return 0;
}

HWND frame::modeless_window(int index) {
  return index >= 0 && index < FW_MODELESS_COUNT ? modeless[index] : nullptr;
}

// Writes only the size and tag that is_valid_create_window_control compares; the other fields keep
// what the caller put there.
void frame::create_windows_cs_init(fw_create_window_s* request) {
  if (!request) return;
  request->size = FW_CREATE_WINDOW_SIZE;
  std::memcpy(request->tag, FW_CREATE_WINDOW_TAG, sizeof request->tag);
}

int frame::is_valid_create_window_control(const fw_create_window_s* request) {
  if (!request || request->size != FW_CREATE_WINDOW_SIZE) return 0;
  return std::memcmp(request->tag, FW_CREATE_WINDOW_TAG, sizeof request->tag) == 0 ? 1 : 0;
}

namespace {

// Reports the failed step and returns the error, so that a caller can leave with a single return.
int missing(const char* step_name, int step) {
  mb::internal(step_name, step, -1);
  return ERROR_CONDITION;
}

// Gives the frame's window menu owner drawing for the new window's entry.
void setup_window_menu(const frame_window_s* frame) {
  auto* object = static_cast<menu_support*>(app()->menu);
  if (object && frame->window_menu) object->setup_owner_draw(frame->window_menu, 0, 0);
}

int create_on_ui_thread(fw_create_window_s* r) {
  static const char* const NAME = "frame::create_window";
  dll_control_s* record = app();
  frame_window_s* frame = r->frame ? r->frame : description();
  if (!frame || !frame->frame_window) return missing(NAME, 1);
  uint32_t saved_id = record->c_m_id;
  char* saved_parameters = record->c_function_params;
  auto restore = [&] {
    record->c_m_id = saved_id;
    record->c_function_params = saved_parameters;
  };
  HWND window = nullptr;
  int mode = mode_of(frame);
  switch (r->kind) {
    case FW_SINGLE_VIEW: {
      // A single view takes the place of the MDI client, so that place must still be empty.
      // close_window empties it again.
      if (frame->mdi_client) return missing(NAME, 1);
      DWORD style = WS_CHILD | WS_VISIBLE | r->extra_style;
      if (r->flags & FW_BOTH_SCROLL_BARS) style |= WS_HSCROLL | WS_VSCROLL;
      DWORD ex = (r->flags & FW_ACCEPT_DROPPED_FILES) ? WS_EX_ACCEPTFILES : 0;
      window = CreateWindowExA(ex, r->class_name, nullptr, style, frame->area_x, frame->area_y, frame->area_width,
                               frame->area_height, frame->frame_window, nullptr, record->hAppInst,
                               r->creation_parameter);
      if (!window) {
        // The error is read before it is reported, because later calls can change the thread's
        // last error.
        int code = system_error();
        mb::internal(NAME, 2, code);
        return windows_api_error(code);
      }
      frame->mdi_client = window;
      record->hwMDIClient = window;
      set_active_mdi_view(frame, window);
      break;
    }
    case FW_MDI_CHILD: {
      if (!frame->mdi_client) return missing(NAME, 3);
      if (!is_mdi(frame)) return missing(NAME, 4);
      // The request travels in the structure's lParam, where the new child can reach it while it
      // is being created.
      MDICREATESTRUCTA create{MDI_CONTAINER_CLASS, "", record->hAppInst, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, 0, reinterpret_cast<LPARAM>(r)};
      if (is_tabbed(frame)) {
        // With the strip not visible, 20 pixels come off the top of the view area: area_y 50 and
        // height 600 become 70 and 580. A visible strip leaves the area as it is.
        if (!mdi_tab::strip().is_visible()) {
          frame->area_y += 20;
          frame->area_height -= 20;
          MoveWindow(frame->mdi_client, frame->area_x, frame->area_y, frame->area_width, frame->area_height, TRUE);
        }
        create.style = WS_MAXIMIZE;
        create.x = create.y = 0;
        create.cx = frame->max_child_width > 0 ? frame->max_child_width : frame->area_width;
        create.cy = frame->max_child_height > 0 ? frame->max_child_height : frame->area_height;
      } else if (r->height && r->width) {
        // Needs both a width and a height; otherwise the request's position is ignored as well and
        // Windows chooses all four values.
        create.x = r->x, create.y = r->y, create.cx = r->width, create.cy = r->height;
      }
      window = reinterpret_cast<HWND>(
          SendMessageA(frame->mdi_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
      if (!window) {
        int code = system_error();
        mb::internal(NAME, 5, code);
        return windows_api_error(code);
      }
      setup_window_menu(frame);
      break;
    }
    case FW_DOCKED_PANE: {
      if (!frame->mdi_client) return missing(NAME, 6);
      if (!is_mdi(frame)) return missing(NAME, 7);
      // The side: the first side bit in the order top, bottom, left, right;
      // a taken place switches to the opposite side.
      int32_t side = (r->flags & FW_DOCK_TOP)      ? FW_DOCK_TOP
                     : (r->flags & FW_DOCK_BOTTOM) ? FW_DOCK_BOTTOM
                     : (r->flags & FW_DOCK_LEFT)   ? FW_DOCK_LEFT
                     : (r->flags & FW_DOCK_RIGHT)  ? FW_DOCK_RIGHT
                                                   : 0;
      // Returns the address of the frame's field, so the same pointer serves to test the place
      // and, once the window exists, to fill it.
      auto place_of = [&](int32_t s) -> HWND* {
        switch (s) {
          case FW_DOCK_TOP: return &frame->top_pane;
          case FW_DOCK_BOTTOM: return &frame->bottom_pane;
          case FW_DOCK_LEFT: return &frame->left_pane;
          case FW_DOCK_RIGHT: return &frame->right_pane;
          default: return nullptr;
        }
      };
      auto opposite = [](int32_t s) {
        switch (s) {
          case FW_DOCK_TOP: return FW_DOCK_BOTTOM;
          case FW_DOCK_BOTTOM: return FW_DOCK_TOP;
          case FW_DOCK_LEFT: return FW_DOCK_RIGHT;
          default: return FW_DOCK_LEFT;
        }
      };
      // Must come before the place is read, since place_of has no field for side 0 and returns
      // null.
      if (!side) return missing(NAME, 8);
      HWND* place = place_of(side);
      // A handle whose window is gone counts as free, so a closed pane does not push the new one
      // to the other side.
      if (*place && IsWindow(*place)) {
        side = opposite(side);
        place = place_of(side);
      }
      // Leaves just the side actually used in the request, which the window receives as its
      // creation parameter. Top and left asked for with the top taken becomes bottom alone.
      r->flags = (r->flags & ~(FW_DOCK_TOP | FW_DOCK_BOTTOM | FW_DOCK_LEFT | FW_DOCK_RIGHT)) | side;
      // The pane starts as the whole view area, and the switch cuts it to a strip and takes that
      // strip off the area. If FW_DOCK_ACROSS were 100, a bottom pane in an area at y 50 with
      // height 600 would sit at y 550 and leave a height of 500.
      int x = frame->area_x, y = frame->area_y, w = frame->area_width, h = frame->area_height;
      int px = x, py = y, pw = w, ph = h;
      switch (side) {
        case FW_DOCK_TOP:
          ph = FW_DOCK_ACROSS;
          frame->area_y += FW_DOCK_ACROSS;
          frame->area_height -= FW_DOCK_ACROSS;
          break;
        case FW_DOCK_BOTTOM:
          py = y + h - FW_DOCK_ACROSS;
          ph = FW_DOCK_ACROSS;
          frame->area_height -= FW_DOCK_ACROSS;
          break;
        case FW_DOCK_LEFT:
          pw = FW_DOCK_SIDE;
          frame->area_x += FW_DOCK_SIDE;
          frame->area_width -= FW_DOCK_SIDE;
          break;
        default:
          px = x + w - FW_DOCK_SIDE;
          pw = FW_DOCK_SIDE;
          frame->area_width -= FW_DOCK_SIDE;
          break;
      }
      // Side panes also run alongside the tab strip, which lies above the view area. A pane at 70
      // with height 580 becomes 50 and 600, with its lower edge still at 650.
      if ((side == FW_DOCK_LEFT || side == FW_DOCK_RIGHT) && mdi_tab::strip().is_visible()) {
        py -= 20;
        ph += 20;
      }
      DWORD style = WS_POPUP | r->extra_style;
      if (r->flags & FW_BOTH_SCROLL_BARS) style |= WS_HSCROLL | WS_VSCROLL;
      DWORD ex = (r->flags & FW_ACCEPT_DROPPED_FILES) ? WS_EX_ACCEPTFILES : 0;
      window = CreateWindowExA(ex, MDI_FRAME_CONTAINER_CLASS, nullptr, style, px, py, pw, ph, frame->frame_window,
                               nullptr, record->hAppInst, r);
      if (!window) {
        int code = system_error();
        mb::internal(NAME, 2, code);
        return windows_api_error(code);
      }
      // The window was made as a popup owned by the frame. SetParent does not change the popup and
      // child styles, so they are exchanged by hand below.
      SetParent(window, frame->frame_window);
      LONG s = GetWindowLongA(window, GWL_STYLE);
      s = static_cast<LONG>((static_cast<DWORD>(s) & ~(WS_POPUP | WS_CLIPSIBLINGS)) | WS_CHILD);
      SetWindowLongA(window, GWL_STYLE, s);
      SetWindowLongA(window, GWL_EXSTYLE,
                     static_cast<LONG>(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) & ~WS_EX_TOPMOST));
      RedrawWindow(frame->frame_window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      // The position is set again because a popup's coordinates are relative to the screen, while
      // a child's are relative to its parent's client area.
      SetWindowPos(window, nullptr, px, py, pw, ph, SWP_NOZORDER | SWP_NOACTIVATE);
      ShowWindow(window, SW_SHOWNA);
      setup_window_menu(frame);
      SetFocus(window);
      *place = window;
      // Records the pane in the first entry that is empty or whose window is gone. If all entries
      // hold live windows, the order stays unchanged.
      for (HWND& order : frame->dock_order)
        if (!order || !IsWindow(order)) {
          order = window;
          break;
        }
      // The client shrinks to what the pane left of the area; the tab strip is told afterwards,
      // when the new sizes hold.
      MoveWindow(frame->mdi_client, frame->area_x, frame->area_y, frame->area_width, frame->area_height, TRUE);
      if (is_tabbed(frame)) mdi_tab::strip().onsize();
      break;
    }
    default: return missing(NAME, 9);
  }
  (void)mode;
  r->window = window;
  // A docked pane already got the focus and the frame's redraw in its own case.
  if (r->kind != FW_DOCKED_PANE) {
    SetFocus(window);
    if (frame->flags & FW_RIBBON) RedrawWindow(frame->frame_window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  }
  restore();
  return 0;
}

}  // namespace

int frame::create_window(fw_create_window_s* request) {
  if (!request) return ERROR_PARAMETER;
  // 1. Stamp a fresh request.
  if (request->size == 0) create_windows_cs_init(request);
  if (!is_valid_create_window_control(request)) return ERROR_PARAMETER;
  // 2. Another thread hands the request over and waits.
  if (!on_ui_thread()) {
    auto hand_over = std::make_shared<create_hand_over>();
    std::memcpy(&hand_over->request, request, sizeof *request);
    // A message carries only plain words, so the shared pointer itself goes on the heap. Once
    // posted it belongs to create_window_for_waiter, which deletes it; if posting fails it is
    // deleted here.
    auto* carried = new std::shared_ptr<create_hand_over>(hand_over);
    if (!PostMessageA(app()->hwFrame, FWM_CREATE_WINDOW, reinterpret_cast<WPARAM>(carried),
                      reinterpret_cast<LPARAM>(&hand_over->request))) {
      delete carried;
      return ERROR_CONDITION;
    }
    // The wait releases the lock while it sleeps. Testing done covers both a creation that
    // finished before the wait began and a wake-up without a signal.
    std::unique_lock hold(hand_over->lock);
    bool done = hand_over->done_signal.wait_for(hold, std::chrono::milliseconds(FW_CREATE_WAIT_MS),
                                                [&] { return hand_over->done; });
    if (!done) {
      // Still under the lock, so the other thread sees this either before it creates the window,
      // and skips that, or afterwards, and destroys the window.
      hand_over->waiter_present = false;
      return ERROR_TIME_OUT;
    }
    // Only the window comes back. The creation's own error code stays in the record, and a failure
    // reads as ERROR_CONDITION here.
    request->window = hand_over->request.window;
    return request->window ? 0 : ERROR_CONDITION;
  }
  return create_on_ui_thread(request);
}

LRESULT frame::create_window_for_waiter(WPARAM hand_over_word) {
  auto* carried = reinterpret_cast<std::shared_ptr<create_hand_over>*>(hand_over_word);
  if (!carried) return ERROR_PARAMETER;
  // Takes over the worker's reference and frees its heap carrier, so the record lives to the end
  // of this call even if the worker has left.
  std::shared_ptr<create_hand_over> hand_over = std::move(*carried);
  delete carried;
  {
    std::lock_guard hold(hand_over->lock);
    // The worker gave up: nobody would own the window.
    if (!hand_over->waiter_present) return 0x20000000 | (ERROR_TIME_OUT & 0x1FFFFFFF);
  }
  // Runs without the lock, so the worker can time out during a slow creation; that is why
  // waiter_present is tested again afterwards.
  int result = create_on_ui_thread(&hand_over->request);
  {
    std::lock_guard hold(hand_over->lock);
    hand_over->result = result;
    hand_over->done = true;
    if (!hand_over->waiter_present && hand_over->request.window) {
      // Timed out while the window was made: it has no owner.
      DestroyWindow(hand_over->request.window);
    }
  }
  hand_over->done_signal.notify_all();
  return static_cast<LRESULT>(static_cast<uint32_t>(result) | 0x20000000u);
}

// In the MDI modes the window's own answer is returned as it is. In mode 0 only the active view
// can be closed; anything else is reported and gives ERROR_CONDITION.
int frame::close_window(HWND window, int forced) {
  frame_window_s* frame = loop_frame ? loop_frame : description();
  if (!frame) return ERROR_CONDITION;
  UINT message = forced ? FWM_VIEW_CLOSE_NOW : WM_CLOSE;
  int mode = mode_of(frame);
  if (mode == 1 || mode == 2) return static_cast<int>(SendMessageA(window, message, 0, 0));
  if (mode == 0 && window && window == frame->active_view) {
    // A nonzero answer means the view stays open, so the frame's fields must keep naming it. They
    // are cleared only after a 0, which also makes room for the next single view.
    if (SendMessageA(window, message, 0, 0) != 0) return ERROR_SOFT;
    frame->active_view = nullptr;
    frame->last_document_view = nullptr;
    frame->mdi_client = nullptr;
    app()->hwMDIClient = nullptr;
    return 0;
  }
  mb::internal("frame::close_window", 1, -1);
  return ERROR_CONDITION;
}
