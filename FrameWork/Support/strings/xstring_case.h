// Letter case of whole texts (Windows-1252 by our own table, UTF-8 and
// UTF-16), initial capitals and titles; never the process locale.
#pragma once

namespace xString {

// Upper-cases the first letter of the text and every letter after white
// space, lower-cases every other letter. Output null means in place; 0.
int initial_caps(const char* text, char* output);
int initial_caps(char* text);

// Capitalises the first letter of each word: a letter is upper-cased when no
// letter came since the start or the last white space, other characters
// leave that state alone. Output null means in place; 0.
int title(const char* text, char* output);

// Case of a whole text in place. 8-bit: Windows-1252 by our own table, or
// UTF-8 when utf_8 is set (ERROR_MEMORY without room to convert). 0.
int make_lower_case(char* text, int utf_8 = 0);
int make_upper_case(char* text, int utf_8 = 0);
int make_lower_case(char16_t* text);
int make_upper_case(char16_t* text);

// One character's case: Windows-1252 letters (ASCII, Latin-1, S/Z/OE with
// caron, Y with diaeresis), and for UTF-16 also Latin Extended-A, Greek and
// Cyrillic. Other characters come back unchanged.
unsigned char ansi_lower(unsigned char c);
unsigned char ansi_upper(unsigned char c);
char16_t unicode_lower(char16_t c);
char16_t unicode_upper(char16_t c);

}  // namespace xString
