// The little-endian fields of a metafile's records, read in place from the
// record's bytes: the readers the writer's pages, drawing, text and drawing
// state share.
#pragma once
#include <cstdint>

namespace meta_record {

inline uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
inline int32_t i32(const uint8_t* p) { return static_cast<int32_t>(u32(p)); }

}  // namespace meta_record
