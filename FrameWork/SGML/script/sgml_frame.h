// The steps that the group's handlers over one SGML Object share: reading
// the handle and the handler's own parameters, the end check and the strict
// look-up; names or tokens and optional position pairs; and the failure
// results that record their code as the last error.
#pragma once
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_cluster_arrays.h"

namespace sgml_frame {

constexpr int NAME_SIZE = 128;
constexpr uint32_t NO_TOKEN = 0xF0000000u;

// The codes of a handle that names no live object of the call's kind, and
// of one whose object or bundle is not valid.
constexpr int BAD_HANDLE = static_cast<int>(0x85000006u);
constexpr int INVALID_HANDLE = static_cast<int>(0x80000006u);

// The room of the content (a field's, an outline item's, a cell's) that a
// call returns.
constexpr int CONTENT_SIZE = 0x1FFFFF;

// The code result of a failure, recorded as the last error (with a text
// when one is given).
inline int fail_with_code(script* owner, sp_call_s* call, int code, const char* text = nullptr) {
  if (text != nullptr) owner->set_last_error("%s", text);
  owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}

// A failure whose result is the empty text.
inline int fail_with_text(script* owner, sp_call_s* call, int code, const char* text = nullptr) {
  if (text != nullptr) owner->set_last_error("%s", text);
  owner->set_last_error(code);
  return owner->set_return_value(call, "");
}

// A failure whose result is a value.
inline int fail_with_value(script* owner, sp_call_s* call, int code, int value, const char* text = nullptr) {
  if (text != nullptr) owner->set_last_error("%s", text);
  owner->set_last_error(code);
  return owner->set_return_value(call, value);
}

// A failure whose result is the empty list.
inline int fail_with_list(script* owner, sp_call_s* call, int code, const char* text = nullptr) {
  if (text != nullptr) owner->set_last_error("%s", text);
  owner->set_last_error(code);
  return owner->set_empty_cluster(call);
}

// The most characters one value of a cluster may hold when the engine reads
// the cluster back into an array.
constexpr size_t CLUSTER_VALUE_LIMIT = VP_CLUSTER_VALUE_LIMIT;

// A value from outside (a feed's title, a fact's text) too large for one
// element of a cluster fails the call and never the script: the last error
// is ERROR_OVERFLOW with a text naming the key and the value's size, and the
// result is the empty cluster, whatever the call had written before.
// Without a key (the engine refused the value) the text names no key or size.
inline int refuse_cluster_value(script* owner, sp_call_s* call, const char* key, size_t length) {
  if (key != nullptr)
    owner->set_last_error("Value of '%s' too large for a list (%zu bytes, at most %zu)", key, length,
                          CLUSTER_VALUE_LIMIT);
  else
    owner->set_last_error("Value too large for a list (at most %zu bytes)", CLUSTER_VALUE_LIMIT);
  owner->set_last_error(ERROR_OVERFLOW);
  call->result.group_items = 0;
  return owner->set_empty_cluster(call);
}

// One named text into the call's cluster through the engine, or its refusal
// as above when the text is too large (before quoting, or once quoted).
// `refused` is set when the call's result is now the refusal.
inline int put_cluster_text(script* owner, sp_call_s* call, const char* key, const char* text, bool* refused) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  int rc = length > CLUSTER_VALUE_LIMIT ? SP_ERROR_RESULT_SIZE : owner->set_return_cluster_pair(call, key, text, 0);
  if (rc != SP_ERROR_RESULT_SIZE) return rc;
  *refused = true;
  return refuse_cluster_value(owner, call, key, length);
}

// The opening of a handler over one object: the handle, the handler's own
// parameters (read by `more`), the end check and the look-up `find` of the
// handle. A negative result is a parameter error for the engine; else 0 with
// what the look-up found (null when it found nothing).
template <class Object, class Find, class Read>
int open_found_call(script* owner, sp_call_s* call, Object** object, Find find, Read more) {
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = more(&n)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  *object = find(handle);
  return 0;
}

// The same over one SGML Object with the strict look-up: null with the
// look-up's code recorded in failure.
template <class Read>
int open_object_call(script* owner, sp_call_s* call, sgml_object** object, int* failure, Read more) {
  return open_found_call(
      owner, call, object, [&](void* handle) { return sgml::find_sgml_object_recorded(owner, handle, failure); },
      more);
}

// Two texts equal but for the case of ASCII letters.
inline bool same_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

inline int no_more(int*) { return 0; }

// A call that takes a handle and nothing else.
inline int read_handle(script* owner, sp_call_s* call, void** handle) {
  int n = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, handle)) < 0) return result;
  return owner->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

// The text without the blanks at its ends.
inline std::string trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A name or a token: a name (8-bit only, 128 bytes) when the slot holds a
// string, else an unsigned token.
inline int read_name_or_token(script* owner, sp_call_s* call, int* n, char* name, uint32_t* token) {
  name[0] = 0;
  *token = NO_TOKEN;
  if (owner->is_base_type_string(call, *n)) return owner->get_parameter(call, n, name, NAME_SIZE);
  return owner->get_parameter(call, n, token);
}

