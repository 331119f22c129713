// What typing and deleting share: the element codes they name, the status
// colours and a line of the document read as text.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"

namespace pc_entry {

// Element codes of the HTML DTD (start tags; end tags are 0x2000nnnn).
constexpr uint32_t START_TAG = 0x10000000u, END_TAG = 0x20000000u, KIND_MASK = 0xF0000000u;
constexpr uint32_t NUMBER_MASK = 0x000FFFFFu;
constexpr uint32_t E_A = 0x10000001u, E_B = 0x1000000Au, E_LI = 0x10000044u, E_P = 0x10000055u,
                   E_PRE = 0x10000058u, E_TABLE = 0x1000006Du, E_TD = 0x1000006Fu, E_TH = 0x10000073u,
                   E_TR = 0x10000077u;
constexpr uint32_t E_ANONYMOUS = 0x10008000u;
constexpr uint32_t A_ID = 0x300000B1u;

// The status colours: ordinary texts and warnings.
constexpr int COLOR_STATUS_TEXT = 31;
constexpr int COLOR_WARNING = 35;

constexpr const char* NBSP = "&nbsp;";

inline bool is_space_or_tab(char c) { return c == ' ' || c == '\t'; }

// The text of line y (empty past the end); false on a read error.
inline bool read_line_text(mapped_data* document, int y, std::string* out) {
  out->clear();
  if (document == nullptr || y < 0 || y >= document->get_total_lines()) return y >= 0;
  int size = 0, attributes = 0;
  document->get_native_data_size(y, &size, &attributes);
  std::vector<char> buffer(static_cast<size_t>(std::max(size, 0)) * 4 + 64);
  int length = 0;
  if (document->read_line(y, buffer.data(), &length) < 0) return false;
  out->assign(buffer.data(), static_cast<size_t>(std::max(length, 0)));
  return true;
}

}  // namespace pc_entry
