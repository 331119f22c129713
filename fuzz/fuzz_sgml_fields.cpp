// Reads arbitrary texts as comment-coded fields, writes each field back and
// reads it again: the written text must read back to the same name and
// parameter values, and every table stays within its bounds.
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_field.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1 || size > 16384) return 0;
  // The first byte picks a comment frame; the rest is the comment's text.
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string text = (data[0] & 1) ? "<!-- Field: " + body + " -->" : body;
  sgml_field field;
  const int rc = field.string_to_field(text.c_str(), data[0] >> 4, 0);
  require(field.text_used >= 0 && field.text_used <= SGML_FIELD_TEXT_BLOCK);
  char errors[128];
  field.field_errors_to_string(errors);
  if (rc != 0 || !field.name_token || field.name_token == SGML_FIELD_NAME_INVALID) return 0;
  if (field.flags & (FIELD_RESULT_UNKNOWN_PROPERTY | FIELD_RESULT_MAX_SIZE)) return 0;

  static char written[1 << 16];
  if (field.field_to_string(written, sizeof written) != 0) return 0;
  sgml_field again;
  require(again.string_to_field(written, 0, 0) == 0);
  require(again.name_token == field.name_token);
  for (int i = 0; i < SGML_FIELD_SLOTS; ++i) {
    const sgml_field_param_s& p = field.parameters[i];
    if (!p.key) continue;
    char first[SGML_FIELD_TEXT_BLOCK], second[SGML_FIELD_TEXT_BLOCK];
    require(field.get_parameter(static_cast<int>(p.key), first, sizeof first) >= 0);
    require(again.get_parameter(static_cast<int>(p.key), second, sizeof second) >= 0);
    // A value reads back without its trailing blanks.
    std::string expected = first;
    while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\t')) expected.pop_back();
    std::string got = second;
    while (!got.empty() && (got.back() == ' ' || got.back() == '\t')) got.pop_back();
    if (expected.find_first_not_of(" \t") == std::string::npos) continue;
    // Leading blanks are skipped by the reader too.
    const size_t lead = expected.find_first_not_of(" \t");
    require(got == expected.substr(lead));
  }
  return 0;
}
