// What the preformatted text tools' sources share inside the folder: the
// selection modes of an exchange, the kinds of result and trailing blanks.
#pragma once
#include <cstdint>
#include <string>

namespace pf {

constexpr int SELECT_NONE = 0;
constexpr int SELECT_LINEAR = 1;
constexpr int SELECT_BOX = 2;

// 0x80000000 to 0xBFFFFFFF: a refusal, not a fault.
inline bool is_soft(int result) {
  const uint32_t code = static_cast<uint32_t>(result);
  return code >= 0x80000000u && code <= 0xBFFFFFFFu;
}
inline bool is_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

inline void cut_trailing_blanks(std::string* text) {
  while (!text->empty() && text->back() == ' ') text->pop_back();
}

}  // namespace pf
