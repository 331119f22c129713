// What the handlers over XBRL Objects share: the code of a handle that is
// no live XBRL Object, the opening of a call (handle, own parameters, end
// check, look-up), the optional log and registering a new model.
#pragma once
#include <cstdint>

#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"

class log;

namespace sgml_xbrl {

using sgml_frame::BAD_HANDLE;
constexpr const char* BAD_LOG_TEXT = "Invalid Log Object handle";

// The room of the texts the handlers read: names and ids, patterns and
// concept names; prefixes and short patterns.
constexpr int NAME_SIZE_LIMIT = 1024;
constexpr int PATTERN_SIZE = 1024;
constexpr int CONCEPT_SIZE = 1024;
constexpr int PREFIX_SIZE = 256;

// A text given and not empty.
inline bool filled(const char* text) { return text != nullptr && text[0] != 0; }

// The handle, the handler's own parameters (read by `more`), the end check
// and the look-up. A negative result is a parameter error for the engine;
// else 0 with the model, or null with the look-up's message and the code
// 0x85000006 recorded as the last error.
template <class Read>
int open_model_call(script* owner, sp_call_s* call, xbrl_model** model, Read more) {
  return sgml_frame::open_found_call(owner, call, model,
                                     [&](void* handle) {
                                       xbrl_model* found = sgml::script_find_xbrl_object(owner, handle, nullptr);
                                       if (found == nullptr) owner->set_last_error(BAD_HANDLE);
                                       return found;
                                     },
                                     more);
}

// An optional log handle: null when the slot is empty or holds 0.
inline int read_optional_log(script* owner, sp_call_s* call, int* n, void** handle) {
  *handle = nullptr;
  return owner->get_optional_parameter(call, n, handle);
}

// The log a handle names: true with the log (null when none was given),
// false when the handle is not a log.
inline bool log_of(script* owner, void* handle, class log** out) {
  *out = nullptr;
  if (handle == nullptr) return true;
  *out = owner->find_log_object(handle);
  return *out != nullptr;
}

// A new model handed to the script as an owned XBRL Object: its handle, or
// the null handle with the model destroyed when it cannot be registered.
int return_new_model(script* owner, sp_call_s* call, xbrl_model* model);

// The null handle as a failed creation's result, with the code (and the
// text when given) as the last error.
int fail_with_null(script* owner, sp_call_s* call, int code, const char* text = nullptr);

}  // namespace sgml_xbrl
