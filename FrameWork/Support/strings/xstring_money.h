// Money strings: amounts such as "$1,234.50" turned into plain number texts,
// and number texts cut to their significant decimals.
#pragma once

namespace xString {

// The text without its '$' and ',' characters; out null: in place. 0;
// ERROR_SYNTAX when any character but digits and '.' is left (out is then
// left as it was); ERROR_PARAMETER for a null text.
int money_to_number(char* text, char* out);

// Trailing zeros after a '.' removed, and the '.' when nothing follows it
// (12.500 is 12.5, 12.00 is 12); a text without '.' is copied unchanged;
// out null: in place. 0; ERROR_PARAMETER for a null text.
int money_remove_trailing_zeros(char* text, char* out);

}  // namespace xString
