// What the mail clients, the message writer and the postmaster share inside
// the mail folder: texts cut into fixed-size fields, the bare address of a
// named one, and the clients' loopback test and lost-connection text.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/xstring_email.h"

namespace mail_detail {

// Copies text (none is taken as empty) into a field of size bytes, cut to
// fit with its terminating zero.
inline void copy_cut(char* out, size_t size, const char* text) {
  size_t length = text ? strnlen(text, size - 1) : 0;
  if (length) std::memcpy(out, text, length);
  out[length] = 0;
}

// "Name <user@host>" as "user@host".
inline std::string bare_address(const std::string& text) {
  std::vector<char> out(text.size() + 1);
  xString::email_from_named_email(text.c_str(), out.data());
  return out.data();
}

inline bool is_loopback(uint32_t ip) { return (ip >> 24) == 127; }

inline constexpr const char* lost_text = "Connection to server lost.";

}  // namespace mail_detail
