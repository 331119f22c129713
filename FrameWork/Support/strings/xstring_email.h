// E-mail addresses out of display forms such as "Name <user@host>".
#pragma once

namespace xString {

// The characters between the first '<' and the first '>' when a '>' follows
// the '<'; otherwise the whole text. out must hold the text. Always 0.
int email_from_named_email(const char* text, char* out);

}  // namespace xString
