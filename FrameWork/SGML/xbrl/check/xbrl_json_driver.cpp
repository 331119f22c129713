// Feeds the xBRL-JSON peer check: each argument pair is a kind ("xml" or
// "json") and a file, loaded with the instance or the xBRL-JSON loader.
// Prints the load's result, then one line per fact with its concept, id,
// value, decimals and the content of its context and unit (not their
// names), then the names of the contexts and units made.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

std::string s(const char* text) { return text ? text : ""; }

std::string decimals_text(int32_t word) {
  if (word == -1) return "";
  if (word == XM_PVALUE_INF) return "INF";
  char out[64] = "";
  xString::pvalue_to_string(static_cast<uint32_t>(word), out);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    xbrl_model model;
    class log messages;
    const bool json_file = std::strcmp(argv[i], "json") == 0;
    const int result = json_file ? model.load_json_xbrl(argv[i + 1], &messages, nullptr)
                                 : model.load_xbrl(argv[i + 1], &messages, nullptr, MD_MAP_READ_ONLY);
    std::printf("file %s %s %08X\n", argv[i], argv[i + 1], static_cast<unsigned>(result));
    for (int m = 0; messages.get_message_pointer(m); ++m) std::printf("message %s\n", messages.get_message_pointer(m));
    for (int f = 0; f < model.get_fact_count(); ++f) {
      xm_fact_p_s fact{};
      model.get_fact(f, &fact);
      std::string context = "-", unit = "-";
      const int c = model.find_context(fact.context_id);
      if (c >= 0) {
        xm_context_p_s record{};
        model.get_context(c, &record);
        context = s(record.entity) + "|" + s(record.scheme) + "|" + s(record.date_a) + "|" + s(record.date_b);
        for (int d = 0; d < XM_CONTEXT_MAX_MEMBERS && record.dimension[d] && record.dimension[d][0]; ++d)
          context += "|" + s(record.dimension[d]) + "=" + s(record.value[d]);
      }
      if (fact.unit_id && fact.unit_id[0]) {
        const int u = model.find_unit(fact.unit_id);
        xm_unit_p_s record{};
        if (u >= 0 && model.get_unit(u, &record) >= 0) unit = s(record.measure[0]);
      }
      std::printf("fact %s\t%s\t%s\t%s\t%s\t%s\n", s(fact.element).c_str(), s(fact.fact_id).c_str(),
                  s(fact.data).c_str(), decimals_text(fact.decimals).c_str(), context.c_str(), unit.c_str());
    }
    for (int c = 0; c < model.get_context_count(); ++c) std::printf("context %s\n", model.text(model.contexts.at(c)->id));
    for (int u = 0; u < model.get_unit_count(); ++u) std::printf("unit %s\n", model.text(model.units.at(u)->id));
  }
  return 0;
}
