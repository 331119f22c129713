// Feeds the instance loader's peer check: loads each file named on the
// command line and prints one line per file: the load's result and the
// counts of contexts, units, facts, footnotes, footnote locators and arcs.
// Files are mapped read-only: the data is shared with other readers.
#include <cstdio>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    xbrl_model model;
    class log messages;
    const int result = model.load_xbrl(argv[i], &messages, nullptr, MD_MAP_READ_ONLY);
    std::printf("%s\t%08X\t%d\t%d\t%d\t%d\t%d\t%d\n", argv[i], static_cast<unsigned>(result), model.get_context_count(),
                model.get_unit_count(), model.get_fact_count(), model.get_footnote_count(),
                model.get_footnote_loc_count(), model.get_footnote_arc_count());
  }
  return 0;
}
