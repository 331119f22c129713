// Feeds the conformance runner: for each entry named on the command line
// (after the application-data folder, whose taxonomy cache the check owns)
// loads what a variation reads first and post-processes the model, then
// prints the results, one line per log entry with its type, and the
// reference counters of its records. An entry is "instance=PATH" (the
// instance and the taxonomy its schema reference names), "xsd=PATH" (a
// taxonomy set from that schema) or "linkbase=PATH|SCHEMA" (a linkbase read
// into the set of the schema beside it).
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Loads one entry; returns the load's result and sets the taxonomy's.
int load_entry(xbrl_model* model, const std::string& entry, class log* messages, int* taxonomy) {
  const std::size_t equal = entry.find('=');
  const std::string kind = entry.substr(0, equal == std::string::npos ? 0 : equal);
  const std::string path = equal == std::string::npos ? entry : entry.substr(equal + 1);
  *taxonomy = 0;
  if (kind == "xsd") {
    *taxonomy = model->load_taxonomy(path.c_str(), messages, nullptr, 0);
    return *taxonomy < 0 ? *taxonomy : 0;
  }
  if (kind == "linkbase") {
    const std::size_t bar = path.find('|');
    const std::string linkbase = path.substr(0, bar);
    const std::string schema = bar == std::string::npos ? std::string() : path.substr(bar + 1);
    int result;
    if ((result = model->initialize_instance_data()) < 0 || (result = model->initialize_taxonomy_data()) < 0)
      return result;
    // The linkbase waits in the work list; the schema's load reads it with
    // the rest of the set (once, when the schema names it too).
    xm_linkbase_s first{};
    int href = 0;
    if ((result = model->pool.put_string(linkbase.c_str(), -1, &href)) < 0) return result;
    first.q_href = static_cast<uint32_t>(href);
    if ((result = model->linkbases.append(first, "lbm")) < 0) return result;
    *taxonomy = model->load_taxonomy(schema.empty() ? linkbase.c_str() : schema.c_str(), messages, nullptr, 1);
    return *taxonomy < 0 ? *taxonomy : 0;
  }
  const int loaded = model->load_xbrl(path.c_str(), messages, nullptr, MD_MAP_READ_ONLY);
  if (loaded >= 0) *taxonomy = model->load_taxonomy(nullptr, messages, nullptr, 0);
  return loaded;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: xbrl_post_process_driver APP_DATA_FOLDER [instance=|xsd=|linkbase=]PATH...\n");
    return 2;
  }
  std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", argv[1]);
  for (int i = 2; i < argc; ++i) {
    xbrl_model model;
    class log messages;
    int taxonomy = 0;
    const int loaded = load_entry(&model, argv[i], &messages, &taxonomy);
    const int before = messages.get_message_count(-1);
    const int result = loaded < 0 ? loaded : model.post_process(&messages, nullptr);
    std::printf("file %s\nload %08X %08X post %08X\n", argv[i], static_cast<unsigned>(loaded),
                static_cast<unsigned>(taxonomy), static_cast<unsigned>(result));
    log_entry_s entry{};
    for (int m = 0; messages.get_message_pointer(m); ++m) {
      messages.get_message_entry(m, &entry);
      std::printf("%s %u %s\n", m < before ? "load" : "post", entry.type & 0xF, messages.get_message_pointer(m));
    }
    for (int c = 0; c < model.get_context_count(); ++c)
      std::printf("context %s %d %X\n", model.text(model.contexts.at(c)->id), model.contexts.at(c)->ref_cnt,
                  model.contexts.at(c)->ct_flags);
    for (int u = 0; u < model.get_unit_count(); ++u)
      std::printf("unit %s %d %X\n", model.text(model.units.at(u)->id), model.units.at(u)->ref_cnt,
                  model.units.at(u)->un_flags);
    for (int c = 0; c < model.get_concept_count(); ++c) {
      const xm_concept_s* k = model.concepts.at(c);
      std::printf("concept %s %d\n", model.text(k->name), k->fact_references);
    }
  }
  return 0;
}
