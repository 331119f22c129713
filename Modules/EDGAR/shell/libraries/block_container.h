// The block container of the reference libraries' data files: the text cut
// into chunks of 4092 bytes, each encoded under the library key into a block
// of 4096 bytes, the blocks one after another.
#pragma once
#include <cstddef>
#include <string>

#include "FrameWork/Support/filetypes/pass_hash.h"

namespace block_container {

constexpr int CHUNK_SIZE = 4092;
constexpr int BLOCK_SIZE = 4096;

// The blocks of `text`. The last chunk carries the rest of the text, its
// terminating NUL when there is room, and filler; an empty text gives no
// blocks at all.
int encode(const std::string& text, const _hash_key* key, std::string* blocks);

// The text of the blocks up to its first NUL (or the end). Bytes after the
// last whole block are ignored; a block that does not decode fails the
// whole read (ERROR_SYNTAX) and leaves `text` empty.
int decode(const char* blocks, size_t size, const _hash_key* key, std::string* text);

}  // namespace block_container
