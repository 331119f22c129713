// mdi_container: the window that holds a document's or a dock pane's views.
// It creates the view windows of a view request with their scroll bars and
// corners, places its bands, splits two views with grips or shows views one
// at a time, runs the close protocol with its views and the frame, and
// answers the family's container messages.
#pragma once
#include <cstdint>

#include "FrameWork/Frame/views/mdi_messages.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

struct fw_create_window_s;
struct wm_packet_s;

constexpr const char* MDI_CONTAINER_CLASS = "qvx_MDIContainer";
constexpr const char* MDI_FRAME_CONTAINER_CLASS = "qvx_MDIFrameContainer";
constexpr const char* MDI_CORNER_CLASS = "qvx_MDICorner";
constexpr const char* MDI_GRIP_CLASS = "qvx_MDIGrip";
constexpr const char* MDI_GRIP_MOVE_CLASS = "qvx_MDIGripMove";
constexpr const char* MDI_FAKE_CAPTION_CLASS = "qvx_MDIFakeCaption";
constexpr const char* MDI_LAYERED_RECT_CLASS = "qvx_MDILayeredRect";

// Container flags.
constexpr uint32_t MDI_MAXIMIZED = 0x1;
constexpr uint32_t MDI_MAXIMIZE_CHANGED = 0x2;
constexpr uint32_t MDI_ONE_OF_TWO_SHOWN = 0x1000;
constexpr uint32_t MDI_SECOND_SHOWN = 0x2000;

// Partition modes.
constexpr int MDI_SINGLE = 0;
constexpr int MDI_JOINED = 1;
constexpr int MDI_SPLIT_ROWS = 2;     // one above the other
constexpr int MDI_SPLIT_COLUMNS = 3;  // side by side
constexpr int MDI_ONE_AT_A_TIME = 4;

// Add-view flags.
constexpr uint32_t MDI_ADD_HIDDEN = 0x1;

// The record of WM_MDI_ADD_VIEW.
struct mdi_add_view_s {
  uint32_t size;  // 32
  const char* class_name;
  DWORD style;
  DWORD ex_style;
  uint32_t flags;
};
static_assert(sizeof(mdi_add_view_s) == 32, "the record's size is its stamp");

// One view slot.
struct mdi_view_s {
  HWND view;
  HWND vscroll;
  HWND hscroll;
  HWND corner;
  int32_t x, y, height, width;
  uint32_t hidden;
};

// Registers the container classes and the tab tool classes (once, until
// they are unregistered).
int init_mdi_classes();

// The nine window classes the MDI layer registers (the seven container
// classes, then the tab rack's and the tab index's), each with its name and
// atom while it is registered, so that the library's end can unregister
// them: a class whose atom is 0 is not registered.
struct mdi_window_class_s {
  char name[64];
  win::ATOM atom;
};
constexpr int MDI_WINDOW_CLASS_COUNT = 9;
mdi_window_class_s* mdi_window_classes();

class mdi_container {
 public:
  mdi_container();
  ~mdi_container() = default;
  mdi_container(const mdi_container&) = delete;
  mdi_container& operator=(const mdi_container&) = delete;

  int set_caption(const char* text);
  int close();
  static mdi_container* get_mdi_container(HWND window);
  // The container of a window, or null, without an internal error.
  static mdi_container* lookup(HWND window);

  LRESULT dispatch_message(wm_packet_s* packet);
  int wm_create(wm_packet_s* packet, uint64_t request_address);
  int wm_close(wm_packet_s* packet);
  int wm_force_close(wm_packet_s* packet);
  int wm_destroy(wm_packet_s* packet);
  int wm_ncdestroy(wm_packet_s* packet);
  int wm_size(wm_packet_s* packet);
  int wm_paint(wm_packet_s* packet);
  int wm_setfocus(wm_packet_s* packet);
  int wm_command(wm_packet_s* packet);
  LRESULT wm_hscroll(wm_packet_s* packet);
  LRESULT wm_vscroll(wm_packet_s* packet);
  int wm_mdiactivate(wm_packet_s* packet);
  LRESULT wm_mdi_add_view(wm_packet_s* packet);
  int wm_mdi_delete_view(wm_packet_s* packet);
  int wm_show_view(wm_packet_s* packet, int activate);
  int mdi_set_partition(wm_packet_s* packet);

  int position_view_window(mdi_view_s* slot, HWND container, uint32_t container_flags);
  int show_view_window(mdi_view_s* slot, int show, int activate);
  int show_grips(int code, int x, int y, int height, int width);
  int find_view(HWND view);

  // Dock handling (the border, the caption, hide and show).
  int wm_lbuttondown(wm_packet_s* packet);
  int wm_mousemove(wm_packet_s* packet);
  int hide_dock();
  int show_dock();
  int wm_dragdock(wm_packet_s* packet);
  int wm_dragcontainer(wm_packet_s* packet);

  // Lays out with the client size, as WM_SIZE does.
  void relayout();
  // The used slots (up to the first empty one).
  int used_slots() const;
  // Shows a slot's windows and clears its hidden mark.
  void reveal(int slot);
  // Joins the views at 0 or 10000: mode 1, one slot shown.
  void join_views(int position);
  bool is_dock() const { return window_kind == 2; }
  bool is_docked() const { return (flags & MDI_DOCK_SIDES) != 0; }

  HWND hwnd;
  uint32_t flags;
  HWND top_band;
  HWND extra_band;
  HWND bottom_band;
  HWND left_band;
  HWND active_view;
  HWND fake_caption;
  int32_t view_area_x, view_area_y, view_area_width, view_area_height;
  mdi_view_s views[MDI_VIEW_SLOTS];
  int32_t current_slot;
  HWND grip_a;
  HWND grip_b;
  int32_t partition_mode;
  int32_t partition_pos;
  int32_t last_split_mode;
  int32_t last_split_pos;
  uint32_t window_kind;
  uint16_t dock_height;
  uint16_t dock_width;
  uint32_t close_pressed, close_hot, hide_pressed, hide_hot;
  win::TRACKMOUSEEVENT caption_tme;
  // A hidden dock whose strip its neighbours hold until it is shown.
  bool strip_given = false;

 private:
  HWND* band_of_code(int code);
  HWND* slot_window(mdi_view_s* slot, int code);
  LRESULT default_procedure(wm_packet_s* packet);
  int create_slot_windows(int slot, uint32_t view_flags, bool visible);
  int ask_views(UINT message, bool all_slots, WPARAM wparam, LPARAM lparam);
  int ask_to_save(HWND asked, HWND saved, const char* text);
};

// The window procedures of the two container classes.
LRESULT cMDIContainerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT cFrameContainerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
