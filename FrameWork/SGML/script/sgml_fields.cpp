// Field Objects: comment-coded fields found, read, built and written by
// scripts, over one `sgml_field` each; field code turned into keyed arrays
// and back.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/variable_pool.h"

// The record behind a Field Object handle: the field, and the access bundle
// it parses with when `FieldLoadString` made one for it.
struct sgml_field_object {
  // Written into each new record and compared by `find_field_object`, to tell a live Field Object
  // from other memory behind a handle.
  static constexpr uint32_t SIZE_STAMP = 0x53474649u;
  uint32_t size_stamp = SIZE_STAMP;
  sgml_field field;
  // Owned by this record but not deleted by its destructor. A record with a bundle must therefore
  // go through `free_field_object`; a plain delete would leave the bundle behind.
  sgml_access* bundle = nullptr;
  // The SGML Object whose parser the field reads with, or null.
  sgml_object* lender = nullptr;
};

void sgml::free_field_object(sgml_field_object* object) {
  if (object == nullptr) return;
  // Read out before the record is deleted, as the pointer is gone afterwards. It is null for
  // fields that have no bundle, and deleting null does nothing.
  sgml_access* bundle = object->bundle;
  // The field lets go of its parser before the bundle that holds it goes.
  delete object;
  delete bundle;
}

using namespace sgml_frame;

