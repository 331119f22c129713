// The keys of the EDGAR settings text, how each value is read and written,
// and which field of the settings block it fills.
#pragma once
#include <cstddef>
#include <cstdint>

enum option_kind : uint8_t {
  OPT_INT,        // decimal, as the C conversion reads it
  OPT_SWITCH,     // "1", "true", "on" give 1
  OPT_TEXT,       // copied, cut to the field
  OPT_PROTECTED,  // "enc:" and Base64, or plain
  OPT_LEGACY,     // CIK, CCC, Password: Base64 without prefix unless of a plain length
  OPT_QSS_MODE,
  OPT_RATE_MODE,
  OPT_BETA,
  OPT_FLAGS,
  OPT_CLEAR_MODE,
};

// What a read credential must be.
enum option_check : uint8_t { CHECK_NONE, CHECK_ASCII, CHECK_AT_SIGN };

struct option_key_s {
  const char* name;
  option_kind kind;
  option_check check;
  size_t offset;  // into qvxedgar_pref_s (unused for flags, clear mode, beta)
  size_t size;    // the field's width (texts) or 4 (integers)
};

// The keys of section "qvxedgar", ended by a row with a null name.
extern const option_key_s option_keys[];
// The older names read in their place ("... Default ...").
struct option_alias_s {
  const char* alias;
  const char* name;
};
extern const option_alias_s option_aliases[];

// A key by name (case ignored) or alias; null when neither.
const option_key_s* find_option_key(const char* name);
