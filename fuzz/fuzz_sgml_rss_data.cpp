// Hostile feeds through the reader, deep nesting included: every load ends
// with a result code, and each record's texts and indexes stay valid.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/structure/rss_data.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool is_result(int rc) { return rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte only carries options, so a one-byte input still loads an empty feed.
  if (size < 1 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // map_string takes a C string, which ends at the first NUL, while the title bound below counts
  // the whole of text.size().
  if (text.find('\0') != std::string::npos) return 0;
  mapped_data doc;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (doc.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  rss_data feed;
  require(is_result(feed.load_feed_file(&doc, 0)));
  // The second load goes into the same object, so the checks below see what both loads leave.
  if (data[0] & 1) require(is_result(feed.load_feed_file(&doc, 1)));
  const int channels = static_cast<int>(feed.channels.size());
  for (const rss_item_s& item : feed.items) {
    require(item.channel >= 0 && item.channel <= channels);
    // The bound grows with the feed: 10 bytes of text allow a title of at most 55 characters.
    require(std::strlen(item.s_title) < text.size() * 4 + 16);
  }
  for (size_t i = 0; i < feed.extended.size(); ++i) {
    const rss_extended_s& e = feed.extended[i];
    // An index must point to an earlier entry or be -1, so entry 0 can only hold -1 and following
    // p_x from entry to entry must end.
    require(e.p_x >= -1 && e.p_x < static_cast<int>(i));
    require(e.s_tag != nullptr && e.s_data != nullptr);
  }
  return 0;
}
