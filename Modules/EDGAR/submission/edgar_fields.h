// Field numbers of an EDGAR submission project and the element tokens of
// the submission XML that carry them. The field number is what the forms
// library, the project, the validation log and the XML writer share.
#pragma once

namespace qvxedgar_fields {

// Field numbers run from 0 to field_count - 1; -1 means no field.
constexpr int field_count = 185;

// Fields whose presence on the form decides a flag of the submission XML.
constexpr int FIELD_EMERGING = 160;
constexpr int FIELD_EX_TRANSITION = 161;

// Codes the rules look for: 8-K items 5.03 and 6.01 among a project's item
// codes, and the resecuritization asset class.
constexpr int ITEM_503 = 18;
constexpr int ITEM_601 = 24;
constexpr int ASSET_RESECURITIZATION = 14;

}  // namespace qvxedgar_fields

// The field keys by field number (the names a forms data file lists) and
// the display names that messages and logs use.
extern const char* const edgar_field_keys[qvxedgar_fields::field_count];
extern const char* const edgar_field_names[qvxedgar_fields::field_count];

// The conversions between field numbers and element tokens are members of
// qvxedgar (qvxedgar.h).
