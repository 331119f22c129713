// Hostile XBRL 2.1 instances through the instance loader: every load ends
// with a result code, and every record's texts and indexes stay valid.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

// The bytes become one text, which is mapped as a document and loaded into a fresh model; facts,
// contexts and units are then read back by index through the model's getters. Inputs over 256 KB,
// with a NUL inside or refused by the mapping end early, before a load. The read-back does not
// depend on the load's result, so whatever a failed load left behind is checked too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return 0;
  platform::ui_set_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The text travels on as a C string, so a NUL inside it would silently cut the document short.
  if (text.find('\0') != std::string::npos) return 0;
  mapped_data doc;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (doc.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  xbrl_model model;
  const int result = model.load_xbrl(&doc, nullptr, nullptr);
  require(result >= 0 || (static_cast<uint32_t>(result) & 0x80000000u));
  for (int i = 0; i < model.get_fact_count(); ++i) {
    xm_fact_p_s fact{};
    require(model.get_fact(i, &fact) >= 0);
    require(fact.concept_ != nullptr && fact.raw_data != nullptr && fact.context_id != nullptr);
  }
  for (int i = 0; i < model.get_context_count(); ++i) {
    xm_context_p_s context{};
    require(model.get_context(i, &context) >= 0);
    require(context.id != nullptr && std::strlen(context.date_a) < 64);
  }
  for (int i = 0; i < model.get_unit_count(); ++i) {
    xm_unit_p_s unit{};
    require(model.get_unit(i, &unit) >= 0 && unit.id != nullptr);
  }
  return 0;
}
