// Hostile URL text: the component split, the cuts, decoding, query reading
// and qualifying must stay inside their fields and buffers and end, whatever
// the bytes. The input is a base and a reference separated by a NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Splits the input into two texts and runs the URL functions over them, aborting when a result
// breaks its bounds. Both texts are split into components, only the base goes through the cuts,
// encoding and query reading, and the two are then combined by qualifying. Writes past a buffer
// are caught by a guard byte placed just behind the size the function may use, and missing
// terminators by a bounded length test.
void check(bool condition) {
  if (!condition) std::abort();
}

void check_field(const char* field, size_t size) { check(strnlen(field, size) < size); }

// For a text of 3 bytes the range is -1 to 3: -1 stands for no position, and 3 is the terminator,
// where an empty part may begin.
void check_position(int position, size_t length) {
  check(position >= -1 && position <= static_cast<int>(length));
}

void split(const std::string& text) {
  uri_components_s c;
  file::get_uri_components(text.c_str(), &c);
  check_field(c.scheme, sizeof c.scheme);
  check_field(c.authority, sizeof c.authority);
  check_field(c.host, sizeof c.host);
  check_field(c.path, sizeof c.path);
  check_field(c.name, sizeof c.name);
  check_field(c.query, sizeof c.query);
  check_field(c.user, sizeof c.user);
  check_field(c.password, sizeof c.password);
  // Measured to the first NUL, as the splitter sees it; a reference can hold further NULs, which
  // make its size() larger.
  const size_t length = std::strlen(text.c_str());
  check_position(c.authority_position, length);
  check_position(c.path_position, length);
  check_position(c.name_position, length);
  check_position(c.query_position, length);
  check_position(c.data_position, length);
  // The path must be a literal piece of the source. Comparing only the length of c.path lets a
  // shortened copy pass.
  if (c.path_position >= 0) check(std::strncmp(text.c_str() + c.path_position, c.path, std::strlen(c.path)) == 0);
}

// Runs an in-place cut on a copy with a guard byte behind it.
void cut(int (*clip)(char*), const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  buffer.push_back('\x7E');
  clip(buffer.data());
  check(buffer.back() == '\x7E');
  check(std::strlen(buffer.data()) <= std::strlen(text.c_str()));
}

void text_functions(const std::string& text) {
  cut(file::clip_uri_authority, text);
  cut(file::clip_uri_path, text);
  cut(file::clip_uri_filename, text);
  cut(file::clip_query_or_id, text);
  cut(file::clip_id_reference, text);
  cut(file::clip_file_extension, text);
  // The lambda drops decode_url's second argument so that it fits the one-pointer signature that
  // cut expects.
  cut([](char* t) { return file::decode_url(t, nullptr); }, text);

  char small[24];
  small[sizeof small - 1] = '\x7E';
  file::encode_uri_component(text.c_str(), small, sizeof small - 1);
  check(small[sizeof small - 1] == '\x7E');
  check_field(small, sizeof small - 1);

  char url[32], name[16];
  file::get_uri_url_n_name(text.c_str(), url, name, sizeof url, sizeof name);
  check_field(url, sizeof url);
  check_field(name, sizeof name);

  const char* cursor = text.c_str();
  // One byte more than the 8 passed below, leaving room for eight characters and a terminator.
  char key[9], value[9];
  for (int pairs = 0; file::get_query_parameter(&cursor, key, value, 8) != ERROR_EOD; ++pairs) {
    // Ends a reader that stops advancing: a 5-byte text allows six results before the check
    // aborts.
    check(pairs <= static_cast<int>(text.size()));
    check_field(key, sizeof key);
    check_field(value, sizeof value);
  }

  char root[4096];
  file::get_uri_root(text.c_str(), root);
  file::get_uri_authority(text.c_str(), root);
}

void qualify(const std::string& base, const std::string& reference) {
  std::vector<char> out(64 + 1, '\x7E');
  int flags = 0x40000000;
  file::qualify_url(base.c_str(), reference.c_str(), out.data(), &flags, 64);
  check(out.back() == '\x7E');
  check_field(out.data(), 64);
  // The caller's bit set above must survive the call, whatever else is changed in the flags.
  check((flags & 0x40000000) != 0);

  std::vector<char> full(4096 + 1, '\x7E');
  file::qualify_url(base.c_str(), reference.c_str(), full.data(), nullptr, 0);
  check(full.back() == '\x7E');

  // The base text as a document's lines.
  mapped_data document;
  if (document.map_new(0, 0, 0) != 0) return;
  size_t from = 0;
  // The <= lets an empty base still insert one empty line, and "a\n" a second, empty one after
  // "a". At most eight lines are inserted.
  while (from <= base.size() && document.line_count < 8) {
    size_t to = base.find('\n', from);
    if (to == std::string::npos) to = base.size();
    document.insert_line(document.line_count, base.substr(from, to - from).c_str());
    from = to + 1;
  }
  // Refilled so that a terminator left by the previous call cannot satisfy the field check below.
  std::fill(full.begin(), full.end(), '\x7E');
  file::qualify_url(&document, reference.c_str(), full.data(), &flags);
  check(full.back() == '\x7E');
  check_field(full.data(), 4096);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  const std::string base = input.substr(0, nul);
  // The npos case needs its own branch: npos + 1 wraps to 0 and would make the whole input the
  // reference as well as the base.
  const std::string reference = nul == std::string::npos ? std::string() : input.substr(nul + 1);
  split(base);
  split(reference);
  text_functions(base);
  qualify(base, reference);
  return 0;
}
