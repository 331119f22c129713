// Hostile task properties through the scripts' conversion into a task
// record. The first byte chooses the parameter: a property text, a keyed
// string list, one row of a keyed string table, or an array of a shape the
// conversion refuses; the rest is the text, or "key=value" items separated
// by line feeds. The conversion must answer 0, ERROR_OVERFLOW or a
// parameter error; the record's identifier, the unknown names and every
// field must end inside their buffers; and a converted record must go back
// into the call's result.
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

enum shape { TEXT, LIST, TABLE_ROW, TABLE_WHOLE, CUBE, SHAPE_COUNT };

struct item {
  std::string key, value;
};

std::vector<item> items_of(const std::string& text) {
  std::vector<item> items;
  size_t at = 0;
  while (at <= text.size() && items.size() < 64) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const size_t equal = line.find('=');
    items.push_back(equal == std::string::npos ? item{line, ""} : item{line.substr(0, equal), line.substr(equal + 1)});
    at = end + 1;
  }
  return items;
}

// A string array of `axes` axes filled from the items: keyed on the last
// axis, the other subscripts taken from the row.
int fill_array(variable_pool* pool, int axes, int row, const std::vector<item>& items) {
  const int entry = pool->add("properties", static_cast<uint32_t>(VP_TYPE_STRING));
  require(entry >= 0);
  vp_subscript_s shape{};
  shape.count = axes;
  for (int i = 0; i < axes; ++i) shape.index[i] = 2;
  require(pool->create_array(pool->get_record(entry), &shape) == 0);
  for (const item& each : items) {
    const int column = pool->array_key_get_index(entry, axes - 1, each.key.c_str());
    if (column < 0) continue;  // a key too long for the pool
    vp_subscript_s at{};
    at.count = axes;
    for (int i = 0; i < axes - 1; ++i) at.index[i] = row;
    at.index[axes - 1] = column;
    pool->set_value(entry, &at, each.value.c_str(), static_cast<int>(each.value.size()));
  }
  return entry;
}

bool ends_inside(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size == 0) return 0;
  const shape form = static_cast<shape>(data[0] % SHAPE_COUNT);
  const int row = (data[0] / SHAPE_COUNT) % 3;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);

  script owner;
  sp_call_s call;
  std::memset(&call, 0, sizeof call);
  sp_parameter_s& slot = call.parameter[0];
  if (form == TEXT) {
    slot.type = VP_BASE_ASTRING;
    const std::string text = rest.substr(0, rest.find('\0'));
    owner.working_pool()->put_string(text.c_str(), -1, &slot.string_index);
    slot.string_length = static_cast<int>(text.size());
  } else {
    const int axes = form == LIST ? 1 : form == CUBE ? 3 : 2;
    slot.type = VP_BASE_CLUSTER;
    slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
    slot.pool = owner.global_pool();
    slot.variable_index = fill_array(slot.pool, axes, row, items_of(rest));
    slot.subscript.count = form == TABLE_ROW || form == CUBE ? 1 : 0;
    slot.subscript.index[0] = row;
  }

  collaboration object;
  object.script_handle = &owner;
  cm_c_task_s task;
  char unknown[256];
  int n = 0;
  const int result = object.sk_task_params_to_struct(&call, &n, &task, unknown);
  require(result == 0 || result == ERROR_OVERFLOW || result == SP_ERROR_TYPE);
  if (result == SP_ERROR_TYPE) {
    require(form == TABLE_WHOLE || form == CUBE);
    return 0;
  }
  require(form != TABLE_WHOLE && form != CUBE);
  require(ends_inside(task.task_id, sizeof task.task_id));
  require(ends_inside(unknown, sizeof unknown));
  for (int field = 0; field < CM_TASK_FIELD_COUNT; ++field) {
    const int32_t offset = task.field_offset[field];
    require(offset == 0 || (offset >= 3 && offset < CM_TEXT_AREA_SIZE));
    if (offset > 0) require(ends_inside(task.text_area + offset, static_cast<size_t>(CM_TEXT_AREA_SIZE - offset)));
  }
  if (result == 0) {
    require(n == 1);
    sp_call_s back;
    std::memset(&back, 0, sizeof back);
    require(object.sk_task_struct_to_params(&back, &task) == 0);
  }
  return 0;
}
