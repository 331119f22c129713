// Terminal access over termios: a key is read in non-canonical mode with
// echo off, and the terminal's settings are restored after every key.
#include "Platform/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

bool terminal_is_interactive() { return isatty(STDIN_FILENO) == 1; }

int terminal_read_key() {
  if (!terminal_is_interactive()) return -1;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return -1;
  termios raw = saved;
  // ISIG off so that Ctrl+C arrives as the key 3, as the console reads it.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  unsigned char key = 0;
  ssize_t got = read(STDIN_FILENO, &key, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  if (got != 1) return -1;
  return key == '\n' ? '\r' : key;
}

void terminal_write(const char* text, size_t length) {
  if (!text || length == 0) return;
  std::fwrite(text, 1, length, stdout);
  std::fflush(stdout);
}

}  // namespace platform
