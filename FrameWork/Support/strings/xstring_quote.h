// Strings put into and taken out of double quotes, with backslash escapes for
// the quote and the backslash, as scripts and settings texts write them.
#pragma once

namespace xString {

// 1 when the text holds a double quote, else 0.
int is_quote_encapsulation_required(const char* text);

// Removes a leading and a trailing double quote in place (two characters at
// least); 0, or ERROR_EOD and no change.
int quotes_remove_encapsulation(char* text);

// Writes source in double quotes with " and \ escaped. A null destination
// works in place (the source's buffer; at most 4096 bytes). size 0 means
// 4096. The quoted length, or ERROR_OVERFLOW (output ended where it stopped;
// in place nothing changes).
int string_to_quoted_string(char* source, char* destination, int size);

// The reverse: a source starting with a double quote is unescaped and its
// closing quote removed; other sources are copied. A null destination works
// in place. size 0 means 4096. The length; ERROR_OVERFLOW when cut;
// ERROR_SYNTAX ORed with the length when the closing quote is missing.
int quoted_string_to_string(char* source, char* destination, int size);

}  // namespace xString
