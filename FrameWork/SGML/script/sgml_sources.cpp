// SGML Objects after their creation: binding an unbound one to a file, a
// text or a handle, the DTD kind, lending the document and edit object to
// the script, the comment mode and the UTF-8 flag.
#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"

using sgml_frame::fail_with_code;
using sgml_frame::no_more;
using sgml_frame::open_object_call;

namespace {

// Returned by sk_sgml_set_handle when the script holds no object type for the source handle.
constexpr int SOURCE_NOT_BOUND = static_cast<int>(0x85100006u);
// Bit in the access's element_flags that sk_sgml_set_utf_encoding reads, sets and clears.
constexpr uint32_t ELEMENT_UTF8 = 0x8;
// Mode passed to set_file when the script leaves the mode out.
constexpr uint32_t SET_FILE_MODE = 0x4000;

}  // namespace

// Hands the failure code out through the pointer and also records it as the script's last error,
// so a caller only has to return it. The pointer must not be null, since it is read on every
// failed look-up.
sgml_object* sgml::find_sgml_object_recorded(script* owner, void* handle, int* failure) {
  sgml_object* object = script_find_sgml_object(owner, handle, failure);
  if (object == nullptr) owner->set_last_error(*failure);
  return object;
}

// The lambda reads what follows the handle. A negative result is an error of the call itself and
// goes back unchanged; a null object with a non-negative result means the handle was refused, and
// the script then gets the failure as its return code. The other functions built on
// open_object_call make the same split.
int sgml::sk_sgml_set_file(script* owner, sp_call_s* call) {
  char name[4096];
  uint32_t mode = SET_FILE_MODE;
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, [&](int* n) {
    // The mode is read only once the name has been read without error, so the first failure is the
    // one reported.
    int read = owner->get_parameter(call, n, name, sizeof name);
    return read < 0 ? read : owner->get_optional_parameter(call, n, &mode);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  // An object takes one source: once its access is set up, a second file is refused and the
  // present binding stays as it was.
  if (object->access->is_setup()) return fail_with_code(owner, call, ERROR_CONTEXT);
  int bound = object->access->set_file(name, mode);
  if (bound < 0) owner->set_last_error(bound);
  return owner->set_return_code_value(call, bound);
}

// Reads and checks its parameters before it looks up the object, so a malformed call fails without
// touching the object.
int sgml::sk_sgml_set_string(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  char* text = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = sgml_frame::read_ansi_text(owner, call, &n, &text)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int failure = 0;
  sgml_object* object = find_sgml_object_recorded(owner, handle, &failure);
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  // An empty text is refused with ERROR_RANGE before anything is copied into the object's pool.
  if (text[0] == 0) return fail_with_code(owner, call, ERROR_RANGE);
  int offset = copy_source_text(object, text);
  if (offset < 0) return offset;
  // The access is given the copy in the object's own pool, not the script's buffer. The copy comes
  // back as an offset, turned into a pointer only at this point.
  object->access->set_string(object->source_pool->get_string_pointer(offset));
  return owner->set_return_value(call, 0);
}

int sgml::sk_sgml_set_handle(script* owner, sp_call_s* call) {
  void* source = nullptr;
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return owner->get_parameter(call, n, &source); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  if (object->access->is_setup()) return fail_with_code(owner, call, ERROR_CONTEXT);
  // The source is checked before binding, so an unknown handle gets its own code and never reaches
  // sgml_set_handle.
  if (owner->get_object_type(source) < 0) return fail_with_code(owner, call, SOURCE_NOT_BOUND);
  int bound = sgml_set_handle(owner, object, source);
  if (bound < 0) owner->set_last_error(bound);
  // The binding's result goes back unchanged, whether negative or not; only a negative one is also
  // recorded as the last error.
  return owner->set_return_code_value(call, bound);
}

int sgml::sk_sgml_set_html_dtd(script* owner, sp_call_s* call) {
  // Kind passed to set_dtd when the script names none.
  int kind = 48;
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return owner->get_optional_parameter(call, n, &kind); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  object->access->set_dtd(kind);
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_sgml_get_edit_object(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  // An object without an edit object yields a null handle, with ERROR_CONTEXT telling this apart
  // from a bad object handle.
  if (object->edit == nullptr) {
    owner->set_last_error(ERROR_CONTEXT);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // The handle is registered as not owned, because the edit object stays with the SGML object that
  // lends it. Registration comes before the return, so a pointer that could not be registered is
  // never given out.
  if ((result = owner->register_object(object->edit, SL_HANDLE_EDIT, 0, SL_HANDLE_NOT_OWNED)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(object->edit));
}

int sgml::sk_sgml_get_mapped_text_object(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
  // The edit object's document is preferred when there is one; otherwise the parser's own mapped
  // data is lent. With an edit object whose document is null, the choice still falls to the
  // parser.
  mapped_data* document = object->edit != nullptr && object->edit->document != nullptr
                              ? object->edit->document
                              : object->access->parse.get_mapped_data();
  if (document == nullptr) {
    owner->set_last_error(ERROR_CONTEXT);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = owner->register_object(document, SL_HANDLE_MAPPED_TEXT, 0, SL_HANDLE_NOT_OWNED)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(document));
}

int sgml::sk_sgml_set_comment_mode(script* owner, sp_call_s* call) {
  uint32_t mode = 0;
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return owner->get_parameter(call, n, &mode); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  // The mode is unsigned, so this one comparison limits it to 0 through 3 and makes the cast to
  // int below exact.
  if (mode > 3) return fail_with_code(owner, call, ERROR_RANGE, "Invalid mode code");
  object->access->parse.set_comment_mode(static_cast<int>(mode));
  return owner->set_return_code_value(call, 0);
}

// One function both asks and sets: without a flag, or with -1, it returns the present state; with
// 0 it clears the bit; with another value it sets it.
int sgml::sk_sgml_set_utf_encoding(script* owner, sp_call_s* call) {
  int flag = -1;
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return owner->get_optional_parameter(call, n, &flag); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  // A reference, so the changes below land in the object's own flags and leave the other bits
  // alone.
  uint32_t& flags = object->access->element.element_flags;
  // The answer is the masked bit itself: 8 when UTF-8 is on and 0 when it is off, not 1 and 0.
  if (flag == -1) return owner->set_return_code_value(call, static_cast<int>(flags & ELEMENT_UTF8));
  if (flag == 0) flags &= ~ELEMENT_UTF8;
  else flags |= ELEMENT_UTF8;
  return owner->set_return_code_value(call, 0);
}
