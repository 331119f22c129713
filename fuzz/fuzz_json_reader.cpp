// Hostile JSON: loading must end with a result, whatever the bytes or the
// nesting, and every element the table holds must answer its queries from
// inside the table. The input's first NUL splits the document from an
// object-notation path that is then looked up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

// Every element's type, value and list entries.
void walk(json& j) {
  const int count = j.get_element_count();
  char buffer[64];
  for (int n = 0; n < count; ++n) {
    const int type = j.get_object_type(n);
    check(type >= JSON_DATA_TYPE_NULL && type <= JSON_DATA_TYPE_BOOL);
    const int length = j.get_string_value(n, buffer, sizeof buffer);
    check(type == JSON_DATA_TYPE_STRING ? length >= 0 || (length & ERROR_CLASS_MASK) == ERROR_OVERFLOW
                                        : length == ERROR_CONTEXT);
    double d = 0;
    check((j.get_numeric_value(n, &d) == 0) == (type == JSON_DATA_TYPE_NUMBER));
    const int items = j.get_item_count(n);
    check(items >= 0);
    check(j.is_item_index_in_range(n, items) == 0);
  }
  check(j.get_object_type(count) == ERROR_RANGE);
  // Items and member values of the root lie after it in the table.
  const int root_items = count > 0 ? j.get_item_count(0) : 0;
  for (int i = 0; i < root_items && i < 8; ++i) {
    const int item = j.get_element(("obj[" + std::to_string(i) + "]").c_str(), nullptr);
    check(item > 0 && item < count);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* begin = reinterpret_cast<const char*>(data);
  const char* split = static_cast<const char*>(memchr(begin, 0, size));
  const std::string document(begin, split ? size_t(split - begin) : size);
  const std::string path = split ? std::string(split + 1, begin + size) : std::string("obj[0]");

  json j;
  const int result = j.load_string(document.c_str());
  check(result == 0 || result == ERROR_SYNTAX);
  walk(j);
  char message[JSON_MESSAGE_SIZE];
  const int found = j.get_element_using_object_notation(path.c_str(), message);
  check(found < 0 ? message[0] != 0 : j.is_element_index_in_range(found) == 1);
  char small[5];
  j.get_element(path.c_str(), small, sizeof small);
  check(strlen(small) < sizeof small);
  int value = -2;
  j.find_key_in_object(0, path.c_str(), &value);
  check(value == -1 || j.is_element_index_in_range(value) == 1);

  json token;
  token.load_jwt_header(document.c_str());
  walk(token);
  return 0;
}
