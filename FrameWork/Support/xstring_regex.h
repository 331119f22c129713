// Regular expressions (ECMAScript grammar) over NUL-terminated 8-bit text,
// behind limits on text length and pattern size so no input can exhaust
// the stack or grow the compiled expression without bound.
#pragma once

namespace xString {

// Texts longer than this are refused with ERROR_OVERFLOW.
constexpr int REGEX_MAX_TEXT = 65535;
// Patterns longer than this, or with groups nested deeper, are refused with
// ERROR_OVERFLOW; so are counted repeats whose expansion would pass
// REGEX_MAX_EXPANSION states.
constexpr int REGEX_MAX_PATTERN = 256;
constexpr int REGEX_MAX_NESTING = 16;
constexpr int REGEX_MAX_EXPANSION = 20000;

// Flags of regex_replace.
constexpr int REGEX_WITH_CASE = 0x1;

// 1 when the pattern matches the whole text, else 0. with_case 1 compares
// with case, 0 without. A pattern that is invalid or beyond the limits gives
// 0 and sets the thread's last error to ERROR_SYNTAX or ERROR_OVERFLOW
// (a null pattern or text counts as ERROR_SYNTAX). Matching runs breadth
// first, in time bounded by text times pattern, so back-references ("\1")
// are refused as ERROR_SYNTAX.
int regex_match(const char* pattern, const char* text, int with_case);

// Replaces every match of the pattern in the text by the replacement, in
// which "$1" to "$9" stand for the groups (an unmatched group for nothing)
// and every other character, '$' included, stands for itself. The result
// goes to output (size bytes with the terminator). Returns the length
// written; ERROR_OVERFLOW when the output is too small (output holds the
// cut text) or the inputs pass the limits; ERROR_SYNTAX for an invalid
// pattern; ERROR_PARAMETER for a null argument or a size below 1.
int regex_replace(const char* pattern, const char* text, const char* replacement, char* output,
                  int size, int flags);

}  // namespace xString
