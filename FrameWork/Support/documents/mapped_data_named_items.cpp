// The named items of a document: an item-record string pool kept with the
// document for the meta data that scripts attach to it.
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
