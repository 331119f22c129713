// The texts of the JSON reader: the progress line and the messages of the
// object-notation path look-up (printf formats with one %s where named).
#pragma once

namespace json_messages {

extern const char* const parsing;
extern const char* const notation_reference;
extern const char* const object_empty;
extern const char* const not_an_object;
extern const char* const key_undefined;
extern const char* const not_array_or_object;
extern const char* const not_a_number;
extern const char* const invalid_index;
extern const char* const index_out_of_bounds;
extern const char* const expected_bracket;
extern const char* const unexpected_identifier;

}  // namespace json_messages
