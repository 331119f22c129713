// The trace log: the application's running log file, named after its
// settings file with ".log". Each entry is appended to the file in one
// write as it is made, so the log stays complete up to the last line after
// a crash. The file stays open between entries while the system's notices
// vouch that the log's name still names it; otherwise (the name made anew,
// removed or replaced, a network file system) each entry opens the file
// under its name again, and off a local disk closes it after itself.
#pragma once

#include "FrameWork/Support/strings/xstring_hex.h"

class log;

namespace support {

// Reads "Log Mode", names and trims the file and writes the start banner:
// 0, or ERROR_EOD when the file cannot be created (logging stays off).
int log_create();
// One line ("[Y-m-d H:i:s.u] " and the text; a text holding a carriage
// return is written as it stands). partial leaves the line open.
int log_message(const char* text, int partial);
int log_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
int log_print(int partial, const char* format, ...) __attribute__((format(printf, 2, 3)));
int log_supplement(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The result of an operation: a line of its own, or the end of an open one.
int log_wrap_up_entry(int code, const char* label);
int log_wrap_up_entry(const char* text, const char* label);
int log_new_line(const char* text);
// The title as a line, then a hex dump of at most 512 bytes of data, each
// dump line indented 8 places past the title's own indent.
int log_dump_buffer(const char* title, const char* data, int length,
                    int options = xString::HD_16_TEXT | xString::HD_ADD_LF);
int log_is_partial_line();
// Copies a message log's texts, each after prefix, into the trace log or
// onto standard output; ERROR_CONDITION when an entry cannot be read.
int log_append_log(class log* source, const char* prefix);
int log_append_log_to_console(class log* source, const char* prefix);

}  // namespace support
