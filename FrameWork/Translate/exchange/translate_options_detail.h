// Shared inside the translation front end: the stored option sets and the
// field descriptions that the parameter-string keywords and the settings
// keys are read through.
#pragma once
#include <cstddef>
#include <cstdint>

#include "FrameWork/Translate/exchange/translate_options.h"

namespace translate_detail {

// The process's current sets, built with their defaults on first use.
struct stored_sets_s {
  hth_options_s hth;
  mth_options_s mth;
  tth_options_s tth;
  rpi_options_s rpi;
  ppi_options_s ppi;
  pth_options_s pth;
  eii_options_s eii;
};
stored_sets_s& stored();

// The defaults of the kinds without a public defaults operation; the RPI
// defaults leave insert_headers_and_footers alone.
void set_rpi_defaults(rpi_options_s* options);
void set_ppi_defaults(ppi_options_s* options);
void set_pth_defaults(pth_options_s* options);
void set_eii_defaults(eii_options_s* options);

// How a field is read and written.
enum field_kind {
  fk_flag,     // true/false words or a decimal number
  fk_int,      // decimal
  fk_word,     // packed measure or file-type code ("0x..." hexadecimal, decimal, or CSS text)
  fk_text,     // zero-terminated text; size is the field's capacity
  fk_css,      // packed measure kept as CSS text in the settings
  fk_fsr,      // the font-size bands
  fk_u16,      // the low 16 bits of a decimal
  fk_upgrade,  // translate_options::upgrade_flags
};

// One keyword of a parameter-string parser.
struct option_keyword_s {
  const char* keyword;
  field_kind kind;
  size_t offset;
  int size;  // text capacity in bytes
};

// The keyword tables, in record order, ended by a null keyword (made on
// first use).
const option_keyword_s* hth_keywords();
const option_keyword_s* mth_keywords();
const option_keyword_s* tth_keywords();

// Which stored set a settings key belongs to.
enum option_set_kind { set_module, set_hth, set_mth, set_tth, set_rpi, set_ppi, set_pth };

// One key of section "Translate-Import"; text keys carry the longest text
// read (the field may be larger).
struct settings_key_s {
  const char* key;
  option_set_kind set;
  field_kind kind;
  size_t offset;
  int limit;
};
constexpr int SETTINGS_KEY_COUNT = 97;
// The SETTINGS_KEY_COUNT keys in the order they are written (made on first use).
const settings_key_s* settings_keys();

// Readers shared by the two tables: true when the text held a value of the
// kind (the field is then written), false when it is left alone.
bool read_decimal(const char* text, int32_t* value);
bool read_word(const char* text, uint32_t* value);
bool read_hex(const char* text, uint32_t* value);
bool read_css_measure(const char* text, uint32_t* value);
void copy_cut(char* field, int capacity, const char* text);

}  // namespace translate_detail
