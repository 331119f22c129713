// Message boxes through the headless sink: message strings are cut into
// their fields, formatted and reported with the icon their kind names.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/app_record.h"
#include "FrameWork/Support/mb.h"
#include "FrameWork/Support/string_table.h"
#include "Platform/user_interface.h"

namespace mb {

namespace {

// Turns message strings and printf-style arguments into boxes for the platform's headless sink.
// Numbered messages are loaded, split into fields, formatted and passed to show, which also serves
// plain-text boxes and drops everything while a silence flag is set in the application record. The
// internal-error and memory reports are numbered messages too, so the same flags mute them. halt
// and printf go through notice, which does not consult those flags.
constexpr uint64_t FLAG_SILENT = 0x80;
constexpr uint64_t FLAG_SILENT_CANCEL = 0x100;

// Clearing bit 0x20 folds lower case to upper, so 'i' (0x69) matches 'I' (0x49). A letter of 0,
// meaning no type, gets no icon.
platform::ui_icon icon_for_type(char letter) {
  switch (letter & ~0x20) {
    case 'I': return platform::icon_information;
    case 'Q': return platform::icon_question;
    case 'S': return platform::icon_stop;
    case 'X': return platform::icon_warning;
    default: return platform::icon_none;
  }
}

bool boxes_silenced() { return (support::app()->flags & (FLAG_SILENT | FLAG_SILENT_CANCEL)) != 0; }

// A silenced box answers 0, which is none of the ID values, so callers must not take 0 for a
// button.
int show(const char* text, char type_letter, const char* hint) {
  if (boxes_silenced()) return 0;
  platform::ui_box box;
  box.caption = support::app()->app_name;
  box.text = text ? text : "";
  if (hint && *hint) box.text += std::string("\n") + hint;
  box.icon = icon_for_type(type_letter);
  box.default_answer = IDOK;
  return platform::ui_show_box(box);
}

// The fields of a message string: delimiter, type, help, text, hint.
struct message_fields {
  std::string type, help, text, hint;
};

// The entry's first character is its delimiter: "|S||Disk full|Retry" gives type "S", empty help,
// text "Disk full" and hint "Retry". Fields missing at the end stay empty.
message_fields split_message(const char* entry) {
  message_fields fields;
  if (!entry || !*entry) return fields;
  char delimiter = entry[0];
  std::string rest(entry + 1);
  std::string* targets[] = {&fields.type, &fields.help, &fields.text};
  size_t at = 0;
  for (std::string* target : targets) {
    size_t end = rest.find(delimiter, at);
    if (end == std::string::npos) {
      *target = rest.substr(at);
      return fields;
    }
    *target = rest.substr(at, end - at);
    at = end + 1;
  }
  // The hint takes the whole remainder, further delimiters included.
  fields.hint = rest.substr(at);
  return fields;
}

int show_entry_v(int string_id, va_list args) {
  message_fields fields = split_message(support::load_string(string_id));
  char text[1024];
  // The text field is the format, so each entry's conversions must match its caller's arguments in
  // order and type. Output is cut at 1023 characters; the hint is not formatted.
  vsnprintf(text, sizeof(text), fields.text.c_str(), args);
  return show(text, fields.type.empty() ? 0 : fields.type[0], fields.hint.c_str());
}

int show_entry(int string_id, ...) {
  va_list args;
  va_start(args, string_id);
  int answer = show_entry_v(string_id, args);
  va_end(args);
  return answer;
}

// Negative codes print as their 32-bit pattern, others in decimal: -2 gives 0xFFFFFFFE, 5 gives 5.
std::string code_text(int code) {
  char text[32];
  if (code < 0)
    snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(code));
  else
    snprintf(text, sizeof(text), "%d", code);
  return text;
}

void notice(const char* format, va_list args, platform::ui_icon icon) {
  char text[1024];
  vsnprintf(text, sizeof(text), format ? format : "", args);
  platform::ui_box box;
  box.caption = support::app()->app_name;
  box.text = text;
  box.icon = icon;
  platform::ui_show_box(box);
}

}  // namespace

int ok(const char* text, const char* type, const char* code_label, const char* hint) {
  if (code_label && strlen(code_label) >= 128) {
    internal("mb::ok", 1, -1);
    return static_cast<int>(0xC6000000u);
  }
  std::string shown(text ? text : "");
  // Plain text keeps the same 1023-character limit as formatted messages.
  if (shown.size() > 1023) shown.resize(1023);
  return show(shown.c_str(), type && *type ? type[0] : 0, hint);
}

int ok(HINSTANCE, int string_id, ...) {
  va_list args;
  va_start(args, string_id);
  int answer = show_entry_v(string_id, args);
  va_end(args);
  return answer;
}

int internal(const char* name, int step, int code) {
  if (!name) name = "";
  // -1 selects the entry without a code, so a real code of -1 cannot be shown.
  if (code == -1)
    show_entry(7053, step, name);
  else
    show_entry(7054, step, name, code_text(code).c_str());
  return 0;
}

int internal(const char* name, const char* parameter, int step, int code) {
  if (!name) name = "";
  if (!parameter) parameter = "";
  if (code == -1)
    show_entry(7055, step, parameter, name);
  else
    show_entry(7056, step, parameter, name, code_text(code).c_str());
  return 0;
}

int internal(const char* name, const void* handle, int step, int code) {
  char parameter[40];
  snprintf(parameter, sizeof(parameter), "Handle %llX",
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
  // The const char* argument selects the parameter overload; the handle overload would call
  // itself.
  return internal(name, static_cast<const char*>(parameter), step, code);
}

int memory(const char* name, int code) {
  show_entry(7057, name ? name : "", code);
  return 0;
}

int memory_user(const char*, int) {
  show_entry(7058);
  return 0;
}

void halt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  notice(format, args, platform::icon_stop);
  va_end(args);
}

void printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  notice(format, args, platform::icon_information);
  va_end(args);
}

}  // namespace mb
