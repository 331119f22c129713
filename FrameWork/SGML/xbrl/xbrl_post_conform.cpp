// Post-processing of reports read from a transaction log: each fact's raw
// text takes the lexical form of its data type.
#include <cstring>
#include <memory>

#include "FrameWork/SGML/ixbrl/vtq_data_type.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr int DATA_CLASS_NUMERIC = 12;

}  // namespace

int xbrl_model::post_process_conform_facts(class log* messages, const log_entry_s* entry) {
  load_ixbrl_xfrm_regex_patterns();
  auto value = std::make_unique<char[]>(VTQ_VALUE_SIZE);
  for (int i = 0; i < facts.count(); ++i) {
    xm_fact_s* fact = facts.at(i);
    if ((fact->attributes & XM_FACT_ERROR) || fact->data_type[0] == 0) continue;
    char data_type[XM_DATA_TYPE_SIZE + 1];
    std::memcpy(data_type, fact->data_type, XM_DATA_TYPE_SIZE);
    data_type[XM_DATA_TYPE_SIZE] = 0;
    vtq_conform_s record{};
    record.log = messages;
    if (entry) record.entry = *entry;
    record.entry.sx = fact->d_sx;
    record.entry.sy = fact->d_sy;
    const int type = data_type_find(data_type, 0);
    record.numeric = type >= 0 && data_types.at(type)->class_ == DATA_CLASS_NUMERIC ? 1 : 0;
    record.fact_flag = (fact->attributes & XM_FACT_QJK_NEGATED) ? 1 : 0;
    const int answer = vtq_data_type::conform_to_data_type(data_type, text(fact->raw_data), value.get(), &record);
    // The pool may move while it grows; the fact is found again after it.
    if (answer == 1) {
      if (value[0] != 0) {
        uint32_t offset = 0;
        const int added = put_text(value.get(), &offset);
        if (added < 0) return added;
        fact = facts.at(i);
        fact->data = offset;
      } else if (record.nil) {
        fact->nil = 1;
      }
      if (record.format != 0) fact->transform = record.format | 0x38000000;
    } else {
      fact->data = fact->raw_data;
      if (answer < 0) fact->attributes |= XM_FACT_ERROR | XM_FACT_INVALID_TRANSLATION;
    }
  }
  return 0;
}
