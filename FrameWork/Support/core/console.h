// The console: one way for every library to write text and read a line,
// whatever kind of program it runs in: the process's own console (standard
// output, and standard input when it is a terminal) or console windows,
// which the user-interface library opens through a registered host. With no
// host, or no screen to open a window on, the calls that would open one
// answer ERROR_FUNCTION_NOT_SUPPORTED and text goes to standard output.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/win_types.h"

class mapped_data;

namespace console {

// Console mode bits of the record's flags.
constexpr uint64_t MODE_STANDARD_IO = 0x2;
constexpr uint64_t MODE_HAS_CONSOLE = 0x4;
constexpr uint64_t MODE_CONSOLE_WINDOW = 0x10;

// Index 0 in standard I/O mode: the standard output itself.
inline HWND stdio_handle() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFFFFF7)); }

constexpr int MAX_CONSOLES = 8;
constexpr UINT WM_CONSOLE_WRITE = 0xE01;
constexpr UINT WM_CLASS_QUERY = 0x910;

int write_string(const char* text);
int write_string(HWND window, const char* text);
// Formats at most 8,191 characters and writes them.
int print(const char* format, ...);
// Reads a line in standard I/O mode: its length, or ERROR_CANCEL after
// Escape or Ctrl+C (that character in the buffer), the key reader's error,
// or ERROR_FUNCTION_NOT_SUPPORTED in other modes. Terminators default to
// "\r"; a max of 0 means 256; the buffer holds max + 1 bytes.
int get_line(char* buffer, int max, const char* terminators = nullptr);
// One unechoed key in standard I/O mode.
int get_character();

HWND open_console(int index, const char* title, const char* parameters);
int open_default_console(const char* title, const char* parameters);
int close_default_console();
int close_console(HWND window_or_index);
HWND console_index_to_handle(HWND window_or_index);
HWND console_index_to_handle(int index);
HWND get_console_handle(int index);
int console_handle_to_index(HWND window_or_index);
int find_console_handle(HWND window);
int is_console_handle(HWND window_or_index);
mapped_data* get_mapped_data(HWND window_or_index);

// What the user-interface library supplies for console windows: `open`
// makes the window of a slot (title and parameters as given to
// open_console) or answers null with the last error set; `text_of` gives a
// console window's text document, or null for any other window.
struct window_host {
  HWND (*open)(int index, const char* title, const char* parameters);
  mapped_data* (*text_of)(HWND window);
};
void set_window_host(const window_host* host);
// Called by a console window as it is destroyed: its slot, and the default
// console when it was that, are cleared.
void window_destroyed(HWND window);

// Where keys come from: a key (0 to 255) or a negative result code. The
// default reads the terminal; tests and hosts install their own.
typedef int (*key_reader)(void* context);
void set_key_reader(key_reader reader, void* context);
// True when a line can be read without waiting for nobody: a reader is
// installed or standard input is a terminal.
bool can_read_keys();
// Where console text goes; the default writes standard output.
typedef void (*text_writer)(const char* text, size_t length, void* context);
void set_text_writer(text_writer writer, void* context);

}  // namespace console
