// The string table of the EDGAR file checks: the message texts by id, as
// the users of EDGAR know them.
#include <cstddef>

#include "FrameWork/Tools/edgar/edgar_validate.h"

namespace {

// Pairs a message id with its printf format. The conversions in the text are a contract with the
// callers: write, error_at and warning_at hand their variable arguments straight to vformat, so a
// changed %s or %d needs the same change at each call.
struct edgar_message {
  int id;
  const char* text;
};

constexpr edgar_message edgar_messages[] = {
    {1001, "Value for \"%s\" is invalid. \"%s\" %s"},
    {1002, "Value for \"%s\" is invalid. \"%s\" can only be %d characters."},
    {1004, "Value for \"%s\" is invalid. Character '%c' is not allowed."},
    {1010, "Line %d is too long. (%d maximum)"},
    {1011, "Character '%c', value %d, is invalid. (Line %d, Character %d)"},
    {1012, "Tab characters will be ignored by EDGAR. (Line %d)"},
    {1013, "More than one \"%s\" found within a \"%s\" block."},
    {1014, "\"%s\" cannot be inside a \"%s\" block."},
    {1015, "\"%s\" can only be inside a \"%s\" block."},
    {1016, "No ending \"%s\" found."},
    {1017, "Ending \"%s\" found without matching opening. (Line %d)"},
    {1018, "%s (Line %d)"},
    {1019, "\"TABLE\" block should contain at least two \"S\" and/or \"C\" tags. (Line %d)"},
    {1020, "Non-EDGAR tag \"%s\" found (Line %d)"},
    {1021, "Improperly formatted \"%s\" tag found (Line %d)"},
    {1022, "File contains UNICODE characters.  UNICODE is not accepted by EDGAR."},
    {1023, "Stub/Column line should only have <S> and <C> tags.  (Line %d)"},
    {1024, "File encoding can only be ASCII, current is UNICODE, open the file and 'save as' to overwrite and change "
           "the encoding"},
    {1025, "File contains a link to a URI.  PDFs for EDGAR should not contain external links."},
    {1026, "File contains a link to an external file.  PDFs for EDGAR should not contain external links."},
    {1027, "File contains embedded multimedia.  PDFs for EDGAR should not contain active content."},
    {1028, "File contains Java script.  PDFs for EDGAR should not contain active content."},
    {1029, "File contains a submittable form.  PDFs for EDGAR should not contain external links."},
    {1030, "File does not contain any textual data.  Some EDGAR forms require PDFs to contain non-image data."},
    {1032, "File could not be parsed. PDF version may be newer than 1.7 or file may be corrupt.  File validation is "
           "incomplete."},
    {1033, "File is encrypted to prevent viewing.  Encrypted PDFs are not accepted by EDGAR."},
    {1034, "File is encrypted to prevent editing.  Encrypted PDFs are not accepted by EDGAR"},
    {1035, "File contains interactive form data.  PDFs for EDGAR should not contain forms."},
    {1036, "File contains named object (\"%s\") that may be flagged as active content (SEC treats 'EF' as Embedded "
           "File)."},
    {1038, "File uses camera settings to orient image. Not all viewers/browsers support rotating images based on "
           "camera information."},
    {1040, "|I||Validation canceled."},
};

// The reasons a value check gives in message 1001, by edgar_reason.
constexpr const char* edgar_reasons[] = {
    "must begin with an uppercase letter and contain only digits, underscores, hyphens, and uppercase letters.",
    "must contain only digits, underscores, hyphens, and uppercase letters.",
    "must be 8 characters.",
    "must contain one digit and one special character (@, #, $, or *).",
    "must be 10 digits.",
    "must contain only digits.",
};

}  // namespace

// Picks the text by position, so the strings must stay in the order of the reason numbers. With
// six strings, 0 to 5 are valid; other numbers give an empty string, not null, which keeps the
// result fit for the %s of message 1001.
const char* edgar_validate::reason_text(int reason) {
  return reason >= 0 && reason < static_cast<int>(sizeof edgar_reasons / sizeof edgar_reasons[0])
             ? edgar_reasons[reason]
             : "";
}

// Returns a pointer to a string literal, which callers may keep and must not free. An unknown id
// gives null: write turns that into ERROR_PARAMETER, while error_at, warning_at and fail_value
// format the result directly, so the ids they use must have a row in the table.
const char* edgar_validate::message_text(int id) {
  for (const edgar_message& m : edgar_messages)
    if (m.id == id) return m.text;
  return nullptr;
}
