// iv_log_proc: the view of one log tab ("info_view_log_window"). It shows a
// message document as a read-only text: one message per line, every
// character in the colour and style of its attribute, a mark in the left
// gutter for marked messages, a caret, a text selection and the highlight
// of the selected message. The window procedure is iv_log_proc_window.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Frame/views/vic.h"
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class mapped_data;
class xStringPool;

// Document flags of the view.
constexpr uint32_t IV_DOC_GIVEN = 1;
constexpr uint32_t IV_DOC_REMOVED = 2;
constexpr uint32_t IV_DOC_OWNED = 4;
// State flags.
constexpr uint32_t IV_STATE_PAINT_ERROR = 0x1;
constexpr uint32_t IV_STATE_FOCUS = 0x2;
constexpr uint32_t IV_STATE_BUTTON = 0x10000;
// Selection modes.
constexpr int IV_SELECT_NONE = 0;
constexpr int IV_SELECT_TEXT = 1;
constexpr int IV_SELECT_MESSAGE = 101;
// The text starts this far right of the partition.
constexpr int IV_TEXT_MARGIN = 12;
// Colours (0x00BBGGRR).
constexpr COLORREF IV_GUTTER_COLOR = 0x404040;
constexpr COLORREF IV_MARK_COLOR = 0x0000C0;
constexpr COLORREF IV_HIGHLIGHT_TEXT = 0x404040;
constexpr COLORREF IV_HIGHLIGHT_FOCUSED = 0xFCD3BA;
constexpr COLORREF IV_HIGHLIGHT_UNFOCUSED = 0xD9D9D9;

class iv_log_proc : public vic {
 public:
  iv_log_proc();
  ~iv_log_proc() override;
  iv_log_proc(const iv_log_proc&) = delete;
  iv_log_proc& operator=(const iv_log_proc&) = delete;

