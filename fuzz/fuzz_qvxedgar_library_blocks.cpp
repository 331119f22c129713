// Fuzzes the block container of the library data files: any bytes read as
// blocks give at most 4092 bytes of text a whole block, and any text (the
// input itself) written as blocks reads back up to its first NUL.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_require.h"
#include "Modules/EDGAR/shell/libraries/block_container.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  _hash_key key = {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6}};
  std::string text;
  const char* bytes = reinterpret_cast<const char*>(data);
  if (block_container::decode(bytes, size, &key, &text) == 0)
    require(text.size() <= size / block_container::BLOCK_SIZE * block_container::CHUNK_SIZE);
  const std::string original(bytes, size);
  std::string blocks;
  require(block_container::encode(original, &key, &blocks) == 0);
  require(blocks.size() % block_container::BLOCK_SIZE == 0);
  std::string back;
  require(block_container::decode(blocks.data(), blocks.size(), &key, &back) == 0);
  require(back == original.substr(0, original.find('\0')));
  return 0;
}
