// Feeds the taxonomy loader's peer check: loads one taxonomy set with the
// given application-data folder (whose cache the check seeds) and prints
// the result, the concepts, role types and labels, the arcs and locators of
// each link kind, and then one line per file fetched with how often it was
// fetched.
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

#include "FrameWork/SGML/xbrl/check/xbrl_check_counts.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// Counts the "Loading: name" lines the loader shows before each fetch.
class fetch_counter : public progress {
 public:
  int update() override { return 0; }
  int set_submessage(const char* format, ...) override {
    char text[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    ++fetched[text];
    return 0;
  }
  std::map<std::string, int> fetched;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xbrl_taxonomy_driver APP_DATA_FOLDER SCHEMA\n");
    return 2;
  }
  std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", argv[1]);
  xbrl_model model;
  class log messages;
  fetch_counter counter;
  const int result = model.load_taxonomy(argv[2], &messages, &counter, 0);
  auto arc = [](const xm_arc_s& a) { return a.arc_flags; };
  std::printf("result %d\nconcepts %d\nrole_types %d\nlabels %d\n", result, model.get_concept_count(),
              model.role_types.count(), model.get_label_count());
  std::printf("arcs %d %d %d %d %d\n", without_markers(model.calculation_arcs, arc),
              without_markers(model.definition_arcs, arc), without_markers(model.label_arcs, arc),
              without_markers(model.presentation_arcs, arc), without_markers(model.reference_arcs, arc));
  auto loc = [](const xm_locator_s& l) { return l.loc_flags; };
  std::printf("locators %d %d %d %d %d\n", without_markers(model.calculation_locators, loc),
              without_markers(model.definition_locators, loc), without_markers(model.label_locators, loc),
              without_markers(model.presentation_locators, loc), without_markers(model.reference_locators, loc));
  for (const auto& [name, times] : counter.fetched) std::printf("fetched %d %s\n", times, name.c_str());
  for (int i = 0; messages.get_message_pointer(i); ++i) std::printf("message %s\n", messages.get_message_pointer(i));
  return 0;
}
