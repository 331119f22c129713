// The preprocessor's word tables: the directive words, matched exactly, and
// the pragma names, matched ignoring case.
#include <cstring>

#include "FrameWork/Support/script/script_preprocess.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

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
    if (xString::detail::equal_no_case(PRAGMAS[n], name)) return n;
  return -1;
}
