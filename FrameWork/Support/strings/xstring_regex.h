// Regular expressions (ECMAScript grammar) over NUL-terminated 8-bit and
// UTF-16 text, behind limits on text length and pattern size so no input
// can exhaust the stack or grow the compiled expression without bound.
#pragma once

namespace xString {

// Texts longer than this are refused (last error ERROR_OVERFLOW): the
// 2 MB work buffers of the script functions.
constexpr int REGEX_MAX_TEXT = 2097151;
// Patterns longer than this, or with groups nested deeper, are refused
// (last error ERROR_OVERFLOW); so are counted repeats whose expansion would
// pass REGEX_MAX_EXPANSION states.
constexpr int REGEX_MAX_PATTERN = 256;
constexpr int REGEX_MAX_NESTING = 16;
constexpr int REGEX_MAX_EXPANSION = 20000;
// Reads and comparisons one match or replace may make in the text before
// it is given up (last error ERROR_OVERFLOW): a bound on its time, which
// grows with the text by REGEX_STEPS_PER_CHARACTER.
constexpr long REGEX_MAX_STEPS = 10000000;
constexpr long REGEX_STEPS_PER_CHARACTER = 32;
// regex_replace's output size when the caller gives 0.
constexpr int REGEX_DEFAULT_OUTPUT = 1048575;

// Each function first sets the thread's last error to 0. A pattern that
// does not compile (or a null pattern or text) gives 0 with the last error
// ERROR_SYNTAX; inputs beyond the limits, or a match that runs into the
// engine's own limits, give 0 with ERROR_OVERFLOW. Matching runs breadth
// first, in time bounded by text times pattern, so back-references ("\1")
// are refused as ERROR_SYNTAX. with_case 0 ignores case.

// 1 when the pattern matches the whole text, else 0.
int regex_match(const char* pattern, const char* text, int with_case);
int regex_match(const char16_t* pattern, const char16_t* text, int with_case);

// 1 when the pattern matches some part of the text (with case), else 0.
int regex_search(const char* pattern, const char* text);

// Writes the text with every match replaced by the format (ECMAScript
// replacement rules: "$&", "$1" to "$99", "$`", "$'" and "$$") to output.
// At most size characters including the NUL are written (0: the default
// size); a longer result is cut without error; a negative size leaves the
// output empty. 1, or 0 when the pattern does not compile (output empty).
int regex_replace(const char* pattern, const char* text, const char* format, char* output, int size,
                  int with_case);
int regex_replace(const char16_t* pattern, const char16_t* text, const char16_t* format, char16_t* output,
                  int size, int with_case);

// Trusted patterns: those of the program itself (built-in tables, the
// pattern files shipped beside it), never a script's. They may be up to
// REGEX_TRUSTED_MAX_PATTERN characters long, are compiled once per process
// and kept for its whole run, and may be used from any thread at once.
// Texts keep REGEX_MAX_TEXT and the step budget. Script patterns stay with
// the functions above and their limits.
constexpr int REGEX_TRUSTED_MAX_PATTERN = 65536;

// A compiled trusted pattern; owned by the process-wide cache.
struct trusted_regex;

// The compiled form of the pattern (the same object for the same pattern
// and case on every call), or null with the thread's last error
// ERROR_SYNTAX (does not compile, or null) or ERROR_OVERFLOW (too long).
// A pattern that failed is remembered too and not compiled again.
const trusted_regex* regex_trusted(const char* pattern, int with_case);
const trusted_regex* regex_trusted(const char16_t* pattern, int with_case);

// As regex_match and regex_search, over a compiled trusted pattern; a null
// pattern gives 0 with the last error ERROR_SYNTAX.
int regex_match(const trusted_regex* pattern, const char* text);
int regex_match(const trusted_regex* pattern, const char16_t* text);
int regex_search(const trusted_regex* pattern, const char* text);
// As regex_replace, over a compiled trusted pattern (its case as compiled);
// a null pattern gives 0 with the last error ERROR_SYNTAX.
int regex_replace(const trusted_regex* pattern, const char* text, const char* format, char* output, int size);

// A list of trusted patterns tried in order, compiled once per list (the
// same object for the same list and case on every call); null with the
// thread's last error as regex_trusted gives it for a pattern or a null
// list. Where all the patterns are regular the list is one table of
// states, so a text is read once, not once per pattern.
struct trusted_regex_set;
const trusted_regex_set* regex_trusted_set(const char* const* patterns, int count, int with_case);

// The place in the list of the first pattern that matches the whole text,
// or -1 when none does (a pattern that does not compile or gives up is
// passed over); -1 with the last error ERROR_SYNTAX for a null set or text.
int regex_match_first(const trusted_regex_set* set, const char* text);

// regex_trusted and regex_match in one call.
int regex_match_trusted(const char* pattern, const char* text, int with_case);
int regex_match_trusted(const char16_t* pattern, const char16_t* text, int with_case);

}  // namespace xString
