// ds_text_pool: the sheet's block store of texts.
#include "FrameWork/Support/documents/data_sheet_text_pool.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/Support/core/result_codes.h"

namespace {
// Caps the doubling of block_size; a single longer text still gets a block of its own size.
constexpr int64_t LARGEST_BLOCK = 16 << 20;
constexpr int64_t POOL_LIMIT = 0x3FFFFFFF;  // offsets stay below the basis bit
}  // namespace

int ds_text_pool::init(int size) {
  blocks.clear();
  total = 0;
  block_size = std::max<int64_t>(size, 65536);
  // Takes 3 bytes at offset 0, two dashes and the closing zero, which is the 3 that reset() keeps.
  char* zero = store("--", 2);
  return zero != nullptr ? 0 : ERROR_MEMORY;
}

void ds_text_pool::reset() {
  if (blocks.empty()) return;
  blocks.resize(1);
  blocks[0].used = 3;
  total = 3;
}

char* ds_text_pool::store(const char* text, int length, int* offset) {
  if (length < 0) return nullptr;
  int64_t need = int64_t(length) + 1;
  if (total + need > POOL_LIMIT) return nullptr;
  // A text is never split: if it doesn't fit whole, the tail of the last block stays unused and
  // isn't counted in total.
  if (blocks.empty() || blocks.back().size - blocks.back().used < need) {
    int64_t size = std::max(block_size, need);
    char* data = new (std::nothrow) char[size];
    if (data == nullptr) return nullptr;
    blocks.push_back(block{std::unique_ptr<char[]>(data), total, size, 0});
    // Blocks double up to a limit, so that a large sheet has few of them.
    block_size = std::min(block_size * 2, LARGEST_BLOCK);
  }
  block& b = blocks.back();
  char* copy = b.data.get() + b.used;
  // Copying nothing for length 0 lets text be null there; the result is then an empty string with
  // its own offset.
  if (length > 0) std::memmove(copy, text, length);
  copy[length] = 0;
  if (offset != nullptr) *offset = static_cast<int>(b.start + b.used);
  b.used += need;
  // A new block starts at the running total, so offsets stay contiguous.
  total = b.start + b.used;
  return copy;
}

const ds_text_pool::block* ds_text_pool::find(const char* address) const {
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    const char* base = it->data.get();
    // Tests against used, not size, so an address in a block's unfilled tail counts as outside the
    // pool.
    if (address >= base && address < base + it->used) return &*it;
  }
  return nullptr;
}

bool ds_text_pool::contains(const char* address) const { return address != nullptr && find(address) != nullptr; }

int64_t ds_text_pool::offset_of(const char* address) const {
  const block* b = address != nullptr ? find(address) : nullptr;
  return b != nullptr ? b->start + (address - b->data.get()) : -1;
}

char* ds_text_pool::at(int64_t offset) const {
  if (offset < 0 || offset >= total) return nullptr;
  // Finds the first block that starts past the offset, then steps back one. With blocks starting
  // at 0 and 65000, offset 65010 gives byte 10 of the second.
  auto it = std::upper_bound(blocks.begin(), blocks.end(), offset,
                             [](int64_t o, const block& b) { return o < b.start; });
  if (it == blocks.begin()) return nullptr;
  --it;
  if (offset - it->start >= it->used) return nullptr;
  return it->data.get() + (offset - it->start);
}

int64_t ds_text_pool::capacity() const {
  int64_t c = 0;
  for (const block& b : blocks) c += b.size;
  return c;
}

int ds_text_pool::clone_from(const ds_text_pool& source) {
  // Built aside, so that running out of memory leaves this pool as it was. Starts are copied too,
  // which keeps each offset equal in both pools.
  std::vector<block> copy;
  for (const block& b : source.blocks) {
    char* data = new (std::nothrow) char[b.size];
    if (data == nullptr) return ERROR_MEMORY;
    std::memcpy(data, b.data.get(), b.used);
    copy.push_back(block{std::unique_ptr<char[]>(data), b.start, b.size, b.used});
  }
  blocks = std::move(copy);
  total = source.total;
  block_size = source.block_size;
  return 0;
}

// Goes through the shared offset, so it holds for texts stored before clone_from; an address
// outside the source gives null.
char* ds_text_pool::rebase(const ds_text_pool& source, const char* address) const {
  int64_t offset = source.offset_of(address);
  return offset >= 0 ? at(offset) : nullptr;
}
