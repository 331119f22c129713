// Mail composition: recipient lists, addresses, subjects and in-memory
// attachments from the input, then the MIME text and the mailto text; the
// fields come from the input cut at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Comm/mail/mail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) fields.emplace_back();
    else fields.back() += static_cast<char>(data[i]);
  }
  while (fields.size() < 6) fields.emplace_back();
  mail message;
  message.add_email_to_list(fields[0].c_str());
  message.add_email_cc(fields[1].c_str());
  message.add_from(fields[2].c_str());
  message.add_subject(fields[3].c_str());
  message.add_attachment(reinterpret_cast<const unsigned char*>(fields[4].data()), static_cast<int>(fields[4].size()),
                         fields[5].c_str(), fields[5].c_str());
  message.build_mime_encoded_message(fields[5].c_str());
  std::vector<char> url(1 << 16);
  message.build_mailto_url(url.data(), static_cast<int>(url.size()));
  return 0;
}
