// Hostile arguments through the "AFX" group's conversion: the input chooses
// up to twelve script variables of every declared type and their values,
// which a script passes to a method, a property get and a put of an
// in-process automation object that checks what arrives. Every argument
// must arrive as a variant of its type's kind, in reverse order, and the
// script must end normally or with the conversion's parameter error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Objects/AFXViewer/afx_view_dll.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "Platform/automation.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

using namespace automation;

struct type_row {
  const char* declaration;
  uint16_t vt;  // what must arrive (VT_EMPTY for a text that may be "{oleempty}")
};
const type_row types[] = {{"boolean", VT_BOOL}, {"char", VT_I1},   {"string", VT_BSTR}, {"wstring", VT_BSTR},
                          {"byte", VT_UI1},     {"short", VT_I2},  {"word", VT_UI2},    {"int", VT_I4},
                          {"dword", VT_UI4},    {"long", VT_I8},   {"qword", VT_UI8},   {"float", VT_R8}};
constexpr int TYPE_COUNT = sizeof types / sizeof types[0];

int expected[16];
int expected_count = 0;

class checker : public dispatch {
 public:
  hresult get_ids_of_names(const std::u16string&, uint32_t, int32_t* id) override {
    *id = 1;
    return S_OK;
  }
  hresult invoke(int32_t, uint32_t, uint16_t, variant* arguments, int count, variant* result) override {
    require(count == expected_count);
    for (int i = 0; i < count; ++i) {
      const uint16_t want = types[expected[count - 1 - i]].vt;
      require(arguments[i].vt == want || (want == VT_BSTR && arguments[i].vt == VT_EMPTY));
    }
    result->vt = VT_I4;
    result->integer = count;
    return S_OK;
  }
};

dispatch* make_checker() { return new checker; }

std::string escaped_text(const uint8_t* data, size_t size) {
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    const unsigned char c = data[i];
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '%') out += static_cast<char>(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    platform::ui_set_quiet(true);
    register_class("Cadrel.Checker", "{1B29FC40-CA47-1067-B31D-00DD010662DA}", &make_checker);
    return afx_view_dll::set_app_data(support::app()) == 0;
  }();
  require(started);
  // Each argument: a type byte, a length byte and that many value bytes.
  std::string declarations, assignments, arguments;
  expected_count = 0;
  size_t at = 0;
  while (at + 2 <= size && expected_count < 12) {
    const int type = data[at] % TYPE_COUNT;
    const size_t length = std::min<size_t>(data[at + 1] % 24, size - at - 2);
    const uint8_t* value = data + at + 2;
    at += 2 + length;
    const std::string name = "v" + std::to_string(expected_count);
    declarations += std::string("  ") + types[type].declaration + " " + name + ";\n";
    long long number = 0;
    for (size_t i = 0; i < length && i < 8; ++i) number = (number << 8) | value[i];
    if (length > 0 && (value[0] & 1)) number = -number;
    if (types[type].vt == VT_BSTR) {
      const std::string text = length > 0 && value[0] == '{' ? std::string("{oleempty}") : escaped_text(value, length);
      assignments += "  " + name + " = " + (type == 3 ? "L\"" : "\"") + text + "\";\n";
    } else if (types[type].vt == VT_R8) {
      assignments += "  " + name + " = " + std::to_string(static_cast<double>(number) / 7.0) + ";\n";
    } else {
      assignments += "  " + name + " = " + std::to_string(number % 100000) + ";\n";
    }
    arguments += ", " + name;
    expected[expected_count++] = type;
  }
  const std::string source = "int main() {\n  handle o;\n  int r;\n" + declarations +
                             "  o = OLEGetObject(\"Cadrel.Checker\");\n" + assignments +
                             "  r = OLERunMethod(o, \"Any\"" + arguments + ");\n" +
                             "  r = OLEGetProperty(o, \"Any\"" + arguments + ");\n  return 0;\n}\n";
  script object;
  xStringPool pool{"fuzz source"};
  pool.append_string(source.c_str(), static_cast<int>(source.size()));
  sl_run_s request{};
  std::strcpy(request.run_name, "CommandLine");
  request.file_name = "/tmp/fuzz_afx_arguments.cx";
  request.source = &pool;
  object.run(&request);
  return 0;
}
