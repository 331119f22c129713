// Hostile list texts for DataControlLoadList's reader: it must end, hand
// over only items that are neither empty nor end in a blank, keep lines to
// their piece size and fields to their limit, read CR texts as lines (no
// item holds a CR, and only lines may be CSV rows), comma texts as one
// record and the rest as words (no item holds a blank).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/dialog_script.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool comma = data[0] & 1;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.c_str();  // scripts hand over NUL-terminated texts
  const bool lines = text.find('\r') != std::string::npos;
  const bool record = !lines && text.find(',') != std::string::npos;
  size_t total = 0;
  dialog_script::load_list_items(text, comma, [&](const std::string& item, uint32_t first) {
    require(!item.empty());
    const char last = item.back();
    require(last != ' ' && last != '\t' && last != '\r' && last != '\n');
    require(first == ((lines && comma) ? 0x10000000u : 0u));
    if (lines) {
      require(item.size() <= dialog_script::LOAD_LIST_LINE_LIMIT);
      require(item.find('\r') == std::string::npos);
    } else if (record) {
      require(item.size() <= dialog_script::LOAD_LIST_FIELD_LIMIT);
    } else {
      require(item.find_first_of(" \t\n") == std::string::npos);
      require(text.find(item) != std::string::npos);
    }
    total += item.size();
  });
  // Nothing is made up: the items together are never longer than the text.
  require(total <= text.size());
  return 0;
}
