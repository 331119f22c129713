// The named items of a document: an item-record string pool kept with the
// document for the meta data that scripts attach to it; and the copies an
// owner keeps with the document (such as a name of its own).
#include <cstring>
#include <new>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

int mapped_data::make_named_item_pool() {
  if (named_items) return 0;
  auto pool = std::make_unique<xStringPool>();
  int result = pool->item_initialize_pool(0);
  if (result < 0) return result;
  named_items = std::move(pool);
  return 0;
}

char* mapped_data::keep_caller_copy(int slot, const void* data, int size) {
  if (data == nullptr || size < 0) return nullptr;
  const size_t bytes = size == 0 ? std::strlen(static_cast<const char*>(data)) + 1 : static_cast<size_t>(size);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[bytes + 1]());
  if (!copy) return nullptr;
  std::memcpy(copy.get(), data, bytes);
  caller_copies[slot].push_back(std::move(copy));
  return caller_copies[slot].back().get();
}

char* mapped_data::caller_local_alloc_data_a(const void* data, int size) { return keep_caller_copy(0, data, size); }
char* mapped_data::caller_local_alloc_data_b(const void* data, int size) { return keep_caller_copy(1, data, size); }
