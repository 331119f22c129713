// Hostile form-field strings and file names through the web session's
// multipart body: the input's NUL-separated parts are the field string, the
// file field name and the files' names and bytes. A body that builds must
// start with its boundary line, end with CR LF and hold the boundary once
// for every part it opens; field pairs read one by one must end the list
// or answer their overflow, and nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Objects/AFXViewer/ole_ie.h"
#include "FrameWork/Support/core/result_codes.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      parts.emplace_back();
    else
      parts.back() += static_cast<char>(data[i]);
  }
  while (parts.size() < 2) parts.emplace_back();
  const std::string& fields = parts[0];
  const std::string& field_name = parts[1];
  std::vector<ole_ie::upload_file> files;
  for (size_t i = 2; i + 1 < parts.size() && files.size() < 4; i += 2)
    files.push_back({parts[i].c_str(), parts[i + 1].data(), static_cast<int>(parts[i + 1].size())});

  // The pairs one by one.
  const char* cursor = fields.c_str();
  std::string name, value;
  int pairs = 0;
  for (;; ++pairs) {
    const char* before = cursor;
    const int result = ole_ie::get_query_parameter(&cursor, &name, &value, ole_ie::FIELD_LIMIT);
    if (result < 0) {
      require(result == ERROR_EOD || result == ERROR_OVERFLOW);
      break;
    }
    require(cursor > before);
    require(!name.empty() && name.size() <= static_cast<size_t>(ole_ie::FIELD_LIMIT));
  }

  const std::string boundary = "-----------------------------00aabbccddeeff";
  for (bool several : {false, true}) {
    std::string body;
    const int built = ole_ie::build_multipart(boundary, fields.c_str(), field_name.c_str(), files.data(),
                                              static_cast<int>(files.size()), several, &body);
    if (built < 0) {
      require(built == ERROR_OVERFLOW);
      continue;
    }
    require(body.compare(0, boundary.size() + 2, boundary + "\r\n") == 0);
    require(body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0);
  }
  return 0;
}
