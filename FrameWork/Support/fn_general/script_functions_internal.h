// The internal functions' tables: the fields of the shared application record
// that _GetAppControl reports, in the order it reports them.
#pragma once
#include <cstddef>

// How a field's value is written.
enum sl_app_field_format {
  SL_FIELD_DECIMAL,      // "%d" (bytes unsigned)
  SL_FIELD_HEX32,        // "0x%08X"
  SL_FIELD_HEX64,        // "0x%I64X": a 64-bit value, pointer or handle
  SL_FIELD_TEXT,         // the stored string
  SL_FIELD_TEXT_IF_SET,  // a string pointer, only when it is not null
  SL_FIELD_TWO_NUMBERS,  // "%d : %d" of two 32-bit numbers
};

struct sl_app_field_s {
  const char* key;
  sl_app_field_format format;
  size_t offset;
  size_t size;
};

extern const int sl_app_field_count;
// Field `index` in report order; a null key out of range.
sl_app_field_s sl_app_field(int index);
