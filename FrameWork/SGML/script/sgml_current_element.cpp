// The current element of an SGML Object: its name and tokens, its error
// list, setting or emptying it, and writing it as tag text or into the
// document.
#include <cstring>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace sgml_frame;

namespace {

// Tokens from this value up are named by the element itself and not by the DTD. The comparison
// includes the limit, so 0xF8000000 goes to the element and 0xF7FFFFFF is still looked up in the
// DTD.
constexpr uint32_t UNKNOWN_NAME_TOKENS = 0xF8000000u;
// The top bit is set, so as a 32-bit int this is -2063597562, a negative number like the other
// failures tested with < 0 here.
constexpr int LOG_HANDLE_FAILURE = static_cast<int>(0x85000006u);
// A tag written as text may not grow past this much.
constexpr size_t TAG_TEXT_LIMIT = 64u << 20;

// Each prefix ends in a space so the error text can be appended directly. A severity outside 1 to
// 5 gets an empty prefix, and the text then stands alone.
const char* severity_prefix(int severity) {
  switch (severity) {
    case 1:
      return "Info: ";
    case 2:
      return "Advisory: ";
    case 3:
      return "Warning: ";
    case 4:
      return "Error: ";
    case 5:
      return "Fatal: ";
    default:
      return "";
  }
}

// The log named by the optional handle, else the script's default log;
// null when the handle names no log.
int read_log(script* owner, sp_call_s* call, int* n, void** handle) {
  *handle = nullptr;
  // The null stored first is what an omitted parameter leaves behind, and chosen_log reads it as a
  // wish for the default log.
  return owner->get_optional_parameter(call, n, handle);
}

// A handle that is given but not found yields null and does not fall back to the default log. The
// word class keeps log a type name even where a function called log, such as the math library's,
// is visible.
class log* chosen_log(script* owner, void* handle) {
  if (handle != nullptr) return owner->find_log_object(handle);
  return owner->default_output_log();
}

// The element as tag text: the writer's result and the text.
int element_text(sgml_element& element, std::vector<char>* text) {
  // First guess at the buffer size. With 10 slots and a heap of 1000 it is 2000 + 1000 + 4096 =
  // 7096 bytes. The cast comes before the multiplication so the product is worked out as size_t.
  size_t room = static_cast<size_t>(element.data.parameter_slots) * 200 + element.data.heap_size + 4096;
  while (true) {
    try {
      // Each round refills the whole buffer with zeros, so nothing of a failed shorter attempt
      // remains.
      text->assign(room, 0);
    } catch (...) {
      // Vector exceptions end here as a result code; the callers have no handler for them.
      return ERROR_MEMORY;
    }
    int written = element.element_to_string(text->data(), static_cast<int>(text->size()));
    // Only an overflow is worth another try; success and other failures go straight back. The
    // limit is compared with the size just tried: from 7096 the sizes grow to 29065216, then
    // 116260864, where the loop gives up.
    if (written != ERROR_OVERFLOW || room >= TAG_TEXT_LIMIT) return written;
    room *= 4;
  }
}

// The opening of the two name readers: the handle, the look-up, a DTD and a
// tag. Null when the call already has its result (the empty text, or a
// parameter error), which *done then holds.
sgml_object* open_name_call(script* owner, sp_call_s* call, int* done) {
  sgml_object* object = nullptr;
  int failure = 0;
  *done = open_object_call(owner, call, &object, &failure, no_more);
  // A negative status is already in *done, so the caller returns it as it is.
  if (*done < 0) return nullptr;
  if (object == nullptr) *done = owner->set_return_value(call, "");
  else if (object->access->get_dtd() == nullptr) *done = fail_with_text(owner, call, ERROR_CONTEXT, NO_DTD_TEXT);
  else if (!on_tag(object)) *done = fail_with_text(owner, call, ERROR_CONTEXT);
  else return object;
  // The refusing branches end here with *done set, so a caller has to test for null before using
  // the object.
  return nullptr;
}

}  // namespace

