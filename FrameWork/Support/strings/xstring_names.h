// Address and name data of business documents: address lines brought to a
// conventional capitalisation, mailing addresses and state/postal pairs
// split, serial names counted on, and person names split.
#pragma once

// A mailing address in its parts: each pointer is a NUL-terminated piece of
// buf, or an empty string there.
struct mailing_address_s {
  char* line_1;
  char* line_2;
  char* city;
  char* state;
  char* postal;
  char* country;  // always empty
  char buf[256];
};

namespace xString {


// Capitalisation of an address line (at most 255 characters) in place:
// with flag nonzero every word and ordinal ("2nd") is capitalised; with 0
// only words the lists and dictionaries know. Always 0.
int conform_address_string(char* line, int flag);

// Splits lines (CR) or comma parts: three parts are line 1, city and
// "state postal"; four add line 2; two, five or six leave every field empty
// (0). ERROR_SYNTAX for one part or a last part without a word space;
// ERROR_OVERFLOW for seven parts or more than 255 characters.
int crack_mailing_address(const char* address, mailing_address_s* record);

// Splits at the last word space: the position of that space, or
// ERROR_SYNTAX. state may be null; postal is required.
int crack_state_zip(const char* text, char* state, char* postal);

// Adds amount to the trailing number of name (1 to 10 digits, name below
// 256 characters), kept zero-padded to its width, into destination (null:
// in place). 0 or ERROR_SOFT.
int serial_name_adjust(char* name, char* destination, int amount);
// The text before the trailing digits and the digits; the position where
// the digits begin, or ERROR_SOFT.
int serial_name_get_components(const char* name, char* prefix, char* digits);

// First and last name into buffers of 1024 bytes (emptied first); company
// names go whole to the last name. 0, or ERROR_EOD for a name of more than
// 1023 characters.
int split_person_name(const char* name, char* first, char* last);

}  // namespace xString
