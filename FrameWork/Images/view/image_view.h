// The image editor's view: `image_view`, one per "Image View" window, with
// the fields every part of the editor works on (viewport, picture DCs,
// selection, floating pixels, tools, undo history), and `images`, the
// library's module (start-up and the module object).
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class dll_control;
class edit_data_exchange;
class progress;
class dialog;
struct dll_control_s;
struct wm_packet_s;

constexpr char IMAGE_VIEW_CLASS[] = "Image View";
constexpr uint32_t IMAGE_VIEW_WINDOW_TYPE = 64;
constexpr int IMAGE_RIBBON = 12;
constexpr win::UINT_PTR IMAGE_ANTS_TIMER = 500;
constexpr UINT IMAGE_ANTS_PERIOD_MS = 100;
// A view's paint answer when it has no picture yet.
constexpr int IMAGE_NO_PICTURE = static_cast<int>(0x80000000u);

// The private messages of the view and those it sends.
constexpr UINT IV_MSG_SET_MAP_CLASS = 2310;
constexpr UINT WM_GET_RIBBON_CTRL = 2344;
constexpr UINT IV_MSG_POSITION_NOTIFY = 2364;
constexpr UINT IV_MSG_GET_EDX = 2442;
constexpr UINT IV_MSG_SET_EDX = 2450;
// To the frame: Insert or Scroll Lock typed in a view (wParam the key).
constexpr UINT IV_MSG_KEY_STATE_CHAR = 2368;
// A key's answer when the view does not handle it.
constexpr int IMAGE_UNHANDLED = static_cast<int>(0x80000000u);
// The set message of the ribbon's tool controls and the colour picker's reset.
constexpr UINT WM_TOOL_CONTROL_SET = 3124;
constexpr UINT WM_TOOL_CONTROL_GET = 3126;
constexpr UINT WM_COLOR_PICKER_RESET = 3132;

// Tool codes (`current_tool`).
enum image_tool : int {
  TOOL_SELECT = 0,
  TOOL_COLOR_FILL = 1,
  TOOL_DRAW_LINE = 2,
  TOOL_DRAW_SHAPE = 3,
  TOOL_ERASER = 4,
  TOOL_DROPPER = 5,
  TOOL_MOVE_PIXELS = 6,
  TOOL_MOVE_SELECTION = 7,
  TOOL_PAINTBRUSH = 8,
  TOOL_PENCIL = 9,
  TOOL_ZOOM = 10,
  TOOL_DRAW_TEXT = 11,
  TOOL_COUNT = 12,
};

// `tool_flags` bits.
constexpr uint32_t TF_HALF_SIZE = 0xFF;
constexpr uint32_t TF_SHAPE = 0xF00;
constexpr uint32_t TF_SHAPE_ELLIPSE = 0x000, TF_SHAPE_RECT = 0x100, TF_SHAPE_ROUND_RECT = 0x200;
constexpr uint32_t TF_STYLE = 0xF000;
constexpr uint32_t TF_STYLE_SOLID = 0x0000, TF_STYLE_DOTS = 0x1000, TF_STYLE_DASHES = 0x2000,
                   TF_STYLE_DASH_DOT = 0x4000;
constexpr uint32_t TF_DRAG_RUNNING = 0x10000;
constexpr uint32_t TF_ANTI_ALIAS = 0x20000;
constexpr uint32_t TF_ODD_SIZE = 0x80000;
constexpr uint32_t TF_DRAW_MODE = 0x300000;
constexpr uint32_t TF_DRAW_OUTLINE = 0x100000, TF_DRAW_FILL = 0x200000, TF_DRAW_BOTH = 0x300000;
constexpr uint32_t TF_TEMP_DROPPER = 0x10000000;

// `view_state` bits.
constexpr uint32_t IV_FOCUS = 0x2;
constexpr uint32_t IV_LEFT_DOWN = 0x10000;
constexpr uint32_t IV_RIGHT_DOWN = 0x20000;

// `map_flags` bits.
constexpr uint32_t IV_MAP_ATTACHED = 0x1;
constexpr uint32_t IV_MAP_NONE = 0x2;
constexpr uint32_t IV_MAP_OWNED = 0x4;

// The kinds of `tool_resize` requests (the low bits: the anchor grip, or
// the resize mode times 16).
constexpr uint32_t RESIZE_CANVAS = 0x10000000, RESIZE_IMAGE = 0x20000000, RESIZE_CROP = 0x40000000;

