// The EDGARArchive script functions: an accepted filing opened as an
// "EDGAR Archive Object" handle, its documents, properties and owners.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "Modules/EDGAR/access/ea_object.h"
#include "Modules/EDGAR/shell/edgar_script.h"

namespace {

// Lets a script open a filing as an ea_object and then ask it for counts, document entries, files,
// properties and owner records. The open handler registers the mapped object with the calling
// script and answers its pointer. The other handlers take that pointer as their first argument and
// look it up again through script_find_ea_object before using it. Failures go two ways: a negative
// function result goes back to the engine, as when an argument cannot be read, while a failed
// operation sets the last error and answers a code, an empty text, an empty cluster or a null
// handle.
constexpr int EA_PATH_SIZE = 4096;
constexpr int EA_NAME_SIZE = 256;

// Zero and positive codes leave the last error untouched; a negative one becomes both the last
// error and the value the script receives.
int archive_code_result(script* owner, sp_call_s* call, int code) {
  if (code < 0) owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}

// Sets the last error unconditionally, so callers pass it failure codes. The empty text alone
// cannot tell a failed read from a field that is simply empty.
int archive_empty_text(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_value(call, "");
}

// A single pair with null key and null value stands for "no record"; the last error says why.
int archive_empty_cluster(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

// The handle and the index every entry reader takes.
int archive_handle_and_index(script* owner, sp_call_s* call, ea_object** object, int* index) {
  // n carries the argument position from one read to the next, and its final value lets
  // check_last_parameter detect surplus arguments.
  int n = 0;
  void* handle = nullptr;
  int result = owner->get_parameter(call, &n, &handle);
  if (result < 0 || (result = owner->get_parameter(call, &n, index)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  *object = qvxedgar_script::script_find_ea_object(owner, handle);
  // 0 means that the arguments were read, not that the handle was found: *object can still be
  // null, and callers must test it before use.
  return 0;
}

int archive_handle_only(script* owner, sp_call_s* call, ea_object** object) {
  int n = 0;
  void* handle = nullptr;
  int result = owner->get_parameter(call, &n, &handle);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  *object = qvxedgar_script::script_find_ea_object(owner, handle);
  return 0;
}

enum entry_field { DOC_NAME, DOC_TYPE, DOC_DESCRIPTION };

// Shared body of the three text readers. An unknown handle and a bad index both answer the empty
// text and differ in the last error.
int archive_entry_text(script* owner, sp_call_s* call, entry_field field) {
  ea_object* object = nullptr;
  int index = 0;
  if (const int result = archive_handle_and_index(owner, call, &object, &index); result < 0) return result;
  if (!object) return archive_empty_text(owner, call, qvxedgar_script::INVALID_HANDLE);
  ea_entry_s entry;
  if (const int result = object->get_document_entry(index, &entry); result < 0) {
    // The object's own message is recorded first; archive_empty_text then records the numeric
    // code.
    owner->set_last_error("%s", object->get_last_error_text());
    return archive_empty_text(owner, call, result);
  }
  // Whatever is neither DOC_NAME nor DOC_TYPE falls through to the description, so a new
  // entry_field value needs its own branch here.
  const char* text = field == DOC_NAME ? entry.file_name : field == DOC_TYPE ? entry.document_type : entry.description;
  return owner->set_return_value(call, text);
}

// A document name that may be joined to a folder: no folder part, not a
// parent or current folder, not empty.
bool archive_bare_name(const char* name) {
  // "." and ".." hold no separator, so the character search below would let them pass; they need
  // their own test. "ex99.htm" is accepted, while "a/b.htm" and "c:b.htm" are refused.
  if (name[0] == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\:") == nullptr;
}

// Paired by position with the values array in sk_edgar_archive_get_owner: entry 8, "FilmNumber",
// goes with film_number there. A change to the order or length of one list must be made in the
// other.
const char* const owner_keys[] = {"OwnerName",      "OwnerCIK",        "SIC",           "StateOfInc",
                                  "FYE",            "FormType",        "SECAct",        "FileNumber",
                                  "FilmNumber",     "BusinessStreet1", "BusinessStreet2", "BusinessCity",
                                  "BusinessState",  "BusinessZip",     "BusinessPhone", "MailingStreet1",
                                  "MailingStreet2", "MailingCity",     "MailingState",  "MailingZip"};

}  // namespace

int qvxedgar_script::sk_edgar_archive_open(script* owner, sp_call_s* call) {
  int n = 0, result = 0, header_only = 0;
  const char* name = owner->get_parameter_as_astring(call, &n, &result);
  if (result < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &header_only)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // The unique_ptr owns the object until registration succeeds, so the early returns below free
  // it. The nothrow form turns a failed allocation into a null pointer that can be reported to the
  // script.
  auto object = std::unique_ptr<ea_object>(new (std::nothrow) ea_object);
  if (!object) {
    owner->set_last_error(ERROR_MEMORY);
    // The cast selects the pointer form of set_return_value, so the script receives a null handle
    // rather than a number or a text.
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  result = object->map_file(name ? name : "", header_only);
  if (result < 0) {
    // The message is read from the object here because the object is destroyed when this function
    // returns.
    owner->set_last_error("%s", object->get_last_error_text());
    owner->set_last_error(result);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  ea_object* made = object.get();
  // Registration comes before release: if it fails, the unique_ptr still owns the object and
  // deletes it. Releasing first would leak it on that path, and not releasing at all would leave
  // the script holding a deleted object.
  if ((result = owner->register_object(made, EA_OBJECT, 0, 0)) < 0) return result;
  object.release();
  return owner->set_return_value(call, static_cast<void*>(made));
}

int qvxedgar_script::sk_edgar_archive_get_object_type(script* owner, sp_call_s* call) {
  ea_object* object = nullptr;
  if (const int result = archive_handle_only(owner, call, &object); result < 0) return result;
  if (!object) return archive_code_result(owner, call, INVALID_HANDLE);
  return owner->set_return_code_value(call, object->get_archive_kind());
}

int qvxedgar_script::sk_edgar_archive_get_file_count(script* owner, sp_call_s* call) {
  ea_object* object = nullptr;
  if (const int result = archive_handle_only(owner, call, &object); result < 0) return result;
  if (!object) return archive_code_result(owner, call, INVALID_HANDLE);
  return owner->set_return_code_value(call, object->get_document_count());
}

int qvxedgar_script::sk_edgar_archive_get_doc_name(script* owner, sp_call_s* call) {
  return archive_entry_text(owner, call, DOC_NAME);
}

int qvxedgar_script::sk_edgar_archive_get_doc_type(script* owner, sp_call_s* call) {
  return archive_entry_text(owner, call, DOC_TYPE);
}

int qvxedgar_script::sk_edgar_archive_get_doc_description(script* owner, sp_call_s* call) {
  return archive_entry_text(owner, call, DOC_DESCRIPTION);
}

int qvxedgar_script::sk_edgar_archive_get_doc_file_type(script* owner, sp_call_s* call) {
  ea_object* object = nullptr;
  int index = 0;
  if (const int result = archive_handle_and_index(owner, call, &object, &index); result < 0) return result;
  if (!object) return archive_code_result(owner, call, INVALID_HANDLE);
  ea_entry_s entry;
  if (const int result = object->get_document_entry(index, &entry); result < 0) {
    owner->set_last_error("%s", object->get_last_error_text());
    return archive_code_result(owner, call, result);
  }
  // The type shares its return value with the failure codes above, which are negative and also set
  // the last error.
  return owner->set_return_code_value(call, static_cast<int>(entry.file_type));
}

int qvxedgar_script::sk_edgar_archive_get_doc_file(script* owner, sp_call_s* call) {
  int n = 0, index = 0;
  void* handle = nullptr;
  char destination[EA_PATH_SIZE];
  int result = owner->get_parameter(call, &n, &handle);
  if (result < 0 || (result = owner->get_parameter(call, &n, &index)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, destination, sizeof destination)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  ea_object* object = script_find_ea_object(owner, handle);
  if (!object) return archive_code_result(owner, call, INVALID_HANDLE);
  ea_entry_s entry;
  // The entry is looked up even when the destination is a full path, so a bad index is answered
  // before get_document is called.
  if ((result = object->get_document_entry(index, &entry)) < 0) return archive_code_result(owner, call, result);
  std::string path = destination;
  // A trailing separator marks the destination as a folder: "out/" with the entry "ex99.htm"
  // becomes "out/ex99.htm", while "out" is taken as the file's own path. The empty test must come
  // first, since back() is undefined on an empty string.
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) {
    // The name comes from the archive: only a bare name goes into the folder.
    if (!archive_bare_name(entry.file_name)) {
      owner->set_last_error("%s", "Document name cannot be used as a file name");
      return archive_code_result(owner, call, ERROR_SYNTAX);
    }
    path += entry.file_name;
  }
  result = object->get_document(index, path.c_str());
  if (result < 0) {
    owner->set_last_error("%s", object->get_last_error_text());
    return archive_code_result(owner, call, result);
  }
  return owner->set_return_code_value(call, 0);
}

int qvxedgar_script::sk_edgar_archive_get_property(script* owner, sp_call_s* call) {
  int n = 0, number = -1;
  void* handle = nullptr;
  char name[EA_NAME_SIZE] = {};
  int result = owner->get_parameter(call, &n, &handle);
  if (result < 0) return result;
  // The type is tested before the read because reading moves n past the argument. An integer
  // selects the property by number, anything else is read as a name.
  const bool by_number = owner->is_base_type_integer(call, n) == 1;
  if (by_number)
    result = owner->get_parameter(call, &n, &number);
  else
    result = owner->get_parameter(call, &n, name, sizeof name);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  ea_object* object = script_find_ea_object(owner, handle);
  if (!object) return archive_empty_text(owner, call, INVALID_HANDLE);
  // get_property writes straight into this buffer, which is EA_PROPERTY_AREA characters long.
  // Returning c_str() ends the text at its first null, so the unused rest of the buffer is not
  // part of the answer.
  std::string text(EA_PROPERTY_AREA, '\0');
  result = by_number ? object->get_property(number, text.data()) : object->get_property(name, text.data());
  if (result < 0) return archive_empty_text(owner, call, result);
  return owner->set_return_value(call, text.c_str());
}

int qvxedgar_script::sk_edgar_archive_get_owner(script* owner, sp_call_s* call) {
  ea_object* object = nullptr;
  int index = 0;
  if (const int result = archive_handle_and_index(owner, call, &object, &index); result < 0) return result;
  if (!object) return archive_empty_cluster(owner, call, INVALID_HANDLE);
  const ea_owner_s* record = object->get_owner(index);
  // The object gives no code for a missing owner, just a null record, so the range error is chosen
  // here.
  if (!record) return archive_empty_cluster(owner, call, ERROR_RANGE);
  const char* const values[] = {record->name,       record->cik,        record->sic,        record->state_of_inc,
                                record->fye,        record->form_type,  record->sec_act,    record->file_number,
                                record->film_number, record->b_street_1, record->b_street_2, record->b_city,
                                record->b_state,    record->b_zip,      record->b_phone,    record->m_street_1,
                                record->m_street_2, record->m_city,     record->m_state,    record->m_zip};
  // The bound comes from owner_keys alone, so values must hold at least as many entries. A pair
  // that cannot be set ends the call with its error.
  for (size_t k = 0; k < sizeof owner_keys / sizeof owner_keys[0]; ++k) {
    if (const int result = owner->set_return_cluster_pair(call, owner_keys[k], values[k], 0); result < 0) return result;
  }
  return 0;
}
