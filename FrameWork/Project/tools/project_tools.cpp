// The job numbers: the number format, the local next number with the
// settings written after each change, and the numbering method's choice
// between the local number, the shared file and none; and today's date in
// the date format.
#include "FrameWork/Project/tools/project_tools.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/tools/project_tools_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Platform/clock_seam.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

// Shared by the whole program and empty until set_override_path fills it.
char project_tools::overPath[OVER_PATH_SIZE] = "";

namespace {

// The settings used while no record has been handed over. The low four bits of `flags` choose the
// numbering method, here 1, and "<05>" prints the number 42 as "00042".
pt_settings_s tools_default_record() {
  pt_settings_s record{};
  std::snprintf(record.number_format, sizeof record.number_format, "%s", "<05>");
  std::snprintf(record.date_format, sizeof record.date_format, "%s", "2YMD");
  std::snprintf(record.default_name, sizeof record.default_name, "%s", ":N:");
  std::snprintf(record.default_folder, sizeof record.default_folder, "%s", ":P:");
  record.flags = 0x10001;
  return record;
}

// Borrowed, not copied: the owner must keep the record alive until use_settings replaces it. Null
// means the built-in defaults.
pt_settings_s* tools_record_kept = nullptr;
// The local number taken last and not yet given back: only that one may
// be given back, so that an earlier number still in use is never handed
// out twice.
bool tools_local_taken = false;
// Has a meaning only while tools_local_taken is true.
int32_t tools_last_local = 0;

// The number as "%[0]<width>d" prints it, with the spaces of a width
// trimmed away (so only zeros make it wide); ERROR_OVERFLOW for zeros past
// `limit`.
int tools_apply_pattern(const std::string& print, int32_t value, size_t limit, std::string* out) {
  // The shortest pattern is "%d". Only a "0" straight after the percent sign asks for zeros, and
  // the size test keeps the "d" out of the question.
  const bool zeros = print.size() > 2 && print[1] == '0';
  // Cuts away the percent sign, the zero if there is one, and the "d": "%05d" leaves "5", and "%d"
  // leaves an empty text and so a width of 0.
  const std::string width_text = print.substr(zeros ? 2 : 1, print.size() - (zeros ? 3 : 2));
  size_t width = 0;
  for (const char c : width_text) {
    width = width * 10 + static_cast<size_t>(c - '0');
    // Tested after each digit, so a long row of digits ends the loop before the width can
    // overflow. Without zeros a large width is harmless, because its spaces would be trimmed
    // anyway.
    if (width > limit) {
      if (zeros) return ERROR_OVERFLOW;
      width = 0;
      break;
    }
  }
  const bool negative = value < 0;
  // Widened to 64 bits before the sign changes, since the smallest 32-bit number has no positive
  // counterpart in 32 bits.
  std::string digits = std::to_string(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
  if (zeros) {
    // The minus sign counts towards the width, as in printf: -42 with "%05d" gives "-0042".
    const size_t used = digits.size() + (negative ? 1 : 0);
    if (width > used) digits.insert(0, width - used, '0');
  }
  *out = (negative ? "-" : "") + digits;
  return 0;
}

}  // namespace

namespace project_tools_detail {

pt_settings_s* settings() {
  // Built once and writable, so without a record of the host's the local number still counts up,
  // for as long as the program runs.
  static pt_settings_s defaults = tools_default_record();
  return tools_record_kept != nullptr ? tools_record_kept : &defaults;
}

HINSTANCE instance() {
  static const char mark = 0;
  static const HINSTANCE module = [] {
    // The address of a static byte serves as a unique handle under which the resources are
    // registered, once, on the first call.
    HINSTANCE handle = reinterpret_cast<HINSTANCE>(const_cast<char*>(&mark));
    register_project_tools_resources(handle);
    return handle;
  }();
  return module;
}

}  // namespace project_tools_detail

using project_tools_detail::settings;

// Swaps the record and answers the one before, so a caller can put it back later; passing null
// returns to the defaults.
pt_settings_s* project_tools::use_settings(pt_settings_s* record) {
  pt_settings_s* before = tools_record_kept;
  tools_record_kept = record;
  return before;
}

int project_tools::get_settings(pt_settings_s* out) {
  // The caller gets a copy; changing it does not change the settings in use.
  if (out == nullptr) return ERROR_PARAMETER;
  *out = *settings();
  return 0;
}

int project_tools::method_of(int method) {
  // Both values mean "as the settings say"; any other method is taken as given.
  if (method == SETTINGS_METHOD || method == -1) return settings()->flags & 0xF;
  return method;
}

void project_tools::settings_saved() {
  HWND frame = project::app()->hwFrame;
  // The message is sent, not posted, so the frame has handled it when this returns. Without a
  // frame the change stays in memory only.
  if (frame != nullptr) win::SendMessageA(frame, win::WM_COMMAND, FILE_SETTINGS_SAVE, 0);
}

// Turns the part between the brackets into a printf pattern and answers where it stood. "J<05>-X"
// gives "%05d", start 1 and end 5, one past the closing bracket. Each of the three outputs may be
// null, and an error leaves them untouched.
int project_tools::number_pattern(const char* format, std::string* print, size_t* start, size_t* end) {
  if (format == nullptr) return ERROR_SYNTAX;
  const char* open = std::strchr(format, '<');
  const char* close = std::strchr(format, '>');
  // The first "<" and the first ">" count, so a ">" before the "<" is an error. At most 27
  // characters may stand between them.
  if (open == nullptr || close == nullptr || close < open || close - open > 28) return ERROR_SYNTAX;
  std::string pattern = "%";
  const char* c = open + 1;
  if (*c == '0') {
    pattern += '0';
    ++c;
  }
  for (; c < close; ++c) {
    // Only digits may stand between the brackets, which is what lets tools_apply_pattern turn each
    // character into a number untested.
    if (*c < '0' || *c > '9') return ERROR_SYNTAX;
    pattern += *c;
  }
  pattern += 'd';
  if (print != nullptr) *print = pattern;
  if (start != nullptr) *start = static_cast<size_t>(open - format);
  if (end != nullptr) *end = static_cast<size_t>(close - format) + 1;
  return 0;
}

// Reads the next number, and uses it up when `take` is not zero. A method that is neither shared
// nor local answers 0 without an error.
int project_tools::get_serial_value(int* number, int take, int method) {
  int value = 0;
  int rc = 0;
  switch (method_of(method)) {
    case SHARED: rc = sf_read_next_value(&value, take); break;
    case LOCAL:
      // Read before the count goes up: with 41 stored, a take answers 41 and leaves 42 for the
      // next call.
      value = settings()->project_number;
      if (take) {
        ++settings()->project_number;
        tools_local_taken = true;
        // Remembered so that roll_back_serial_value can recognise this number as the last one
        // taken.
        tools_last_local = value;
        settings_saved();
      }
      break;
    default: break;
  }
  if (number != nullptr) *number = rc < 0 ? 0 : value;
  return rc;
}

int project_tools::get_serial_number(char* out, int size, int take, int* number) {
  // 1.
  if (out == nullptr || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  char format[sizeof settings()->number_format];
  // Worked on as a copy, because `start` and `end` are used again after get_serial_value, which
  // may have sent the save message in between.
  std::snprintf(format, sizeof format, "%s", settings()->number_format);
  // 2.
  std::string print;
  size_t start = 0, end = 0;
  // The format is checked before a number is taken, so a faulty format does not use one up.
  if (const int rc = number_pattern(format, &print, &start, &end); rc < 0) return rc;
  // 3.
  int value = 0;
  if (const int rc = get_serial_value(&value, take, SETTINGS_METHOD); rc < 0) return rc;
  // 4. The pattern is "%", an optional "0", a width and "d"; it is applied
  // here rather than by the formatter, so that no width overruns a buffer.
  if (number != nullptr) *number = value;
  std::string printed;
  if (const int rc = tools_apply_pattern(print, value, static_cast<size_t>(size), &printed); rc < 0) return rc;
  // 5.
  const std::string text = std::string(format, start) + printed + (format + end);
  // The closing zero needs room as well. A text that does not fit is refused whole, and `out`
  // stays empty.
  if (text.size() + 1 > static_cast<size_t>(size)) return ERROR_OVERFLOW;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int project_tools::set_serial_value(const char* text, int method) {
  if (text == nullptr) return ERROR_SYNTAX;
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(text, &end, 10);
  // The whole text must be one number within 32 bits: "12x" and an empty text are refused. errno
  // was cleared before the call because strtoll sets it only on overflow.
  if (end == text || *end != 0 || errno != 0 || number < INT32_MIN || number > INT32_MAX) return ERROR_SYNTAX;
  return set_serial_value(static_cast<int32_t>(number), method);
}

int project_tools::set_serial_value(int32_t value, int method) {
  switch (method_of(method)) {
    case SHARED: return sf_set_serial_value(value);
    case LOCAL:
      settings()->project_number = value;
      // A number set by hand ends the claim of the last one taken, so that one can no longer be
      // given back.
      tools_local_taken = false;
      settings_saved();
      return 0;
    default: return 0;
  }
}

int project_tools::roll_back_serial_value(int number) {
  const int method = method_of(SETTINGS_METHOD);
  // The number must be the last one taken, and the counter must still stand right behind it. After
  // 41 and 42 are taken the counter is 43: 42 can go back, but 41 is refused.
  if (method == LOCAL && settings()->project_number == number + 1 && tools_local_taken && tools_last_local == number) {
    tools_local_taken = false;
    --settings()->project_number;
    settings_saved();
    return 0;
  }
  // Without numbering there is nothing to give back, so this counts as success. A shared number,
  // or a local one that fails the test above, brings up the message and ERROR_CANCEL.
  if (method != LOCAL && method != SHARED) return 0;
  mb::ok(project_tools_detail::instance(), NO_ROLL_BACK, number);
  return ERROR_CANCEL;
}

// Replaces the letters of the format one kind at a time. "2YMD" for 5 March 2027 gives "270305". A
// capital M or D is padded to two digits, a small m or d is not, and the year is found in either
// case.
std::string project_tools::date_text(const char* format, int year, int month, int day) {
  std::string text = format != nullptr ? format : "";
  const auto replace = [&text](const char* key, bool any_case, const std::string& by) {
    const size_t length = std::strlen(key);
    for (size_t at = 0; at + length <= text.size();) {
      bool match = true;
      for (size_t i = 0; i < length && match; ++i) {
        const char have = text[at + i];
        match = any_case ? std::toupper(static_cast<unsigned char>(have)) == key[i] : have == key[i];
      }
      if (!match) {
        ++at;
        continue;
      }
      text.replace(at, length, by);
      // Steps over the text just put in, so a pass does not search its own result.
      at += by.size();
    }
  };
  char two[8];
  std::snprintf(two, sizeof two, "%02d", year % 100);
  // The longer keys must come before the bare "Y", which would otherwise take their letter and
  // leave the 4 or the 2 standing in the text.
  replace("4Y", true, std::to_string(year));
  replace("2Y", true, two);
  replace("Y", true, two);
  std::snprintf(two, sizeof two, "%02d", month);
  replace("M", false, two);
  replace("m", false, std::to_string(month));
  std::snprintf(two, sizeof two, "%02d", day);
  replace("D", false, two);
  replace("d", false, std::to_string(day));
  return text;
}

int project_tools::get_date(char* out, int size) {
  if (out == nullptr || size <= 0) return ERROR_PARAMETER;
  SYSTEMTIME today{};
  // The seam may supply the time itself; the system's local time is asked only when it does not.
  if (!platform::seam_local_time(&today)) date::wapi_get_local_time(&today, 0);
  const std::string text = date_text(settings()->date_format, today.wYear, today.wMonth, today.wDay);
  // A date longer than the buffer is cut to fit and still ends with a zero.
  std::snprintf(out, static_cast<size_t>(size), "%s", text.c_str());
  return 0;
}

int project_tools::set_override_path(const char* folder) {
  // Null empties the path, the same as clear_override_path. A longer folder is cut to the size of
  // the buffer.
  std::snprintf(overPath, sizeof overPath, "%s", folder != nullptr ? folder : "");
  return 0;
}

int project_tools::clear_override_path() {
  overPath[0] = 0;
  return 0;
}

int project_tools::ds_read_next_value(int*, int) { return 0; }
int project_tools::ds_set_serial_value(int32_t) { return 0; }
int project_tools::ds_roll_back_value(int32_t) { return 0; }