// What a move with a button held started (`start_left_drag`).
constexpr int DRAG_NONE = 0, DRAG_RAN = 1, DRAG_WINDOW_GONE = -1;

// Selection and source kinds.
constexpr int SEL_NONE = 0;
constexpr int SEL_AREA = 15;
constexpr int SEL_PASTED = 16;

// A selection or source record: kind, then the edges in image pixels.
struct ie_select_s {
  int32_t kind, top, left, right, bottom;
};

// A paint request: the target (the back buffer) and the view's window.
struct ie_paint_control_s {
  win::HDC dc;
  HWND window;
};

// One entry of the undo log (15 32-bit slots).
struct ie_undo_entry_s {
  int32_t id;
  int32_t kind;  // 1 drawing, 2 selection only
  int32_t height_before, width_before;
  ie_select_s selection;
  ie_select_s source;
  int32_t clip_index;
};
static_assert(sizeof(ie_undo_entry_s) == 60, "undo log entries are 15 slots");
constexpr int UNDO_DRAWING = 1;
constexpr int UNDO_SELECTION = 2;

// One entry of the clip-file list: the temporary file of a pasted bitmap.
struct ie_clip_file_s {
  char name[24];
};

// `replay_flags` bits.
constexpr uint32_t REPLAY_RECORD = 0x10000;
constexpr uint32_t REPLAY_IMAGE = 0x20000;
constexpr uint32_t REPLAY_COMMENTS = 0x40000;

// The description of the picture (the head of the image object).
struct image_info_s {
  uint16_t type;
  int32_t height, width;
  int32_t colors;  // > 0 palette colours, < 0 minus the bits per pixel
  float x_resolution, y_resolution;
  char description[128];
  char creator[128];
  char options[128];
  uint8_t transparent[3];  // blue, green, red
  uint32_t flags;          // 0x20000: the file names a transparent colour
};
constexpr uint32_t IMAGE_HAS_TRANSPARENT = 0x20000;

// The press state of one mouse button.
struct button_state {
  int double_width, double_height;
  uint32_t double_time;
  uint32_t last_time;
  int clicks;
  win::POINT last_point;
  win::HCURSOR saved_cursor;
  int shift, ctrl, alt;
};

class image_view : public vic {
 public:
  image_view();
  ~image_view() override;
  image_view(const image_view&) = delete;
  image_view& operator=(const image_view&) = delete;

  // ---- Window class and procedure ----
  static int register_class();
  static int unregister_class();
  static int get_edit_class(char* name);
  static LRESULT window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // ---- Process-wide values ----
  static COLORREF cForeColor, cBackColor;
  static int prev_line, prev_shape, prev_eraser, prev_brush, prev_pencil, prev_text;
  static int ixTrans;
  static int ixSolid, ixDotted, ixDashed, ixDashedDot, ixAAOn, ixAAOff, ixShapeRect, ixShapeEllipse,
      ixShapeRndRect, ixFillOutline, ixFillFill, ixFillFillOutline;
  // The view a document's picture is loaded in (printing asks for it);
  // null for none. A view leaves the table when it goes.
  static void set_document_view(const mapped_data* document, image_view* view);
  static image_view* document_view(const mapped_data* document);
  // The function id of a tool's definition; -1 for a bad code.
  static int tool_function_id(int tool);

  // ---- Window messages ----
  LRESULT message_dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  int wm_create(wm_packet_s* packet);
  int wm_ncdestroy(wm_packet_s* packet);
  int set_map_control_pointer(wm_packet_s* packet);
  int wm_size(wm_packet_s* packet);
  int wm_vscroll(wm_packet_s* packet);
  int wm_hscroll(wm_packet_s* packet);
  int scrollbar_update(int full);
  int wm_setfocus(wm_packet_s* packet);
  int wm_killfocus(wm_packet_s* packet);
  int emx_get_edx(wm_packet_s* packet);
  int emx_set_edx(wm_packet_s* packet);
  int update_frame_status(int* x, int* y);
  int tool_cleanup();

  // ---- Keys and mouse ----
  int wm_keydown(wm_packet_s* packet);
  int wm_char(wm_packet_s* packet);
  int wm_keyup(wm_packet_s* packet);
  int wm_syskeydown(wm_packet_s* packet);
  int wm_syskeyup(wm_packet_s* packet);
  int wm_mousemove(wm_packet_s* packet);
  int key_delete();
  int caret_range_error();
  int wm_mousewheel(wm_packet_s* packet);
  int wm_lbuttondown(wm_packet_s* packet);
  int wm_lbuttonup(wm_packet_s* packet);
  int wm_rbuttondown(wm_packet_s* packet);
  int wm_rbuttonup(wm_packet_s* packet);
  int click_single(win::POINT* point, int right);
  int is_x_y_selected(int x, int y);
  int is_point_on_grip(win::POINT point);
  int is_point_on_sel_grip(win::POINT point);
  // The selected pixels (clamped to the picture) copied into `float_dc`;
  // the picture itself is unchanged.
  int lift_pixels();

