// The console window: a simple scrolling text window of the class
// "console_window", derived from wfc, that keeps its lines in a text
// document. The console functions of the support core open it through the
// host this file registers at start-up.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/ui/font_obj.h"
#include "FrameWork/Support/ui/wfc.h"

class mapped_data;

class console_window : public wfc {
 public:
  // The private message that writes a text (lParam) to the window.
  static constexpr UINT WM_CONSOLE_WRITE = 0xE01;
  // Messages to the frame: add to and remove from its message dispatch.
  static constexpr UINT WM_MESSAGE_HANDLE_ADD = 2566, WM_MESSAGE_HANDLE_DELETE = 2568;
  static constexpr COLORREF DEFAULT_TEXT_COLOR = 0x00FF00;
  static constexpr int MINIMUM_FONT_SIZE = 85;

  console_window();
  ~console_window() override;

  static LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Registers the class and gives the console functions their host.
  static int register_class();
  static int unregister_class();
  // Opens the window of a console slot, sized for the parameters' columns
  // and rows (default 80 by 24) and cascaded by the slot index.
  static HWND open(int index, const char* title, const char* parameters);
  // The text document of a console window; null for any other window.
  static mapped_data* text_of(HWND window);

  // Operations of wfc that the console serves.
  LRESULT private_message(wm_packet_s* packet, int* code) override;
  void* get_window_class_pointer() override;
  int create_window(win::CREATESTRUCTA* create) override;
  LRESULT destroy_class_message(wm_packet_s* packet) override;
  int paint_client(gdi_object* gdi) override;
  // Makes the normal and bold fonts (size -1: only frees them; 0: keeps the
  // stored size) and measures rows and columns from them.
  virtual int set_up_fonts(const char* name, int size);

  // Writes a text at the current line and column (the write message).
  int write(const char* text);

  mapped_data* text;
  int32_t column;
  int32_t current_line;
  uint32_t attribute;
  uint32_t update_mode;
  int32_t rows;
  uint32_t columns;
  char font_name[128];
  int32_t font_size;
  COLORREF text_color;
  font_obj normal_font, bold_font;
  int32_t line_height;
  int32_t text_height;
  int32_t character_width;
  int32_t widest_line;  // the width, in characters, the horizontal bar was set for

 private:
  int read_current_line();
  int write_current_line();
  void keep_current_line_visible();
  std::vector<char> line_text_;
  std::vector<uint32_t> line_attributes_;
  int line_length_ = 0;
};
