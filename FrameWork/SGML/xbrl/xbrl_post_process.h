// The id index of one post-processing run: every id of the report (contexts,
// facts, units, concepts, labels) with the record it names, sorted by its
// text so that duplicates lie side by side and hrefs resolve by binary
// search.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xm_table.h"

class xbrl_model;

constexpr int XM_ID_CONTEXT = 1;
constexpr int XM_ID_FACT = 2;
constexpr int XM_ID_UNIT = 3;
constexpr int XM_ID_CONCEPT = 4;
constexpr int XM_ID_LABEL = 5;

// Records begin with their key's pool offset, as the store's comparators
// expect.
struct xm_id_entry_s {
  uint32_t id;
  int32_t kind;
  int32_t index;
  int32_t s_dx, s_lx;
  int32_t column, line;
};

struct xm_id_index_s {
  xm_table<xm_id_entry_s> entries;
  // The model the index was first used with; another model's call is
  // refused. The model's pool may grow and move during a run.
  const xbrl_model* owner = nullptr;
};

namespace xm_post {

// The XBRL group a concept belongs to, following substitution groups that
// name other concepts (a tuple or item derived from another): its group
// code (XM_SUB_GROUP_...), or 0 when the chain leaves the taxonomy's
// concepts (a head of another vocabulary, such as an XLink arc).
inline int32_t xbrl_group_of(xbrl_model& model, int concept_index) {
  for (int hops = 0; concept_index >= 0 && hops < 16; ++hops) {
    const int32_t group = model.concepts.at(concept_index)->substitution_group;
    if (group & 0x10000000) return group;
    if (group <= 0) return 0;
    const char* named = model.get_string(group);
    const std::string head = named ? named : "";
    const std::size_t colon = head.find(':');
    concept_index = model.find_concept((colon == std::string::npos ? head : head.substr(colon + 1)).c_str());
  }
  return 0;
}

}  // namespace xm_post
