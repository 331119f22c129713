// The preprocessor's word tables: the directive words, matched exactly, and
// the pragma names, matched ignoring case.
#include <cstring>

#include "FrameWork/Support/script_preprocess.h"

namespace {

// In the order of sl_directive.
constexpr const char* DIRECTIVES[] = {
    "#beginresource", "#define", "#elif", "#else",     "#endif",   "#endresource", "#if",
    "#ifdef",         "#ifndef", "#include", "#pragma", "#resource", "#undef",
};

// In the order of sl_pragma.
constexpr const char* PRAGMAS[] = {
    "NoSDK", "Disable", "Debug", "AllowBreak", "AppVersion", "ScriptVersion", "DebugTrace", "C",
};

bool equal_nc(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 0x20);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 0x20);
    if (x != y) return false;
    if (x == 0) return true;
  }
}

}  // namespace

int sl_find_directive(const char* word, int length) {
  if (word == nullptr || length <= 0) return -1;
  for (int n = 0; n < static_cast<int>(sizeof DIRECTIVES / sizeof DIRECTIVES[0]); n++)
    if (static_cast<int>(std::strlen(DIRECTIVES[n])) == length && std::memcmp(DIRECTIVES[n], word, length) == 0)
      return n;
  return -1;
}

int sl_find_pragma(const char* name) {
  if (name == nullptr) return -1;
  for (int n = 0; n < static_cast<int>(sizeof PRAGMAS / sizeof PRAGMAS[0]); n++)
    if (equal_nc(PRAGMAS[n], name)) return n;
  return -1;
}
