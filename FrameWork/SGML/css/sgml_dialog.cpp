// The property dialogs' marker tests.
#include "FrameWork/SGML/css/sgml_dialog.h"

#include "FrameWork/Support/strings/xstring_case.h"

namespace {

bool starts_no_case(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (xString::ansi_lower(static_cast<unsigned char>(*text)) != static_cast<unsigned char>(*prefix)) return false;
  return true;
}

}  // namespace

int sgml_dialog::is_default(const char* text) { return text && starts_no_case(text, "(default") ? 1 : 0; }

int sgml_dialog::is_mixed(const char* text) { return text && starts_no_case(text, "(mixed") ? 1 : 0; }