namespace {

// Reported when the field itself is valid but the edit object or document it refers to no longer
// is.
constexpr int BROKEN_PART = static_cast<int>(0x8A000006u);
// A positive number, so a script that tests only for negative codes will not notice it. It is both
// returned and set as the last error.
constexpr int UNKNOWN_PROPERTY = 0x1002;
// Counts the terminator: a parameter value of 4095 characters is returned, one of 4096 is refused.
constexpr int VALUE_TEXT_SIZE = 4096;
// Used in two ways: as the buffer size when a field is turned into code, and as the length at
// which input code is cut.
constexpr int CODE_TEXT_SIZE = 1048575;
constexpr int ARRAY_KEY_SIZE = 128;
// Limits each array value to 8191 characters and is also the size of the buffer for the finished
// field code.
constexpr int ARRAY_VALUE_SIZE = 8192;
// The name token of a field without a name. Listings leave out the field-type pair for it, as they
// do for token 0.
constexpr uint32_t NO_NAME_TOKEN = 0x30000u;
// Files are mapped as SGMLSetFile maps them.
constexpr uint32_t FILE_MODE = 0x4000;

// The strict look-up of a Field Object.
sgml_field_object* find_field_object(script* owner, void* handle, int* failure) {
  // Records the message and the code, and also hands the code to the caller, which returns it to
  // the script where its function answers with a code.
  auto fail = [&](const char* text, int code) -> sgml_field_object* {
    owner->set_last_error("%s", text);
    owner->set_last_error(code);
    *failure = code;
    return nullptr;
  };
  // The handle is used as a pointer further down, so it must first be found in the handle table
  // with the right type. Reading the stamp before that could touch memory that is no longer a
  // Field Object.
  int index = owner->find_object_index(handle);
  sl_handle_s* entry = index < 0 ? nullptr : owner->handles.table.at(index);
  if (entry == nullptr || entry->type != static_cast<int32_t>(sgml::SOT_FIELD_OBJECT))
    return fail("Invalid Field Object Handle", INVALID_HANDLE);
  auto* object = static_cast<sgml_field_object*>(handle);
  if (object->size_stamp != sgml_field_object::SIZE_STAMP) return fail("Invalid Field Object Handle", INVALID_HANDLE);
  // A bundle exists only on fields made by `sk_field_load_string`, so null is normal here.
  if (object->bundle != nullptr && !sgml_access::is_valid_class(object->bundle))
    return fail("Invalid SGML Access Class", INVALID_HANDLE);
  // A lent parser goes with its SGML Object: once that handle is released
  // the field has nothing left to read with.
  if (object->lender != nullptr) {
    // The lender must still be registered, still be an SGML Object, and still own the very parser
    // the field points to. The tests run in that order because each one makes the next safe to
    // evaluate; `access`, for instance, is checked for null before its `parse` member is
    // addressed.
    const int lender_index = owner->find_object_index(object->lender);
    sl_handle_s* lender = lender_index < 0 ? nullptr : owner->handles.table.at(lender_index);
    if (lender == nullptr || lender->type != static_cast<int32_t>(sgml::SOT_SGML_OBJECT) ||
        lender->object != object->lender || object->lender->access == nullptr ||
        &object->lender->access->parse != object->field.parser)
      return fail("Invalid SGML Access Class", INVALID_HANDLE);
  }
  // A field may be set up without an edit object, so null passes and only a reference that has
  // gone bad is refused.
  if (object->field.exchange != nullptr && !edit_data_exchange::is_valid_class(object->field.exchange))
    return fail("Invalid Edit Object Reference", BROKEN_PART);
  // A field without a parser passes as well. Handlers that need to read test for the parser
  // themselves and answer `ERROR_CONTEXT`.
  if (object->field.parser != nullptr) {
    mapped_data* document = object->field.parser->get_mapped_data();
    if (document != nullptr && !mapped_data::is_valid_class(document))
      return fail("Invalid Mapped Text Object Reference", BROKEN_PART);
  }
  return static_cast<sgml_field_object*>(owner->find_object(handle, static_cast<int>(sgml::SOT_FIELD_OBJECT)));
}

// The handle and the handler's own parameters, the end check and the look-up.
template <class Read>
int open_field_call(script* owner, sp_call_s* call, sgml_field_object** object, int* failure, Read more) {
  // `more` reads the parameters after the handle. Callers then meet two kinds of failure: a
  // negative result is an error of the call and is returned unchanged, while a null object means
  // the look-up failed, with the code in `*failure` and the last error set.
  return open_found_call(
      owner, call, object, [&](void* handle) { return find_field_object(owner, handle, failure); }, more);
}

// A property name with its colon, as the token table names properties.
std::string with_colon(const char* name) {
  // "href" becomes "href:", while a name that already holds a colon anywhere is left as it is, so
  // scripts may use either form.
  std::string text = name;
  if (text.find(':') == std::string::npos) text += ':';
  return text;
}

// A property name turned into its token; false for a name of no property.
bool property_token(const sgml_field& field, const char* name, uint32_t* token) {
  // Leaves `*token` untouched when the name is unknown. Field names do not come through here,
  // because they are looked up without an added colon.
  const int found = field.property_to_token(with_colon(name).c_str());
  if (found < 0) return false;
  *token = static_cast<uint32_t>(found);
  return true;
}

// A token when the slot holds an integer, else a name.
int read_name_or_integer(script* owner, sp_call_s* call, int* n, char* name, uint32_t* token) {
  // The name is emptied first, so it is a valid string even when an integer is read. Callers
  // preset the token to `NO_TOKEN`, and finding that value afterwards tells them a name was given.
  // `name` must have room for `NAME_SIZE` characters.
  name[0] = 0;
  if (owner->is_base_type_integer(call, *n)) return owner->get_parameter(call, n, token);
  return owner->get_parameter(call, n, name, NAME_SIZE);
}

// A token's name without the colon that ends a property's name.
std::string name_without_colon(const sgml_field& field, uint32_t token) {
  // Starts empty and the result of the conversion is not tested, so a token for which nothing is
  // written gives an empty name.
  char name[40] = "";
  field.token_to_string(token, name);
  std::string text = name;
  // Cuts at the first colon, the reverse of `with_colon`: "href:" becomes "href".
  if (const size_t colon = text.find(':'); colon != std::string::npos) text.resize(colon);
  return text;
}

// Adds to the counter and does not reset it, so one counter can run through several helpers. The
// caller uses it to see whether an empty cluster has to be set.
int add_parameter_pairs(script* owner, sp_call_s* call, const sgml_field& field, int* added) {
  for (const sgml_field_param_s& slot : field.parameters) {
    // The slots are read as packed: the first zero key ends the list, and a slot after it would
    // not be shown.
    if (slot.key == 0) break;
    const std::string key = name_without_colon(field, slot.key);
    if (const int result = owner->set_return_cluster_pair(call, key.c_str(), slot.value ? slot.value : "", 0);
        result < 0)
      return result;
    ++*added;
  }
  return 0;
}

// The field-type pair of a listing: none for the empty and the unnamed field.
int add_field_pair(script* owner, sp_call_s* call, const sgml_field& field, const char* key, int* added) {
  // Returns 0 without counting anything, so a caller that adds nothing else still knows the
  // cluster is empty.
  if (field.name_token == 0 || field.name_token == NO_NAME_TOKEN) return 0;
  const std::string name = name_without_colon(field, field.name_token);
  ++*added;
  return owner->set_return_cluster_pair(call, key, name.c_str(), 0);
}

}  // namespace

// ---- Making objects ----

