// The exception report. It runs inside a signal handler, so the report lines
// are built in fixed buffers and written with async-signal-safe calls only;
// the settings mark, which needs the settings engine, comes last, after the
// report is complete (the platform's watchdog ends a process stuck there).
#include "FrameWork/Support/core/exception_report.h"

#include <atomic>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/exception_detail.h"
#include "FrameWork/Support/core/function_recorder.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "Platform/exception_signals.h"

using exception_detail::line_builder;

namespace support {

namespace {

// Set in the record's flags as the first act of exception_dump, before a line is written, so it is
// there even when the exception data turns out unusable.
constexpr uint32_t EXCEPTION_FLAG = 0x80;
constexpr const char* SETTINGS_SECTION = "Application Control";

// The trace log's flag for a complete last line.
constexpr uint32_t LOG_LINE_COMPLETE = 0x1;

// "[Y-m-d H:i:s.u] " as the trace log stamps its lines.
void put_stamp(line_builder* line) {
  // Each number is padded with zeros to its width, so stamps line up: 7 microseconds print as
  // 000007.
  int year, month, day, hour, minute, second, microsecond;
  platform::signal_safe_local_time(&year, &month, &day, &hour, &minute, &second, &microsecond);
  line->text("[").number(year, 4).text("-").number(month, 2).text("-").number(day, 2).text(" ");
  line->number(hour, 2).text(":").number(minute, 2).text(":").number(second, 2).text(".");
  line->number(microsecond, 6).text("] ");
}

void default_writer(const char* text, int length) {
  line_builder line;
  // With no trace log named, the line goes to the standard error without a stamp. When the append
  // to a named log fails, the same line, stamp included, goes there instead.
  const char* log = app()->fnLog;
  if (log[0]) put_stamp(&line);
  line.text(text).text("\r\n");
  if (!log[0] || !platform::signal_safe_append(log, line.c_str(), static_cast<size_t>(line.size())))
    platform::signal_safe_stderr(line.c_str(), static_cast<size_t>(line.size()));
  (void)length;
}

// Ends a trace-log line that was left open, so the report starts on its own.
void end_open_line() {
  // exception_dump calls this twice: before the heading, and again after the settings mark, whose
  // failed write can leave lines of its own in the log. The flag is set by hand because the append
  // does not go through the trace log's own writer.
  dll_control_s* record = app();
  if (!record->fnLog[0] || !log_is_partial_line()) return;
  platform::signal_safe_append(record->fnLog, "\r\n", 2);
  record->log_flags |= LOG_LINE_COMPLETE;
}

// put loads the pointer afresh for each line, so a writer exchanged during a report takes over
// from the next line.
std::atomic<exception_line_writer> writer{default_writer};

void put(const line_builder& line) { writer.load()(line.c_str(), line.size()); }
void put(const char* text) { put(line_builder().text(text)); }

// Step 3: the exception, registers, heap and module.
void write_exception_lines(const EXCEPTION_RECORD* record, const CONTEXT* context) {
  // exception_code_to_string is given no size, so this buffer has to hold the longest name in the
  // table as well as the 14 characters of the "USER: " form.
  char code[64];
  exception_code_to_string(record->ExceptionCode, code);
  uint64_t address = reinterpret_cast<uint64_t>(record->ExceptionAddress);
  put("    Exception information:");
  put(line_builder().text("        Code:     ").text(code));
  // Eight is the least number of digits, not a limit: 0x1000 prints as 00001000, while
  // 0x7F0012345678 keeps all its 12 digits.
  put(line_builder().text("        Address:  ").hex(address, 8));
  put("    Registers:");
  // Without a context the three register lines are still written, with zeros, so the report keeps
  // its shape.
  put(line_builder().text("        SegCs:    ").hex(context ? context->SegCs : 0, 8));
  put(line_builder().text("        EFlags:   ").hex(context ? context->EFlags : 0, 8));
  put(line_builder().text("        SegSs:    ").hex(context ? context->SegSs : 0, 8));
  put("    Other:");
  // The heap cannot be walked safely from a signal handler: 0, not checked.
  put("        Heap:     0");
  // Only an access violation (0xC0000005) and an in-page error (0xC0000006) carry the kind of
  // access and the address in their first two parameters. The count is checked because the array's
  // entries mean nothing beyond it.
  if ((record->ExceptionCode == 0xC0000005 || record->ExceptionCode == 0xC0000006) && record->NumberParameters >= 2) {
    uint64_t kind = record->ExceptionInformation[0];
    const char* action = kind == 0 ? "read" : kind == 1 ? "write" : kind == 8 ? "DEP violation" : "unknown";
    put(line_builder().text("        Action:   ").text(action));
    put(line_builder().text("        Loc:      ").hex(record->ExceptionInformation[1], 8));
  }
  // Stays 0 in the report unless the lookup sets it.
  uint64_t base = 0;
  const char* module = platform::signal_safe_module(record->ExceptionAddress, &base);
  put("    Module:");
  put(line_builder().text("        Name:     ").text(module));
  put(line_builder().text("        Base:     ").hex(base, 8));
}

// Step 4: the recorded functions, then the messages oldest first.
void write_recorder_lines() {
  // Depth 0 is the outermost function, so the names read from caller to callee; unused depths are
  // empty and skipped.
  for (int depth = 0; depth < lsd_object::DEPTHS; depth++) {
    const char* name = lsd_object::name_at(depth);
    if (*name) put(line_builder().text("                  ").text(name));
  }
  // The next position to be written is also the oldest one once the ring is full. After 18
  // messages it is 2: positions 2 to 15 give messages 3 to 16, then 0 and 1 give 17 and 18. Before
  // the ring is full, the empty positions are passed over.
  int start = lsd_object::next_message();
  for (int n = 0; n < lsd_object::MESSAGES; n++) {
    const char* message = lsd_object::message_at((start + n) % lsd_object::MESSAGES);
    if (*message) put(line_builder().text("                  -- ").text(message));
  }
}

void write_abnormal_exit() {
  // This stamp stops at the seconds; the default writer still puts its own in front of the line
  // when there is a trace log.
  int year, month, day, hour, minute, second;
  platform::signal_safe_local_time(&year, &month, &day, &hour, &minute, &second);
  put(line_builder()
          .text(">> Abnormal exit at ")
          .number(year, 4).text("-").number(month, 2).text("-").number(day, 2).text(" ")
          .number(hour, 2).text(":").number(minute, 2).text(":").number(second, 2));
}

// Ends the full-report path of exception_dump, which therefore has no return after it. The text
// goes straight to the standard error, not through the exchangeable line writer.
[[noreturn]] void halt(uint32_t code) {
  line_builder text;
  text.text("An unrecoverable exception stopped excution 0x")
      .hex(code, 8)
      .text(".\r\nIf the problem persists, send an error report and \r\ncall Technical Support.\n");
  platform::signal_safe_stderr(text.c_str(), static_cast<size_t>(text.size()));
  platform::exception_stop();
}

// Any failed read counts as absent, including one refused because no file or section is set.
int read_setting(ini& settings, const char* key, int absent) {
  int value = 0;
  return settings.read(key, &value) < 0 ? absent : value;
}

// With the development flag set, or no settings file named in the record, the exception mark is
// neither written nor read.
bool settings_off() {
  const dll_control_s* record = app();
  return record->dev_flag || !record->ini_name[0];
}

}  // namespace

// Null brings the default writer back. The writer in use until now is returned, so a caller can
// restore it afterwards.
exception_line_writer set_exception_line_writer(exception_line_writer line_writer) {
  return writer.exchange(line_writer ? line_writer : default_writer);
}

int exception_catch(int on) { return platform::install_exception_filter(on ? exception_dump : nullptr); }

// The report's order matters: the flag and the lines made from fixed buffers come first, then the
// application's own hook, then the settings mark. Unusable data ends the report early with
// ERROR_SOFT, and the program is then not stopped here.
int exception_dump(EXCEPTION_POINTERS* pointers) {
  app()->flags |= EXCEPTION_FLAG;
  end_open_line();
  put("PROGRAM EXCEPTION:");
  if (!pointers) {
    put("    Additional data not available (1).");
    return ERROR_SOFT;
  }
  if (!pointers->ExceptionRecord) {
    put("    No data given with exception (2).");
    return ERROR_SOFT;
  }
  const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
  write_exception_lines(record, pointers->ContextRecord);
  write_recorder_lines();
  // The optional hook of the application record runs once the standard lines are out, so trouble
  // inside it cannot cost them.
  if (app()->exception_dump) app()->exception_dump(pointers);
  // Mode 1 is what log_is_exception_outstanding finds at a later start.
  log_set_exception_mode(1);
  end_open_line();
  write_abnormal_exit();
  halt(record->ExceptionCode);
}

int exception_code_to_string(unsigned long code, char* out) {
  if (!out) return ERROR_PARAMETER;
  uint32_t value = static_cast<uint32_t>(code);
  // The table ends at the entry whose text is null. A code it lacks is written as a number: 0x1234
  // becomes "USER: 00001234".
  for (const auto* entry = exception_detail::exception_names; entry->text; ++entry) {
    if (entry->code == value) {
      strcpy(out, entry->text);
      return 0;
    }
  }
  line_builder text;
  text.text("USER: ").hex(value, 8);
  strcpy(out, text.c_str());
  return 0;
}

// No system message table for these codes exists here: the fallback text.
int ntstatus_to_string(unsigned long status, char* out) {
  if (!out) return ERROR_PARAMETER;
  // The result has 32 characters, so the caller's buffer needs at least 33 bytes.
  line_builder text;
  text.text("Message not available (").hex(static_cast<uint32_t>(status), 8).text(")");
  strcpy(out, text.c_str());
  return 0;
}

int log_set_exception_mode(int mode) {
  if (settings_off()) return 0;
  // A failed write reports itself, with its detail lines in the trace log.
  ini settings;
  // Failure to set the section or to write the mode is not passed on: the result is 0 either way,
  // and the report goes on to its end.
  if (settings.set_section(SETTINGS_SECTION) < 0) return 0;
  settings.write("Exception Mode", mode);
  return 0;
}

int log_is_exception_outstanding() {
  if (settings_off()) return 0;
  ini settings;
  settings.set_section(SETTINGS_SECTION);
  // Mode 0 means nothing is outstanding. Modes 1 and 2 each defer to their own setting, which
  // counts as 1 when absent, and any other mode answers 1. So mode 2 with "Auto Report on Internal
  // Error" set to 0 gives 0.
  switch (read_setting(settings, "Exception Mode", 0)) {
    case 0: return 0;
    case 1: return read_setting(settings, "Auto Report on Exception", 1);
    case 2: return read_setting(settings, "Auto Report on Internal Error", 1);
    default: return 1;
  }
}

int log_is_auto_upload() {
  if (settings_off()) return 0;
  ini settings;
  settings.set_section(SETTINGS_SECTION);
  // Absent means 0 here, unlike the report settings above: nothing is submitted automatically
  // unless the setting asks for it.
  return read_setting(settings, "Automatically Submit Report", 0);
}

}  // namespace support
