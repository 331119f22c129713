// The base library's own HTML and XML resources. It has none yet; entries
// are added here as the library's pages and templates come.
#include "FrameWork/Support/core/resource_table.h"

namespace support {

namespace {
// One placeholder row keeps the array valid; its count is zero.
const resource_entry_s support_resources[] = {{"", "", "", 0}};
constexpr int support_resource_count = 0;
}  // namespace

const resource_entry_s* find_base_resource(const char* type, const char* name) {
  return find_resource_in(support_resources, support_resource_count, type, name);
}

}  // namespace support
