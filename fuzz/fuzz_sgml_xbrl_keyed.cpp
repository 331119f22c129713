// Fuzzes the keyed-array readers of the XBRL Object functions: contexts,
// units, facts, concepts and labels added from keyed string arrays; facts,
// concepts, labels and footnotes listed through a filter array; the member
// and axis readers of a context record; and the index texts of the
// reference parts. The input is text: a line "@context", "@unit", "@fact",
// "@concept", "@label", "@facts [flag]", "@concepts [flag]", "@labels
// [flag]", "@footnotes [flag]", "@member [axis]", "@axis [dimension]" or
// "@refdata [index text]" starts a call, each following line "key=value" is
// one keyed element ("value" alone an element without a key; the value
// "@big" stands for a megabyte of text). Adds go to a new XBRL Object made
// for the input; lists and reference parts run on it and on an object that
// holds the committed test taxonomy with its instance, loaded and
// post-processed once. No call may crash, hang or leave a record that reads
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
#include "FrameWork/Support/script/script_handles.h"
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

  void put_text(sp_parameter_s& slot, const std::string& text) {
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(text.c_str(), static_cast<int>(text.size()), &slot.string_index);
    slot.string_length = static_cast<int>(text.size());
  }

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

// How a call's parameters are made: an add (handle, array), a list
// (handle, array, case flag), a context record's reader (array, then a
// number or a text) or the reference parts (handle, index text).
enum call_shape { ADD, LIST, RECORD_NUMBER, RECORD_TEXT, INDEX_TEXT };

struct verb_row {
  const char* verb;
  uint32_t code;
  call_shape shape;
};

constexpr verb_row verbs[] = {
    {"context", sgml_fn::XBRLAddContext, ADD},
    {"unit", sgml_fn::XBRLAddUnit, ADD},
    {"fact", sgml_fn::XBRLAddFact, ADD},
    {"concept", sgml_fn::XBRLAddConcept, ADD},
    {"label", sgml_fn::XBRLAddLabel, ADD},
    {"facts", sgml_fn::XBRLGetFacts, LIST},
    {"concepts", sgml_fn::XBRLGetConcepts, LIST},
    {"labels", sgml_fn::XBRLGetLabels, LIST},
    {"footnotes", sgml_fn::XBRLGetFootnotes, LIST},
    {"member", sgml_fn::XBRLGetContextMember, RECORD_NUMBER},
    {"axis", sgml_fn::XBRLFindContextAxis, RECORD_TEXT},
    {"refdata", sgml_fn::XBRLGetReferenceData, INDEX_TEXT},
};

const verb_row* row_of(const std::string& verb) {
  for (const verb_row& row : verbs)
    if (verb == row.verb) return &row;
  return nullptr;
}

int counts(xbrl_model* model) {
  return model->get_context_count() + model->get_unit_count() + model->get_fact_count() + model->get_concept_count() +
         model->get_label_count();
}

// The committed test taxonomy with its instance (footnotes, labels and
// references among them), loaded and post-processed once through the
// group's own calls; the model lives for the process.
xbrl_model* load_fixture() {
  static harness* keeper = new harness;
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  keeper->put_text(call->parameter[0], CADREL_FUZZ_XBRL_FIXTURES "/tx/tx.xml");
  require(keeper->run(sgml_fn::XBRLLoad, call.get()) == 0);
  auto* model = static_cast<xbrl_model*>(call->result.handle_result);
  require(model != nullptr);
  for (const uint32_t code : {sgml_fn::XBRLLoadTaxonomy, sgml_fn::XBRLPostProcess}) {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    call->parameter[0].type = VP_BASE_HANDLE;
    call->parameter[0].handle_value = model;
    require(keeper->run(code, call.get()) == 0);
    require(static_cast<int>(call->result.integer_result) >= 0);
  }
  require(model->get_footnote_count() > 0 && model->get_reference_data_count() > 0 && model->get_label_count() > 0);
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (setenv("QT_QPA_PLATFORM", "offscreen", 0), platform::ui_set_quiet(true),
                       sgml::set_app_data(support::app()), true);
  (void)ready;
  static xbrl_model* const fixture = load_fixture();
  if (size == 0 || size > 16384) return 0;
  const std::vector<call_spec> calls = parse(std::string(reinterpret_cast<const char*>(data), size));
  harness h;
  auto made = std::make_unique<sp_call_s>();
  std::memset(made.get(), 0, sizeof(sp_call_s));
  require(h.run(sgml_fn::XBRLCreateObject, made.get()) == 0);
  auto* model = static_cast<xbrl_model*>(made->result.handle_result);
  require(model != nullptr);
  // The fixture's object joins this run without being owned by it.
  require(h.s.register_object(fixture, static_cast<int>(sgml::SOT_XBRL_OBJECT), -1, SL_HANDLE_NOT_OWNED) >= 0);
  for (const call_spec& one : calls) {
    const verb_row* row = row_of(one.verb);
    if (row == nullptr) continue;
    // Adds change the new object only; lists and reference parts read both.
    const bool both = row->shape == LIST || row->shape == INDEX_TEXT;
    for (xbrl_model* target : {model, fixture}) {
      if (target == fixture && !both) break;
      auto call = std::make_unique<sp_call_s>();
      std::memset(call.get(), 0, sizeof(sp_call_s));
      int n = 0;
      if (row->shape != RECORD_NUMBER && row->shape != RECORD_TEXT) {
        call->parameter[n].type = VP_BASE_HANDLE;
        call->parameter[n++].handle_value = target;
      }
      if (row->shape == INDEX_TEXT) {
        h.put_text(call->parameter[n++], one.argument);
      } else {
        if (!h.put_keyed(call->parameter[n++], one.elements)) break;
        if (row->shape == LIST || row->shape == RECORD_NUMBER) {
          call->parameter[n].type = VP_BASE_INTEGER;
          call->parameter[n++].integer_value = std::atoi(one.argument.c_str());
        } else if (row->shape == RECORD_TEXT) {
          h.put_text(call->parameter[n++], one.argument);
        }
      }
      const int before = counts(target);
      const int result = h.run(row->code, call.get());
      require(result == 0 || result < 0);
      // An add that answers a failure code adds nothing; one that succeeds
      // adds exactly one record.
      if (row->shape == ADD && result == 0) {
        const int answer = static_cast<int>(call->result.integer_result);
        require(counts(target) == before + (answer >= 0 ? 1 : 0));
      }
      if (target != model) require(counts(target) == before);
    }
  }
  return 0;
}
