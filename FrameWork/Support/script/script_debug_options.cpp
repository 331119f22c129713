// The debug options of script runs, kept in the user's settings file, and
// the option dialogs of the script tools.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_crunch.h"

namespace {

constexpr char SECTION[] = "Debug Options";
constexpr char KEY_LOG_ON_ERRORS[] = "Display Log Only On Errors";
constexpr char KEY_DEFAULT_LOG[] = "Show Default Log";
constexpr char KEY_TRACE_LOG[] = "Execution Trace Log";

// A key's value read as a decimal integer; an absent key, or one that does
// not begin with a number, gives 0.
int read_option(const char* key, bool* present = nullptr) {
  char text[64];
  bool found = ini::get_single_entry(SL_SETTINGS_FILE, SECTION, key, text, sizeof text) == 0 && text[0];
  if (present) *present = found;
  if (!found) return 0;
  const char* at = text;
  while (*at == ' ' || *at == '\t') ++at;
  if (*at == '+') ++at;
  int value = 0;
  std::from_chars(at, text + std::strlen(text), value);
  return value;
}

}  // namespace

int script::debug_get_options(sl_options_s* options) {
  if (!options) return ERROR_PARAMETER;
  bool present = false;
  int first = read_option(KEY_LOG_ON_ERRORS, &present);
  if (!present) {
    options->display_log_only_on_errors = 1;
    options->show_default_log = 1;
    options->execution_trace_log = 0;
  } else {
    options->display_log_only_on_errors = first;
    options->show_default_log = read_option(KEY_DEFAULT_LOG);
    options->execution_trace_log = read_option(KEY_TRACE_LOG);
  }
  options->loaded = 1;
  return 0;
}

// A failed write is reported by the settings writer; the options still count
// as saved for the caller.
int script::debug_put_options(sl_options_s* options) {
  if (!options) return ERROR_PARAMETER;
  ini settings;
  if (settings.set_filename(SL_SETTINGS_FILE, nullptr) < 0) return 0;
  settings.set_section(SECTION);
  const struct {
    const char* key;
    int value;
  } entries[] = {{KEY_LOG_ON_ERRORS, options->display_log_only_on_errors},
                 {KEY_DEFAULT_LOG, options->show_default_log},
                 {KEY_TRACE_LOG, options->execution_trace_log}};
  for (const auto& entry : entries) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", entry.value);
    settings.write(entry.key, text);
  }
  return 0;
}

// The option dialogs need the window layer, which this program does not
// have: they answer as a cancelled dialog and leave the options alone.
int script::crunch_code_query_options(sl_cc_options_s* options) {
  if (!options) return ERROR_PARAMETER;
  return mb::IDCANCEL;
}

int script::debug_query_options(sl_options_s* options) {
  if (!options) return ERROR_PARAMETER;
  return mb::IDCANCEL;
}
