// The process's one tooltip window: a short text, with bold, italic and
// underline tags and line breaks, in a small framed pop-up near the mouse or
// at a point, shown after a delay and for a limited time. Callers name their
// tooltip by an id, so that closing or moving one never disturbs another's.
// While shown it watches input in a loop of its own: a key or a click closes
// it and still reaches its target; F1 may ask for help on it.
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"

struct tt_message_s {
  HWND window;
  UINT message;
  uint64_t wparam;
  int64_t lparam;
};

class tooltip {
 public:
  static constexpr int HELP = 1, NO_CAPTURE = 2, NO_MOVE = 4;
  static constexpr UINT SHOWN_MESSAGE = 1034, CLOSED_MESSAGE = 1035;
  static constexpr int MESSAGE_SIZE = 2048;

  static int init(HWND owner);
  static int create(int id, const char* text, win::POINT at, int delay, int duration, int flags);
  static int create(int id, const char* text, int delay, int duration, int flags);
  static int move();
  static int move(win::POINT at);
  static int close(int id);
  static int destroy();
  static int unregister_class();
  static int set_message(const char* text);
  static int allow_help();
  static int no_capture();
  static int is_setup();
  static int is_showing();
  static int get_height();
  static int get_width();

  static int wmtimer(tt_message_s* message);
  static int wmpaint(tt_message_s* message);
  static int start_capture();
  static int launch_help();
  // The delay a show waits: -1 (or any negative) the system's menu-show
  // delay, 1500 ms when that is 0 or cannot be read.
  static int show_delay(int delay);

  static uint64_t show_timer(int id) { return (uint64_t{101} << 16) | static_cast<uint32_t>(id); }
  static uint64_t close_timer(int id) { return (uint64_t{100} << 16) | static_cast<uint32_t>(id); }

  static HWND hWnd;
  static uint16_t ttClass;
  static int ttid;
  static int enabled;
  static int showing;
  static int hashelp;
  static int nocapture;
  static int moveondisplay;
  static char16_t msg[MESSAGE_SIZE];

 private:
  static int paintstring(win::HDC dc, win::RECT* rect, int from, int to);
  static int getsize(win::SIZE* size);
  static int auto_wrap();
  static int show_now();
  static win::SIZE take_text(const char* text);
};
