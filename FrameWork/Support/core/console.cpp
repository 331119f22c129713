// The console table, writing and line reading. The mode comes from the
// record's flags on every call; keys and text pass through replaceable
// reader and writer functions so that hosts and tests can stand in for the
// terminal.
#include "FrameWork/Support/core/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/message_bus.h"
#include "Platform/terminal.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

namespace console {

namespace {

// The table belongs to the user-interface thread, as the window layer will.
HWND slots[MAX_CONSOLES] = {};
HWND default_console = nullptr;

key_reader installed_reader = nullptr;
void* reader_context = nullptr;
text_writer installed_writer = nullptr;
void* writer_context = nullptr;
const window_host* host = nullptr;

bool standard_io() { return (support::app()->flags & MODE_STANDARD_IO) != 0; }

void set_last(int code) { win_error::set_last(static_cast<uint32_t>(code)); }

int read_key() {
  if (installed_reader) return installed_reader(reader_context);
  int key = platform::terminal_read_key();
  return key < 0 ? ERROR_EOD : key;
}

void write_out(const char* text, size_t length) {
  if (installed_writer)
    installed_writer(text, length, writer_context);
  else
    platform::terminal_write(text, length);
}

void echo(const char* text) { write_out(text, strlen(text)); }

bool is_live_window(HWND window) {
  if (!window) return false;
  for (HWND slot : slots)
    if (slot == window) return true;
  return false;
}

}  // namespace

void set_key_reader(key_reader reader, void* context) {
  installed_reader = reader;
  reader_context = context;
}

bool can_read_keys() { return installed_reader || platform::terminal_is_interactive(); }

void set_text_writer(text_writer writer, void* context) {
  installed_writer = writer;
  writer_context = context;
}

void set_window_host(const window_host* installed) { host = installed; }

void window_destroyed(HWND window) {
  if (!window) return;
  if (default_console == window) default_console = nullptr;
  for (HWND& slot : slots)
    if (slot == window) slot = nullptr;
}

// Console-window mode writes to the default console window, opened on first
// use; when none can be opened (no screen) the text goes to standard output
// rather than being lost. Attached mode is the process's own standard output
// here.
int write_string(const char* text) {
  if (!text) return 0;
  if ((support::app()->flags & MODE_CONSOLE_WINDOW) && !standard_io() && host) {
    if (!default_console) open_default_console(nullptr, nullptr);
    if (default_console) return write_string(default_console, text);
  }
  write_out(text, strlen(text));
  return 0;
}

int write_string(HWND window, const char* text) {
  if (standard_io()) return write_string(text);
  HWND target = console_index_to_handle(window);
  if (!is_live_window(target)) return ERROR_PARAMETER + 6;
  platform::send_message(target, WM_CONSOLE_WRITE, 0, reinterpret_cast<LPARAM>(text));
  return 0;
}

int print(const char* format, ...) {
  if (!format) return 0;
  char text[8192];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return write_string(text);
}

// Steps of a line read: each key either ends the line, cancels it, edits it
// or is stored; `length` is the count stored so far.
int get_line(char* buffer, int max, const char* terminators) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (!standard_io()) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (!terminators || !*terminators) terminators = "\r";
  if (max <= 0) max = 256;
  int length = 0;
  for (;;) {
    int key = read_key();
    if (key < 0) {
      buffer[length] = 0;
      return key;
    }
    if (key != 0 && strchr(terminators, key)) {
      if (key == '\r')
        echo("\r\n");
      else if (length < max)
        buffer[length++] = static_cast<char>(key);
      break;
    }
    if (key == 3 || key == 27) {
      buffer[0] = static_cast<char>(key);
      buffer[1] = 0;
      return ERROR_CANCEL;
    }
    if (key == 8) {
      if (length > 0) {
        --length;
        echo("\b \b");
      }
      continue;
    }
    if (key > 31 && length < max) {
      char shown[2] = {static_cast<char>(key), 0};
      buffer[length++] = shown[0];
      echo(shown);
    }
  }
  buffer[length] = 0;
  return length;
}

int get_character() {
  if (!standard_io()) return ERROR_FUNCTION_NOT_SUPPORTED;
  return read_key();
}

