// Taking one value of the settings text into the settings block, shared by
// the application's text and a project's override.
#pragma once
#include <string>

#include "Modules/EDGAR/shell/option_keys.h"

namespace settings_values {

// The state of one reading: whether the credential reset already ran.
struct reading_s {
  bool allow_reset = true;
  bool reset_done = false;
};

enum take_result { TAKEN, LEFT_ALONE, NOT_DECODED };

// Stores `value` of `key`; NOT_DECODED when a protected value does not
// decode (the field keeps its value), LEFT_ALONE for an empty credential.
take_result take(const option_key_s& key, const std::string& value, reading_s* reading);

// The protected form of a field for the settings text.
bool protect(const option_key_s& key, const char* plain, std::string* text);

// The field of a key in the settings block.
char* text_field(const option_key_s& key);
int32_t* int_field(const option_key_s& key);

}  // namespace settings_values
