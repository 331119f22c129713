// The HTML DTD's ID check.
#include "FrameWork/SGML/core/html_dtd.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_data.h"

namespace {

// The kind sits in bits 22-26: 0x00400000 is 1 shifted left by 22, and 0x01C00000 is 7.
constexpr int kind_syntax = static_cast<int>(0x80400000u);
constexpr int kind_required = static_cast<int>(0x81C00000u);

// Appends to what the buffer holds, so the message must be a terminated text on entry. A full
// buffer is left as it is.
int fail(int result, char* message, const char* text) {
  if (message) {
    const size_t used = std::strlen(message);
    if (used < SGML_MESSAGE_SIZE - 1) std::snprintf(message + used, SGML_MESSAGE_SIZE - used, "%s", text);
  }
  return result;
}

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

int html_dtd::validate_id(const char* text, char* message) {
  if (!text || !*text) return kind_required;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if ((first >= '0' && first <= '9') || first == '-' || first == '.')
    return fail(kind_syntax, message, "cannot lead with a digit, period or dash");
  for (const char* p = text; *p; ++p) {
    // Checked byte by byte, so a UTF-8 letter fails on its first byte: "é" is reported as 195
    // (0xC3).
    const unsigned char c = static_cast<unsigned char>(*p);
    if (is_letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.') continue;
    char reason[64], shown[8] = "";
    // Control characters appear by number alone.
    if (c >= 0x20) std::snprintf(shown, sizeof shown, " '%c'", c);
    std::snprintf(reason, sizeof reason, "invalid character %d (0x%02X) %s", c, c, shown);
    return fail(kind_syntax, message, reason);
  }
  return 0;
}
