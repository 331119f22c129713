// The installation's values behind scripts' encrypted settings: the key used
// when a script gives an empty password and the marker put before every
// enciphered value. Both are settings, so that installations that share
// settings files can agree on them.
#pragma once

namespace settings_cipher {

constexpr int KEY_SIZE = 16;
constexpr int MARKER_SIZE = 4;

// Where the installation keeps them: hexadecimal digits (32 and 8) in the
// application's settings file.
extern const char SECTION[];
extern const char KEY_NAME[];
extern const char MARKER_NAME[];
// What an installation that sets nothing uses.
extern const unsigned char DEFAULT_KEY[KEY_SIZE];
extern const unsigned char DEFAULT_MARKER[MARKER_SIZE];

// The values in force.
void default_key(unsigned char key[KEY_SIZE]);
void check_marker(unsigned char marker[MARKER_SIZE]);

}  // namespace settings_cipher
