// The names and the default values of the encrypted settings' key and check
// marker.
#include "FrameWork/Support/fn_general/script_functions_settings.h"

namespace settings_cipher {

const char SECTION[] = "Encrypted Settings";
const char KEY_NAME[] = "Default Key";
const char MARKER_NAME[] = "Check Marker";

const unsigned char DEFAULT_KEY[KEY_SIZE] = {0x5B, 0x2E, 0x91, 0xC4, 0x07, 0x6A, 0xF3, 0x38,
                                             0xD2, 0x4F, 0x86, 0x1D, 0xB9, 0x60, 0xE5, 0x7C};
const unsigned char DEFAULT_MARKER[MARKER_SIZE] = {'Q', 'V', 'S', ':'};

}  // namespace settings_cipher
