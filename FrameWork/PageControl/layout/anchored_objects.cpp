// The objects anchored at a document position: the attribute word of a
// character names the first, the same-position links of the index entries
// the others.
#include <new>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

constexpr uint32_t ANCHOR_FLAG = 0x80000000u;
constexpr uint32_t ANCHOR_INDEX_MASK = 0x007FFFFFu;
constexpr int32_t ANCHOR_MAX_POSITION = 0xFFFFE;

}  // namespace

int compose::get_objects_at_position(ro_header_s* out, int32_t* count, int32_t position, int32_t line) {
  if (out == nullptr || count == nullptr || document == nullptr) return ERROR_CONDITION;
  const int32_t wanted = *count;
  *count = 0;
  auto_mutex hold(&lock);
  if (position < 0 || position > ANCHOR_MAX_POSITION || line < 0 || line >= document->get_total_lines())
    return ERROR_CONDITION;
  // The line is read again only when it is another one.
  if (line != anchor_line || document != anchor_document) {
    // Boxes stamped into a line not written back yet are read as written.
    int flushed = stamp_flush();
    if (flushed < 0) return flushed;
    anchor_line = -1;
    int size = 0, attribute_count = 0;
    int result = document->get_native_data_size(line, &size, &attribute_count);
    if (result < 0) return result;
    try {
      anchor_text.assign(static_cast<size_t>(size) + 16, 0);
      anchor_attributes.assign(static_cast<size_t>(size) + 1, 0);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    int length = 0;
    result = document->read_line(line, anchor_text.data(), anchor_attributes.data(), &length);
    if (result < 0) return result;
    anchor_size = size;
    anchor_line = line;
    anchor_document = document;
  }
  if (position > anchor_size) return ERROR_EOD;
  const uint32_t attribute = anchor_attributes[static_cast<size_t>(position)];
  if ((attribute & ANCHOR_FLAG) == 0) return 0;
  int32_t ox = static_cast<int32_t>(attribute & ANCHOR_INDEX_MASK);
  while (*count < wanted && ox >= 1 && ox <= object_count()) {
    int result = get_object_header(ox, &out[*count]);
    if (result < 0) return result;
    ++*count;
    const int32_t link = entries[static_cast<size_t>(ox)].same_link;
    if ((static_cast<uint32_t>(link) & ANCHOR_FLAG) == 0) break;
    ox = link & OX_LINK_INDEX_MASK;
  }
  return 0;
}
