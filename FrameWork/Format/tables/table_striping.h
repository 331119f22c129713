// The striping styles of Row Striping: the current style, the list of named
// styles and the list position last chosen, module-wide and saved with the
// settings text.
#pragma once
#include <cstdint>

// A colour value meaning no colour (0xFE000000 is written the same way).
constexpr uint32_t STRIPE_NO_COLOR = 0xFF000000u;
constexpr int STRIPE_SLOTS = 32;
constexpr int STRIPE_NAME_LENGTH = 63;

struct striping_style_s {
  char name[STRIPE_NAME_LENGTH + 1];  // empty in the current style, and in a free slot
  uint32_t odd_color;                  // 0x00BBGGRR
  uint32_t even_color;
  int32_t skip_tagged_header;
  int32_t start_at_caret;
  int32_t do_not_count_rules;
  int32_t consolidate_rows;
};

struct striping_state_s {
  striping_style_s current;
  striping_style_s list[STRIPE_SLOTS];
  int32_t last_entry;  // 0 none, k the k-th style
  bool defaults_done;
};

// The module's one striping state.
striping_state_s& striping_state();
