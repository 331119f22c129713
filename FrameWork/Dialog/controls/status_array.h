// The status report: `status_array` holds a header, sections, label and
// value lines, accented and tabbed lines and rules, each in one of nine
// styles, laid out top to bottom; the "status_window" class shows it,
// scrolls it and posts the caller data of a clicked entry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

struct sw_tab_s {
  int32_t alignment;  // 0 left, 2 right, 6 centre
  uint32_t color;
  int32_t width;      // percent of the window width, 1 to 100
  int32_t defined;
};

struct sw_style_s {
  uint32_t alignment;
  uint32_t background;  // 0xFF000000 none
  win::HFONT font;
  int32_t line_height;  // font height + external leading + 2
  int32_t external_leading;
  int32_t average_width;
  uint32_t text_color;
};

struct sw_entry_s {
  static constexpr uint32_t LABEL_WRAPS = 1, VALUE_WRAPS = 2, TABBED = 4, RULE = 8, UTF8 = 0x1000;
  uint32_t flags;
  int32_t label_style;
  std::string label;
  int32_t value_style;
  bool has_value;        // an empty value that is present still shows the colon
  std::string value;     // wrapped lines are broken by '\n'
  std::u16string wide_value;
  bool wide;
  sw_tab_s tabs[5];
  int32_t x_indent, y, extra_height;
  int32_t location[2];
  int32_t signed_slots[4];
  uint32_t unsigned_slots[4];  // the first is the location's third value
  void* pointers[4];
};

// Posted with message 3585 to the notify window when an entry is clicked.
struct sw_click_s {
  uint32_t size;
  int32_t entry;
  win::POINT cursor;  // screen coordinates
  int32_t location[2];
  uint32_t location_third;
  int32_t signed_slots[4];
  uint32_t unsigned_slots[3];
  void* pointers[4];
};

class status_array {
 public:
  static constexpr int STYLES = 9, TABS = 5, MAX_WRAP = 8;
  status_array();
  ~status_array() { size_stamp = 0; }
  static int is_good_class_pointer(const status_array* array);

  int initialize_style_array();
  int reset();
  int set_split_position(int percent);
  int update_display(HWND window);
  sw_entry_s* get_entry_record(int index);

  int set_header(const char* text);
  int set_section(const char* text);
  int set_line_item(const char* label, const char* value, unsigned long options);
  int set_line_item(const char* label);
  int set_line_item_wrap(const char* label, const char* value, unsigned long options);
  int set_line_item_wrap(const char* label, const char16_t* value, unsigned long options);
  int set_line_item_wrap(const char* label);
  int set_general_item(const char* label, const char* value, int option);
  int set_accent_item(const char* label, const char* value, int option);
  int set_tabbed_item(const char* text);
  int set_tabbed_rule(const char* text);
  int override_title_style(int style);
  int override_data_style(int style);
  int set_location(int a, int b, unsigned long c);
  int set_caller_data(int value, int slot);
  int set_caller_data(unsigned long value, int slot);
  int set_caller_data(void* value, int slot);
  int set_tab_data(int tab, int width, int alignment, unsigned long color);
  int set_tab_data_color(int tab, unsigned long color);
  int set_default_tab_data(int tab, int width, int alignment, unsigned long color);
  int finish_entry(int pad);
  int pad_for_next_entry(int divisor, int style);

  // The window's width changed: split x and the column widths follow.
  void set_window_width(int width);
  // Where a tabbed entry's segments go: for each segment its text, the x
  // its text is placed at, its alignment and colour, and (rules) the x a
  // "-" segment's line runs to. Stops at an undefined later tab.
  struct tab_place {
    std::string text;
    int start, x, end;
    int alignment;
    uint32_t color;
  };
  std::vector<tab_place> tab_places(const sw_entry_s& entry) const;
  int count() const { return static_cast<int>(entries.size()); }

  uint32_t size_stamp;
  std::vector<sw_entry_s> entries;
  sw_entry_s building;
  sw_style_s styles[STYLES];
  int32_t split_percent = 50, split_x = 0, label_width = 0, value_width = 0, window_width = 0, max_split_x = 0;
  int32_t max_wrap_lines = MAX_WRAP;
  sw_tab_s default_tabs[TABS];
  int32_t cursor_y = 0, cursor_x = 0;
  HWND window = nullptr;

 private:
  int start_entry(int label_style, const char* label);
  void set_value(const char* value, unsigned long options);
  int wrap_lines(int style, int width, std::string* text);
};

class status_window {
 public:
  static LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static status_window* from_window(HWND window);
  static constexpr UINT SW_GET_ARRAY = 3172, SW_IN_PANE = 3182, SW_SET_NOTIFY = 3184, SW_REPAINT = 3186,
                        SW_CLICK = 3585;
  static constexpr int CONTENT_WIDTH = 500, CONTENT_HEIGHT = 2000;

  uint32_t size_stamp = sizeof(status_window);
  HWND window = nullptr, parent = nullptr, notify_window = nullptr;
  uint32_t flags = 0;
  status_array* array = nullptr;
  int pressed = -1;
  sw_click_s click{};
  int width = 0, height = 0;
  int hpos = 0, vpos = 0;
  COLORREF background = 0xFFFFFF;
  HWND hbar = nullptr, vbar = nullptr;
  bool own_hbar = false, own_vbar = false;

  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  int hit_test(int x, int y) const;
  void post_click(int entry, bool right, int x, int y);
  void update_scroll_bars();
  void scroll_to(bool vertical, int position);
  int paint(win::HDC target);
};
