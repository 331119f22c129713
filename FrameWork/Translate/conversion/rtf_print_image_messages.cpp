// The messages of the RTF-to-print-image conversion (5000 to 5101), each
// beginning with its kind letter and a bar.
#include "FrameWork/Translate/conversion/rtf_print_image_messages.h"

#include <algorithm>
#include <iterator>

namespace {

// Maps a message id to its fixed English text through a constant table searched by binary search.
// The table is built at compile time and never written, so lookups share no changing state and
// need no setup call. The function hands out a pointer to a string literal, which stays valid for
// the whole run and must not be freed. Placeholders come back unfilled, so putting in the values
// is left to whoever uses the text.
struct rpi_message_text_s {
  // The search key. Rows must stay in ascending id order, which nothing checks: a row 5003 added
  // after 5101 would not be found, because the search stops at 5004 and reports a miss. Gaps in
  // the numbering are fine.
  int id;
  // A printf-style format whose placeholders fix the number, order and types of the arguments:
  // 5062 takes a string and then an integer shown in hex, 5052 a single integer, 5004 none.
  // Rewording a text must keep them in step with the values supplied for that id.
  const char* text;
};

// Sorted by id.
constexpr rpi_message_text_s rpi_message_texts[] = {
    {5000, "W|A syntax error or unknown control word on RTF stream (\"%s\" code %04X) could result in formatting errors. Contact technical support."},
    {5001, "W|A syntax error was detected in source -- the phrase \"%s\" was split and corrected. The result of the conversion may not conform to the original document."},
    {5002, "W|A syntax error was detected in source -- the character code was formatted incorrectly and corrected. The result of the conversion may not conform to the original document."},
    {5004, "I|PowerPoint scheme detected, auto page breaks for each slide will be added."},
    {5006, "W|A negative left indent or margin release could not be translated. This could result in formatting errors."},
    {5007, "I|No longer reporting negative left indent warnings."},
    {5011, "W|Could not match the incoming document color to a standard color."},
    {5012, "W|There is an invalid color index specified in source document."},
    {5013, "W|The left and right indents result in zero width. This could result in formatting errors."},
    {5014, "W|The vertical space (the space before/after block) is out of range. This could result in formatting errors."},
    {5021, "E|Too many columns were found in the table (maximum of %d). Text will be dropped."},
    {5022, "W|Nesting table positions have been ignored within this document. This could result in formatting errors."},
    {5023, "E|Vertical cell merging is not supported. Text may be formatted incorrectly."},
    {5024, "E|The text \"%s\" has been overwritten. Try to expand scaling."},
    {5031, "W|Automatic date/time has been inserted as the current time. It will not match the original document."},
    {5033, "W|Automatic page numbers will not match the original document."},
    {5034, "W|Automatic section numbers will not match the original document."},
    {5041, "E|Unknown field: \"%s\". The result of the conversion may not conform to the original document or data may be lost."},
    {5042, "E|Field \"%s\" was ignored. The result of the conversion may not conform to the original document or data may be lost."},
    {5043, "E|Imported object \"%s\" was ignored. Text or graphic may be omitted."},
    {5044, "E|Merged data object \"%s\" was ignored. The result of the conversion may not conform to the original document or data may be lost."},
    {5045, "E|Imported picture object \"%s\" was ignored. The result of the conversion may not conform to the original document or data may be lost."},
    {5046, "E|Included text from an external file was ignored. Import file \"%s\" separately."},
    {5047, "E|Linked object/class from file \"%s\" was ignored. The result of the conversion may not conform to the original document or data may be lost."},
    {5048, "E|A syntax error or unexpected data in field type \"%s\" was found. The result of the conversion may not conform to the original document or data may be lost."},
    {5049, "E|The field \"%s\" is dirty or needs to be calculated. The result of the conversion may not conform to the original document or data may be lost."},
    {5050, "A|Merged data for field name \"%s\" inserted as presented by source file: %s"},
    {5051, "E|Merged data for field name \"%s\" appears to not be merged."},
    {5052, "E|Unknown state (%d) for field FORMCHECKBOX. Check set to '[?]'"},
    {5061, "W|Unknown symbol field switch \"%s\". The result of the conversion may not conform to the original document or data may be lost."},
    {5062, "W|No symbol table was available for \"%s\". The specific character U+%04X may not have been converted correctly."},
    {5063, "W|Symbol character %s was poorly translated."},
    {5064, "W|Symbol character %s was not translated."},
    {5071, "W|Picture \"%s\" was omitted from output."},
    {5076, "E|Error in processing list text. The result of the conversion may not conform to the original document or data may be lost."},
    {5080, "W|Text box has been placed in stream, the result of the conversion may not conform to the original document."},
    {5090, "W|Character %s was poorly translated."},
    {5091, "E|Character %s was not translated."},
    {5092, "E|No character set translation table for font %s."},
    {5101, "E|Right to Left text processing not supported. The conversion will not conform to the original document."},
};

}  // namespace

namespace rpi_messages {

// Null is an ordinary answer for an unlisted id, so check the result before reading the kind
// letter or formatting with it.
const char* text(int id) {
  // One past the last row; the search also returns this when the id is greater than every id
  // listed.
  const auto* end = std::end(rpi_message_texts);
  // Finds the first row whose id is not less than the one asked for, which need not be an exact
  // match: 5003 lands on the row for 5004.
  const auto* found = std::lower_bound(std::begin(rpi_message_texts), end, id,
                                       [](const rpi_message_text_s& entry, int key) { return entry.id < key; });
  // The end test must come first, since for 5200 there is no row to read. The equality test then
  // turns a near hit into null, so 5003 does not return the text of 5004.
  return found != end && found->id == id ? found->text : nullptr;
}

}  // namespace rpi_messages
