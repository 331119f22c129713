// In-place editing of NUL-terminated 8-bit strings: the caller's buffer is
// changed where it stands, so the caller answers for its room.
#pragma once
#include <cstdint>

namespace xString {

// Inserts the whole text into target at position, moving the rest of target
// (terminator included) behind it; a position equal to target's length
// appends. 0; ERROR_SOFT (nothing changed) for a position outside target;
// ERROR_PARAMETER for a null target. A null text inserts nothing.
int insert_string(char* target, const char* text, int position);

// Copies text into buffer at *position (the buffer's length without a
// pointer), advances the position and terminates. limit (0: none) is the
// buffer's size: ERROR_OVERFLOW, buffer untouched, when the text, the
// position and the terminator do not fit. ERROR_CONDITION after an internal
// error when text and buffer are the same. A null text appends nothing.
int append_string(const char* text, char* buffer, int* position, int limit);
// The same at the buffer's current length.
int append_string(const char* text, char* buffer, int limit);
// 16-bit forms: the same rules in UTF-16 units (limit counts units).
int append_string(const char16_t* text, char16_t* buffer, int* position, int limit);
int append_string(const char16_t* text, char16_t* buffer, int limit);

// Trims in place: trailing BS, TAB, LF, CR and blanks, then leading BS,
// TAB, LF, FF, CR and blanks. length 0 or less: up to the terminator. The
// new length; ERROR_SOFT for an empty (or null) text.
int trim_padding(char* text, int length = 0);
// UTF-16 form: the same sets; the new length, ERROR_SOFT for an empty text.
int trim_padding(char16_t* text, int length = 0);
// As trim_padding, also removing no-break spaces (0xA0 and, in 8-bit text,
// the UTF-8 pair 0xC2 0xA0). The 16-bit form takes an empty text (0).
int trim_padding_nb(char* text, int length = 0);
int trim_padding_nb(char16_t* text, int length = 0);
// As trim_padding_nb, also removing "&nbsp;", "&#160;" and the other space
// entities at either end. An empty text gives 0.
int trim_padding_nb_pcdata(char* text, int length = 0);

// Trims the end only: BS, TAB, LF, FF, CR and blanks (the UTF-16 form keeps
// FF). cr_count, when given, receives the CRs removed. The new length;
// ERROR_SOFT for a null text.
int trim(char* text, int* cr_count = nullptr);
int trim(char16_t* text, int* cr_count = nullptr);
// Drops trailing blank entries (0x40000000) of an attribute array, then a
// last entry empty apart from bit 30; count 0 or less runs to the first 0
// entry. The remaining count.
int trim(uint32_t* attributes, int count);
// Length the text would have after trimming BS, TAB, LF, CR and blanks from
// its end; the text is not changed. length 0 or less: up to the terminator.
int trim_get_trimmed_size(const char* text, int length = 0);
int trim_get_trimmed_size(const char16_t* text, int length = 0);
// Removes trailing 0xA0 bytes; the new length, ERROR_SOFT for an empty text.
int trim_non_breaking_spaces(char* text, int length = 0);

// Copy the text without leading and trailing white space (BS, TAB, LF,
// FF, CR, space): copy_to_single_spaces makes each run of spaces one space
// and keeps the other white space; copy_word_spaces makes each run of any
// white space one space. size counts characters (the output holds size + 1
// bytes; below 1: the text's length); a null output works in place; a null
// text gives an empty output. 0; ERROR_OVERFLOW when cut (the output holds
// the first size characters and trailing white space then stays).
int copy_to_single_spaces(const char* text, char* output, int size);
int copy_word_spaces(const char* text, char* output, int size);

}  // namespace xString
