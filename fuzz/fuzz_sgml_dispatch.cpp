// Fuzzes the "SGML" group's dispatcher: any of its rows called with random
// slots (whole numbers, floats, both string widths, string and number
// arrays of one or two axes) and with handles of every kind the group and
// the engine hand out, released ones and plain numbers included. No call may
// crash, hang, leak or free an object twice, and a call that returns 0 to
// the engine leaves at most one result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// The fuzzer's bytes, read in order; past the end every read gives 0.
struct input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  int64_t integer() {
    // Small numbers, the edges of the slots and of positions, and any word.
    switch (byte() % 6) {
      case 0: return static_cast<int8_t>(byte());
      case 1: return -1;
      case 2: return static_cast<int64_t>(0xF0000000u) | byte();
      case 3: return static_cast<int64_t>(byte()) << 24 | byte();
      case 4: return static_cast<int64_t>(0x5A000000u) | byte();
      default: {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i) word = word << 8 | byte();
        return static_cast<int32_t>(word);
      }
    }
  }
  std::string text() {
    size_t length = byte() % 48;
    std::string out;
    for (size_t i = 0; i < length && at < size; ++i) {
      char c = static_cast<char>(byte());
      out += c == 0 ? '<' : c;
    }
    return out;
  }
};

// Markup pieces that make the texts reach the parser's tags, entities and
// properties rather than only its plain words.
const char* const pieces[] = {"<p>", "</p>", "<td width=\"50%\" style=\"color: red\">", "&amp;", "&#x41;",
                              "<br/>", "<!-- x -->", "<zzz a=b>", "<?xml version=\"1.0\"?>", "<!DOCTYPE html>",
                              " ", "\r\n", "<div class=x>", "color: blue; margin: 0", "(default)", "(mixed)"};

std::string markup(input& in) {
  std::string out;
  int count = in.byte() % 8;
  for (int i = 0; i < count; ++i) out += (in.byte() & 1) ? pieces[in.byte() % std::size(pieces)] : in.text();
  return out;
}

struct harness {
  script s;
  sl_dll_session_s session{};
  std::vector<void*> handles;
  int arrays = 0;

  harness() { session.owner = &s; }

  void put_text(sp_parameter_s& slot, const std::string& text) {
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(text.c_str(), static_cast<int>(text.size()), &slot.string_index);
    slot.string_length = static_cast<int>(text.size());
  }

  void put_array(sp_parameter_s& slot, input& in) {
    variable_pool* pool = s.global_pool();
    const bool strings = in.byte() & 1;
    const int axes = 1 + (in.byte() & 1);
    std::string name = "fz" + std::to_string(arrays++);
    int entry = pool->add(name.c_str(), static_cast<uint32_t>(strings ? VP_TYPE_STRING : VP_TYPE_INT));
    vp_subscript_s shape{};
    shape.count = axes;
    shape.index[0] = 1 + in.byte() % 4;
    if (axes == 2) shape.index[1] = 1 + in.byte() % 3;
    pool->create_array(pool->get_record(entry), &shape);
    for (int i = 0; i < shape.index[0]; ++i) {
      vp_subscript_s at{};
      at.count = axes;
      at.index[0] = i;
      if (strings) {
        std::string value = (in.byte() & 1) ? pieces[in.byte() % std::size(pieces)] : in.text();
        pool->set_value(entry, &at, value.c_str(), static_cast<int>(value.size()));
      } else {
        pool->set_value(entry, &at, in.integer());
      }
    }
    slot.type = strings ? static_cast<uint32_t>(VP_BASE_ASTRING) : static_cast<uint32_t>(VP_BASE_INTEGER);
    slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
    slot.pool = pool;
    slot.variable_index = entry;
  }

