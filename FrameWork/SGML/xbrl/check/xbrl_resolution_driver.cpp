// Feeds the linkbase resolution peer check: loads one taxonomy set with the
// given application-data folder (whose cache the check seeds), runs
// post-processing and prints the presentation entries, the calculation
// items and the labels bound to concepts, one line each, names by their
// local part.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// Cuts at the last colon, so "p:Assets" gives "Assets"; a name without a colon comes back whole
// and null gives empty text.
std::string local(const char* qname) {
  const char* colon = qname ? std::strrchr(qname, ':') : nullptr;
  return colon ? colon + 1 : (qname ? qname : "");
}

// A word of -1 stands for no value and prints as empty text; any other word is decoded by
// pvalue_to_string.
std::string number(int32_t word) {
  char out[64] = "";
  if (word != -1) xString::pvalue_to_string(static_cast<uint32_t>(word), out);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xbrl_resolution_driver APP_DATA_FOLDER SCHEMA\n");
    return 2;
  }
  std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", argv[1]);
  xbrl_model model;
  class log messages;
  const int loaded = model.load_taxonomy(argv[2], &messages, nullptr, 0);
  // Post-processing runs whatever the load returned, and both results are printed side by side.
  const int result = model.post_process(&messages, nullptr);
  std::printf("result %d %d\n", loaded, result);
  for (int t = 0; t < model.get_presentation_count(); ++t) {
    xm_p_index_p_s tree{};
    model.get_presentation(t, &tree);
    std::printf("tree\t%s\t%s\n", tree.role, local(tree.element).c_str());
    // The tree gives the index of its first entry, and its entries follow one another in a list
    // shared by the trees. The bounds also cover a tree with a negative start, which prints no
    // entries.
    for (int e = tree.le_x; e >= 0 && e < model.get_presentation_entry_count(); ++e) {
      xm_p_entry_p_s entry{};
      model.get_presentation_entry(e, &entry);
      // An entry with this flag ends the tree's run and is not printed itself; without the break
      // the walk would go on into the entries that follow.
      if (entry.pe_flags & 0x10000000u) break;
      if (entry.parent == nullptr || entry.parent[0] == 0) continue;  // the root entry
      std::printf("entry\t%s\t%s\t%s\t%s\t%s\n", tree.role, local(entry.parent).c_str(), local(entry.element).c_str(),
                  number(entry.order).c_str(), entry.role ? entry.role : "");
    }
  }
  for (int c = 0; c < model.get_calculation_count(); ++c) {
    xm_calc_p_s item{};
    model.get_calculation_item(c, &item);
    if (item.cal_flags & 1) continue;
    // The concepts print as the record gives them, without passing through local(), and the weight
    // prints as its stored integer.
    std::printf("calc\t%s\t%s\t%s\t%d\n", item.role, item.group_concept, item.item_concept, item.weight);
  }
  for (int l = 0; l < model.get_label_count(); ++l) {
    xm_label_p_s label{};
    model.get_label(l, &label);
    xm_concept_p_s concept_record{};
    // A label is printed when its position leads to a concept whose name equals the label's own.
    // The order of the tests matters: the name is compared after get_concept has succeeded in
    // filling the record.
    if (label.concept_pos < 0 || model.get_concept(label.concept_pos, &concept_record) < 0 ||
        std::strcmp(concept_record.name, label.concept_) != 0)
      continue;
    std::string text = label.text ? label.text : "";
    // Tabs separate the fields and a line break ends the record, so those inside the text become
    // spaces: a label of two lines stays on one output line.
    for (char& ch : text)
      if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
    std::printf("label\t%s\t%s\t%s\t%s\n", label.concept_, label.role_url, label.language, text.c_str());
  }
  // Load and post-processing share one log, so the messages of both appear here, up to the first
  // null pointer.
  for (int m = 0; messages.get_message_pointer(m); ++m) std::printf("message %s\n", messages.get_message_pointer(m));
  return 0;
}
