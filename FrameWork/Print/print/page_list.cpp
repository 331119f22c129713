// Page lists of the print contract over memory descriptors.
#include "FrameWork/Print/print/page_list.h"

#include "FrameWork/Support/core/result_codes.h"

namespace page_list {

print_page_s* pages(mem_acd_s* list, int* count) {
  if (!list || !mem::is_allocated(list) || list->used <= 0) {
    *count = 0;
    return nullptr;
  }
  *count = list->used;
  return static_cast<print_page_s*>(list->pointer);
}

int clear(mem_acd_s* list) {
  if (!list) return ERROR_PARAMETER;
  if (mem::is_allocated(list)) {
    list->used = 0;
    return 0;
  }
  const int result = mem::alloc(list, sizeof(print_page_s), "PAC", "Print", 64, 0);
  if (result < 0) return result;
  list->used = 0;
  return 0;
}

int append(mem_acd_s* list, const print_page_s& page) {
  if (!list) return ERROR_PARAMETER;
  if (!mem::is_allocated(list)) {
    const int result = clear(list);
    if (result < 0) return result;
  }
  if (list->used >= list->allocated) {
    const int result = mem::realloc(list, list->allocated * 2 + 16);
    if (result < 0) return result;
  }
  static_cast<print_page_s*>(list->pointer)[list->used++] = page;
  return 0;
}

void release(mem_acd_s* list) {
  if (list && mem::is_allocated(list)) mem::release(list);
}

}  // namespace page_list
