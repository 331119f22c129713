// Field numbers of an EDGAR submission project and the element tokens of
// the submission XML that carry them. The field number is what the forms
// library, the project, the validation log and the XML writer share.
#pragma once

namespace qvxedgar_fields {

// Field numbers run from 0 to field_count - 1; -1 means no field.
constexpr int field_count = 185;

}  // namespace qvxedgar_fields

// The field keys by field number (the names a forms data file lists) and
// the display names that messages and logs use.
extern const char* const edgar_field_keys[qvxedgar_fields::field_count];
extern const char* const edgar_field_names[qvxedgar_fields::field_count];

class qvxedgar {
public:
  // The element token, parent token (0 when none) and repetition index
  // (-1 when none) of a field. 0, or ERROR_EOD when the field has no
  // element; the outputs are then 0, 0 and -1.
  static int field_to_token(int field, unsigned long* token, unsigned long* parent, int* index);

  // The field of an element token seen under a parent element with a
  // repetition index. 0, or ERROR_EOD (with *field -1) when the
  // combination names no field.
  static int token_to_field(unsigned long token, unsigned long parent, int index, int* field);
};
