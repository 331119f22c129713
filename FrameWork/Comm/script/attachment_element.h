// The words of one element of EmailSendMessage's attachment array: a
// rooted file path, a script data handle ("0x" and hexadecimal digits)
// with the attachment's name and MIME type, or an inline text part.
#pragma once
#include <cstdint>
#include <string>

namespace comm {

struct attachment_element_s {
  enum kind_e { FILE_PATH, DATA_HANDLE, BAD_HANDLE_WORD, INLINE_TEXT } kind = INLINE_TEXT;
  uint64_t handle = 0;   // DATA_HANDLE: the handle's value
  std::string name;      // DATA_HANDLE: the second word
  std::string type;      // DATA_HANDLE: the rest from the third word, at most 255 characters
};

constexpr size_t ATTACHMENT_TYPE_LIMIT = 255;

// A first word of "0x" and hexadecimal digits that runs on into other
// characters, or a value past 64 bits, is a BAD_HANDLE_WORD.
attachment_element_s parse_attachment_element(const char* element);

}  // namespace comm
