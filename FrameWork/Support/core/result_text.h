// Result codes as text: the formatted code that logs and scripts print, the
// texts of Windows and remote-service errors, and codes written as tokens.
#pragma once

namespace support {

// The output of translate_formatted_error_code needs this many bytes; that
// of translate_windows_error 280.
constexpr int RESULT_TEXT_SIZE = 512;
constexpr int WINDOWS_ERROR_TEXT_SIZE = 280;

// The code's class name (with its description in the long form) and
// " %08X (%d)" with the code and its low 16 bits. Always 0 (ERROR_PARAMETER
// only for a null output).
int translate_formatted_error_code(int code, char* out, int short_form);
// The text of the Windows or remote-service error in the code's low bits,
// with " (code %d)" unless bare. Always 0 (ERROR_PARAMETER for a null output).
int translate_windows_error(int code, char* out, int bare);
// ORs the values of the token names and unsigned numbers of the text (words
// "|" are skipped) into *code: 0, or ERROR_SYNTAX | the position of the
// first unknown word, *code still holding the known words.
int translate_error_tokens(const char* text, int* code);

}  // namespace support
