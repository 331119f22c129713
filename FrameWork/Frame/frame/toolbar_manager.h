// Classic toolbars: the toolbar file ("Toolbars", "Toolbar_*", "Object_*"),
// four dock windows along the frame's client edges ("tbm_tbd_class"), the
// toolbars in them or floating ("tbm_tb_class") and their items
// ("tbm_tbo_class"): buttons that run menu functions, toggles, group
// separators and combo-box and menu places. Docked positions snap to
// 27-pixel rows; a resize refits the docked toolbars so that none overlaps
// another or leaves its dock.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/drag.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class toolbar;
class toolbarmanager;

constexpr int TB_MAX_TOOLBARS = 32;
constexpr int TB_MAX_ITEMS = 48;
constexpr int TB_ROW = 27;
// Dock sides.
constexpr int TB_TOP = 0, TB_LEFT = 1, TB_RIGHT = 2, TB_BOTTOM = 3, TB_FLOATING = 4;
// Item types.
constexpr int TB_BUTTON = 0, TB_COMBO = 1, TB_MENU = 2, TB_GROUP = 3, TB_TOGGLE = 4;
// Messages the layer's lists do not name.
constexpr UINT TB_WM_NCLBUTTONUP = 0x00A2;
constexpr WPARAM TB_SC_MOVE = 0xF010;
// The colour button pictures leave transparent.
constexpr COLORREF TB_TRANSPARENT = 0xCC00FF;

// One item as the toolbar file gives it.
struct tb_item_s {
  char name[64];
  char description[256];
  int32_t function_id;
  int32_t type;
  int32_t icon_resource;
  char icon_file[280];
};

class tb_object {
 public:
  tb_object() = default;
  virtual ~tb_object();
  tb_object(const tb_object&) = delete;
  tb_object& operator=(const tb_object&) = delete;

  virtual int take(const tb_item_s& item);
  virtual int create(int x, int y);
  virtual int move(int x, int y);
  virtual int hide();
  virtual int show();
  virtual int paint();
  virtual int draw(win::HDC hdc, win::RECT rect);
  virtual int lbutton_down();
  virtual int mouse_move();
  virtual int mouse_leave();
  virtual int size(int* width, int* height);
  virtual int reserved() { return 0; }

  HWND window = nullptr;
  int enabled = 1;
  int width = 0, height = 0;
  toolbar* owner = nullptr;
  tb_item_s item{};
  int tracking = 0;

 protected:
  int make_window(uint32_t style);
};

class tb_button : public tb_object {
 public:
  tb_button();
  ~tb_button() override;
  int create(int x, int y) override;
  int draw(win::HDC hdc, win::RECT rect) override;
  int lbutton_down() override;
  int mouse_move() override;
  int mouse_leave() override;

  // A grey copy of a picture: every colour but the transparent one becomes
  // (222 R + 707 G + 71 B) / 1000 in all three channels.
  static win::HBITMAP grey_copy(win::HBITMAP picture);
  // The module the "BI%05d" pictures of a resource number come from.
  static HINSTANCE picture_module(int resource);

  win::HBITMAP normal = nullptr, disabled = nullptr, pressed_picture = nullptr;
  win::HBITMAP grey = nullptr;
  int pressed = 0;
  int toggled = 0;
  int hovered = 0;
};

class tb_combo : public tb_object {
 public:
  int create(int x, int y) override;
};

class tb_menu : public tb_object {
 public:
  int create(int x, int y) override;
};

class tb_group : public tb_object {
 public:
  tb_group();
  int create(int x, int y) override;
  int move(int x, int y) override;
  int hide() override;
  int show() override;
  int draw(win::HDC hdc, win::RECT rect) override;
};

class tbdrag : public drag {
 public:
  int drag_begin() override;
  int drag_move() override;

  toolbar* bar = nullptr;
  toolbarmanager* manager = nullptr;
  int start_side = -1;
  // Where the drag began, in the toolbar window's coordinates (x and y
  // exchanged on the left and right docks).
  win::POINT grab{0, 0};
  int began_floating = 0;
};

class toolbar {
 public:
  explicit toolbar(toolbarmanager* manager);
  ~toolbar();
  toolbar(const toolbar&) = delete;
  toolbar& operator=(const toolbar&) = delete;

  int add_item(const tb_item_s& item);
  int create();
  int move_to_dock(int x, int y, int side);
  int set_bounds(win::RECT rect);
  int paint();
  int begin_drag(UINT message, LPARAM lparam);
  bool vertical() const { return side == TB_LEFT || side == TB_RIGHT; }
  // The size the items need on the current side (with a floating
  // toolbar's frame).
  void natural_size(int* w, int* h) const;
  void place_items();
  // Ends a move of a floating toolbar by its caption: docks it where the
  // pointer is, as a drag would.
  int end_caption_move();

  int item_count = 0;
  tb_object* items[TB_MAX_ITEMS]{};
  toolbarmanager* manager;
  int x = 0, y = 0;
  int home_x = 0, home_y = 0;
  int height = 0, width = 0;
  int natural_height = 0, natural_width = 0;
  int side = ::TB_TOP;  // the side above, not the window layer's trackbar code
  char name[64]{};
  int id = 0;
  int dragging = 0;
  int placed = 0;
  HWND window = nullptr;
  int close_state = 0;
  int mouse_state = 0;
  tbdrag drag_object;

 private:
  void apply_styles();
};

class toolbarmanager {
 public:
  toolbarmanager();
  ~toolbarmanager();
  toolbarmanager(const toolbarmanager&) = delete;
  toolbarmanager& operator=(const toolbarmanager&) = delete;

  int init();
  // Reads the file only (no windows): the toolbars and their items.
  int read_file(const char* file);
  int load(const char* file, HWND parent);
  int dockchange();
  int can_dock(win::POINT point, win::RECT* rect);
  int onmove();
  int onsizing(const win::RECT* rect);
  int fitbar(win::RECT* rect, toolbar* bar, int probe, int excluded_id);
  int get_top_height(int leave_dragged);
  int get_bottom_height(int leave_dragged);
  int get_left_width(int leave_dragged);
  int get_right_width(int leave_dragged);
  int get_window(HWND* out, int side);
  int get_bgdc(win::HDC* out, int side);
  uint32_t get_locked() const { return locked; }
  int thickness(int side, int leave_dragged) const;

  HWND parent = nullptr;
  uint16_t atoms[3]{};
  win::RECT window_rect{};
  win::RECT client_rect{};
  HWND top_dock = nullptr, left_dock = nullptr, right_dock = nullptr, bottom_dock = nullptr;
  win::HDC vertical_dc = nullptr;
  win::HBITMAP vertical_bitmap = nullptr;
  win::HDC horizontal_dc = nullptr;
  win::HBITMAP horizontal_bitmap = nullptr;
  int toolbar_count = 0;
  toolbar* toolbars[TB_MAX_TOOLBARS]{};
  uint32_t locked = 0;

 private:
  bool window_rect_known = false;
};
