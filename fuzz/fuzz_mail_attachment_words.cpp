// The words of EmailSendMessage's attachment elements: a handle word read
// from the input must name the same handle, name and type when written
// back and read again, its name holds no blank and its type no more than
// 255 characters; the parsed parts then go into a message as an in-memory
// attachment, which is encoded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Comm/script/attachment_element.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string element;
  for (size_t i = 0; i < size && data[i] != 0; ++i) element += static_cast<char>(data[i]);
  const comm::attachment_element_s words = comm::parse_attachment_element(element.c_str());
  if (words.kind != comm::attachment_element_s::DATA_HANDLE) return 0;
  if (element.compare(0, 2, "0x") != 0 && element.compare(0, 2, "0X") != 0) __builtin_trap();
  if (words.name.find_first_of(" \t") != std::string::npos) __builtin_trap();
  if (words.type.size() > comm::ATTACHMENT_TYPE_LIMIT) __builtin_trap();
  if (words.name.empty() && !words.type.empty()) __builtin_trap();

  char handle[24];
  std::snprintf(handle, sizeof handle, "0x%llX", static_cast<unsigned long long>(words.handle));
  const std::string written = std::string(handle) + " " + words.name + " " + words.type;
  const comm::attachment_element_s again = comm::parse_attachment_element(written.c_str());
  if (again.kind != words.kind || again.handle != words.handle || again.name != words.name ||
      again.type != words.type)
    __builtin_trap();

  mail message;
  message.add_email_to_list("bob@example.com");
  message.add_attachment(reinterpret_cast<const unsigned char*>(element.data()), static_cast<int>(element.size()),
                         words.name.c_str(), words.type.c_str());
  message.build_mime_encoded_message(nullptr);
  return 0;
}
