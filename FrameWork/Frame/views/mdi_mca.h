// mdi_mca: the frame's register of the windows in and beside its MDI client
// area (document containers and dock windows). It closes them together, keeps
// floating docks above the frame while the application is active, lays the
// docks, the tab strip and the MDI client out, and lets dock views take part
// in function status, ribbon set-up and the choice of the view for a function.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

struct frame_window_s;

// Entry kinds.
constexpr int32_t MDI_KIND_DOCUMENT = 0;
constexpr int32_t MDI_KIND_DOCK = 2;

// Entry states copied from the window's edit exchange.
constexpr uint32_t MDI_STATE_LOCKED = 0x1;
constexpr uint32_t MDI_STATE_MODIFIED = 0x2;

// One registered window (also the record handed to add_entry).
struct mdi_control_s {
  HWND hwnd;
  int32_t kind;
  uint32_t tab_order;
  uint16_t tab_left, tab_right;
  void* object;
  int32_t owns_object;
  int32_t no_exchange;
  HICON small_icon;
  uint32_t state;
};

class mdi_mca {
 public:
  mdi_mca();
  mdi_mca(const mdi_mca&) = delete;
  mdi_mca& operator=(const mdi_mca&) = delete;

  int init();
  int destroy();
  int add_entry(const mdi_control_s* record);
  int find_entry(HWND window);
  int find_entry(void* object);
  int delete_entry(HWND window);
  int delete_entry(void* object, int free_object);

  int query_close_all(int query_only);
  int force_close_all();
  int query_close(int index);

  int hide_floats();
  int unfocus_floats();
  int show_floats();
  int hide_dock(HWND window);
  int show_dock(HWND window);
  int is_mdi_doc(HWND window);
  int size_docks(win::RECT* area);

  int init_function_status_docks();
  int get_function_status_docks(int function_id);
  int ribbon_setup_docks();
  void* test_and_get_vic(int function_id, uint64_t wparam, int64_t lparam);

  // The MDI client's subclass procedure; the frame saves the client's
  // previous procedure in its record's mdi_client_procedure.
  static LRESULT mdi_client_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  // The entry table and what the tab strip reads of it.
  mem_acd_s* table() { return &descriptor; }
  mdi_control_s* entry(int index);
  int entry_count() const { return descriptor.used; }
  // Whether a used element is a live entry (not on the free-slot list).
  bool in_use(int index);
  // No document window registered (dock entries and free slots fill the table).
  bool holds_no_document();

  // The next tab order number; init starts it at 1.
  static uint32_t next_tab_order;
  static uint32_t take_tab_order() { return next_tab_order++; }

  mem_acd_s descriptor;
  mdi_control_s* entries;
  int32_t dock_entry_count;

 private:
  void reload() { entries = static_cast<mdi_control_s*>(descriptor.pointer); }
  void free_entry(int index);
};
