#include "Modules/EDGAR/shell/libraries/block_container.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

namespace block_container {

int encode(const std::string& text, const _hash_key* key, std::string* blocks) {
  blocks->clear();
  if (text.empty()) return 0;
  // The NUL after the text travels in the last chunk when it fits there.
  const size_t chunks = (text.size() + CHUNK_SIZE - 1) / CHUNK_SIZE;
  blocks->resize(chunks * BLOCK_SIZE);
  unsigned char chunk[BLOCK_SIZE];
  for (size_t n = 0; n < chunks; ++n) {
    const size_t from = n * CHUNK_SIZE;
    const size_t take = std::min<size_t>(CHUNK_SIZE, text.size() - from);
    std::memset(chunk, 0, sizeof chunk);
    std::memcpy(chunk, text.data() + from, take);
    int length = CHUNK_SIZE;
    const int code = pass_hash::encode(chunk, &length, reinterpret_cast<unsigned char*>(blocks->data()) + n * BLOCK_SIZE, key);
    if (code < 0) {
      blocks->clear();
      return code;
    }
    if (length != BLOCK_SIZE) {
      blocks->clear();
      return ERROR_CONDITION;
    }
  }
  return 0;
}

int decode(const char* blocks, size_t size, const _hash_key* key, std::string* text) {
  text->clear();
  const size_t count = size / BLOCK_SIZE;
  text->reserve(count * CHUNK_SIZE);
  unsigned char block[BLOCK_SIZE];
  for (size_t n = 0; n < count; ++n) {
    std::memcpy(block, blocks + n * BLOCK_SIZE, BLOCK_SIZE);
    int length = BLOCK_SIZE;
    const int code = pass_hash::decode(block, &length, nullptr, key);
    if (code < 0 || length < 0 || length > BLOCK_SIZE) {
      text->clear();
      return code < 0 ? code : ERROR_SYNTAX;
    }
    text->append(reinterpret_cast<const char*>(block), static_cast<size_t>(length));
  }
  const size_t end = text->find('\0');
  if (end != std::string::npos) text->resize(end);
  return 0;
}

}  // namespace block_container
