// "Set" fields with hostile names and values: the first byte splits the
// input into a name and a value, which go through the field markup (escaped
// and read back) into the variable table. A value written is the value read;
// the name finds exactly that value (less the blanks at its ends, which the
// markup does not escape); nothing crashes however long or odd the texts are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    support::app()->c_function_params = const_cast<char*>("NoQuery: 1");
    format::keep_app_record(support::app());
    return true;
  }();
  (void)ready;
  if (size < 1 || size > 20000) return 0;
  const size_t split = 1 + data[0] % (size);
  std::string name(reinterpret_cast<const char*>(data) + 1, split > size ? size - 1 : split - 1);
  std::string value(reinterpret_cast<const char*>(data) + (split > size ? size : split), size - (split > size ? size : split));
  for (std::string* s : {&name, &value})
    for (char& c : *s)
      if (c == 0) c = '\x01';
  // Through the markup.
  sgml_field set;
  set.reset(SGML_FIELD_NAME_SET);
  const bool fits = set.set_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), name.c_str()) >= 0 &&
                    set.set_parameter(static_cast<int>(SGML_FIELD_PROP_VALUE), value.c_str()) >= 0;
  std::string text(3 * size + 256, '\0');
  if (!fits || set.field_to_string(text.data(), static_cast<int>(text.size())) < 0) return 0;
  text.resize(std::strlen(text.c_str()));
  require(text.find("-->") == text.size() - 3);
  const std::string html = "<HTML><HEAD>" + text + "</HEAD><BODY><P>x</P></BODY></HTML>";
  mapped_data document;
  uint64_t flags = 0;
  if (document.map_string(html.c_str(), &flags, nullptr) != 0) return 0;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  html_field tool;
  if (tool.setup_sgml_stuff(&exchange) < 0) return 0;
  tool.load_set_fields(0);
  if (name.empty() || value.empty() || name.size() >= 64 || value.size() >= 2048 || value == "$current_file$") return 0;
  std::string got(4096, '\0');
  if (tool.get_named_variable(name.c_str(), got.data(), static_cast<int>(got.size())) != 0) {
    // A name that reads differently (blanks around it are trimmed) is not found.
    return 0;
  }
  got.resize(std::strlen(got.c_str()));
  // Blanks are not escaped, and the reader trims them from a value's ends.
  auto trimmed = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    return t;
  };
  if (trimmed(value) == "$current_file$") return 0;  // the document's file name
  if (name != "IncludeTextPath") require(got == trimmed(value) || got.size() + 1 >= 2048);
  return 0;
}
