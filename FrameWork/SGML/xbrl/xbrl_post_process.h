// The id index of one post-processing run: every id of the report (contexts,
// facts, units, concepts, labels) with the record it names, sorted by its
// text so that duplicates lie side by side and hrefs resolve by binary
// search.
#pragma once
#include <cstdint>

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
