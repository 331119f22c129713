// What the log model's files share among themselves.
#pragma once
#include <cstdint>

// A message's base character attribute from its whole type value: warnings
// purple, errors maroon, fatal errors maroon and bold; others black (plain
// text) or plain (HTML text).
uint32_t iv_base_attribute(uint32_t type, bool html);
