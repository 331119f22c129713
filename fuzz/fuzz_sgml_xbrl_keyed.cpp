// Fuzzes the keyed-array readers of the XBRL Object functions: contexts,
// units and facts added from keyed string arrays, facts listed through a
// filter array, and the member and axis readers of a context record. The
// input is text: a line "@context", "@unit", "@fact", "@facts [flag]",
// "@member [axis]" or "@axis [dimension]" starts a call, each following line
// "key=value" is one keyed element ("value" alone an element without a
// key; the value "@big" stands for a megabyte of text). Every call runs
// on one XBRL Object; none may crash, hang or leave a record that reads
// outside its table, and a failed add leaves the counts as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

struct element {
  bool keyed;
  std::string key, value;
};

struct call_spec {
  std::string verb, argument;
  std::vector<element> elements;
};

std::vector<call_spec> parse(const std::string& text) {
  std::vector<call_spec> calls;
  size_t start = 0;
  while (start < text.size() && calls.size() < 24) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line[0] == '@') {
      const size_t space = line.find(' ');
      calls.push_back({line.substr(1, space == std::string::npos ? std::string::npos : space - 1),
                       space == std::string::npos ? "" : line.substr(space + 1), {}});
      continue;
    }
    if (calls.empty() || calls.back().elements.size() >= 40) continue;
    const size_t equals = line.find('=');
    element one{equals != std::string::npos, equals != std::string::npos ? line.substr(0, equals) : "",
                equals != std::string::npos ? line.substr(equals + 1) : line};
    if (one.value == "@big") one.value.assign(1 << 20, 'x');
    calls.back().elements.push_back(one);
  }
  return calls;
}

struct harness {
  script s;
  sl_dll_session_s session{};
  int arrays = 0;

  harness() { session.owner = &s; }

  int run(uint32_t code, sp_call_s* call) {
    s.clear_last_error();
    return sgml::script_function_dispatch(&session, code, call);
  }

  // A one-axis string array keyed as the elements say; false when the
  // pool refuses a key (one of 80 characters or more), as a script would.
  bool put_keyed(sp_parameter_s& slot, const std::vector<element>& elements) {
    variable_pool* pool = s.global_pool();
    const std::string name = "fz" + std::to_string(arrays++);
    const int entry = pool->add(name.c_str(), static_cast<uint32_t>(VP_TYPE_STRING));
    vp_subscript_s shape{};
    shape.count = 1;
    shape.index[0] = 0;
    if (pool->create_array(pool->get_record(entry), &shape) < 0) return false;
    for (const element& one : elements) {
      const int at = pool->array_key_get_index(entry, 0, one.keyed ? one.key.c_str() : nullptr);
      if (at < 0) return false;
      vp_subscript_s place{};
      place.count = 1;
      place.index[0] = at;
      pool->set_value(entry, &place, one.value.c_str(), static_cast<int>(one.value.size()));
    }
    slot.type = VP_BASE_ASTRING;
    slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
    slot.pool = pool;
    slot.variable_index = entry;
    return true;
  }
};

uint32_t code_of(const std::string& verb) {
  if (verb == "context") return sgml_fn::XBRLAddContext;
  if (verb == "unit") return sgml_fn::XBRLAddUnit;
  if (verb == "fact") return sgml_fn::XBRLAddFact;
  if (verb == "facts") return sgml_fn::XBRLGetFacts;
  if (verb == "member") return sgml_fn::XBRLGetContextMember;
  if (verb == "axis") return sgml_fn::XBRLFindContextAxis;
  return 0;
}

int counts(xbrl_model* model) { return model->get_context_count() + model->get_unit_count() + model->get_fact_count(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (setenv("QT_QPA_PLATFORM", "offscreen", 0), platform::ui_set_quiet(true),
                       sgml::set_app_data(support::app()), true);
  (void)ready;
  if (size == 0 || size > 16384) return 0;
  const std::vector<call_spec> calls = parse(std::string(reinterpret_cast<const char*>(data), size));
  harness h;
  auto made = std::make_unique<sp_call_s>();
  std::memset(made.get(), 0, sizeof(sp_call_s));
  require(h.run(sgml_fn::XBRLCreateObject, made.get()) == 0);
  auto* model = static_cast<xbrl_model*>(made->result.handle_result);
  require(model != nullptr);
  for (const call_spec& one : calls) {
    const uint32_t code = code_of(one.verb);
    if (code == 0) continue;
    auto call = std::make_unique<sp_call_s>();
    std::memset(call.get(), 0, sizeof(sp_call_s));
    int n = 0;
    const bool record_first = code == sgml_fn::XBRLGetContextMember || code == sgml_fn::XBRLFindContextAxis;
    if (!record_first) {
      call->parameter[n].type = VP_BASE_HANDLE;
      call->parameter[n++].handle_value = model;
    }
    if (!h.put_keyed(call->parameter[n++], one.elements)) continue;
    if (code == sgml_fn::XBRLGetFacts || code == sgml_fn::XBRLGetContextMember) {
      call->parameter[n].type = VP_BASE_INTEGER;
      call->parameter[n++].integer_value = std::atoi(one.argument.c_str());
    } else if (code == sgml_fn::XBRLFindContextAxis) {
      sp_parameter_s& slot = call->parameter[n++];
      slot.type = VP_BASE_ASTRING;
      h.s.working_pool()->put_string(one.argument.c_str(), static_cast<int>(one.argument.size()), &slot.string_index);
      slot.string_length = static_cast<int>(one.argument.size());
    }
    const int before = counts(model);
    const int result = h.run(code, call.get());
    require(result == 0 || result < 0);
    const bool adds = code == sgml_fn::XBRLAddContext || code == sgml_fn::XBRLAddUnit || code == sgml_fn::XBRLAddFact;
    // An add that answers a failure code adds nothing; one that succeeds
    // adds exactly one record.
    if (adds && result == 0) {
      const int answer = static_cast<int>(call->result.integer_result);
      require(counts(model) == before + (answer >= 0 ? 1 : 0));
    }
  }
  return 0;
}
