// Pieces the encoding sources share: block preparation and the line walk.
#pragma once
#include "FrameWork/Support/core/mem.h"

namespace encoding::detail {

// Gives the descriptor a block of at least `size` bytes: set up with one-byte
// elements and the given tags when it holds none, grown when it is smaller.
int prepare_block(mem_acd_s* acd, const char* id_name, const char* class_name, int size);

inline bool is_lead_space(char c) {
  return c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

inline bool is_trailing_space(char c) { return is_lead_space(c) || c == '\v'; }

}  // namespace encoding::detail
