// Feeds arbitrary type names and values to the data-type checks and the
// conformance to the SEC's data types: messages stay inside their buffers,
// the answers are of the checks' kinds and the nesting depth returns to 0.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

// The first input byte picks an entry modulo the table's length, so adding or moving entries
// changes which type a stored input tests.
const char* const types[] = {"xs:int", "xs:decimal", "xbrli:monetaryItemType", "xbrli:precisionType",
                             "xs:gMonthDay", "xs:QName", "xs:token", "xs:dateTime", "xbrli:dateItemType",
                             "xs:duration", "dei:centralIndexKeyItemType", "dei:countryCodeItemType",
                             "dei:stateOrProvinceItemType", "dei:edgarExchangeCodeItemType",
                             "dei:edgarStateCountryItemType", "dei:filerCategoryItemType", "xs:base64Binary"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 2) return 0;
  // Built on the first input and kept for the whole run, since loading the standard types each
  // time would be repeated work. State left in the model therefore reaches later inputs.
  static xbrl_model* model = [] {
    auto* m = new xbrl_model;
    m->initialize_instance_data();
    m->load_standard_data_types(nullptr, 0);
    return m;
  }();
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string type = types[data[0] % (sizeof types / sizeof *types)];
  if (data[0] & 0x80) {  // a type name of the input's own
    const size_t cut = rest.find('\t');
    // "my:type" and "12" with a tab between them give that type and that value; later tabs stay in
    // the value. Without a tab the table's choice stands: 0x80 is 128, and 128 % 17 picks entry 9,
    // "xs:duration".
    if (cut != std::string::npos) {
      type = rest.substr(0, cut);
      rest = rest.substr(cut + 1);
    }
  }
  std::vector<char> msg(256 + 16, '\x5A');
  const int checked = model->validate_against_data_type(rest.c_str(), type.c_str(), msg.data());
  for (size_t i = 256; i < msg.size(); ++i) require(msg[i] == '\x5A');
  // A depth left above 0 would carry over into the next input, as the model is shared.
  require(model->data_type_depth == 0);
  require(checked >= 0 || checked == ERROR_EOD || checked == ERROR_SYNTAX || checked == ERROR_CONDITION);
  std::vector<char> result(512 + 16, '\x5A'), message(1024 + 16, '\x5A');
  int rule = -1;
  // The value is cut to 400 characters here, while the check above gets it whole.
  const int conformed = xbrl_model::transform_on_data_type(type.c_str(), rest.substr(0, 400).c_str(), result.data(),
                                                           message.data(), &rule);
  for (size_t i = 512; i < result.size(); ++i) require(result[i] == '\x5A');
  for (size_t i = 1024; i < message.size(); ++i) require(message[i] == '\x5A');
  // The cast lets the top byte be compared as unsigned: a negative answer must carry 0x84 there,
  // as 0x84000005 does, or be one of the two named codes.
  require(conformed >= 0 || (static_cast<uint32_t>(conformed) & 0xFF000000u) == 0x84000000u ||
          conformed == ERROR_EOD || conformed == ERROR_OVERFLOW);
  return 0;
}