  void fill(sp_call_s* call, input& in) {
    int count = in.byte() % 7;
    for (int n = 0; n < count; ++n) {
      sp_parameter_s& slot = call->parameter[n];
      switch (in.byte() % 8) {
        case 0:
        case 1:
          slot.type = VP_BASE_INTEGER;
          slot.integer_value = in.integer();
          break;
        case 2: {
          slot.type = VP_BASE_FLOAT;
          const double floats[] = {0.0, -0.0, 1.5, -3.25, 1e300, -1e300, 0.0 / 0.0, 1.0 / 0.0};
          slot.float_value = (in.byte() & 1) ? floats[in.byte() % std::size(floats)] : static_cast<double>(in.integer()) / 7;
          break;
        }
        case 3:
          put_text(slot, markup(in));
          break;
        case 4: {
          std::string text = in.text();
          std::u16string wide(text.begin(), text.end());
          slot.type = VP_BASE_WSTRING;
          s.working_pool()->put_w_string(wide.c_str(), -1, &slot.string_index);
          break;
        }
        case 5:
          put_array(slot, in);
          break;
        default:
          slot.type = VP_BASE_HANDLE;
          slot.handle_value = handles.empty() ? nullptr : handles[in.byte() % handles.size()];
          break;
      }
    }
  }

  // One call as the engine makes it: the last error cleared first.
  int call(uint32_t code, sp_call_s* record) {
    s.clear_last_error();
    int result = sgml::script_function_dispatch(&session, code, record);
    // The result handle of a creating call joins the pool of handles.
    if (result == 0 && record->result.handle_result != nullptr) handles.push_back(record->result.handle_result);
    return result;
  }

  void make_objects(input& in) {
    // One SGML Object over a text, a second one and a loaded DTD Object
    // when the input asks (each builds a DTD, the costliest part of a run),
    // an empty DTD Object and a Field Object over field code.
    const uint8_t wanted = in.byte();
    const struct {
      uint32_t code;
      bool made;
      int64_t kind;
    } makers[] = {{sgml_fn::SGMLCreate, true, 0},
                  {sgml_fn::SGMLCreate, (wanted & 1) != 0, 0},
                  {sgml_fn::DTDCreateObject, (wanted & 2) != 0, 0x30},
                  {sgml_fn::DTDCreateObject, true, -1},
                  {sgml_fn::FieldLoadString, true, 0}};
    for (const auto& maker : makers) {
      if (!maker.made) continue;
      auto record = std::make_unique<sp_call_s>();
      std::memset(record.get(), 0, sizeof(sp_call_s));
      if (maker.code == sgml_fn::SGMLCreate) {
        put_text(record->parameter[0], "<p>" + markup(in) + "</p>");
      } else if (maker.code == sgml_fn::FieldLoadString) {
        put_text(record->parameter[0], "<!-- Field: Page; Name: " + in.text() + " -->" + markup(in) +
                                           "<!-- Field: /Page --><!-- Field: Set; Value: 1 -->");
      } else if (maker.kind != -1) {
        record->parameter[0].type = VP_BASE_INTEGER;
        record->parameter[0].integer_value = maker.kind;
      }
      call(maker.code, record.get());
    }
    // The engine's own kinds that the group takes as sources.
    auto* pool = new xStringPool("fz:pl");
    int offset = 0;
    pool->append_string(markup(in).c_str(), -1, &offset);
    if (s.register_object(pool, SL_HANDLE_POOL, 0, 0) == 0) handles.push_back(pool);
    else delete pool;
    handles.push_back(reinterpret_cast<void*>(static_cast<uintptr_t>(0x1234)));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (setenv("QT_QPA_PLATFORM", "offscreen", 0), platform::ui_set_quiet(true),
                       sgml::set_app_data(support::app()), true);
  (void)ready;
  if (size == 0 || size > 8192) return 0;
  input in{data, size};
  harness h;
  h.make_objects(in);
  const gtm_s_entry_s* table = sgml::function_table();
  const int rows = sgml::function_table_rows();
  for (int step = 0; step < 24 && in.at < in.size; ++step) {
    const uint8_t action = in.byte();
    if (action % 16 == 0 && !h.handles.empty()) {
      // A release: the handle stays in the pool as a stale number.
      h.s.release_object(h.handles[in.byte() % h.handles.size()]);
      continue;
    }
    const uint32_t code = table[(in.byte() << 8 | in.byte()) % rows].token;
    auto record = std::make_unique<sp_call_s>();
    std::memset(record.get(), 0, sizeof(sp_call_s));
    h.fill(record.get(), in);
    h.call(code, record.get());
  }
  return 0;
}
