// Feeds the linkbase reader's peer check: reads each linkbase file named on
// the command line into a fresh model and prints one line per file: the
// result, then per link kind (calculation, definition, label, presentation,
// reference) its links, locators and arcs without their end markers, then
// the labels, reference items and parts without markers, and the role
// references.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/check/xbrl_check_counts.h"
#include "FrameWork/SGML/xbrl/xbrl_dts_load.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/documents/mapped_data.h"

int main(int argc, char** argv) {
  std::vector<char> buffer(0x400000);
  for (int i = 1; i < argc; ++i) {
    xbrl_model model;
    model.initialize_instance_data();
    model.initialize_taxonomy_data();
    mapped_data document;
    int result = document.map_file(argv[i], MD_MAP_READ_ONLY);
    if (result >= 0) {
      xml_mini_parse parse;
      class log messages;
      parse.message_log = &messages;
      result = parse.initialize_parse(&document);
      if (result >= 0) {
        xm_dts_load_s load;
        load.parse = &parse;
        load.buffer = buffer.data();
        load.buffer_size = static_cast<int>(buffer.size());
        std::snprintf(load.uri, sizeof load.uri, "%s", argv[i]);
        load.s_lx = 0;
        result = model.load_taxonomy_linkbase(&load, 0);
      }
    }
    auto loc = [](const xm_locator_s& l) { return l.loc_flags; };
    auto arc = [](const xm_arc_s& a) { return a.arc_flags; };
    std::printf("%s\t%08X", argv[i], static_cast<unsigned>(result));
    std::printf("\t%d %d %d", model.calculation_links.count(), without_markers(model.calculation_locators, loc),
                without_markers(model.calculation_arcs, arc));
    std::printf("\t%d %d %d", model.definition_links.count(), without_markers(model.definition_locators, loc),
                without_markers(model.definition_arcs, arc));
    std::printf("\t%d %d %d", model.label_links.count(), without_markers(model.label_locators, loc),
                without_markers(model.label_arcs, arc));
    std::printf("\t%d %d %d", model.presentation_links.count(), without_markers(model.presentation_locators, loc),
                without_markers(model.presentation_arcs, arc));
    std::printf("\t%d %d %d", model.reference_links.count(), without_markers(model.reference_locators, loc),
                without_markers(model.reference_arcs, arc));
    std::printf("\t%d %d %d %d\n", model.labels.count(), model.reference_items.count(),
                without_markers(model.reference_parts, [](const xm_r_data_s& d) { return d.rd_flags; }),
                model.role_references.count());
  }
  return 0;
}
