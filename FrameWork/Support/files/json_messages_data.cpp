// The texts of the JSON reader, as the user sees them.
#include "FrameWork/Support/files/json_messages.h"

namespace json_messages {

// A const at namespace scope has internal linkage unless an earlier declaration says extern, so
// including the header above is what lets other sources link to these texts.
const char* const parsing = "Parsing JSON...";
const char* const notation_reference =
    "JS notation reference \"obj\". Examples: \"obj.key\", \"obj[0]\", \"obj.a[1]\"";
const char* const object_empty = "Object is empty.";
// Keep at most one %s in a format: the path look-up fills in the first one only.
const char* const not_an_object = "\"%s\" is not an object.";
const char* const key_undefined = "Key name \"%s\" undefined.";
const char* const not_array_or_object = "\"%s\" is not an array or object.";
const char* const not_a_number = "Could not convert \"%s\" to number.";
const char* const invalid_index = "Invalid array index \"%s\".";
const char* const index_out_of_bounds = "Array index out of bounds (%s).";
const char* const expected_bracket = "Expected ']' got %s.";
const char* const unexpected_identifier = "\"%s\" Unexpected identifier.";

}  // namespace json_messages
