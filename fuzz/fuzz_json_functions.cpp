// Hostile JSON and hostile object-notation paths through the scripts' JSON
// functions: the input's first NUL splits the document from the path (the
// path may hold format sequences, filled from a number and a text). Every
// getter must answer with a result of its own type, never crash and never
// read outside the element table.
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

using handler = int (script::*)(sp_call_s*);

struct caller {
  script& s;
  std::unique_ptr<sp_call_s> call = std::make_unique<sp_call_s>();
  int used = 0;

  caller& start() {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    used = 0;
    return *this;
  }
  caller& integer(int64_t value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_INTEGER;
    slot.integer_value = value;
    return *this;
  }
  caller& handle(void* value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_HANDLE;
    slot.handle_value = value;
    return *this;
  }
  caller& text(const std::string& value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(value.c_str(), -1, &slot.string_index);
    slot.string_length = static_cast<int>(value.size());
    return *this;
  }
  int run(handler h) { return (s.*h)(call.get()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  const char* begin = reinterpret_cast<const char*>(data);
  const char* split = static_cast<const char*>(memchr(begin, 0, size));
  // A document that does not start like JSON would be taken as a file name.
  std::string document = "[" + std::string(begin, split ? size_t(split - begin) : size) + "]";
  std::string path = split ? std::string(split + 1, begin + size) : std::string("obj[0]");
  if (path.find('\0') != std::string::npos) path.resize(path.find('\0'));

  script s;
  caller c{s};
  c.start().text(document);
  require(c.run(&script::json_load) == 0);
  void* object = c.call->result.handle_result;
  if (object == nullptr) return 0;

  static const handler getters[] = {&script::json_get_array_count, &script::json_get_float,
                                    &script::json_get_integer,     &script::json_get_object_count,
                                    &script::json_get_object_index, &script::json_get_string,
                                    &script::json_get_type};
  for (handler h : getters) {
    c.start().handle(object).text(path);
    c.run(h);
    c.start().handle(object).text(path).integer(static_cast<int>(size)).text(path);
    c.run(h);
  }
  // Element and member numbers around the table's ends.
  for (int64_t element : {int64_t(0), int64_t(1), int64_t(size), int64_t(-1)}) {
    for (int64_t member : {int64_t(0), int64_t(size % 7), int64_t(-1), int64_t(1) << 31}) {
      c.start().handle(object).integer(element).integer(member);
      c.run(&script::json_get_object_key_name);
      c.start().handle(object).integer(element).integer(member);
      c.run(&script::json_get_type);
    }
    for (int typed : {0, 1}) {
      c.start().handle(object).integer(element).integer(typed);
      c.run(&script::json_get_value);
    }
  }
  for (int typed : {0, 1}) {
    c.start().handle(object).text(path).integer(typed);
    require(c.run(&script::json_get_value) == 0);
    const uint32_t type = c.call->result.result_type;
    require(type == VP_BASE_ASTRING || type == VP_BASE_CLUSTER || type == VP_BASE_INTEGER || type == VP_BASE_FLOAT);
  }
  return 0;
}
