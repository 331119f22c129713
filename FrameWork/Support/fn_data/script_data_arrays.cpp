// List and table parameters of the data functions: an array variable with
// the subscripts written in the call, its free axes and its elements.
#include "FrameWork/Support/fn_data/script_data_detail.h"

#include <cstring>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_array_args.h"
#include "FrameWork/Support/script/variable_pool.h"

// Gives the data functions one view of an array argument, whether it was passed whole or with some
// subscripts written. array_reference must fill the record first; element reads then append the
// free indices to the written ones and ask the variable pool. A failed count becomes 0, so loops
// over it do not run.
int sl_array_ref_s::used(int k) const {
  int count = pool->get_array_used_elements(entry, base.count + k);
  return count < 0 ? 0 : count;
}

vp_subscript_s sl_array_ref_s::at(int i, int j) const {
  vp_subscript_s s = base;
  // With a written subscript 3, at(5) addresses [3][5]; a negative j adds no further index.
  s.index[s.count++] = i;
  if (j >= 0) s.index[s.count++] = j;
  return s;
}

char* sl_array_ref_s::text(int i, int j) const {
  vp_subscript_s s = at(i, j);
  char* out = nullptr;
  int length = 0;
  // Callers must expect null for an element that cannot be read.
  if (pool->get_value(entry, &s, &out, &length) < 0) return nullptr;
  return out;
}

bool sl_array_ref_s::is_astring() const { return native_type == VP_TYPE_STRING; }

namespace sl_data {

bool array_reference(const sp_call_s* call, int n, sl_array_ref_s* ref) {
  const sp_parameter_s* slot = array_args::array_slot(call, n);
  if (slot == nullptr) return false;
  ref->pool = slot->pool;
  ref->entry = array_args::entry_of(slot);
  ref->base = slot->subscript;
  ref->axes = ref->pool->get_array_axes(ref->entry);
  // A two-axis table with one subscript written leaves one free axis and so passes as a list.
  ref->free_axes = ref->axes - ref->base.count;
  ref->native_type = ref->pool->get_variable_native_type(ref->entry);
  return true;
}

bool is_whole_array(const sp_call_s* call, int n) {
  const sp_parameter_s* slot = array_args::array_slot(call, n);
  return slot != nullptr && slot->subscript.count == 0;
}

int empty_cluster(script* owner, sp_call_s* call) { return owner->set_cluster_data(call, nullptr, nullptr, 0); }

int separator_parameter(script* owner, sp_call_s* call, char (&separator)[SEPARATOR_BUFFER]) {
  int n = 1;
  // Stays in force when the call gives no separator.
  std::strcpy(separator, "\r\n");
  int result = owner->get_optional_parameter(call, &n, separator, SEPARATOR_BUFFER);
  if (result < 0) return result;
  return owner->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

}  // namespace sl_data