  // Both scroll bars take the origins as their positions.
  void update_bar_positions();
  // The back buffer copied into the window.
  void copy_to_window(win::HDC dc);

  // Mouse drags.
  int drag_null(wm_packet_s* packet);
  int drag_partition(wm_packet_s* packet);
  // The zoom after one click (in, or out with Ctrl) and one wheel notch,
  // limited to 5 .. 1600.
  static int zoom_click_step(int zoom, bool out);
  static int zoom_wheel_step(int zoom, bool down);
  // Extents and origins after `zoom` changed from the old zoom.
  void rezoom(int old_zoom);
  // The canvas or picture resized to width by height; mode 0x10000000 with
  // the anchor grip in the low bits resizes the canvas only.
  int tool_resize(int width, int height, uint32_t mode);
  // The picture rotated or flipped (the dialog asks when the angle is 0).
  int tool_rotate(double angle, int choice, int flags);
  // The end of a size change: the new bitmap is the picture, of the new
  // size, the old one gone with the source DC; no selection; the viewport
  // at the top left.
  void finish_geometry_change(win::HDC source_dc, win::HBITMAP new_bitmap, int width, int height);
  // A filter command (IMAGE_FILTER … IMAGE_FILTER_USER).
  int tool_filter(int function, win::POINT* point);

  // ---- Painting tools ----
  // One brush dab of the tool's size and shape at an image point, inside
  // the area selection; the first dab that paints opens the transaction,
  // which the caller finishes.
  int tool_paint_brush_paint(win::POINT point, COLORREF colour);
  int tool_paint_brush_paint(win::POINT point, win::HBRUSH brush);
  // The connected pixels of the point's colour filled, inside the area
  // selection, as one transaction.
  int tool_flood_fill(win::POINT point, COLORREF colour);
  // The Draw Text tool: the text dialog opened at an image point over a
  // preview copy; its text drawn in as one step (or dropped when empty)
  // and the dialog closed.
  int tool_font(win::POINT point);
  int tool_font_finish();

  // ---- Colour filters ----
  // Each works on a pixel block (a 40-byte header of a bottom-up 24-bit
  // picture, then its rows) and answers 0, or a negative result when the
  // block must not be written back. The adjustable two take their values
  // from the running function's parameters.
  int tool_filter_brightnesscontrast(win::HDC preview, win::HBITMAP preview_bits, unsigned char* block, int size);
  int tool_filter_colorlevel(win::HDC preview, win::HBITMAP preview_bits, unsigned char* block, int size);
  int tool_filter_grayscale(win::HDC preview, win::HBITMAP preview_bits, unsigned char* block, int size);
  int tool_filter_invert(win::HDC preview, win::HBITMAP preview_bits, unsigned char* block, int size);
  // The kernels, from source into target (which may be the same block).
  static int tool_filter_brightnesscontrast(unsigned char* source, unsigned char* target, int brightness,
                                            int contrast);
  static int tool_filter_colorlevel(unsigned char* source, unsigned char* target, int red, int green, int blue);

  // ---- Commands ----
  int is_function_available(int function) override;
  int ribbon_setup(int activate) override;
  int edit_clear(int value) override;
  int edit_redo() override;
  int image_color_palette() override;
  int image_create_transparency() override;
  int edit_clipboard_is_available() override;
  int edit_redo_is_available() override;
  int edit_undo_is_available() override;
  int image_color_picker() override;
  int image_tool_crop() override;
  int image_tool_rotate_image() override;
  int image_tool_filter(int function, win::POINT* point) override;
  int image_tool_resize_canvas() override;
  int image_tool_resize_image() override;
  int quick_key(int key) override;
  // The tool commands.
  int choose_tool(int tool);
  int image_tool_select() override;
  int image_tool_color_fill() override;
  int image_tool_draw_line() override;
  int image_tool_draw_shape() override;
  int image_tool_eraser() override;
  int image_tool_eyedropper() override;
  int image_tool_move_picture() override;
  int image_tool_move_selection() override;
  int image_tool_paintbrush() override;
  int image_tool_pencil() override;
  int image_tool_zoom() override;
  int image_tool_draw_text() override;
  // The tool options.
  int image_tool_set_size() override;
  int image_tool_set_shape() override;
  int image_tool_set_shape_draw() override;
  int image_tool_set_style() override;
  int image_tool_set_antialiasing() override;
  int image_tool_set_trans() override;
  // IMAGE_TOOL_SIZE: the size box into the size bits (the focus stays).
  int tool_size();
  // The Draw Shape tool's cursor for the shape bits of `flags`.
  static const char* shape_cursor_name(uint32_t flags);
  // VIEW_ZOOM_IN and VIEW_ZOOM_OUT.
  int view_zoom_up() override;
  int view_zoom_down() override;
  int zoom_command(bool out);