// The same when the slot may be empty: then the token 0xF0000000 and no name.
inline int read_optional_name_or_token(script* owner, sp_call_s* call, int* n, char* name, uint32_t* token) {
  name[0] = 0;
  *token = NO_TOKEN;
  if (*n >= owner->get_parameter_count(call)) return 0;
  return read_name_or_token(owner, call, n, name, token);
}

// An 8-bit string taken in place; any other slot (a wide string included)
// is the wrong type.
inline int read_ansi_text(script* owner, sp_call_s* call, int* n, char** text) {
  wchar16* wide = nullptr;
  *text = nullptr;
  if (owner->is_base_type_wstring(call, *n)) return SP_ERROR_TYPE;
  int read = owner->get_parameter_string(call, n, text, &wide);
  return read >= 0 && *text == nullptr ? SP_ERROR_TYPE : read;
}

// An optional position pair: both read when the first slot is filled, else
// both -1.
inline int read_optional_pair(script* owner, sp_call_s* call, int* n, int* x, int* y) {
  *x = -1;
  *y = -1;
  if (*n >= owner->get_parameter_count(call)) return 0;
  int result = owner->get_parameter(call, n, x);
  return result < 0 ? result : owner->get_parameter(call, n, y);
}

// The document of a source handle: a Mapped Text Object's, an Edit
// Object's (the edit object given back) or an SGML Object's (found with the
// strict look-up; the object and its edit object given back). Null when the
// handle names none: `failure` holds the SGML Object look-up's code, or 0
// when the handle is of another kind or names no document.
struct source_s {
  int kind = -1;  // the engine's kind of the handle
  mapped_data* document = nullptr;
  edit_data_exchange* edit = nullptr;
  sgml_object* object = nullptr;
  int failure = 0;
};

inline source_s source_document(script* owner, void* handle) {
  source_s source;
  const int kind = source.kind = owner->get_object_type(handle);
  if (kind == SL_HANDLE_MAPPED_TEXT) {
    source.document = owner->find_mapped_text_object(handle);
  } else if (kind == SL_HANDLE_EDIT) {
    source.edit = owner->find_edx_object(handle);
    source.document = source.edit != nullptr ? source.edit->document : nullptr;
  } else if (kind == static_cast<int>(sgml::SOT_SGML_OBJECT)) {
    source.object = sgml::script_find_sgml_object(owner, handle, &source.failure);
    if (source.object != nullptr) {
      source.edit = source.object->edit;
      source.document = source.object->access->parse.get_mapped_data();
    }
  }
  return source;
}

// An optional list of named ANSI strings in slot *n: its slot, or -1 when
// nothing is there; a parameter error when the slot holds anything else.
constexpr int LIST_EXPECTED = static_cast<int>(0x80000FF2u);
inline int read_optional_keyed_list(script* owner, sp_call_s* call, int* n, int* list) {
  *list = -1;
  if (*n >= owner->get_parameter_count(call)) return 0;
  if (!owner->is_base_type_astring_array(call, 0, *n)) {
    owner->set_parameter_error(*n, "%s", "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  if (!owner->is_base_type_astring_array(call, 1, *n)) {
    owner->set_parameter_error(*n, "%s", "Parameter expected to resolve to a list (single dimension array).");
    return LIST_EXPECTED;
  }
  *list = (*n)++;
  return 0;
}

// The last error of an element of a named list that failed: its code and
// the message for an unknown key, a syntax error or any other failure, with
// the converter's detail after ": " when there is one.
inline void record_key_failure(script* owner, const char* key, int code, const std::string& detail) {
  const std::string tail = detail.empty() ? std::string() : ": " + detail;
  if (code == ERROR_EOD)
    owner->set_last_error("Invalid parameter key name '%s'%s", key, tail.c_str());
  else if ((static_cast<uint32_t>(code) & 0xFF000000u) == 0x84000000u)
    owner->set_last_error("Parameter value '%s' syntax error%s", key, tail.c_str());
  else
    owner->set_last_error("Parameter value '%s' other/overflow%s", key, tail.c_str());
  owner->set_last_error(code);
}

// "Key name required for element %d" with ERROR_PARAMETER and the index.
inline void record_missing_key(script* owner, int index) {
  owner->set_last_error("Key name required for element %d", index);
  owner->set_last_error(static_cast<int>(ERROR_PARAMETER | static_cast<uint32_t>(index)));
}

// "DTD not established" with ERROR_CONTEXT, for the handlers to turn into
// their own result form.
constexpr const char* NO_DTD_TEXT = "DTD not established";
constexpr const char* NO_DATA_TEXT = "No data set in object";

inline bool has_document(const sgml_object* object) { return object->access->parse.get_mapped_data() != nullptr; }
inline bool on_tag(const sgml_object* object) { return object->access->parse.item_type == SPI_TYPE_TAG; }

}  // namespace sgml_frame
