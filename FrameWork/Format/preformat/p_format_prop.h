// `p_format_prop_s`: the preformatted text options the module keeps for the
// whole process and saves in the settings text ("Preformatted Text").
#pragma once
#include <cstdint>

// One layout of the reflow list: the menu function it stands for, then the
// layout's own bytes.
struct p_format_reflow_s {
  int32_t function_id;
  uint8_t layout[32];
};
static_assert(sizeof(p_format_reflow_s) == 36);

constexpr int P_FORMAT_REFLOW_COUNT = 20;
constexpr int P_FORMAT_REFLOW_LIST_SIZE = P_FORMAT_REFLOW_COUNT * 36;  // 720 bytes
constexpr int P_FORMAT_FILL_STRING_LENGTH = 24;

struct p_format_prop_s {
  int32_t auto_indent;
  int32_t reflow_width;  // reflow and reference width
  int32_t full_justify;
  int32_t first_indent;  // "as specified" first indent
  int32_t left_indent;   // "as specified" left indent
  p_format_reflow_s reflow[P_FORMAT_REFLOW_COUNT];
  char fill_string[P_FORMAT_FILL_STRING_LENGTH + 1];
  int32_t fill_blank_lines;
  int32_t fill_tight_in;
};
static_assert(sizeof(p_format_reflow_s[P_FORMAT_REFLOW_COUNT]) == P_FORMAT_REFLOW_LIST_SIZE);
