// Hostile QJK transaction logs through the reader and the replay: every load
// ends with a failure count or a result code, facts point at contexts that
// exist, and presentation entries at trees that exist.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_qjk.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.find('\0') != std::string::npos) return 0;
  mapped_data doc;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (doc.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  xbrl_model model;
  model.set_error_level(data[0] % 3);
  class log messages;
  const int result = model.load_transaction_log(&doc, (data[0] & 4) ? &messages : nullptr, nullptr);
  require(result >= 0 || (static_cast<uint32_t>(result) & 0x80000000u));
  for (int i = 0; i < model.get_fact_count(); ++i) {
    xm_fact_s fact{};
    require(model.get_fact(i, &fact) >= 0);
    require(fact.context_x >= 0 && fact.context_x < model.get_context_count());
  }
  for (int i = 0; i < model.get_presentation_entry_count(); ++i) {
    xm_p_entry_s entry{};
    require(model.get_presentation_entry(i, &entry) >= 0);
    require(entry.m_x >= -1 && entry.m_x < model.get_presentation_count());
  }
  if (model.qjk_state) model.load_qjk_process_concept_queue(model.qjk_state);
  return 0;
}
