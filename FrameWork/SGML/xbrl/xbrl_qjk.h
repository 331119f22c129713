// The QJK transaction log loader's records: one replayed command, a cracked
// dimension list, and the state a model keeps across loads (the custom
// prefix, the context counter and what post-processing reads of the last
// load: its log and the queue of custom concepts).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/ixbrl/vtq_log.h"
#include "FrameWork/Support/core/string_pool.h"

class mapped_data;
class log;

constexpr int QJK_MAX_PARAMETERS = 20;
constexpr int QJK_MAX_DIMENSIONS = 10;
// The period key of a context: a date, two dates joined by "_" or the
// "Period" header, at most 19 characters.
constexpr int QJK_KEY_SIZE = 20;

struct xm_qjk_entry_s {
  int32_t type;
  const char* parameters[QJK_MAX_PARAMETERS];  // null when absent
  int32_t parameter_count;
  int32_t element_index;
  int32_t sx, sy, ex, ey;  // the "EIX" positions: start column, line, end column, line
  int32_t line;            // of the log, from 0
};

struct xm_qjk_d_list_s {
  const char* dimension[QJK_MAX_DIMENSIONS];
  const char* member[QJK_MAX_DIMENSIONS];
  int32_t count;
  char text[4096];  // holds the pairs
  int32_t text_size = sizeof text;
};

struct xm_qjk_context_entry_s {
  uint32_t id;
  int32_t index;
  char key[24];
  bool has_dimensions;
  std::string dimensions;
};

struct xm_qjk_unit_entry_s {
  uint32_t id;
  char name[256];
  char second[32];
  char measure[64];
  char numerator[64];
  char denominator[64];
};

// A custom concept of the extension definitions, made a concept by
// post-processing (load_qjk_process_concept_queue).
struct xm_qjk_concept_s {
  std::string name;
  uint8_t abstract = 0, nillable = 0, period_type = 0, balance_type = 0;
  std::string data_type;
  int32_t substitution_group = 0;
  std::string text_a, text_b;
};

struct xm_qjk_state_s {
  std::unique_ptr<vtq_log> reader;
  mapped_data* document = nullptr;
  class log* messages = nullptr;
  int32_t error_count = 0;
  char custom_prefix[256] = {};

  uint32_t context_id = 0;
  int32_t context_index = -1;
  char context_key[QJK_KEY_SIZE] = {};
  bool has_dimensions = false;
  std::string dimensions;
  std::vector<xm_qjk_context_entry_s> context_map;
  // The map's entries by key and sorted dimension pairs.
  std::unordered_map<std::string, int> context_lookup;
  uint32_t context_counter = 0;

  std::string report_period;
  char period_start[32] = {};
  char period_end[32] = {};
  char entity_id[128] = {};
  char entity_scheme[128] = {};

  std::vector<xm_qjk_unit_entry_s> units;
  uint32_t unit_override = 0;

  char element[1282] = {};  // prefix, colon and name
  char element_prefix[256] = {};
  char element_name[1024] = {};
  int32_t element_pending = 0;

  xStringPool custom_pool{"ccp"};
  std::vector<xm_qjk_concept_s> custom_concepts;
  uint32_t current_label = 0;
  // The labels made so far by prefix, concept and text.
  std::unordered_map<std::string, uint32_t> label_lookup;
  vtq_element_s row_data{};
  int32_t tree_index = -1;
  int32_t order = 0;

  char item_name[256] = {};
  char message[1024] = {};
};
