// Hostile parameter texts, patterns and address lists: every reader must
// stay inside its buffers and end, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/xstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is split at its first NUL into a text and a name or pattern.
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string text = input.substr(0, split);
  std::string key = split == std::string::npos ? "" : input.substr(split + 1);
  key = key.substr(0, key.find('\0'));

  char small[8];
  xString::get_parameter_value(text.c_str(), key.c_str(), small, sizeof small, ";,");
  int number = 0;
  uint32_t word = 0;
  xString::apply_parameter_value(text.c_str(), key.c_str(), &number);
  xString::apply_parameter_as_bool(text.c_str(), key.c_str(), &number);
  xString::apply_parameter_value(text.c_str(), key.c_str(), &word);
  xString::apply_parameter_value(text.c_str(), key.c_str(), small, sizeof small);

  char name[6], value[6];
  int position = 0;
  for (int i = 0; i < 10000; ++i) {
    int result = xString::split_parameter_value(text.c_str(), name, value, &position, sizeof name, sizeof value, ";");
    if (result < 0) break;
  }

  std::vector<char> list(text.begin(), text.end());
  list.push_back(0);
  char* items[6];
  xString::split_semicolon_parameter_list(list.data(), items, 6);
  xString::get_parameter_equal_value(text.c_str(), small, sizeof small);

  xString::is_wild_match(text.c_str(), key.c_str());
  xString::is_wild_match_nc(text.c_str(), key.c_str());
  xString::is_wild_list_match(text.c_str(), key.c_str());
  char bad[255];
  xString::is_valid_email_address_syntax_list(text.c_str(), bad);
  xString::has_sgml_entities(text.c_str());
  xString::string_to_pvalue(text.c_str(), &word);
  return 0;
}
