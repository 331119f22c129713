// Shared internals of the URI helpers: the scheme table and small text tests.
#pragma once

#include "FrameWork/Support/files/file_path_detail.h"

namespace file::detail {

// Scheme texts with their colons by code; ended by an empty text.
extern const char* const uri_scheme_table[];

inline bool is_uri_delimiter(char c) { return c == '/' || c == '\\'; }

// Copies at most size - 1 bytes of [text, text + length) and a NUL; false
// when the text was cut.
bool copy_bounded(const char* text, int length, char* out, int size);

// out = head followed by tail within size bytes: 0, or ERROR_OVERFLOW (or
// the appending error) when it does not fit.
int copy_then_append(const char* head, const char* tail, char* out, int size);

}  // namespace file::detail
