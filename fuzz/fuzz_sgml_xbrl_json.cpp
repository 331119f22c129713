// Hostile xBRL-JSON documents through the loader: every load ends with a
// result code, and the records it made read back with their made names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/json.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

// The bytes are parsed as JSON first, and only a text the parser accepts reaches the model's
// loader. The read-back then joins the tables by name: the context id of a fact must carry the
// made prefix "c_" and lead to a context in the same model. This runs after a failed load as well,
// so partly built models must hold together too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return 0;
  platform::ui_set_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string::npos) return 0;
  json parser;
  if (parser.load_string(text.c_str()) < 0) return 0;
  xbrl_model model;
  class log messages;
  const int result = model.load_json_xbrl(&parser, &messages, nullptr);
  require(result >= 0 || (static_cast<uint32_t>(result) & 0x80000000u));
  for (int i = 0; i < model.get_fact_count(); ++i) {
    xm_fact_p_s fact{};
    require(model.get_fact(i, &fact) >= 0);
    require(fact.context_id != nullptr && std::strncmp(fact.context_id, "c_", 2) == 0);
    require(model.find_context(fact.context_id) >= 0);
    // A fact without a unit has a null or empty id here; only a non-empty one must resolve.
    if (fact.unit_id && fact.unit_id[0]) require(model.find_unit(fact.unit_id) >= 0);
  }
  for (int i = 0; i < model.get_context_count(); ++i) {
    xm_context_p_s context{};
    require(model.get_context(i, &context) >= 0);
    require(std::strlen(context.date_a) < XM_DATE_SIZE && std::strlen(context.date_b) < XM_DATE_SIZE);
  }
  return 0;
}
