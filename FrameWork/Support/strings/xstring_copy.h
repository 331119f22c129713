// Copies of 8-bit texts that transform as they go: bounded copies, line
// endings, backslash escapes, underbars, control codes, lexicon letters and
// tab expansion. A null output means in place where the member allows it.
#pragma once
#include <cstdint>

namespace xString {

// Copies at most size - 1 characters (size 0: 1048575). The length; the cut
// copy and ERROR_OVERFLOW when the text is longer; 0 and an empty output for
// a null text. ERROR_PARAMETER for a null output or a negative size.
int copy_and_truncate(const char* text, char* output, int size);
int copy_and_truncate(const char16_t* text, char16_t* output, int size);
int copy_string(const char* text, char* output, int size);
int copy_string(const char16_t* text, char16_t* output, int size);
// The text given by its address as a 64-bit integer.
int copy_string(uint64_t text_address, char* output, int size);

// LF, CR, CR LF and LF CR each become CR LF; a character or pair is written
// while the output length plus 2 stays below size (0: no limit). The output
// length, ORed into ERROR_OVERFLOW when cut.
int copy_add_newlines(const char* text, char* output, int size);
// Drops every LF, at most size - 1 characters (0: no limit). The length.
int copy_delete_newlines(const char* text, char* output, int size);

// Backslash escapes (\\ \b \f \n \r \t) to their characters. 0; ERROR_SOFT
// ORed with the position of a backslash without a known escape. In place
// the output holds 8190 characters: ERROR_OVERFLOW, the text left unchanged.
int copy_from_escape_characters(const char* text, char* output);
// BS, TAB, LF, FF, CR and backslash to their escapes; in place limits as
// above.
int copy_to_escape_characters(const char* text, char* output);

// "_" to spaces, and every white-space character to "_"; at most size - 1
// characters (0: no limit), ERROR_OVERFLOW when cut.
int copy_from_underbars(const char* text, char* output, int size);
int copy_to_underbars(const char* text, char* output, int size);
// Control codes (below 32) to "."; size below 1: no limit. ERROR_OVERFLOW as
// soon as size - 1 characters are written.
int copy_no_codes(const char* text, char* output, int size);
// LF to spaces; at most size - 1 characters (0: no limit), ERROR_OVERFLOW
// when cut.
int copy_soft_breaks_to_spaces(const char* text, char* output, int size);
// Letters keep their case, "-", "/" and backslash become spaces, all else
// goes. size 0: 1048575; ERROR_OVERFLOW when size - 2 characters are written
// and source characters remain.
int copy_to_lexicon(const char* text, char* output, int size);

// Menu mnemonics: an ampersand is kept only before another ampersand; the
// copy stops at the first TAB (the accelerator's text). 0.
int copy_from_underlines(const char* text, char* output);
// Doubles every ampersand; size 0 means 1023. In place a size above 1024 or
// below 0 is refused (ERROR_PARAMETER + 3). ERROR_OVERFLOW when cut.
int copy_to_underlines(const char* text, char* output, int size);
// Letters and digits, each run of white space as one space between words;
// all else dropped. Sizes as copy_to_underlines; ERROR_OVERFLOW when size - 1
// characters are written and source characters remain.
int copy_no_punctuation(const char* text, char* output, int size);
// Drops blanks (32); sizes as copy_to_underlines. ERROR_OVERFLOW as soon as
// size - 1 characters are written.
int copy_no_spaces(const char* text, char* output, int size);
// Space entities and the UTF-8 no-break space to one blank each: at most size
// characters and a terminator (size 0: 256), so the output holds size + 1
// bytes. ERROR_OVERFLOW when cut; ERROR_PARAMETER for a null output.
int copy_nbsp_to_spaces(const char* text, char* output, int size);

// Expands TABs to the next multiple of width (0: 8) with fill (0: space; a
// TAB character leads each expansion when fill is not a space). The output
// length; ERROR_OVERFLOW when the output reaches size - 1 characters.
// ERROR_PARAMETER for a null output or a size below 1.
int expand_tabs(const char* text, char* output, int size, int width, char fill);

}  // namespace xString