// A failed look-up does not fail this call: the script gets a text, perhaps empty, and learns the
// reason from the last error. open_name_call has already made sure of the DTD and the tag.
int sgml::sk_sgml_get_element_string(script* owner, sp_call_s* call) {
  int done = 0;
  sgml_object* object = open_name_call(owner, call, &done);
  if (object == nullptr) return done;
  dtd* vocabulary = object->access->get_dtd();
  sgml_element& element = object->access->element;
  char name[DTD_NAME_BUFFER] = "";
  uint32_t token = element.data.element;
  if (token >= UNKNOWN_NAME_TOKENS) {
    // The name is still returned for such a token, with ERROR_CONTEXT as the last error to show
    // that the DTD was not its source.
    element.token_to_element(token, name);
    owner->set_last_error(ERROR_CONTEXT);
    return owner->set_return_value(call, name);
  }
  int named = vocabulary->token_to_element(token, name);
  if (named < 0) {
    owner->set_last_error(named);
    // Drops whatever the failed look-up may have left in the buffer.
    name[0] = 0;
  }
  return owner->set_return_value(call, name);
}

// Works like the element name reader for high tokens, but otherwise finds an index in the DTD's
// namespace table, and here a failed look-up does fail the call.
int sgml::sk_sgml_get_namespace_string(script* owner, sp_call_s* call) {
  int done = 0;
  sgml_object* object = open_name_call(owner, call, &done);
  if (object == nullptr) return done;
  dtd* vocabulary = object->access->get_dtd();
  sgml_element& element = object->access->element;
  uint32_t token = element.data.name_space;
  char name[DTD_NAME_BUFFER] = "";
  if (token >= UNKNOWN_NAME_TOKENS) {
    element.token_to_namespace(token, name);
    owner->set_last_error(ERROR_CONTEXT);
    return owner->set_return_value(call, name);
  }
  // Starting at -1 lets the range check catch a look-up that reports success without setting an
  // index.
  int index = -1;
  int found = vocabulary->token_to_entry_index(&vocabulary->namespaces, token, &index);
  // With 3 entries, indexes 0 to 2 pass. A failed look-up keeps its own code; a bad index becomes
  // ERROR_EOD.
  if (found < 0 || index < 0 || index >= static_cast<int>(vocabulary->namespaces.entries.size()))
    return fail_with_text(owner, call, found < 0 ? found : ERROR_EOD);
  const char* entry = vocabulary->namespaces.entries[static_cast<size_t>(index)].name;
  return owner->set_return_value(call, entry != nullptr ? entry : "");
}

int sgml::sk_sgml_get_element_word(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, 0);
  if (!on_tag(object)) return fail_with_value(owner, call, ERROR_CONTEXT, 0);
  sgml_element& element = object->access->element;
  switch (code) {
    case SGMLGetElementToken:
      return owner->set_return_value(call, element.data.element);
    case SGMLGetNamespaceToken:
      return owner->set_return_value(call, element.data.name_space);
    case SGMLIsEmptyElement:
      return owner->set_return_value(call, (element.data.flags & SGML_DATA_EMPTY_TAG) ? 1 : 0);
    // SGMLHasErrors is the code that lands here. The count is reduced to 1 or 0.
    default:
      return owner->set_return_value(call, element.get_error_count() != 0 ? 1 : 0);
  }
}

// Adds one line to the result list for each live error. It needs no current tag, only an object.
int sgml::sk_sgml_enumerate_errors(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_empty_cluster(call);
  sgml_element& element = object->access->element;
  int count = element.get_error_count();
  if (count == 0) return fail_with_list(owner, call, ERROR_EOD, "Nothing in error buffer");
  std::string line;
  for (int i = 0; i < count; ++i) {
    const sgml_error_s* entry = element.get_error_entry(i);
    // Deleted entries still count in get_error_count, so 3 errors with one deleted give 2 lines,
    // and a list of deleted ones gives no lines and no failure.
    if (entry == nullptr || entry->severity == SGML_ERROR_DELETED) continue;
    const char* text = element.get_error_text(i);
    line = severity_prefix(entry->severity);
    line += text != nullptr ? text : "";
    // A failure stops the list at once. A size error passes up to script_function_dispatch, which
    // turns it into a refused call.
    if ((result = owner->set_return_cluster_pair(call, nullptr, line.c_str(), 0)) < 0) return result;
  }
  return 0;
}