  // A live log view object: its size stamp and class name.
  static int is_valid_class(const iv_log_proc* object);
  // The view object of a window, or null when it is not a log view.
  static iv_log_proc* of_window(HWND window);

  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);

  // ---- Document, fonts, layout ----
  int set_map_class(WPARAM mode, mapped_data* document);
  int create_fonts(const char* face, int size);
  void delete_fonts();
  int create_font_widths(win::HDC hdc);
  void size(int width, int height);
  void recompute_layout();
  int line_count() const;
  int longest_line() const;
  // The text and attributes of a line (empty past the end).
  int read_line(int line, std::vector<char>* text, std::vector<uint32_t>* attributes) const;
  xStringPool* index_pool() const;

  // ---- Scrolling ----
  void update_scroll_bars();
  void find_scroll_bars();
  void clamp_top();
  void vscroll(int code, int track);
  void hscroll(int code, int track);
  void mouse_wheel(int delta, bool ctrl, bool shift, bool alt);

  // ---- Painting ----
  int paint();
  int paint_into(win::HDC hdc, bool erase);
  void draw_line(win::HDC hdc, int line, int row, int x, int y);
  bool highlighted(int line, int column) const;
  void repaint();
  // The memory bitmap is kept while the view has the focus.
  void free_memory_dc();

  // ---- Focus, caret and the selected message ----
  void set_focus();
  void kill_focus();
  void place_caret();
  void hide_caret();
  void report_position();
  int select_line(int line);
  void make_caret_visible();

  // ---- Keyboard and mouse ----
  // A point to a line and column (the x-position table of the last paint).
  void hit_test(int x, int y, int* line, int* column) const;
  int line_length(int line) const;
  LRESULT key_down(int key);
  void left_button_down(int x, int y);
  void left_button_up();
  void right_button_down(int x, int y);
  void mouse_move(int x, int y, bool left_down);
  void single_click(int line, int column, bool shift, bool alt);
  // Selects message n and goes to its target, opening its document.
  LRESULT wm_edit_select_line(int line);

  // ---- Menu functions (iv_log_commands.cpp) ----
  int is_function_available(int id) override;
  int ribbon_setup(int mode) override;
  int edit_clipboard_copy(int value) override;
  int edit_find(char* text, win::POINT* point) override;
  int edit_find_again() override;
  int edit_find_popup(win::POINT* point) override;
  int edit_select_all(int flag) override;
  int edit_select_popup(win::POINT* point) override;
  int file_save(int mode) override;
  int file_save_as(int mode, char* name) override;
  int file_print() override;
  int file_print_to_pdf() override;
  int file_properties() override;
  int infoview_message_mark() override;
  int infoview_message_next() override;
  int infoview_message_previous() override;
  int infoview_tab_close() override;
  int infoview_tab_close_all() override;
  int infoview_tab_keep() override;
  int infoview_tab_next() override;
  int infoview_tab_previous() override;
  int infoview_target_copy_path() override;
  int infoview_target_open() override;
  int quick_key(int key) override;
  // The search from the caret without the dialog; `asked` when the dialog
  // was just shown.
  int find_from_caret();
  // Prints the view's messages as their HTML form, on the printer or into
  // a PDF file (`to_pdf`), after asking for the options.
  int print_messages(bool to_pdf);
  // The index record of the caret line's message, when a message is selected.
  bool selected_entry(struct iv_index_entry_s* entry) const;

  // ---- Closing ----
  LRESULT close();
  void nc_destroy();

  uint32_t size_stamp;
  char class_name[20];
  uint32_t window_type;
  HWND container = nullptr, view = nullptr, vscroll_bar = nullptr, hscroll_bar = nullptr;
  bool scroll_bars_found = false;
  uint32_t state = 0;
  bool being_destroyed = false;
  // The document shown: the view's own empty one until one is handed over.
  mapped_data* own_document = nullptr;
  mapped_data* document = nullptr;
  uint32_t document_flags = 0;
  // Kept for the exports.
  char base_path[4096] = {};
  char tab_name[256] = {};
  // Fonts: regular, bold, italic, bold italic, and the mark's face.
  win::HFONT fonts[5] = {};
  char face[64] = "Tahoma";
  int font_size = 80;
  // The height the fonts were asked for (2 - size * 17 / 100), and what the
  // regular font measures.
  int requested_height = 0;
  int line_height = 1, font_height = 1, char_width = 1;
  int widths[4][256] = {};
  COLORREF background = 0xFFFFFF;
  COLORREF palette[32] = {};
  // Layout.
  int client_width = 0, client_height = 0;
  int partition = 0;
  int page_lines = 0, visible_columns = 0;
  int top_line = 0, bottom_line = 0, left_column = 0, right_column = 0;
  int horizontal_offset = 0;
  // Caret and selection.
  int caret_line = 0, caret_column = 0;
  bool caret_shown = false, caret_created = false;
  int desired_column = 0;
  int select_mode = IV_SELECT_NONE;
  int select_start_line = 0, select_start_column = 0, select_end_line = 0, select_end_column = 0;
  int anchor_line = 0, anchor_column = 0;
  // Clicks.
  uint32_t double_click_time = 250;
  int double_click_width = 4, double_click_height = 4;
  uint32_t last_click_time = 0;
  win::POINT last_click{-1000, -1000};
  int click_count = 0;
  int click_line = 0, click_column = 0;
  bool click_shift = false, click_ctrl = false, click_alt = false;
  win::HCURSOR saved_cursor = nullptr;
  // The x of each drawn character, one row per visible line (32-bit: a row
  // of a long line runs past what 16 bits hold).
  std::vector<int32_t> x_positions;
  int x_row_length = 0;
  win::HDC memory_dc = nullptr;
  win::HBITMAP memory_bitmap = nullptr;
  win::HGDIOBJ memory_old_bitmap = nullptr;
  win::HMENU popup_menu = nullptr;
  // Asked when the view is to close; nonzero keeps it open.
  int (*close_callback)(HWND view, int reserved) = nullptr;
};

LRESULT iv_log_proc_window(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
