// Feeds arbitrary texts to the DOCTYPE reader, the item reader and the head
// reader, and writes a DOCTYPE from whatever record they leave.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1) return 0;
  // The first byte is kept back as options, and c_str() ends the text at its first zero byte,
  // though text.size() still counts what follows.
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  doc_type_s record{};
  dtd::doctype_parse(text.c_str(), &record);
  require(std::memchr(record.root_name, 0, sizeof record.root_name) != nullptr);
  require(std::memchr(record.system_id, 0, sizeof record.system_id) != nullptr);
  char declaration[1024];
  // An odd first byte forces this bit on whatever the parse found, so the writer also meets
  // records the text alone may not produce.
  if (data[0] & 1) record.detected_kind |= 0x100;
  dtd::doctype_create(&record, declaration);
  require(std::memchr(declaration, 0, sizeof declaration) != nullptr);

  char item[64];
  int position = 0;
  // The limit runs from 1 to 63, below the 64 bytes of item: a first byte of 200 gives 1 + 11 =
  // 12. Position carries over between reads.
  for (int i = 0; i < 8 && position <= static_cast<int>(text.size()); ++i)
    if (dtd::doctype_parse_item(text.c_str(), item, &position, 1 + data[0] % 63) < 0) break;

  doc_type_s head{};
  uint32_t word = 0;
  int letter_case = 0;
  std::vector<nsd_entry_s> xmlns;
  dtd::parse_dtd_info(text.c_str(), &head, &word, &letter_case, &xmlns);
  require(letter_case >= 0 && letter_case <= 3);
  require(xmlns.size() <= 40 * 256);
  dtd::doctype_get_tag_case(text.c_str());
  return 0;
}
