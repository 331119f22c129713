// The output blocks of the stream filters: made ready with a first
// estimate, then grown as bytes are appended, never past the limit of
// decoded bytes per stream.
#pragma once
#include <cstdint>

class mem_object;

namespace pdf_output {

// Allocates the block (element size 1, the tag and "PDF") or grows it to
// the estimate, and empties it.
int start(mem_object* out, const char* tag, int64_t estimate);
// Room for `more` bytes behind the block's length; ERROR_OVERFLOW past
// PDF_MAX_DECODED_BYTES, or the allocation's error.
int reserve(mem_object* out, int64_t more);

}  // namespace pdf_output
