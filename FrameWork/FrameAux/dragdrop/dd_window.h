// The drag-and-drop module: the record of a drag over a window (dd_window,
// with its items and their name pool) and the table of view windows that
// take part, whose target operations run as files are dragged over them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

// Item flags.
constexpr uint8_t DD_ITEM_FOLDER = 0x10;

struct dd_item_s {
  uint32_t name;  // offset of the item's name in the record's name pool
  uint8_t flags;
};

struct dd_window {
  dd_window();
  ~dd_window();
  dd_window(const dd_window&) = delete;
  dd_window& operator=(const dd_window&) = delete;

  // Empties the items and the pool.
  int reset();
  // Adds an item; 0 or the pool's error.
  int add_item(const char* name, uint8_t flags);
  const char* item_name(int index);

  // ---- A drag of data out of a view (the drop source) ----
  // Makes the record the source of a drag from `window`, whose view object
  // is `source`; the data put while the clipboard writes into the record
  // travel with the drag.
  int setup_dropsource(HWND window, void* source);
  int put_data(unsigned format, const void* data, size_t size);
  // The data put for a format, or null.
  const std::string* get_data(unsigned format) const;
  // Runs the drag inside this process: once the pointer has left `start`
  // (screen coordinates) the drop happens where the button goes up, on a
  // listed view window that accepts it (enter, over, drop). Escape or a
  // lost capture ends it without a drop. Answers 0 when nothing was
  // dropped, 1 copied (Ctrl held, or `effects` without 2), 2 moved;
  // dd_source_is_self is 3 when the drop landed in the source's window.
  int perform_drag_event(int effects, const win::RECT* start);
  int cleanup_dropsource();

  // ---- The drag's data as the redirected clipboard reads and writes it ----
  // 1 when the drag carries data of the format.
  int format_available(unsigned format) const;
  // A global block holding the data of a format, null when absent; the
  // record keeps it until clear_converted_objects, as the system clipboard
  // keeps the blocks it hands out.
  void* get_data_handle(unsigned format);
  // Takes a global block over as the data of a format; the block, or null
  // when there is none to take.
  void* set_data_handle(unsigned format, void* block);
  // Frees the blocks handed out by get_data_handle.
  int clear_converted_objects();

  HWND target;
  win::POINT cursor;  // client coordinates of the target
  int32_t item_count;
  std::vector<dd_item_s> items;
  xStringPool names;
  void* view;  // the view object registered for the target
  HWND source_window = nullptr;
  void* source_view = nullptr;
  int32_t dd_source_is_self = 0;
  std::vector<std::pair<unsigned, std::string>> source_data;
  std::vector<void*> converted_objects;
};

// What the module calls on a registered view; the frame library fills it in
// once with its view class's target operations.
struct dd_view_operations_s {
  int (*drag_target_enter)(void* view, dd_window* drag);
  int (*drag_target_over)(void* view, dd_window* drag);
  int (*drag_target_leave)(void* view, dd_window* drag);
  int (*drag_target_scroll)(void* view, dd_window* drag);
  int (*drag_target_drop)(void* view, dd_window* drag);
};

namespace dragdrop {

void set_view_operations(const dd_view_operations_s& operations);

// The window table: a view window and its view object. Adding a window
// twice replaces its view; ERROR_PARAMETER for a null window or view.
int add_vic_window(HWND window, void* view);
// 0, or ERROR_EOD when the window is not listed.
int remove_vic_window(HWND window);
// The view registered for a window, null when none.
void* find_vic_window(HWND window);

// One drop of files (local paths) at a client point of a listed window: the
// record is filled (folders marked), and enter, over and, when the view
// accepts, drop run on the view; leave runs when it refuses. The drop's
// answer, 0 when refused, or ERROR_EOD when the window is not listed.
int deliver_file_drop(HWND window, win::POINT point, const std::vector<std::string>& paths);

// Frame windows that take part: the frame learns of dragged items through
// its drag-over message (phase 1 enter or over, 2 leave, 5 drop; lParam an
// int the frame answers into: 1 when it takes the items) while the record's
// ddw names the drag. Adding twice keeps one entry; removing an unlisted
// window answers ERROR_EOD.
int add_frame_window(HWND window);
int remove_frame_window(HWND window);
bool is_frame_window(HWND window);
// One drag of files over a listed frame: enter, then drop when the frame
// answered 1, else leave; the frame's last answer, or ERROR_EOD when the
// window is not listed.
int deliver_frame_drag(HWND window, win::POINT point, const std::vector<std::string>& paths);

}  // namespace dragdrop
