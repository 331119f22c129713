// Hostile job-number and date patterns: a number format is accepted only
// with "<", digits and a ">" within 28 bytes, and then the formatted number
// is the format with that placeholder replaced by the number's digits
// (zeros as wide as the format asks, never past the output); a
// date pattern leaves none of its keyword letters behind and never grows
// past what its keywords allow.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Project/tools/project_tools.h"
#include "FrameWork/Support/core/result_codes.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  // The first bytes choose the number and the day; the rest is the pattern.
  const int32_t number = static_cast<int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t{data[3]} << 24));
  const int year = 1900 + data[4] % 200, month = 1 + data[4] % 12, day = 1 + data[5] % 31;
  std::string pattern(reinterpret_cast<const char*>(data) + 6, size - 6);
  const size_t nul = pattern.find('\0');
  if (nul != std::string::npos) pattern.resize(nul);

  // The number format, through the settings of a local numbering.
  pt_settings_s settings{};
  std::snprintf(settings.number_format, sizeof settings.number_format, "%s", pattern.c_str());
  const std::string format = settings.number_format;
  settings.flags = project_tools::LOCAL;
  settings.project_number = number;
  pt_settings_s* before = project_tools::use_settings(&settings);
  std::string print;
  size_t start = 0, end = 0;
  const int parsed = project_tools::number_pattern(format.c_str(), &print, &start, &end);
  char out[128];
  std::memset(out, 'x', sizeof out);
  int taken = 0;
  const int rc = project_tools::get_serial_number(out, sizeof out, 0, &taken);
  // A format that parses formats, unless its zeros need more room than
  // the output has.
  require((rc == 0 || rc == ERROR_OVERFLOW) == (parsed == 0));
  if (rc == 0) {
    require(format[start] == '<' && format[end - 1] == '>' && end - start <= 29);
    require(print.front() == '%' && print.back() == 'd');
    const std::string text = out;
    const std::string prefix = format.substr(0, start), suffix = format.substr(end);
    require(text.size() >= prefix.size() + suffix.size() + 1);
    require(text.compare(0, prefix.size(), prefix) == 0);
    require(text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0);
    const std::string digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    require(std::stoll(digits) == number);
    require(taken == number);
  } else if (parsed != 0) {
    require(rc == ERROR_SYNTAX);
  }
  project_tools::use_settings(before);

  // The date pattern.
  const std::string date = project_tools::date_text(pattern.c_str(), year, month, day);
  for (const char letter : {'Y', 'y', 'M', 'm', 'D', 'd'}) require(date.find(letter) == std::string::npos);
  require(date.size() <= pattern.size() * 4);
  return 0;
}
