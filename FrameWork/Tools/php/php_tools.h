// php_tools: the PHP validator. It checks a PHP file or an open document by
// running the outside interpreter of the settings in syntax-check mode
// ("-l") on a temporary copy, turns the interpreter's output into log
// entries named after the document, and then, when the settings ask for
// it, runs the HTML validator over the same document.
#pragma once
#include <cstdint>
#include <string>

class info_view_log;
class mapped_data;
class progress;

namespace platform {
struct piped_process;
}

constexpr uint32_t PHP_FILE_TYPE = 26633;
// The longest interpreter output kept; the rest is read and dropped.
constexpr size_t PHP_OUTPUT_LIMIT = 64u << 20;

class php_tools {
 public:
  // The validator (validator_fn): modes 0 a file, 1 a document, 2 a run
  // begins (the shared cross-reference table is initialised), 3 it ends.
  static int php_validator(int mode, void* target, void* log, progress* report, unsigned long flags);
  // The checks on the run's document.
  int php_validate(unsigned long flags);
  // Waits for the interpreter (30 polls, the pipe drained meanwhile), then
  // logs its output: 0, or a read error.
  int phpv_parse_output(const char* temporary_name, const char* document_name, platform::piped_process* process);
  // The interpreter's output as entries: the temporary name replaced by the
  // document's (or "Untitled PHP"), one entry per non-empty line.
  static int phpv_add_output(info_view_log* log, const std::string& output, const char* temporary_name,
                             const char* document_name);

  // The time between two looks at the interpreter (1000 ms), replaceable
  // so that tests of the time-out need not wait 30 s; 0 restores it.
  static void set_poll_interval(uint32_t milliseconds);

  mapped_data* document = nullptr;
  info_view_log* log = nullptr;
  progress* report = nullptr;
  bool callers_log = false;
  unsigned long flags = 0;
};
