// Hostile project files: the reader must end, stay inside its fields and
// keep memory in proportion to the input whatever the bytes, read plain
// text, Base64 text and a region of a larger document; what it read must
// save and read back to the same file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/strings/text_find.h"
#include "Platform/user_interface.h"
#include "Platform/user_protection.h"

namespace {

// The first byte picks the form: 0 plain text, 1 Base64 of the rest, 2 the
// rest as lines of a document read from its second line on.
std::string base64(const std::string& bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint8_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= uint8_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    if ((i / 3) % 15 == 14) out += "\r\n";
  }
  return out;
}

// The file without its protected passwords, which differ each save (a fresh
// nonce each time).
std::string without_passwords(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    if (line.find("<value name=\"UPW\">") == std::string::npos) out += line;
    at = end;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 200000) return 0;
  platform::ui_set_quiet(true);
  static const bool key_set = [] {
    // The passwords' key of a scratch user, never the real one's.
    const char* tmp = std::getenv("TMPDIR");
    platform::set_protection_key_file(std::string(tmp && tmp[0] ? tmp : "/tmp") + "/fuzz-project-protection.key");
    return true;
  }();
  (void)key_set;
  const int form = data[0] % 3;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
  pdb_class pdb;
  class log messages;
  int result = 0;
  if (form == 0) {
    result = pdb.load(text.c_str(), 0, nullptr, &messages);
  } else if (form == 1) {
    result = pdb.load(base64(text).c_str(), 0, nullptr, &messages);
  } else {
    mapped_data document;
    uint64_t flags = 0;
    const std::string lines = "not part of the project\r\n" + text;
    if (document.map_string(lines.c_str(), &flags, nullptr) < 0) return 0;
    edit_area_s region{0, 1, -1, -1};
    result = pdb.load(&document, 0, &region, nullptr, &messages);
    edit_area_s skip{0, 1, -1, -1};
    pdb.load_skip_all_data(&document, 0, &skip, nullptr);
  }
  if (result < 0) return 0;
  // What was read writes a file; once read back (where controls and
  // references became one byte), that file writes itself again unchanged.
  const auto save_text = [](pdb_class& project, std::string* out) {
    xStringPool pool("fuzz");
    if (project.save(&pool, 0, 0) < 0) return false;
    out->assign(pool.get_string_pointer(0), pool.get_pool_size());
    return true;
  };
  std::string first, second, third;
  if (!save_text(pdb, &first)) return 0;
  pdb_class again;
  if (again.load(first.c_str(), 0, nullptr, &messages) != 0) {
    std::fprintf(stderr, "the written project does not read back:\n%s\n", first.c_str());
    abort();
  }
  if (!save_text(again, &second)) abort();
  pdb_class third_read;
  if (third_read.load(second.c_str(), 0, nullptr, &messages) != 0 || !save_text(third_read, &third)) abort();
  if (without_passwords(second) != without_passwords(third)) {
    std::fprintf(stderr, "second:\n%s\nthird:\n%s\n", second.c_str(), third.c_str());
    abort();
  }
  return 0;
}
