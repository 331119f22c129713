// Feeds the DTS peer check: reads one taxonomy file into an xbrl_dts with
// the given application-data folder (whose cache the check seeds) and
// prints the load's result, its concepts, XLink objects per type, labels
// per concept and the presentation, calculation and definition tuples.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Takes the token's name up to the first colon as its prefix and returns the rest, so "p:Assets"
// comes back as "Assets". The buffer starts zeroed, so a lookup that writes nothing yields an
// empty name.
std::string name_of(xbrl_dts& dts, uint32_t token) {
  char name[DTD_NAME_BUFFER] = {};
  dts.token_to_element(token, name);
  // Names without a prefix print as they are; the check compares local names.
  const char* colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "--counts") == 0)) {
    std::fprintf(stderr, "usage: xbrl_dts_relations_driver APP_DATA_FOLDER FILE [--counts]\n");
    return 2;
  }
  const bool counts_only = argc == 4;
  // The folder has to be in the app record before the load below. The format adds the closing
  // slash, so "data" becomes "data/".
  std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", argv[1]);
  xbrl_dts dts;
  xsd_load_s request;
  xStringPool log;
  std::vector<xli_object_s> links;
  xli_text_pool pool;
  // The request holds plain pointers to the log, the link list and its pool, so these locals must
  // outlive the calls that use it.
  request.doc_name = argv[2];
  request.log_pool = &log;
  request.links = &links;
  request.link_pool = &pool;
  int result = dts.load_xsd(&request);
  // The links are processed after a load that did not fail, and their result then replaces the
  // load's.
  if (result >= 0) {
    dts.process_typed_def(&request);
    result = dts.process_xlinks(&request);
  }
  // Positive results print as 0, so a nonzero number here means failure.
  std::printf("result %d\n", result < 0 ? result : 0);
  int concepts = 0;
  // The same test selects the rows of the listing below, so this count equals the number of
  // concept lines when they are printed.
  for (const token_user_s& row : dts.user_data.rows)
    if (row.kind == 0 && row.text_1) ++concepts;
  std::printf("concepts %d\n", concepts);
  for (const token_user_s& row : dts.user_data.rows)
    if (!counts_only && row.kind == 0 && row.text_1) std::printf("concept %s\n", name_of(dts, static_cast<uint32_t>(row.token)).c_str());
  int counts[XLI_TYPE_COUNT] = {};
  // The bound check keeps an object of another type from writing past the array.
  for (const xli_object_s& object : links)
    if (object.type < XLI_TYPE_COUNT) ++counts[object.type];
  std::printf("objects");
  for (int count : counts) std::printf(" %d", count);
  std::printf("\n");
  std::printf("relationships %zu %zu %zu %zu\n", request.present.size(), request.calc.size(), request.def.size(),
              request.fn.size());
  if (counts_only) return 0;
  for (const token_user_s& row : dts.user_data.rows) {
    if (row.kind != 0 || !row.text_2 || !row.text_2[0]) continue;
    int labels = 1;
    // The labels of a concept are joined by three 0xFF bytes, which cannot occur in UTF-8 text.
    // The count is the separators plus one: two separators give 3 labels.
    for (const char* p = row.text_2; (p = std::strstr(p, "\xFF\xFF\xFF")); p += 3) ++labels;
    std::printf("labels %s %d\n", name_of(dts, static_cast<uint32_t>(row.token)).c_str(), labels);
  }
  for (const xli_present_s& node : request.present) {
    // The parent is an index into this same list. A negative one marks a node without a parent,
    // which has no pair to print.
    if (node.parent < 0) continue;
    const xli_present_s& parent = request.present[static_cast<size_t>(node.parent)];
    // Order and preferred label are offsets into the request's pool; 0 means not given and prints
    // as a dash.
    std::printf("pre %s %s %s %s\n", name_of(dts, parent.element).c_str(), name_of(dts, node.element).c_str(),
                node.order ? request.rel_pool.get(node.order) : "-",
                node.preferred_label ? request.rel_pool.get(node.preferred_label) : "-");
  }
  for (const xli_calculation_s& calc : request.calc)
    std::printf("cal %s %s %s\n", name_of(dts, calc.from).c_str(), name_of(dts, calc.to).c_str(),
                xbrl_dts::weight_text(calc.weight).c_str());
  for (const xli_definition_s& def : request.def)
    std::printf("def %s %s %d\n", name_of(dts, def.from).c_str(), name_of(dts, def.to).c_str(), def.arcrole);
  // The log pool is walked as zero-terminated strings laid end to end: a text of 5 characters at 0
  // puts the next one at 6. An empty string moves the walk on by one byte. Empty strings and those
  // that start with a digit are not printed.
  for (int at = 0; at < log.get_pool_size();) {
    const char* text = log.get_string_pointer(at);
    if (text[0] && !std::strchr("0123456789", text[0])) std::printf("message %s\n", text);
    at += static_cast<int>(std::strlen(text)) + 1;
  }
  return 0;
}