  // ---- Selection and clipboard ----
  int edit_clipboard_copy(int cut) override;
  int edit_clipboard_paste(win::POINT* point) override;
  int edit_select_all(int reset) override;
  int edit_select_popup(win::POINT* point) override;
  // The floating pixels made again from the clip file of `index` (a
  // pasted picture brought back by undo); 0, or the reason it could not.
  int float_from_clip_file(int index);
  // The floating pixels drawn from a checked packed DIB, with its size.
  int float_from_dib(const uint8_t* block, size_t size, int* width, int* height);

  // ---- Painting, viewport and coordinates ----
  int wm_paint(ie_paint_control_s* paint);
  int paint_select(ie_paint_control_s* paint);
  int paint_old_selected(ie_paint_control_s* paint);
  int paint_brush_cursor(ie_paint_control_s* paint);
  int client_to_image(int* x, int* y, int clamp);
  int client_to_image(win::POINT* point, int clamp);
  int image_to_client(int* x, int* y);
  int image_to_client(win::POINT* point);
  int image_to_client(win::RECT* rect);
  int select_to_image();
  int center_on_point(win::POINT point);
  int viewport_update_display();
  int viewport_reposition();
  int viewport_reposition(int above);
  int viewport_status(int* out, int x, int y);

  // ---- Undo and redo ----
  int undo_make_meta(win::HDC reference);
  int undo_start_transaction();
  int undo_finish_transaction(int log_selection);
  int undo_select_transaction();
  int undo_play();
  static int undo_enum_records(win::HDC dc, win::HANDLETABLE* table, const win::ENHMETARECORD* record, int handles,
                               LPARAM view);
  int undo_rec_failed(win::HDC dc, const win::ENHMETARECORD* record);
  int redo_make_meta(win::HDC reference);
  int redo_play();
  static int redo_enum_records(win::HDC dc, win::HANDLETABLE* table, const win::ENHMETARECORD* record, int handles,
                               LPARAM view);
  // The Undo command's use of the history: the last transaction undone.
  int edit_undo() override;

  // ---- Documents ----
  static int new_props(int* height, int* width, COLORREF* color, int skip_dialog);
  static int mdi_new_image(int function_id, HICON icon);
  static int mdi_open_image(const char* file_name, int file_type, HICON icon);
  int new_image(int height, int width, COLORREF color);
  int open_image();
  int file_save(int flags) override;
  int file_save_as(int flags, char* target) override;
  int file_properties() override;
  int file_print() override;
  int file_print_to_pdf() override;
  // Steps shared by new_image and open_image: the picture's DCs, the
  // recording metafile and the logs.
  int make_picture(int height, int width, const char* name);
  int reset_history();
  // Floating pixels dropped into the picture; the paste command's own.
  int edit_paste_end();
  // The entry that the open transaction fills (the log grown to hold it).
  ie_undo_entry_s* new_undo_entry();

