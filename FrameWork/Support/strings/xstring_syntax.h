// Tests run before text is written into a file of a given character set or
// into markup, or handed to the mail code: character ranges, entities,
// tags, element and attribute names, e-mail addresses and domains.
#pragma once

#include "Platform/win_types.h"

namespace xString {

// Range tests. The scan starts at *position (0 without a pointer) and moves
// it over each accepted character: 1 at the end of the text, 0 with the
// position on the first rejected character. ERROR_RANGE for a position
// outside the text.
int is_ascii(const char* text, int* position = nullptr);
int is_ascii(const wchar16* text, int* position = nullptr);
int is_ascii_characters(const char* text, int* position = nullptr);
int is_ascii_characters(const wchar16* text, int* position = nullptr);
int is_ansi(const char* text, int* position = nullptr);
int is_ansi(const wchar16* text, int* position = nullptr);
int is_ansi_characters(const char* text, int* position = nullptr);
int is_ansi_characters(const wchar16* text, int* position = nullptr);
int is_iso_8859(const char* text, int* position = nullptr);
int is_iso_8859(const wchar16* text, int* position = nullptr);
int is_iso_8859_characters(const char* text, int* position = nullptr);
int is_iso_8859_characters(const wchar16* text, int* position = nullptr);
// The reverse sense: 1 with the position on the first character that needs
// escaping as character data, 0 at the end.
int is_pcdata_required(const char* text, int* position = nullptr);
int is_pcdata_required(const wchar16* text, int* position = nullptr);

// Markup.
int has_sgml_entities(const char* text);
int is_sgml_character(const char* text);
int is_sgml_tag(const char* text);
int is_valid_sgml_character(char c);
int is_valid_sgml_start_character(char c);
int is_valid_sgml_element(const char* text);
int is_valid_sgml_attribute(const char* text);

// Addresses.
int is_valid_email_address_syntax(const char* text);
int is_valid_domain_syntax(const char* text);
// Every address of a list separated by ',' or ';' is valid. The first bad
// one is copied into `output` (when given; it must hold 255 bytes).
// ERROR_RANGE for an item longer than 254 characters.
int is_valid_email_address_syntax_list(const char* text, char* output);

}  // namespace xString