HWND console_index_to_handle(HWND window_or_index) {
  uintptr_t value = reinterpret_cast<uintptr_t>(window_or_index);
  if (value >= 16) return window_or_index;
  int index = static_cast<int>(value & 15);
  if (index == 0 && standard_io()) return stdio_handle();
  if (index >= MAX_CONSOLES) {
    set_last(ERROR_RANGE);
    return nullptr;
  }
  return slots[index];
}

HWND console_index_to_handle(int index) {
  if (index < 0 || index >= MAX_CONSOLES) {
    set_last(ERROR_RANGE);
    return nullptr;
  }
  return console_index_to_handle(reinterpret_cast<HWND>(static_cast<uintptr_t>(index)));
}

HWND get_console_handle(int index) {
  if (index < 0 || index >= MAX_CONSOLES) {
    set_last(ERROR_RANGE);
    return nullptr;
  }
  if (standard_io()) {
    if (index == 0) return stdio_handle();
    set_last(ERROR_FUNCTION_NOT_SUPPORTED);
    return nullptr;
  }
  return slots[index];
}

int find_console_handle(HWND window) {
  if (window)
    for (int index = 0; index < MAX_CONSOLES; ++index)
      if (slots[index] == window) return index;
  return ERROR_EOD;
}

int console_handle_to_index(HWND window_or_index) {
  HWND window = console_index_to_handle(window_or_index);
  if (!window) return ERROR_RANGE;
  if (standard_io() && window == stdio_handle()) return 0;
  return find_console_handle(window);
}

int is_console_handle(HWND window_or_index) {
  if (!window_or_index) return (standard_io() || default_console) ? 1 : 0;
  HWND window = console_index_to_handle(window_or_index);
  if (standard_io() && window == stdio_handle()) return 1;
  return is_live_window(window) ? 1 : 0;
}

// No window system yet: the slot checks of the interface are made, then the
// window cannot be created.
HWND open_console(int index, const char* title, const char* parameters) {
  if (index < -1 || index >= MAX_CONSOLES) {
    set_last(ERROR_RANGE);
    return nullptr;
  }
  if (index == -1) {
    index = 0;
    for (int slot = 1; slot < MAX_CONSOLES && !index; ++slot)
      if (!slots[slot]) index = slot;
    if (!index) {
      set_last(ERROR_OVERFLOW);
      return nullptr;
    }
  } else if (slots[index]) {
    set_last(static_cast<int>(win_error::invalid_function));
    return slots[index];
  }
  if (!host) {
    set_last(ERROR_FUNCTION_NOT_SUPPORTED);
    return nullptr;
  }
  HWND window = host->open(index, title, parameters);
  if (!window) return nullptr;
  slots[index] = window;
  set_last(0);
  return window;
}

int open_default_console(const char* title, const char* parameters) {
  if (default_console) return ERROR_CONTEXT;
  HWND window = open_console(0, title, parameters);
  if (!window) return ERROR_FUNCTION_NOT_SUPPORTED;
  default_console = window;
  return 0;
}

int close_default_console() {
  if (!default_console) return ERROR_SOFT;
  HWND window = default_console;
  if (slots[0] == window) slots[0] = nullptr;
  default_console = nullptr;
  win::DestroyWindow(window);
  return 0;
}

int close_console(HWND window_or_index) {
  HWND window = console_index_to_handle(window_or_index);
  if (!window) return (standard_io() || default_console) ? 0 : ERROR_SOFT;
  if (standard_io() && window == stdio_handle()) {
    slots[0] = nullptr;
    return 0;
  }
  int index = find_console_handle(window);
  if (index < 0) return ERROR_SOFT;
  slots[index] = nullptr;
  if (default_console == window) default_console = nullptr;
  win::DestroyWindow(window);
  return 0;
}

// The console window itself answers whether it is one (the class query) and
// hands out its text document through the host.
mapped_data* get_mapped_data(HWND window_or_index) {
  HWND window = console_index_to_handle(window_or_index);
  if (!is_live_window(window) || !host) return nullptr;
  return host->text_of(window);
}

}  // namespace console
