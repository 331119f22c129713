// Fuzzes the token classifiers, list splitting, number words and the address
// and name helpers on hostile text: outputs stay in their stated sizes, and
// number words written from a value read back to that value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring.h"
#include "Platform/user_interface.h"

namespace {

// The wide copy widens each byte to one unit without sign extension, so both forms of the list
// check see the same codes; the wide result is not compared.
void check_classifiers(const std::string& text) {
  xString::get_item_type(text.c_str());
  std::u16string wide;
  for (unsigned char c : text) wide.push_back(c);
  const uint32_t narrow_list = xString::get_list_type(text.c_str());
  xString::get_list_type(reinterpret_cast<const wchar16*>(wide.c_str()));
  // A text of 21 bytes or more must come back as list type 0, so raising that limit in
  // get_list_type means changing this bound too.
  if (text.size() > 20) require(narrow_list == 0);
  numeric_field_s field;
  xString::get_numeric_type(text.c_str(), &field);
  require(field.number_length <= 62 && std::strlen(field.number) == field.number_length);
  require(std::strlen(field.trailer) <= 62);
}

void check_list(const std::string& text) {
  xStringPool pool;
  int separator = -1;
  const int count = xString::string_to_list(text.c_str(), &pool, &separator);
  require(count >= 0);
  // The start value of -1 is not accepted here, so the call has to set the separator even for an
  // empty text: 0, or the code of a carriage return, space or comma.
  require(separator == 0 || separator == 13 || separator == 32 || separator == 44);
  int used = 0;
  pool.index_get_pointer(&used);
  require(used == count);
}

void check_number_words(const std::string& text, const uint8_t* data, size_t size) {
  unsigned long long value = 0;
  xString::cardinal_string_to_int(text.c_str(), &value);
  if (size >= 8) {
    unsigned long long wanted = 0;
    std::memcpy(&wanted, data, 8);
    // Keeps the value at 999,999,999,999,999 or below; for that range the words must fit in 173
    // characters plus the terminator, which is the exact size of the buffer.
    wanted %= 1000000000000000ull;
    std::vector<char> out(174);
    require(xString::int_to_cardinal_string(wanted, out.data()) == 0);
    require(std::strlen(out.data()) <= 173);
    unsigned long long back = 0;
    require(xString::cardinal_string_to_int(out.data(), &back) == 0 && back == wanted);
    std::vector<char> ordinal(30);
    // Only 0 to 999 is tried, so 1,234 goes in as 234, with 30 bytes of room for the words.
    if (xString::int_to_ordinal_string(wanted % 1000, ordinal.data()) != 0) fuzz_fail_at(__LINE__);
  }
  std::vector<char> suffix(3);
  xString::has_ordinal_suffix(text.c_str(), suffix.data());
}

void check_names(const std::string& text) {
  mailing_address_s record;
  xString::crack_mailing_address(text.c_str(), &record);
  std::vector<char> first(1024), last(1024);
  xString::split_person_name(text.c_str(), first.data(), last.data());
  require(std::strlen(first.data()) < 1024 && std::strlen(last.data()) < 1024);
  if (text.size() < 256) {
    std::vector<char> line(text.begin(), text.end());
    line.push_back(0);
    xString::conform_address_string(line.data(), static_cast<int>(text.size() & 1));
    // The address is rewritten in its own buffer, so a longer result would run past the end; only
    // the characters may differ.
    require(std::strlen(line.data()) == std::strlen(text.c_str()));
    std::vector<char> adjusted(300);
    xString::serial_name_adjust(line.data(), adjusted.data(), 7);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size > 8192) return 0;
  const std::string whole(reinterpret_cast<const char*>(data), size);
  const std::string text(whole.c_str());  // cut at the first NUL
  check_classifiers(text);
  check_list(text);
  check_number_words(text, data, size);
  check_names(text);
  return 0;
}