int sgml::sk_field_create_object(script* owner, sp_call_s* call) {
  // The handle is optional. Without one the object has no parser or document, yet it can still be
  // reset, given parameters and turned into field code.
  int n = 0;
  void* handle = nullptr;
  int result = owner->get_optional_parameter(call, &n, &handle);
  if (result < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  auto none = [&](int code) {
    owner->set_last_error(code);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  };
  // The smart pointer frees the record on every early return. A plain delete is enough here
  // because this function does not set `bundle`.
  std::unique_ptr<sgml_field_object> made(new (std::nothrow) sgml_field_object());
  if (!made) return none(ERROR_MEMORY);
  if (handle != nullptr) {
    const int kind = owner->get_object_type(handle);
    switch (static_cast<uint32_t>(kind)) {
      case SL_HANDLE_EDIT: {
        edit_data_exchange* edit = owner->find_edx_object(handle);
        // The table gave the type of this handle a moment ago, so a failed look-up is a
        // contradiction inside the program and not a script mistake. It is reported as internal
        // and ends the call with a negative code, where ordinary failures give a null handle.
        if (edit == nullptr) {
          mb::internal("sgml::sk_field_create_object", 1, kind);
          return static_cast<int>(0xC8000000u);
        }
        if ((result = made->field.set_edit_data_exchange(edit)) < 0) return none(result);
        break;
      }
      case SL_HANDLE_MAPPED_TEXT: {
        mapped_data* document = owner->find_mapped_text_object(handle);
        if (document == nullptr) {
          mb::internal("sgml::sk_field_create_object", 1, kind);
          return static_cast<int>(0xC8000000u);
        }
        if ((result = made->field.set_mapped_data(document)) < 0) return none(result);
        break;
      }
      case SOT_SGML_OBJECT: {
        int failure = 0;
        sgml_object* object = script_find_sgml_object(owner, handle, &failure);
        if (object == nullptr) return none(failure);
        // The field reads with a parser that belongs to the SGML Object. The lender is noted so
        // that `find_field_object` can refuse the field once that object has been released or its
        // access replaced.
        made->field.set_sgml_access(object->access);
        made->lender = object;
        break;
      }
      // Also takes in a negative kind, the result for a handle that has no type.
      default:
        return none(static_cast<int>(0x85000006u));
    }
  }
  // Ownership passes only on success: `get` lends the pointer to the registration, and `release`
  // on the next line gives it up. If the registration fails the smart pointer still frees the
  // record.
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_FIELD_OBJECT), 0, 0)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

int sgml::sk_field_load_string(script* owner, sp_call_s* call) {
  int n = 0;
  char* text = nullptr;
  int result = read_ansi_text(owner, call, &n, &text);
  if (result < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  auto none = [&](int code, const char* message) {
    owner->set_last_error("%s", message);
    owner->set_last_error(code);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  };
  // Two separate owners until the text is loaded, so a failure in `set_string` frees both.
  std::unique_ptr<sgml_field_object> made(new (std::nothrow) sgml_field_object());
  std::unique_ptr<sgml_access> bundle(new (std::nothrow) sgml_access());
  if (!made || !bundle) return none(ERROR_MEMORY, "Error loading internal Pool Object");
  // The bundle maps its own copy of the text.
  if ((result = bundle->set_string(text)) < 0) return none(result, "Error loading internal SGML Object");
  // The field is attached before the bundle is released into the record. From then on the record
  // holds the sole pointer to the bundle.
  made->field.set_sgml_access(bundle.get());
  made->bundle = bundle.release();
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_FIELD_OBJECT), 0, 0)) < 0) {
    // The record owns a bundle by now, so `free_field_object` must be used; letting the smart
    // pointer delete the record would free the field alone.
    free_field_object(made.release());
    return result;
  }
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

// ---- Finding fields ----

