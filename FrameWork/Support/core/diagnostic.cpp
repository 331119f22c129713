// The diagnostic file: named and emptied at start-up, then opened, appended
// to and closed for every line (unless held open), so that it is complete
// after a crash. Status-bar notes go to the frame window as a message.
#include "FrameWork/Support/core/diagnostic.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "Platform/file_handle.h"
#include "Platform/module_path.h"
#include "Platform/win_error.h"
#include "Platform/message_bus.h"

namespace support {

namespace {

// Each public call first tests the diagnostic flag and returns 0 when it is off, so callers may
// leave their traces in place. The formatting calls build their text in a local or big buffer and
// pass it to adm_message, which takes the file lock, opens the file at its end, writes the line
// and closes it again. The open handle lives in the shared application record and hold_open beside
// it here; both are used under that lock while lines are written. The sb_ calls bypass the file
// and the lock and send their text to the frame window.
constexpr int SHORT_TEXT = 8192;
constexpr int LONG_TEXT_MAX = 0x1FFFFE;

int hold_open = 0;

// Lines come from worker threads too (the memory layer); one writer at a time.
mutex& file_lock() {
  // A function-local static is built on first use, so a line written before this file's globals
  // are ready still finds a working lock.
  static mutex lock;
  return lock;
}

bool diagnostic_mode() { return app()->adm_flag != 0; }

// The caller holds file_lock. Both null and INVALID_HANDLE_VALUE count as closed, so closing twice
// does nothing the second time.
void close_file() {
  dll_control_s* record = app();
  if (record->hfADM != INVALID_HANDLE_VALUE && record->hfADM != nullptr) file::close(record->hfADM);
  record->hfADM = INVALID_HANDLE_VALUE;
}

// Step 2 of adm_message: the file open and positioned at its end.
int open_for_append() {
  dll_control_s* record = app();
  // A handle kept by hold_open is used again as it stands; its position is already behind the last
  // line written.
  if (record->hfADM != INVALID_HANDLE_VALUE && record->hfADM != nullptr) return 0;
  int result = 0;
  HANDLE handle = file::open(record->fnADM, 1, &result);
  if (handle == INVALID_HANDLE_VALUE) {
    if (record->dev_flag) mb::internal("adm::add_message", 1, static_cast<int>(win_error::get_last() & 0xFFFF));
    return ERROR_FILE_INTERNAL;
  }
  uint64_t size = 0;
  // The file is opened afresh for each line, so without this seek a line would not be placed after
  // the earlier ones.
  if (!platform::file_size(handle, &size) || !platform::file_seek(handle, size))
    mb::internal("file::set_position_end", 1, static_cast<int>(win_error::get_last()));
  record->hfADM = handle;
  return 0;
}

// Characters below 32 except the tab become '.', so a note stays one line.
void replace_controls(char* text) {
  // The cast keeps bytes from 128 up, which are negative where char is signed, from being taken
  // for control characters. The text "a\r\nb" becomes "a..b".
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) < 32 && *text != '\t') *text = '.';
}

int send_status_text(const char* text) {
  // The message carries only the pointer, and the text is in the caller's stack buffer, so the
  // receiver must not keep it after the call.
  platform::send_message(app()->hwFrame, WM_STATUS_BAR_TEXT, 0, reinterpret_cast<LPARAM>(text));
  return 0;
}

}  // namespace

int adm_create() {
  dll_control_s* record = app();
  if (record->adm_flag) {
    if (!record->fnADM[0]) {
      std::string name = platform::temp_folder() + "qvx.log";
      snprintf(record->fnADM, sizeof(record->fnADM), "%s", name.c_str());
    }
    auto_mutex hold(&file_lock());
    close_file();
    file::stream_creates as_it_goes;  // the log is appended to from here on
    HANDLE handle = file::create(record->fnADM, 1);
    if (handle == INVALID_HANDLE_VALUE)
      mb::internal("adm::create", 1, static_cast<int>(win_error::get_last()));
    else
      file::close(handle);
  }
  record->hfADM = INVALID_HANDLE_VALUE;
  return 0;
}

int adm_force_start() {
  // The flag has to be set first, because adm_create makes the file only when it finds the flag
  // on.
  app()->adm_flag = 1;
  return adm_create();
}

int adm_hold_open(int hold) {
  auto_mutex lock(&file_lock());
  hold_open = hold;
  // A nonzero hold opens nothing by itself; the next adm_message opens the file and then leaves it
  // open.
  if (!hold) close_file();
  return 0;
}

int adm_message(const char* text) {
  if (!diagnostic_mode()) return 0;
  if (!text) text = "";
  auto_mutex hold(&file_lock());
  int result = open_for_append();
  if (result < 0) return result;
  dll_control_s* record = app();
  size_t length = strlen(text);
  // The length is passed on as an int, so it is capped just below the largest one.
  if (length > 0x7FFFFFF0u) length = 0x7FFFFFF0u;
  result = file::write(record->hfADM, text, static_cast<int>(length));
  if (result >= 0) result = file::write(record->hfADM, "\r\n", 2);
  if (result < 0) {
    // The handle is dropped even when the file is held open, so the next message starts with a
    // fresh open.
    close_file();
    return result;
  }
  if (!hold_open) close_file();
  return 0;
}

int adm_vprintf(const char* format, va_list args) {
  if (!diagnostic_mode() || !format) return 0;
  big_buffer text;
  if (!text.text) return ERROR_MEMORY;
  // The size given to vsnprintf includes the terminator, so at most LONG_TEXT_MAX characters are
  // kept and longer text is cut.
  vsnprintf(text.text, LONG_TEXT_MAX + 1, format, args);
  return adm_message(text.text);
}

int adm_printf(const char* format, ...) {
  if (!diagnostic_mode() || !format) return 0;
  va_list args;
  va_start(args, format);
  int result = adm_vprintf(format, args);
  va_end(args);
  return result;
}

int adm_printf_nc(const char* format, ...) {
  if (!diagnostic_mode() || !format) return 0;
  char text[SHORT_TEXT];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  // This runs on the finished text, so control characters that came in through the arguments are
  // replaced too.
  replace_controls(text);
  return adm_message(text);
}

int adm_dump_buffer(const char* title, const char* data, int length, int options) {
  if (!diagnostic_mode()) return 0;
  if (!title) title = "";
  // Title and dump lines are separate messages that each take the lock, so lines from other
  // threads may fall between them.
  adm_message(title);
  return xString::hex_dump_under_title(title, data, length, options, [](const std::string& line) {
    adm_message(line.c_str());
    return 0;
  });
}

int sb_printf(const char* format, ...) {
  if (!diagnostic_mode() || !format) return 0;
  char text[SHORT_TEXT];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return send_status_text(text);
}

int sb_printf_nc(const char* format, ...) {
  if (!diagnostic_mode() || !format) return 0;
  char text[SHORT_TEXT];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  replace_controls(text);
  return send_status_text(text);
}

}  // namespace support
