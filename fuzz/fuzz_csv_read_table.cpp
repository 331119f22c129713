// Hostile CSV through CSVReadTable with a header row of column key names.
// The input's NUL-separated parts are the names of the header (written as
// CSV fields, so any bytes may stand in a name) and the data rows after
// it. Names that are all keys must come back as the table's keys, in
// order; any other name refuses the whole read with an error and a table
// without keys. No input may crash, hang or give a result of another type.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

constexpr int64_t KEY_NAMES_TO_HEADER = 2;
constexpr int32_t UTF8_NOTE = 8;

std::vector<std::string> segments(const uint8_t* data, size_t size) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      out.emplace_back();
    else
      out.back() += static_cast<char>(data[i]);
  }
  return out;
}

// A column key name: 1 to 79 characters, none a control character, comma,
// semicolon or brace.
bool is_key_name(const std::string& field) {
  if (field.empty() || field.size() > 79) return false;
  for (unsigned char c : field)
    if (c < 0x20 || c == ',' || c == ';' || c == '{' || c == '}') return false;
  return true;
}

// The CSV field of a name: enclosed in quotes (the field rules trim blanks
// around a bare field), or as the writer quotes it when `bare` and the name
// has no control character and no blank at either end (the writer leaves a
// line feed bare, which would end the header record).
std::string field_of(const std::string& name, bool bare) {
  bool plain = bare && !name.empty() && static_cast<unsigned char>(name.front()) > 0x20 &&
               static_cast<unsigned char>(name.back()) > 0x20;
  for (unsigned char c : name) plain = plain && c >= 0x20;
  if (plain) {
    std::vector<char> field(2 * name.size() + 4, 0);
    int position = 0;
    require(csvString::append_field(name.c_str(), field.data(), &position, static_cast<int>(field.size()),
                                    CSV_APF_QUOTE_AS_REQUIRED) >= 0);
    return std::string(field.data(), static_cast<size_t>(position));
  }
  std::string field = "\"";
  for (char c : name) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::vector<std::string> parts = segments(data + 1, size - 1);
  if (parts.size() > 64) return 0;

  // Bits 0-1: how many parts name columns; bit 2: LF line ends; bit 3: a
  // byte-order mark first; bit 4: names written by the CSV writer.
  const size_t names = std::min<size_t>(1 + (mode & 3), parts.size());
  const char* line_end = (mode & 4) ? "\n" : "\r\n";
  const std::string mark = "\xEF\xBB\xBF";
  std::string text = (mode & 8) ? mark : "", keys;
  for (size_t i = 0; i < names; ++i) text += (i > 0 ? "," : "") + field_of(parts[i], (mode & 0x10) != 0);
  // A first name written bare that begins with U+FEFF, with no mark of the
  // text's own before it, is the text's mark: the name is read without it.
  // After the text's own mark the name keeps its U+FEFF.
  std::vector<std::string> expected_names(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(names));
  if (!(mode & 8) && text.compare(0, mark.size(), mark) == 0) expected_names[0].erase(0, mark.size());
  bool all_keys = true;
  for (size_t i = 0; i < names; ++i) {
    keys += (i > 0 ? "," : "") + expected_names[i];
    all_keys = all_keys && is_key_name(expected_names[i]);
  }
  text += line_end;
  for (size_t i = names; i < parts.size(); ++i) text += parts[i] + line_end;

  script s;
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  s.working_pool()->put_string(text.c_str(), static_cast<int>(text.size()), &call->parameter[0].string_index);
  call->parameter[0].type = VP_BASE_ASTRING;
  call->parameter[0].string_length = static_cast<int>(text.size());
  call->parameter[1].type = VP_BASE_INTEGER;
  call->parameter[1].integer_value = KEY_NAMES_TO_HEADER;
  require(s.csv_read_table(call.get()) >= 0);
  require(call->result.result_type == 0 || call->result.result_type == VP_BASE_CLUSTER);
  // A text that begins with a line end is a table of the rest, keys empty.
  if (names == 1 && expected_names[0].empty()) return 0;

  const char* cluster =
      call->result.cluster_index > 0 ? s.working_pool()->get_string_pointer(call->result.cluster_index) : "";
  const std::string head(cluster, std::strcspn(cluster, "\r"));
  const std::string expected = " Keys: " + keys + ";";
  if (all_keys) {
    require(head.size() >= expected.size() &&
            head.compare(head.size() - expected.size(), std::string::npos, expected) == 0);
    require(s.last_error_code == 0 || s.last_error_code == UTF8_NOTE);
  } else {
    require(head.find(" Keys: ") == std::string::npos);
    require(s.last_error_code != 0 && s.last_error_code != UTF8_NOTE);
  }
  return 0;
}
