// "symbol_picker": a grid of 16 columns of square cells over a table of
// symbols read from a text table (a string resource or a file), filtered by
// group, with a tooltip for each symbol and selection by mouse and keys.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

// One symbol as the table holds it and the parent receives it.
struct sp_symbol_s {
  uint16_t code;
  char name[16];
  char groups[40];  // comma-separated
  char16_t glyph[8];
  char extra[16];
  char description[128];
};
static_assert(sizeof(sp_symbol_s) == 218, "the record's layout");

constexpr UINT SP_GET_ENTRY = 3072, SP_LOAD_TABLE = 3076, SP_SET_GROUP_FILTER = 3080, SP_SET_BACKGROUND = 3082,
               SP_SET_FACE = 3084;

class symbol_picker {
 public:
  static constexpr int COLUMNS = 16, LINE_LIMIT = 511;
  static constexpr uint32_t DISABLED = 1, FOCUSED = 2, BORDERED = 0x20, OWN_FONT = 0x10000;

  static LRESULT SymbolPickerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static symbol_picker* from_window(HWND window);
  // Reads a symbol table: header lines ("name: value") first, then one
  // symbol per line, fields split at "|". With a filter only symbols of
  // that group are kept. Appends to `out`; the count appended.
  static int parse_table(const char* text, size_t size, const char* filter, std::vector<sp_symbol_s>* out);

  uint32_t size_stamp = sizeof(symbol_picker);
  HWND parent = nullptr, window = nullptr;
  uint32_t flags = 0, style = 0;
  win::HFONT font = nullptr;
  int font_height = 0;
  char text[512] = {};
  win::RECT client{};
  int cell = 1, border = 0, visible_rows = 0, total_width = 0, total_height = 0;
  std::vector<sp_symbol_s> symbols;
  std::string filter;
  int top_row = 0;
  int sel_column = -1, sel_row = -1;
  int total_rows = 0, max_top_row = 0;
  COLORREF background = 0xFFFFFF;
  int hovered = -1;
  bool tracking = false;

  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  void layout();
  void measure_font();
  void set_scroll_bar();
  void scroll_to(int row);
  int load(WPARAM module, LPARAM source);
  int selected_index() const { return sel_row < 0 ? -1 : sel_row * COLUMNS + sel_column; }
  void select(int index);
  int key_down(WPARAM key);
  void repaint();
  void notify(int code);
  int paint(win::HDC target);
};
