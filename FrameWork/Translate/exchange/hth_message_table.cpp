// The clean-up converter's messages, 7001 to 7097 of the translation
// library's string table: each opens with its kind and a bar.
#include "FrameWork/Translate/exchange/hth_messages.h"

namespace hth_messages {

const hth_message_s table[] = {
    {7001, "E|Embedded object/image \"%s\" not included in conversion. (Try locating the resource in the same folder as the Word document.)"},
    {7002, "E|Embedded object/image \"%s\" not included in because the target is untitled (no destination path)."},
    {7003, "E|Embedded object/image \"%s\" not included in because the source path could not be resolved."},
    {7004, "E|Embedded object/image omitted. Unable to determine sequencial destination name."},
    {7011, "E|Premature end of file while parsing field. Check for missing data."},
    {7012, "E|Unable to determine checkbox check state."},
    {7013, "E|Syntax error or overflow in checkbox field, check for missing data and bad checkbox setting."},
    {7014, "W|Linked item \"%s\" may be out of date."},
    {7021, "E|The MS Word field '%s' was too large for the internal buffer. Check for missing data."},
    {7022, "E|There was a structural error in the MS Word field '%s'."},
    {7023, "W|Drawing field '%s' ignored, check for formatting errors or a missing picture."},
    {7028, "W|Unknown HTML element \"%s\" ignored."},
    {7031, "A|One or more DeltaView deleted text segments have been removed from the stream (adjust options to import such text)."},
    {7041, "E|Extraneous text ignored (joined break): %s"},
    {7051, "E|Improperly formed HTML header. Unable to locate document start. Check formatting and text integrity."},
    {7052, "E|DEL tag not closed, deleted to end of file. Check for missing text."},
    {7053, "E|Bad revision coding combinations from the source document resulted in ambiguous revised text. CHECK FOR MISSING OR ADDITIONAL TEXT. Deleted: '%s'"},
    {7054, "E|Bad revision coding combinations from the source document resulted in ambiguous revised text. CHECK FOR MISSING OR ADDITIONAL TEXT. Altered: '%s'"},
    {7055, "A|One or more sections of hidden text (display: none) removed from import."},
    {7056, "E|Internal buffer overflow error, check for lost data (this is usually the result of bad incoming data)."},
    {7057, "E|Unable to find matching closing element while removing hidden text, sections of the document may be missing."},
    {7061, "E|Unexpected format/data in \"%s\" (check for missing text): %s"},
    {7062, "A|Annotation removed: %s"},
    {7063, "E|Error reading special Word Conditional Code (%s). Not structued as expected. Check for missing text."},
    {7064, "W|Inline drawing rectangle ignored. Check text placement and for missing text."},
    {7065, "W|Character not converted from %s set: %s."},
    {7066, "W|The source document contained ambiguous hyphens (soft versus discretionary) which may have been removed. Use direct import (doc/docx) to avoid this issue."},
    {7071, "E|Error 0x%08X copying image file \"%s\" to \"%s\"."},
    {7072, "E|Error 0x%08X translating image file \"%s\" to \"%s\"."},
    {7081, "W|Unable to locate row to apply widths."},
    {7082, "E|Table in Table ignored, inside table processed as block. Check document formatting."},
    {7083, "E|Failure to close in coming table structure. This indicates a serious error and may result in the loss of data."},
    {7091, "W|One or more scripts and related active content removed."},
    {7093, "W|One or more HTML 'form' controls and related content removed."},
    {7094, "E|Unexpected data or incorrectly structured data in MS Word shape.  Check for missing or extra data."},
    {7096, "E|Error reading rotated text data. Check for missing data."},
    {7097, "A|Rotated text placed inline at declaration."},
};

const int table_count = static_cast<int>(sizeof table / sizeof table[0]);

}  // namespace hth_messages
