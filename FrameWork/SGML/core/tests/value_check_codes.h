// The answers of the DTD value checks spelled as numbers: a kind of value
// error that keeps the value and marks it, or the same kind with the error
// class bits that refuses it.
#pragma once

namespace value_check_codes {

constexpr int kept_syntax = 0x00400000, kept_units = 0x00C00000, kept_range = 0x01000000,
              kept_keyword = 0x01800000, kept_whole = 0x02800000;
constexpr int refused_syntax = static_cast<int>(0x80400000u), refused_keyword = static_cast<int>(0x81800000u),
              refused_required = static_cast<int>(0x81C00000u), refused_overflow = static_cast<int>(0x83000000u),
              refused_format = static_cast<int>(0x84000000u);

}  // namespace value_check_codes