int sgml::sk_field_find_field(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  // Position values of -1 mean that the script gave none, and they are passed on like that.
  int failure = 0, x = -1, y = -1;
  char name[NAME_SIZE];
  uint32_t token = NO_TOKEN;
  int result = open_field_call(owner, call, &object, &failure, [&](int* n) {
    int read = read_name_or_token(owner, call, n, name, &token);
    return read < 0 ? read : read_optional_pair(owner, call, n, &x, &y);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  sgml_field& field = object->field;
  // Still `NO_TOKEN` means the script passed a name. An empty name becomes the token 0xFFFFFFFF,
  // and any other must be known to the field.
  if (token == NO_TOKEN) {
    if (name[0] == 0) {
      token = 0xFFFFFFFFu;
    } else {
      // The name is looked up exactly as given, without the colon that property names receive.
      const int found = field.property_to_token(name);
      if (found < 0) return fail_with_code(owner, call, ERROR_RANGE);
      token = static_cast<uint32_t>(found);
    }
  }
  // Tested after the name, so an unknown name gives `ERROR_RANGE` even on a field that has no
  // parser.
  if (field.parser == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT);
  result = field.find_field(token, x, y, nullptr);
  if (result < 0) return fail_with_code(owner, call, result);
  return owner->set_return_value(call, static_cast<int>(field.name_token));
}

int sgml::sk_field_next_field(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0, x = -1, y = -1;
  int result = open_field_call(owner, call, &object, &failure,
                               [&](int* n) { return read_optional_pair(owner, call, n, &x, &y); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  sgml_field& field = object->field;
  if (field.parser == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT);
  // Moves the object itself on to the next field, so the positions, flags and parameters read
  // afterwards are those of the new field.
  result = field.get_next_field(x, y);
  if (result < 0) return fail_with_code(owner, call, result);
  return owner->set_return_value(call, static_cast<int>(field.name_token));
}

int sgml::sk_field_find_closing_field(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  int result = open_field_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  sgml_field& field = object->field;
  if (field.parser == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT);
  // There must be a current field with a known place; an object that was only reset or built by
  // hand may have none.
  if (field.name_token == 0 || field.start_y < 0) return fail_with_code(owner, call, ERROR_RANGE);
  // The area is required by the call but not copied into the field here, in contrast to
  // `sk_field_get_field_content`.
  edit_area_s close{};
  result = field.skip_to_field_close(&close, nullptr, 0);
  if (result < 0) return fail_with_code(owner, call, result);
  return owner->set_return_code_value(call, static_cast<int>(field.name_token));
}

int sgml::sk_field_get_field_content(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  int result = open_field_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, "");
  sgml_field& field = object->field;
  if (field.parser == nullptr) return fail_with_text(owner, call, ERROR_CONTEXT);
  if (field.name_token == 0 || field.start_y < 0) return fail_with_text(owner, call, ERROR_RANGE);
  // Only a container field has content between an opening and a closing field; others are refused
  // before the buffer is allocated.
  if (!field.is_field_container()) return fail_with_text(owner, call, ERROR_CONTEXT);
  // Allocated on the heap, with one character more than `CONTENT_SIZE` for the terminator. The
  // same full size is passed to the reading call.
  std::unique_ptr<char[]> content(new (std::nothrow) char[CONTENT_SIZE + 1]);
  if (!content) return fail_with_text(owner, call, ERROR_MEMORY);
  // The end of the opening field is where the content begins. It is saved before the skip, which
  // works on the same field object.
  const int open_end_x = field.end_x, open_end_y = field.end_y;
  edit_area_s close{};
  result = field.skip_to_field_close(&close, content.get(), CONTENT_SIZE + 1);
  if (result < 0) return fail_with_text(owner, call, result);
  // The object now covers the content alone. If the opening field ended at x 12, y 3 and the
  // closing one starts at x 4, y 7, the position functions report 12, 3, 4 and 7 from here on.
  // This happens only on success; a failed skip does not get this far.
  field.start_x = open_end_x;
  field.start_y = open_end_y;
  field.end_x = close.start_x;
  field.end_y = close.start_y;
  return owner->set_return_value(call, content.get());
}

// ---- Reading the current field ----

int sgml::sk_field_get_position(script* owner, uint32_t code, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  int result = open_field_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, -1);
  const sgml_field& field = object->field;
  if (field.parser == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT);
  // -1 marks "no field", since 0 could be a real coordinate.
  if (field.name_token == 0) return fail_with_value(owner, call, ERROR_EOD, -1);
  // The end row is the default, and the three tests below replace it for the other codes, so an
  // unexpected code also returns `end_y`.
  int value = field.end_y;
  if (code == sgml_fn::FieldGetFieldPosSX) value = field.start_x;
  if (code == sgml_fn::FieldGetFieldPosSY) value = field.start_y;
  if (code == sgml_fn::FieldGetFieldPosEX) value = field.end_x;
  return owner->set_return_value(call, value);
}

int sgml::sk_field_get_field_result(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  int result = open_field_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  // Answers 0 and not the failure code, because the result is a set of flags in which a code could
  // be mistaken for bits. The look-up has set the last error.
  if (object == nullptr) return owner->set_return_code_value(call, 0);
  const sgml_field& field = object->field;
  if (field.parser == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT);
  if (field.name_token == 0) {
    owner->set_last_error(ERROR_EOD);
    return owner->set_return_code_value(call, 0);
  }
  return owner->set_return_code_value(call, static_cast<int>(field.flags));
}

int sgml::sk_field_get_field_token(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  int result = open_field_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  // 0 is also the token of an empty field, so the value alone does not show that the look-up
  // failed; the last error does.
  if (object == nullptr) return owner->set_return_code_value(call, 0);
  return owner->set_return_code_value(call, static_cast<int>(object->field.name_token));
}

int sgml::sk_field_get_parse_string(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  int result = open_field_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, "");
  const sgml_parse* parser = object->field.parser;
  if (parser == nullptr) return fail_with_text(owner, call, ERROR_CONTEXT);
  // A parser that has read nothing yet gives an empty text without an error.
  if (parser->item_buffer == nullptr || parser->item_length <= 0) return owner->set_return_value(call, "");
  // The item is bounded by its length, so it is copied into a string to gain a terminator. The
  // temporary lives until the end of the full statement, long enough for the call that uses its
  // pointer.
  return owner->set_return_value(call, std::string(parser->item_buffer, static_cast<size_t>(parser->item_length)).c_str());
}

int sgml::sk_field_get_parameter(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  char name[NAME_SIZE];
  uint32_t token = NO_TOKEN;
  int result = open_field_call(owner, call, &object, &failure,
                               [&](int* n) { return read_name_or_integer(owner, call, n, name, &token); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, "");
  const sgml_field& field = object->field;
  // An integer is taken as the token directly; a name goes through the property table first.
  if (token == NO_TOKEN && !property_token(field, name, &token)) return fail_with_text(owner, call, ERROR_RANGE);
  for (int i = 0; i < SGML_FIELD_SLOTS; ++i) {
    const sgml_field_param_s& slot = field.parameters[i];
    // Zero keys are skipped explicitly, so asking for token 0 finds nothing and does not match an
    // unused slot.
    if (slot.key == 0 || slot.key != token) continue;
    const char* value = slot.value ? slot.value : "";
    const size_t length = std::strlen(value);
    // The slot index is merged into the overflow code: a value that is too long in slot 3 gives
    // `ERROR_OVERFLOW | 3`, which tells the script where it sits.
    if (length >= static_cast<size_t>(VALUE_TEXT_SIZE))
      return fail_with_text(owner, call, static_cast<int>(static_cast<uint32_t>(ERROR_OVERFLOW) | i));
    return owner->set_return_value(call, value);
  }
  return fail_with_text(owner, call, ERROR_EOD);
}

int sgml::sk_field_get_parameters(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  int result = open_field_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_empty_cluster(call);
  int added = 0;
  if ((result = add_parameter_pairs(owner, call, object->field, &added)) < 0) return result;
  // With no pair written there is no cluster yet, so an empty one is set to give the script a
  // defined result.
  return added == 0 ? owner->set_empty_cluster(call) : 0;
}

int sgml::sk_field_get_field_properties(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  int result = open_field_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_empty_cluster(call);
  const sgml_field& field = object->field;
  // The listing is for fields that carry result data. The flag is tested before the first pair, so
  // a refused call does not leave a partial cluster.
  if (!(field.flags & FIELD_RESULT_DATA)) return fail_with_list(owner, call, ERROR_EOD, "No data in object.");
  int added = 0;
  // The keys written here stand in brackets to keep them apart from the parameter names that
  // follow in the same cluster.
  if ((result = add_field_pair(owner, call, field, "[Field]", &added)) < 0) return result;
  // Enough for both formats used below: the longest decimal int takes 11 characters and a
  // hexadecimal word 10.
  char text[16];
  const std::pair<const char*, int> places[] = {
      {"[s_x]", field.start_x}, {"[s_y]", field.start_y}, {"[e_x]", field.end_x}, {"[e_y]", field.end_y}};
  for (const auto& [key, value] : places) {
    std::snprintf(text, sizeof text, "%d", value);
    if ((result = owner->set_return_cluster_pair(call, key, text, 0)) < 0) return result;
  }
  std::snprintf(text, sizeof text, "0x%08X", field.name_token);
  if ((result = owner->set_return_cluster_pair(call, "[token]", text, 0)) < 0) return result;
  std::snprintf(text, sizeof text, "0x%08X", field.flags);
  if ((result = owner->set_return_cluster_pair(call, "[result]", text, 0)) < 0) return result;
  // The counter is not needed for an empty cluster here, since the position pairs have been
  // written in any case.
  return add_parameter_pairs(owner, call, field, &added);
}

int sgml::sk_field_to_string(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  int result = open_field_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, "");
  const sgml_field& field = object->field;
  // Needs a field type but no parser, so fields put together by a script can be turned into code
  // without a document.
  if (field.name_token == 0) return fail_with_text(owner, call, ERROR_CONTEXT, "Field Object is empty.");
  // About a megabyte, too much to put on the stack with confidence.
  std::unique_ptr<char[]> text(new (std::nothrow) char[CODE_TEXT_SIZE]);
  if (!text) return fail_with_text(owner, call, ERROR_MEMORY);
  if ((result = field.field_to_string(text.get(), CODE_TEXT_SIZE)) < 0) return fail_with_text(owner, call, result);
  return owner->set_return_value(call, text.get());
}

int sgml::sk_field_token_to_string(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  uint32_t token = 0;
  // The handle is the optional first parameter: with two parameters it is read before the token,
  // with one the token stands alone.
  if (owner->get_parameter_count(call) > 1 && (result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &token)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  char name[40] = "";
  // `n` has counted the parameters read, so more than one means a handle was given. The field's
  // own names are used then, and the static names otherwise.
  if (n > 1) {
    int failure = 0;
    sgml_field_object* object = find_field_object(owner, handle, &failure);
    if (object == nullptr) return owner->set_return_value(call, "");
    result = object->field.token_to_string(token, name);
  } else {
    result = sgml_field::static_token_to_string(token, name);
  }
  // The error is only recorded; the script still receives `name`, which is empty unless something
  // was written to it.
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_value(call, name);
}

// ---- Changing the current field ----

int sgml::sk_field_reset(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  char name[NAME_SIZE];
  uint32_t token = NO_TOKEN;
  int result = open_field_call(owner, call, &object, &failure, [&](int* n) {
    name[0] = 0;
    // Nothing after the handle is allowed: 0 is returned with the name empty and the token unset,
    // which leads to a reset to token 0 below.
    return *n >= owner->get_parameter_count(call) ? 0 : read_name_or_integer(owner, call, n, name, &token);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  sgml_field& field = object->field;
  if (token == NO_TOKEN && name[0] != 0) {
    // Looked up without an added colon, as in `sk_field_find_field`, because this names a field
    // and not a property.
    const int found = field.property_to_token(name);
    if (found < 0) return fail_with_code(owner, call, ERROR_RANGE);
    token = static_cast<uint32_t>(found);
  }
  // Both "not given" values become 0, the token that the other handlers test for as an empty
  // field.
  if (token == NO_TOKEN || token == 0xFFFFFFFFu) token = 0;
  field.reset(token);
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_field_set_parameter(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  char name[NAME_SIZE];
  uint32_t token = NO_TOKEN;
  char* text = nullptr;
  int64_t number = 0;
  bool unsigned_word = false;
  int result = open_field_call(owner, call, &object, &failure, [&](int* n) {
    int read = read_name_or_token(owner, call, n, name, &token);
    if (read < 0) return read;
    if (owner->is_base_type_string(call, *n)) return read_ansi_text(owner, call, n, &text);
    // The type must be asked before `get_parameter` runs, because that call moves `n` past the
    // slot.
    unsigned_word = owner->get_parameter_native_type(call, *n) == VP_TYPE_DWORD;
    return owner->get_parameter(call, n, &number);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  sgml_field& field = object->field;
  if (token == NO_TOKEN && !property_token(field, name, &token)) {
    owner->set_last_error(UNKNOWN_PROPERTY);
    return owner->set_return_code_value(call, UNKNOWN_PROPERTY);
  }
  // Declared outside the block because `text` may point to it until `set_parameter` has run.
  char digits[24];
  // Numbers are stored as text in a form that follows their script type: 255 as an unsigned word
  // becomes "0x000000FF", as another number "255".
  if (text == nullptr) {
    if (unsigned_word)
      std::snprintf(digits, sizeof digits, "0x%08X", static_cast<uint32_t>(number));
    else
      std::snprintf(digits, sizeof digits, "%d", static_cast<int>(number));
    text = digits;
  }
  result = field.set_parameter(static_cast<int>(token), text);
  // The same result is returned in both cases; the last error is touched only for a failure.
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sgml::sk_field_delete_parameter(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0;
  char name[NAME_SIZE];
  uint32_t token = NO_TOKEN;
  int result = open_field_call(owner, call, &object, &failure,
                               [&](int* n) { return read_name_or_token(owner, call, n, name, &token); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  sgml_field& field = object->field;
  // An unknown name gets the positive `UNKNOWN_PROPERTY`, while a known property that cannot be
  // deleted gives `ERROR_EOD` below.
  if (token == NO_TOKEN && !property_token(field, name, &token)) {
    owner->set_last_error(UNKNOWN_PROPERTY);
    return owner->set_return_code_value(call, UNKNOWN_PROPERTY);
  }
  result = field.delete_parameter(static_cast<int>(token));
  // Whatever code the deletion fails with, the script sees `ERROR_EOD`.
  if (result < 0) return fail_with_code(owner, call, ERROR_EOD);
  return owner->set_return_code_value(call, result);
}

int sgml::sk_field_write(script* owner, sp_call_s* call) {
  sgml_field_object* object = nullptr;
  int failure = 0, x = -1, y = -1;
  int result = open_field_call(owner, call, &object, &failure,
                               [&](int* n) { return read_optional_pair(owner, call, n, &x, &y); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  sgml_field& field = object->field;
  // A field without a type has no code to write, so this is refused before the position is
  // changed.
  if (field.name_token == 0) return fail_with_code(owner, call, ERROR_CONTEXT, "No field content to write.");
  // Both coordinates are needed to move the field. Start and end are set alike, which leaves an
  // empty area at the new place; without them the area the field already has is used.
  if (x >= 0 && y >= 0) {
    field.start_x = field.end_x = x;
    field.start_y = field.end_y = y;
  }
  // Position 0, 0 counts as not set, so it is refused even when the script passes it on purpose.
  if (field.start_x == 0 && field.start_y == 0)
    return fail_with_code(owner, call, ERROR_CONTEXT, "Invalid position or position not set.");
  // The edit object is preferred when there is one, and the parser's mapped document is written to
  // only without it.
  if (field.exchange != nullptr) {
    result = field.write_field_tag(field.exchange);
  } else if (field.parser != nullptr && field.parser->get_mapped_data() != nullptr) {
    result = field.write_field_tag(field.parser->get_mapped_data());
  } else {
    return fail_with_code(owner, call, ERROR_CONTEXT, "Field Object not setup");
  }
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

// ---- Field code and keyed arrays ----

int sgml::sk_field_from_parameters(script* owner, sp_call_s* call) {
  // The array is read in order: the first element must have the key "Field" and names the field
  // type, and each later element is one property with its value.
  int n = 0;
  if (!owner->is_base_type_astring_array(call, 0, n)) {
    owner->set_parameter_error(n, "%s", "must be string array");
    return static_cast<int>(0x80000FE8u);
  }
  // The array was not read through `get_parameter`, so `n` is moved past it by hand for the end
  // check to be right.
  n = 1;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // A local field without document or parser. The names are therefore resolved with the static
  // tables.
  sgml_field field;
  const int count = owner->get_array_elements(call, 0, 0);
  for (int i = 0; i < count; ++i) {
    const int index = i;
    vp_axes_s position{i, -1, -1};
    char key[ARRAY_KEY_SIZE] = "";
    owner->get_array_key_name(call, 0, &position, key);
    const char* value = owner->get_array_parameter_as_astring(call, 0, i, -1, -1);
    // A null element counts as empty text, and a longer one is cut to 8191 characters without an
    // error.
    std::string text = value ? std::string(value).substr(0, ARRAY_VALUE_SIZE - 1) : std::string();
    if (i == 0) {
      // The position of the bad element is merged into the code. Here it can only be 0, while an
      // unknown property at index 2 gives 0x87000002.
      if (!same_no_case(key, "Field"))
        return fail_with_text(owner, call, static_cast<int>(0x84000000u | static_cast<uint32_t>(index)));
      const int token = sgml_field::property_to_static_token(text.c_str());
      if (token < 0) return fail_with_text(owner, call, static_cast<int>(0x87000000u | static_cast<uint32_t>(index)));
      // Sets the type before any property is added. The fixed order of the array makes sure of
      // this.
      field.reset(static_cast<uint32_t>(token));
      continue;
    }
    // Keys are completed with a colon because they name properties; the field type above is looked
    // up without one.
    const int token = sgml_field::property_to_static_token(with_colon(key).c_str());
    if (token < 0) return fail_with_text(owner, call, static_cast<int>(0x87000000u | static_cast<uint32_t>(index)));
    if (const int set = field.set_parameter(token, text.c_str()); set < 0) return fail_with_text(owner, call, set);
  }
  // An empty array never enters the loop and gets the same code as a first element that is not
  // "Field".
  if (count == 0) return fail_with_text(owner, call, static_cast<int>(0x84000000u));
  char code[ARRAY_VALUE_SIZE];
  if (const int made = field.field_to_string(code, ARRAY_VALUE_SIZE); made < 0)
    return fail_with_text(owner, call, made);
  return owner->set_return_value(call, code);
}

int sgml::sk_field_to_parameters(script* owner, sp_call_s* call) {
  int n = 0;
  char* text = nullptr;
  int result = read_ansi_text(owner, call, &n, &text);
  if (result < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  const std::string source = std::string(text).substr(0, CODE_TEXT_SIZE);
  // Declared before the field, so it is destroyed after it. The field reads through this bundle's
  // parser and must not outlive it, the same rule that `free_field_object` keeps.
  sgml_access bundle;
  sgml_field field;
  // One result serves both steps: a failed load skips the parse, and either failure is reported by
  // the test below.
  if ((result = bundle.set_string(source.c_str())) >= 0) {
    field.set_sgml_access(&bundle);
    result = field.get_next_field(-1, -1);
  }
  if (result < 0) return fail_with_list(owner, call, result, "Unable to parse field data.");
  int added = 0;
  if ((result = add_field_pair(owner, call, field, "Field", &added)) < 0) return result;
  if ((result = add_parameter_pairs(owner, call, field, &added)) < 0) return result;
  // On success the last error carries the field's flags, so a value other than 0 is not a failure
  // here. It is set after the pairs have been written.
  owner->set_last_error(static_cast<int>(field.flags));
  return added == 0 ? owner->set_empty_cluster(call) : 0;
}

// ---- The Set fields of a document ----

int sgml::sk_enumerate_set_fields(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  char path[4096] = "";
  void* handle = nullptr;
  // A string is taken as the path of a file and everything else as a handle.
  const bool by_name = owner->is_base_type_string(call, 0) != 0;
  if ((result = by_name ? owner->get_parameter(call, &n, path, sizeof path) : owner->get_parameter(call, &n, &handle)) < 0)
    return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // 1. The source: a bundle of our own, or the one an SGML Object lends.
  std::unique_ptr<sgml_access> local(new (std::nothrow) sgml_access());
  if (!local) return fail_with_list(owner, call, ERROR_MEMORY);
  // Points to the bundle in use, while `local` keeps owning its own. A bundle lent by an SGML
  // Object is thus not deleted here.
  sgml_access* bundle = local.get();
  if (by_name) {
    if ((result = local->set_file(path, FILE_MODE)) < 0)
      return fail_with_list(owner, call, result, "Error opening/mapping file");
  } else {
    mapped_data* document = nullptr;
    const int kind = owner->get_object_type(handle);
    if (kind == SL_HANDLE_MAPPED_TEXT) {
      document = owner->find_mapped_text_object(handle);
    } else if (kind == SL_HANDLE_EDIT) {
      edit_data_exchange* edit = owner->find_edx_object(handle);
      document = edit != nullptr ? edit->document : nullptr;
    } else if (static_cast<uint32_t>(kind) == SOT_SGML_OBJECT) {
      int failure = 0;
      sgml_object* object = script_find_sgml_object(owner, handle, &failure);
      // The SGML Object already has its text loaded, so its bundle replaces the local one and no
      // document is set up.
      bundle = object != nullptr ? object->access : nullptr;
    }
    // A failed setup is treated as if no document had been found, so one test below covers both.
    if (document != nullptr && local->setup(document, -1, -1, -1, -1) < 0) document = nullptr;
    // Without a document the local bundle has nothing to read. A lent bundle differs from `local`
    // and is kept. Unknown handle types also end here, since they change neither variable.
    if (document == nullptr && bundle == local.get()) bundle = nullptr;
    if (bundle == nullptr) return fail_with_list(owner, call, ERROR_RANGE, "Invalid handle or handle type");
  }
  // 2. Every Set field into a table of records.
  sgml_field field;
  field.set_sgml_access(bundle);
  // Table and pool stay alive until the last row has been written, because the rows are read in
  // place and their texts are only pointers.
  mem_object table;
  xStringPool pool;
  if ((result = field.set_map_fields(&table, &pool, nullptr)) < 0)
    return fail_with_list(owner, call, result, "Error mapping fields");
  const int count = table.acd.used;
  // A document that was read without trouble but holds no Set fields is still reported as an
  // error, `ERROR_EOD`.
  if (count == 0) return fail_with_list(owner, call, ERROR_EOD, "No 'set' fields in file");
  // 3. One row of ten pairs per field.
  const auto* rows = static_cast<const sgml_field_map_s*>(table.get_pointer());
  if ((result = owner->set_return_cluster_table_start(call, count, 9)) < 0) return result;
  for (int r = 0; r < count; ++r) {
    const sgml_field_map_s& row = rows[r];
    if ((result = owner->set_return_cluster_table_row_start(call, r)) < 0) return result;
    const std::pair<const char*, int> places[] = {
        {"s_x", row.start_x}, {"s_y", row.start_y}, {"e_x", row.end_x}, {"e_y", row.end_y}};
    for (const auto& [key, value] : places) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", value);
      if ((result = owner->set_return_cluster_pair(call, key, text, 0)) < 0) return result;
    }
    const std::pair<const char*, const char*> texts[] = {{"name", row.name},         {"id", row.id},
                                                         {"value", row.value},       {"file", row.file},
                                                         {"function", row.function}, {"version", row.version}};
    // A text the field does not have is null in the record and is listed as empty, so every row
    // shows the same keys.
    for (const auto& [key, value] : texts)
      if ((result = owner->set_return_cluster_pair(call, key, value ? value : "", 0)) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
  }
  return owner->set_return_cluster_table_end(call);
}
