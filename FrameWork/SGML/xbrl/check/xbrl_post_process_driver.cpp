// Feeds the post-processing peer check: for each instance named on the
// command line (after the application-data folder, whose taxonomy cache the
// check owns) loads it, loads its taxonomy from its schema reference,
// post-processes the model and prints the results, one line per log entry
// with its type, and the reference counters of its records.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: xbrl_post_process_driver APP_DATA_FOLDER INSTANCE...\n");
    return 2;
  }
  std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", argv[1]);
  for (int i = 2; i < argc; ++i) {
    xbrl_model model;
    class log messages;
    const int loaded = model.load_xbrl(argv[i], &messages, nullptr, MD_MAP_READ_ONLY);
    const int taxonomy = loaded < 0 ? 0 : model.load_taxonomy(nullptr, &messages, nullptr, 0);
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
