// Regular expressions over 8-bit text (ECMAScript grammar), for tables
// whose keys are patterns.
#pragma once

namespace xString {

// 1 when the pattern matches the whole text, else 0. with_case 0 ignores
// case. An invalid pattern gives 0 and sets the thread's last error to
// ERROR_SYNTAX.
int regex_match(const char* pattern, const char* text, int with_case);

}  // namespace xString