int sgml::sk_sgml_to_log(script* owner, uint32_t code, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  void* handle = nullptr;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return read_log(owner, call, n, &handle); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  class log* target = chosen_log(owner, handle);
  // The log is checked before the DTD, so a call lacking both reports the log handle.
  if (target == nullptr) return fail_with_code(owner, call, LOG_HANDLE_FAILURE, "Log Handle");
  sgml_element& element = object->access->element;
  if (code == sgml_fn::SGMLErrorsToLog) {
    int written = element.errors_to_log(target, nullptr, 0);
    if (written < 0) return fail_with_code(owner, call, written);
    return owner->set_return_code_value(call, written);
  }
  // The description names the element through the DTD; its result is not
  // recorded.
  if (element.sgml_dtd == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT, NO_DTD_TEXT);
  return owner->set_return_code_value(call, element.element_to_log(target, nullptr, nullptr));
}

int sgml::sk_sgml_normalize_element(script* owner, uint32_t code, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  // Being off a tag is not a failed call here: the code is 0 and just the last error tells.
  if (!on_tag(object)) {
    owner->set_last_error(ERROR_CONTEXT);
    return owner->set_return_code_value(call, 0);
  }
  sgml_element& element = object->access->element;
  // Normalizing errors needs no DTD, so it comes before the DTD check.
  if (code == sgml_fn::SGMLNormalizeErrors) return owner->set_return_code_value(call, element.normalize_errors());
  if (element.sgml_dtd == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT, NO_DTD_TEXT);
  return owner->set_return_code_value(call, element.normalize_to_css(1));
}

int sgml::sk_sgml_reset_element(script* owner, uint32_t code, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  char name[NAME_SIZE];
  // NO_TOKEN is the starting value for a call that gives neither name nor token.
  uint32_t token = NO_TOKEN;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return read_optional_name_or_token(owner, call, n, name, &token); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  dtd* vocabulary = object->access->get_dtd();
  if (vocabulary == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT, NO_DTD_TEXT);
  // A name, when given, decides the token. An unknown name returns before the element is touched.
  if (name[0] != 0 && (result = vocabulary->element_to_token(name, &token)) < 0)
    return fail_with_code(owner, call, result);
  sgml_element& element = object->access->element;
  // SGMLResetElement resets the element around the new token; SGMLSetElement changes the token
  // field alone.
  if (code == sgml_fn::SGMLResetElement) element.reset(token);
  else element.data.element = token;
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_sgml_to_string(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, "");
  sgml_element& element = object->access->element;
  // Without a DTD the result is the code, not a text.
  if (element.sgml_dtd == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT, NO_DTD_TEXT);
  std::vector<char> text;
  int written = element_text(element, &text);
  // Success writes 0, which clears an older error.
  owner->set_last_error(written < 0 ? written : 0);
  // A failed write returns no partial text, and the empty test covers a buffer that could not be
  // allocated.
  return owner->set_return_value(call, written < 0 || text.empty() ? "" : text.data());
}

int sgml::sk_sgml_write_tag(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  sgml_element& element = object->access->element;
  // A tag that was emptied has no place in the document to be written to.
  if (!on_tag(object) || !has_document(object) || element.sgml_dtd == nullptr || element.start_column < 0 ||
      element.start_line < 0 || element.end_column < 0 || element.end_line < 0)
    return fail_with_code(owner, call, ERROR_CONTEXT);
  int written = 0;
  if (object->edit != nullptr) {
    // The transaction has to be open before the tag is written through the edit object.
    if ((written = object->edit->transaction_open(0)) < 0) return fail_with_code(owner, call, written);
    written = element.write_tag(object->edit);
    // Uses the end position as it stands after write_tag, so parsing goes on from there. The
    // mapped data branch leaves the parse position alone.
    if (written >= 0) object->access->parse.set_parse_position(element.end_column, element.end_line);
  } else {
    written = element.write_tag(object->access->parse.get_mapped_data(), nullptr);
  }
  if (written < 0) return fail_with_code(owner, call, written);
  return owner->set_return_code_value(call, written);
}
