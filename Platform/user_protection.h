// The per-user protection of the secrets the system keeps for its user
// (server and upload passwords): AES-256-GCM under a random key kept in a
// file of mode 0600 in the user's configuration folder. A protected value
// is text: a marker, then Base64 of the nonce, the cipher text and the tag.
#pragma once
#include <string>

namespace platform {

// The marker that begins every protected value.
constexpr const char* PROTECTED_SECRET_MARKER = "QVXP1:";

// The secret protected for this user; false (with the last error set) when
// the key or the cipher cannot be had.
bool protect_secret(const std::string& secret, std::string* sealed);
// 1 with the secret of a protected value, 0 for a text that is not one (a
// clear value: `secret` gets the text itself), -1 when a protected value
// does not open with this user's key (another user's, or damaged).
int unprotect_secret(const std::string& text, std::string* secret);
bool is_protected_secret(const std::string& text);

// The key file (tests point it elsewhere; empty goes back to the default,
// "cadrel-protection.key" in the configuration folder).
void set_protection_key_file(const std::string& path);
std::string protection_key_file();

}  // namespace platform
