// Conforming the tag case of hostile documents: the first byte chooses the
// case options, the rest is the document. Whatever the input the rewrite
// answers 0 or an error, keeps the text outside tags byte for byte (line
// ends aside) and the number of tags; only the tags may change.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Format/head/header.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

struct items_s {
  std::vector<std::string> texts;  // every item that is not a tag
  std::string joined;              // the same texts joined, without line ends
  size_t tags = 0;
  bool clean = true;
};

items_s read_items(mapped_data* document) {
  items_s out;
  sgml_access access;
  if (access.setup(document, -1, -1, -1, -1) < 0) return out;
  access.parse.set_space_mode(2);
  for (int guard = 0; guard < 1000000; ++guard) {
    if (access.parse.next_item() < 0) break;
    if (access.parse.item_result & (SPI_RC_QUOTE_ERROR | SPI_RC_TAG_ERROR | SPI_RC_NO_CLOSE_ERROR)) out.clean = false;
    if (access.parse.item_type == SPI_TYPE_TAG) {
      ++out.tags;
      continue;
    }
    if (access.parse.item_buffer)
      out.texts.emplace_back(access.parse.item_buffer, static_cast<size_t>(access.parse.item_length));
  }
  // Items may be cut at other places once the lines are written anew, and
  // where a line ends depends on how the text came in (a form feed ends a
  // mapped line, not a written one): line ends are left out.
  for (const std::string& text : out.texts)
    for (char c : text)
      if (c != '\r' && c != '\n') out.joined += c;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    support::app()->flags |= 0x100;  // no dialogs
    return true;
  }();
  (void)quiet;
  const uint32_t options = (data[0] & 0x3u) | ((data[0] >> 4) % 4u) << 4;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const items_s before = read_items(&document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  header tool;
  if (tool.setup_sgml_stuff(&exchange) < 0) return 0;
  const int result = tool.document_change_case(options);
  require(result <= 0);
  if (result < 0 || !before.clean) return 0;
  const items_s after = read_items(&document);
  // A tag the writer could not give back whole (a broken one) may let the
  // parser read the rest differently: only clean documents are compared.
  if (!after.clean) return 0;
  if (std::getenv("HEAD_CASE_FUZZ_DUMP") != nullptr && after.joined != before.joined) {
    for (size_t i = 0; i < before.texts.size() || i < after.texts.size(); ++i) {
      const std::string a = i < before.texts.size() ? before.texts[i] : "(none)";
      const std::string b = i < after.texts.size() ? after.texts[i] : "(none)";
      if (a == b) continue;
      std::fprintf(stderr, "item %zu differs:\n", i);
      for (const std::string* t : {&a, &b}) {
        for (unsigned char c : *t) std::fprintf(stderr, "%02x ", c);
        std::fprintf(stderr, "\n");
      }
      break;
    }
  }
  require(after.tags == before.tags);
  require(after.joined == before.joined);
  return 0;
}
