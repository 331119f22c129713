// Diagnostic mode: a developer's switch (the record's adm_flag) under which
// the libraries write plain, untimestamped traces to a diagnostic file and
// short notes to the frame's status bar. Off, every call returns 0 at once.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "FrameWork/Support/strings/xstring_hex.h"
#include "Platform/win_types.h"

namespace support {

// The frame's private message that sets the status bar's left text.
constexpr UINT WM_STATUS_BAR_TEXT = 0xA0C;

// Names the file (the private temporary folder + "qvx.log" unless the
// record names one) and creates it empty.
int adm_create();
// Turns diagnostic mode on and creates the file.
int adm_force_start();
// 1 keeps the file open between writes; 0 closes it.
int adm_hold_open(int hold);
// Writes the text and CR LF: 0, ERROR_FILE_INTERNAL or a write error.
int adm_message(const char* text);
int adm_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int adm_vprintf(const char* format, va_list args);
// As adm_printf, at most 8191 characters, control characters but the tab
// shown as '.'.
int adm_printf_nc(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The title, then a hex dump of at most 512 bytes indented past the title's
// leading white space by 8 spaces; options are hex_dump's flags.
int adm_dump_buffer(const char* title, const char* data, int length,
                    int options = xString::HD_16_TEXT | xString::HD_ADD_LF);
// One decoded window message.
int adm_dump_message(const char* label, HWND window, UINT message, uint64_t wParam, int64_t lParam);
// One decoded enhanced-metafile record (S selected, P plain).
int dump_meta_record(const ENHMETARECORD* record, int index, int selected);
// Status-bar text, sent to the frame window.
int sb_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int sb_printf_nc(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The name the dumps give a window message ("WM_%04X" for unknown ones).
const char* window_message_name(UINT message, char* scratch);

}  // namespace support
