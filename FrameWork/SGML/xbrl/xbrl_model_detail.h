// Inside the XBRL model: the checks and stores that the sources adding its
// records share.
#pragma once
#include <cstdint>
#include <cstdio>

#include "FrameWork/SGML/xbrl/xbrl_transform_detail.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace xm_model {

// No text, or blanks only.
inline bool empty(const char* text) { return xString::is_empty_or_null(text) != 0; }

// Writes the fault's message (when a buffer is given) and answers its code.
inline int fault(char* msg, int code, const char* text) {
  if (msg) std::snprintf(msg, xm_xfrm::MESSAGE_LIMIT, "%s", text);
  return code;
}

// Puts the text (none: the empty text) into the pool; its offset in *offset.
inline int store(xStringPool& pool, const char* text, uint32_t* offset) {
  int at = 0;
  const int result = pool.put_string(text ? text : "", -1, &at);
  if (result < 0) return result;
  *offset = static_cast<uint32_t>(at);
  return 0;
}

}  // namespace xm_model
