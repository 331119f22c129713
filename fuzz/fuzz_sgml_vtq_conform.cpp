// Feeds arbitrary data types, texts and scales to the conformance of cell
// texts: the value stays inside its buffer and is empty where the answer
// says so, the answer is one of the documented kinds and the record's class
// stays one of the seven.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/vtq_data_type.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

const char* const types[] = {"xbrli:monetaryItemType", "num:percentItemType", "xbrli:sharesItemType",
                             "xbrli:booleanItemType", "xs:boolean", "xbrli:dateItemType",
                             "xbrli:durationItemType", "xbrli:gMonthDayItemType", "xbrli:gYearItemType",
                             "dei:centralIndexKeyItemType", "dei:edgarExchangeCodeItemType",
                             "dei:stateOrProvinceItemType", "xbrli:stringItemType", "nonnum:textBlockItemType",
                             "xs:anyURI"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 2) return 0;
  static std::vector<char> value(VTQ_VALUE_SIZE + 16);
  static class log* messages = new class log;
  std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string type = types[data[0] % (sizeof types / sizeof *types)];
  if (data[0] & 0x80) {  // a type name of the input's own
    const size_t cut = rest.find('\t');
    if (cut != std::string::npos) {
      type = rest.substr(0, cut);
      rest = rest.substr(cut + 1);
    }
  }
  vtq_conform_s record{};
  record.scale = static_cast<int8_t>(data[1]) / 4;  // -32 to 31: both sides of the cap
  record.log = (data[1] & 1) ? messages : nullptr;
  std::memset(value.data() + VTQ_VALUE_SIZE, 0x5A, 16);
  const int answer = vtq_data_type::conform_to_data_type(type.c_str(), rest.c_str(), value.data(), &record);
  for (size_t i = VTQ_VALUE_SIZE; i < value.size(); ++i) require(value[i] == '\x5A');
  require(std::memchr(value.data(), 0, VTQ_VALUE_SIZE) != nullptr);
  require(record.data_class <= VTQ_CLASS_TEXT_BLOCK);
  require(std::memchr(record.message, 0, sizeof record.message) != nullptr);
  require(answer == 0 || answer == 1 || answer < 0);
  if (answer == 0 || record.nil) require(value[0] == 0);
  if (record.data_class == VTQ_CLASS_UNKNOWN) require(answer <= 0);
  if (messages->get_message_count(0) > 5000) messages->reset();
  return 0;
}
