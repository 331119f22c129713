// The status bar along the bottom of the frame: a message area (a left
// message with bold, italic and underline tags, a progress bar or a right
// message), four animated ticklers with an optional text, the file position,
// the keyboard state and the size grip. One object per process; its setters
// may be called from any thread: they copy under the bar's lock and
// invalidate, and only the user-interface thread paints at once.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>

#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

constexpr const char* STATUS_BAR_CLASS = "qvx_sb_class";
constexpr int SB_TEXT_SIZE = 256;
constexpr int SB_TICKLERS = 4;
constexpr int SB_TICKLER_FRAMES = 16;
constexpr int SB_TICKLER_WIDTH = 19;
constexpr int SB_TICK_MS = 333;
constexpr int SB_TIP_BASE = 4096;

// Key-info flags.
constexpr unsigned long SB_KEY_OVERWRITE = 0x01;
constexpr unsigned long SB_KEY_CAPS = 0x02;
constexpr unsigned long SB_KEY_SCROLL = 0x04;
constexpr unsigned long SB_KEY_NUM = 0x08;
constexpr unsigned long SB_KEY_LONG = 0x10;
constexpr unsigned long SB_KEY_LOCKS = 0x20;
constexpr unsigned long SB_KEY_NOTHING = 0x40;

struct sb_message_s {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

struct sb_tickler_s {
  int32_t running;
  int32_t paused;
  HINSTANCE module;
  win::HBITMAP frames[SB_TICKLER_FRAMES];
  char tip[SB_TEXT_SIZE];
  int32_t string_id;
  int32_t frame;
  int32_t frame_count;
  int32_t loop;
  uint32_t last_advance;
};

class status_bar {
 public:
  status_bar();
  ~status_bar();
  status_bar(const status_bar&) = delete;
  status_bar& operator=(const status_bar&) = delete;

  // The process's one bar.
  static status_bar& bar();

  int init(HWND parent);
  int cleanup();
  int onsize();
  int update();
  int get_height() const { return height; }
  HWND get_window() const { return window; }

  int set_left_message(const char* text);
  int set_left_message(const char* text, COLORREF colour);
  int set_left_message(const char* text, int progress);
  int set_left_message(const char* text, COLORREF colour, int progress);
  int set_left_message(const char* text, int progress, COLORREF progress_colour);
  int set_left_message(const char* text, COLORREF colour, int progress, COLORREF progress_colour);
  static int static_set_left_message(const char* text);
  int get_left_message(char* buffer, COLORREF* colour);
  int set_right_message(const char* text);
  int set_right_message(const char* text, COLORREF colour);
  int get_right_message(char* buffer, COLORREF* colour);
  int set_progress(int progress);
  int set_progress(int progress, COLORREF colour);

  int start_tickler(int slot, int string_id, int loop);
  int start_tickler(int slot, HINSTANCE module, int string_id, int loop);
  int pause_tickler(int slot, int frame);
  int resume_tickler(int slot);
  int stop_tickler(int slot);
  int set_tickler_tip(int slot, const char* text);
  int display_tickler_tip(int slot, win::POINT point);
  int update_tickler();
  int set_tickler_right_text(const char* text);

  int set_file_info(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int set_file_info(unsigned long line, unsigned long column);
  int set_file_info(unsigned long line, unsigned long column, unsigned long character);
  int set_key_info(const char* text);
  int set_key_info(unsigned long flags);

  int paint(sb_message_s* message);
  int mousemove(sb_message_s* message);
  int mousedown(sb_message_s* message);
  int mouseup(sb_message_s* message);
  int mouseleave(sb_message_s* message);

  // Paints the whole bar into a device context of the client size.
  int paint_into(win::HDC hdc, const win::RECT& client);
  // The inline-markup runs of a message: drawn at x, y clipped to the
  // rectangle (null: only measured); the total width.
  static int draw_markup(win::HDC hdc, const char* text, int x, int y, const win::RECT* clip);

  // The theme font of a style number (0 plain, 1 bold, 2 italic, 3
  // underline, 4 to 7 their combinations); the bar's own when there is no
  // theme.
  static win::HFONT font(int number);
  // The size grip's look: the visual-style squares, or the classic lines.
  static bool classic_grip;

  // Copies of the state (under the lock) for tests and the frame.
  int get_file_info(char* buffer);
  int get_key_info(char* buffer);
  int get_progress();
  int message_width_now();
  int tickler_width(int slot);
  int grip_width_now();
  int tickler_frame(int slot);
  int tickler_running(int slot);
  // How many times the bar asked for a repaint.
  int repaint_count() const { return repaints; }

  // The clock the animation reads (milliseconds); tests inject their own.
  static void set_clock(std::function<uint32_t()> clock);

  static LRESULT procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  int store_left(const char* text, COLORREF colour, int progress, COLORREF progress_colour);
  int layout_widths(int client_width);
  int set_grip_width();
  int measure(const char* text);
  void stop_slot(sb_tickler_s& slot);
  int show_tip(int slot, win::POINT point);
  void animate(sb_tickler_s& slot, bool* stopped);

  HWND window;
  HWND parent;
  char class_name[64];
  uint16_t atom;
  int message_width;
  int tickler_widths[SB_TICKLERS];
  int tickler_text_width;
  int file_info_width;
  int key_info_width;
  int grip_width;
  int height;
  int grip_armed;
  char left_message[SB_TEXT_SIZE];
  COLORREF left_colour;
  int progress;
  COLORREF progress_colour;
  char right_message[SB_TEXT_SIZE];
  COLORREF right_colour;
  int tracking;
  sb_tickler_s slots[SB_TICKLERS];
  int shown_tip;
  char tickler_right_text[SB_TEXT_SIZE];
  char file_info[SB_TEXT_SIZE];
  char key_info[SB_TEXT_SIZE];
  int repaints;
  // Kept apart from painting: setters write under it, a paint takes a copy.
  std::recursive_mutex lock;
};
