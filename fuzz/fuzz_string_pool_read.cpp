// Feeds arbitrary bytes to a string pool's readers and escapers: the line
// reader (with read sizes and tab stops from the input) into buffers of
// exactly the size it may fill, line counts, columns, markup escaping and
// item records named by the input.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

void read_lines(xStringPool& pool) {
  // Exactly the configured read size, so a reader that writes one element too many leaves the
  // block.
  std::vector<char> buffer(static_cast<size_t>(pool.max_read_size));
  pool.read_line_set_position(0);
  // Only the code 0x81000000 ends this pass early; other negative results let it go on, with 4096
  // calls as the limit. The wide pass below stops at any negative result.
  for (int n = 0; n < 4096 && pool.read_line(buffer.data()) != static_cast<int>(0x81000000u); n++) {
  }
  std::vector<char16_t> wide(static_cast<size_t>(pool.max_read_size));
  pool.read_line_set_position(0);
  for (int n = 0; n < 4096 && pool.read_line(wide.data()) >= 0; n++) {
  }
}

void count_and_search(xStringPool& pool, const std::string& text) {
  int last = 0;
  pool.get_line_count(&last);
  pool.get_w_line_count(&last);
  int size = pool.get_pool_size();
  for (int at = 0; at <= size && at < 64; at++) {
    pool.get_x_position(at);
    pool.get_w_x_position(at);
  }
  int offset = 0;
  pool.find_string(text.substr(0, 4).c_str(), &offset, 0);
  pool.in_string(text.substr(0, 3).c_str(), 0, 1);
  pool.find_zero_byte_area(2, &offset);
  char small[8];
  pool.get_string(size / 2, small, sizeof small);
}

void escape(const std::string& text, int options) {
  xStringPool pool;
  pool.set_new_lines_flag(options & 3);
  pool.append_string_as_pcdata(text.c_str(), static_cast<int>(text.size()), nullptr, options);
  pool.put_string_as_pcdata(text.c_str(), static_cast<int>(text.size()), nullptr, options);
  pool.append_string_as_xstring(text.c_str(), static_cast<int>(text.size()), nullptr, options);
  // Two bytes make one unit and an odd last byte is dropped: 7 bytes give 3 units. Zero units and
  // lone surrogates can occur, so the length is passed explicitly.
  std::u16string wide(text.size() / 2, u'\0');
  std::memcpy(wide.data(), text.data(), wide.size() * 2);
  pool.append_w_string_as_pcdata(wide.c_str(), static_cast<int>(wide.size()), nullptr, options);
  pool.put_w_string_as_pcdata(wide.c_str(), static_cast<int>(wide.size()), nullptr, options);
  pool.append_w_string_as_xstring(wide.c_str(), static_cast<int>(wide.size()));
}

void items(const std::string& text, bool secure) {
  xStringPool pool;
  if (secure) pool.pool_flags |= xStringPool::POOL_SECURE_VALUES;
  // Names and values are the input's pieces between '=' and ';'.
  size_t at = 0;
  for (int n = 0; n < 64 && at < text.size(); n++) {
    size_t end = text.find(';', at);
    std::string item = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    size_t equals = item.find('=');
    std::string name = item.substr(0, equals);
    std::string value = equals == std::string::npos ? std::string() : item.substr(equals + 1);
    // The operation follows the piece's place: in "a=1;b=2;c" a is added, b is set, and c, which
    // has no equals sign and so an empty value, passes null as the title.
    switch (n % 4) {
      case 0: pool.item_add_entry(name.c_str(), value.c_str()); break;
      case 1: pool.item_set_entry(name.c_str(), value.c_str()); break;
      case 2: pool.item_set_title(value.empty() ? nullptr : value.c_str()); break;
      default: pool.item_delete_entry(name.c_str()); break;
    }
  }
  // Runs after all edits, so the reader meets whatever records the additions and deletions left.
  for (int record = 0; record < pool.item_get_last_position(); record++) pool.item_get_data(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 3) return 0;
  // Gives 2 to 2042 in steps of 8; a first byte of 1 gives 10.
  int read_size = 2 + bytes[0] * 8;
  int tab = bytes[1] % 16;
  std::string text(reinterpret_cast<const char*>(bytes + 3), size - 3);

  xStringPool pool;
  pool.set_max_read_size(read_size);
  pool.set_tab_translation(tab);
  pool.append_string(text.data(), static_cast<int>(text.size()));
  read_lines(pool);
  count_and_search(pool, text);

  // The second byte, which also set the tab size, forms the high part of the options: 0x12 and
  // 0x03 make 0x1203. The new-line flags come from the low two bits, here 3.
  escape(text, bytes[2] | (bytes[1] << 8));
  items(text, (bytes[2] & 1) != 0);
  return 0;
}
