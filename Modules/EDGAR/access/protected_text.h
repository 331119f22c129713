// The "enc:" form of credentials in settings text and in the API cache: the
// reversible password encoding under its default key, then one line of
// Base64. Peers read this form, so it stays as it is.
#pragma once
#include <string>

namespace edgar_protect {

// The Base64 text of the encoded secret (no prefix, no line end); false
// when the encoding fails.
bool protect_text(const std::string& plain, std::string* base64);
// The secret of a Base64 text; false when the text is not Base64 or
// decodes to fewer than 4 bytes, or the encoding does not reverse.
bool unprotect_text(const std::string& base64, std::string* plain);
// Overwrites a string's bytes before it is released.
void wipe_text(std::string* text);

}  // namespace edgar_protect