  // ---- Fields, in order ----
  HWND parent_window = nullptr;
  HWND window = nullptr;
  uint32_t view_state = 0;
  HWND vscroll_bar = nullptr, hscroll_bar = nullptr;
  int origin_y = 0, extent_y = 0;
  int origin_x = 0, extent_x = 0;
  int zoom = 100;
  win::RECT image_rect{};
  int client_height = 0, client_width = 0;
  int partition = 0;
  int margin_x = 0, margin_y = 0;
  mapped_data own_document;
  mapped_data* document = nullptr;
  uint32_t map_flags = 0;
  uint32_t extension_mismatch = 0;
  image_info_s image_info{};
  win::HDC image_dc = nullptr;
  win::HBITMAP image_bitmap = nullptr;
  win::HDC back_dc = nullptr;
  win::HBITMAP back_bitmap = nullptr;
  win::HDC preview_dc = nullptr;
  win::HBITMAP preview_bitmap = nullptr;
  win::HPEN ants_pen = nullptr;
  // Undo and redo.
  std::vector<ie_undo_entry_s> undo_log;  // its size is the capacity
  int undo_count = 0;                      // entries in use
  bool undo_log_allocated = false;
  win::HDC undo_meta = nullptr;
  uint32_t replay_flags = 0;
  int records_done = 0;
  int skipping = 0;
  int transaction_id = 0;
  win::HANDLETABLE* handle_table = nullptr;
  int record_total = 0;
  progress* replay_progress = nullptr;
  std::vector<ie_clip_file_s> clip_files;
  int transaction_open = 0;
  int dirty_valid = 0;
  win::RECT dirty_rect{-1, -1, -1, -1};
  win::HDC stroke_dc = nullptr;
  win::HBITMAP stroke_bitmap = nullptr;
  // A memory DC of the view and its bitmap, freed and cleared (either may
  // be null): the picture's planes and a drag's stroke plane.
  static void free_plane(win::HDC* dc, win::HBITMAP* bitmap);
  std::vector<ie_undo_entry_s> redo_log;
  int redo_count = 0;
  win::HDC redo_meta = nullptr;
  uint32_t redo_flags = 0;
  // Selection and floating pixels.
  ie_select_s selection{};
  int ants_phase = 0;
  ie_select_s source{};
  win::HDC float_dc = nullptr;
  win::HBITMAP float_bitmap = nullptr;
  int float_origin_y = 0, float_origin_x = 0;
  uint16_t clip_file_index = 0xFFFF;
  int transparent = 0;
  button_state left_button{}, right_button{};
  int caret_x = 0, caret_y = 0;
  int current_tool = TOOL_SELECT;
  win::HCURSOR tool_cursor = nullptr;
  win::HCURSOR move_pixels_cursor = nullptr, move_selection_cursor = nullptr, dropper_cursor = nullptr;
  uint32_t tool_flags = 0;
  HWND size_ctrl = nullptr, shape_ctrl = nullptr, mode_ctrl = nullptr, style_ctrl = nullptr,
       antialias_ctrl = nullptr, transparency_ctrl = nullptr;
  win::HMENU filter_menu = nullptr;
  dialog* text_dialog = nullptr;
  HWND color_ctrl = nullptr;

 private:
  // The remembered options of the tools that keep them; null for others.
  static int* remembered_flags(int tool);
  void find_ribbon_controls();
  void add_transparency_entries();
  // One scroll step d of the vertical or horizontal origin, clamped to the
  // picture and snapped to a whole image pixel.
  void scroll_by(bool vertical, int d);
  void release_picture();
  void paint_floating(win::HDC dc, const win::RECT& target);
  void paint_frame_and_grips(win::HDC dc, const win::RECT& target);
  void fill_no_picture(win::HDC dc);
  void drop_floating_pixels();
  int button_down(wm_packet_s* packet, bool right);
  int button_up(wm_packet_s* packet, bool right);
  // The left drag a move starts for the tool from the press point: none,
  // one ran, or one ran and the window went with it (the view is gone).
  int start_left_drag(HWND hwnd, int tool);
  // The right-button drag (a drawing drag) a move starts for the tool, as
  // the left one.
  int start_right_drag(HWND hwnd, int tool);
  // The cursor's client point; true when it is over the client area.
  bool cursor_in_window(win::POINT* client);
  // The Zoom tool's cursor for the modifier keys, shown at once.
  void show_zoom_cursor(bool ctrl, bool alt);
  static win::HCURSOR grip_cursor(int grip);
  void repaint_and_status();
  // The bodies shared by the commands that only answer.
  int answer_none();
  int answer_available();
  // The end of a paste before a transform: 1 when pixels were dropped (the
  // selection then goes), else 0.
  int drop_floating_for_transform();
  // One picture-list option into the bits of `tool_flags`.
  int tool_option(HWND list, uint32_t bits);
  // The tool's options remembered; the focus back to the view.
  int tool_option_done(bool refocus);
};

// The library's module.
namespace images {

// Start-up with the program's record: the window class, the module object
// and its quick keys, registered once. 0, or the record check's error.
int set_app_data(dll_control_s* record);
// The record in use: the program's once start-up took it, else the base
// library's.
dll_control_s* app();
dll_control* module();
// The default icon of image windows.
HICON small_icon();
// The module's instance: its strings, dialogs and cursors.
HINSTANCE instance();
// The module's cursors by resource name.
win::HCURSOR load_cursor(const char* name);

}  // namespace images
