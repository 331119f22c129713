// Parameter readers shared by the group-4 handlers: strings copied under a
// character limit, either kind of string, and the kind rule for two strings
// that are compared or combined.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/string_slots.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_call_table.h"

namespace {

// "maximum of %d characters" for a text longer than the limit, the cursor
// left on it.
[[gnu::noinline, gnu::cold]] int too_long(script& object, int* n, int limit) {
  --*n;
  object.set_parameter_error(*n, sp_details::astring.out_of_range, limit + 1);
  return SP_ERROR_TOO_LONG;
}

}  // namespace

int script::string_read(sp_call_s* call, int* n, int limit, std::string_view* out) {
  if (call == nullptr || static_cast<unsigned>(*n) >= SP_PARAMETER_SLOTS || call->parameter[*n].type != VP_BASE_ASTRING)
      [[unlikely]]
    return parameter_missing_or_type(call, *n, sp_details::astring);
  // A text given where it lies is read there; else in the pool.
  const char* const text = sl_strings::ansi_text(*this, call->parameter[*n]);
  ++*n;
  // (Measured no further than the limit needs.)
  const size_t length = limit >= 0 ? strnlen(text, static_cast<size_t>(limit) + 1) : std::strlen(text);
  if (length > static_cast<size_t>(limit)) [[unlikely]] return too_long(*this, n, limit);
  *out = std::string_view(text, length);
  return 0;
}

int script::string_copied(sp_call_s* call, int* n, int limit, std::string* out) {
  std::string_view text;
  int result = string_read(call, n, limit, &text);
  if (result < 0) return result;
  out->assign(text);
  return 0;
}

int script::wstring_copied(sp_call_s* call, int* n, int limit, std::u16string* out) {
  if (!is_base_type_wstring(call, *n)) return parameter_missing_or_type(call, *n, sp_details::wstring);
  int error = 0;
  const wchar16* text = get_parameter_as_wstring(call, n, &error);
  std::u16string_view view(text);
  if (view.size() > static_cast<size_t>(limit)) {
    --*n;
    set_parameter_error(*n, sp_details::wstring.out_of_range, limit + 1);
    return SP_ERROR_TOO_LONG;
  }
  out->assign(view);
  return 0;
}

int script::either_copied(sp_call_s* call, int* n, int limit, int wide_limit, std::string* out,
                          std::u16string* wide_out, bool* wide) {
  *wide = is_base_type_wstring(call, *n);
  if (*wide) return wstring_copied(call, n, wide_limit, wide_out);
  if (!is_base_type_astring(call, *n)) return parameter_missing_or_type(call, *n, sp_details::any_string);
  return string_copied(call, n, limit, out);
}

int script::set_return_text(sp_call_s* call, const std::string& text) {
  return set_return_value(call, text.c_str(), static_cast<int>(text.size()));
}

int script::set_return_text(sp_call_s* call, const std::u16string& text) {
  return set_return_value(call, text.c_str());
}

int script::set_return_text(sp_call_s* call, bool wide, const std::string& text, const std::u16string& wtext) {
  return wide ? set_return_text(call, wtext) : set_return_text(call, text);
}

// The empty cluster of the failure results: the cluster type, no text.
int script::set_empty_cluster(sp_call_s* call) {
  if (call->result.result_type_fixed) return 0;
  call->result.result_type = VP_BASE_CLUSTER;
  return cluster_new_text(call, "", 0);
}
