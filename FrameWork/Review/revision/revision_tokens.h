// The element tokens the revision tools read and write.
#pragma once
#include <cstdint>

namespace revision_tokens {

constexpr uint32_t BODY = 0x10000011, BODY_END = 0x20000011;
constexpr uint32_t DEL = 0x1000001E, DEL_END = 0x2000001E;
constexpr uint32_t INS = 0x1000003E, INS_END = 0x2000003E;
constexpr uint32_t P = 0x10000055, P_END = 0x20000055;
constexpr uint32_t R = 0x10000132, R_END = 0x20000132;
constexpr uint32_t COMMENT = 0x40000001;

}  // namespace revision_tokens
