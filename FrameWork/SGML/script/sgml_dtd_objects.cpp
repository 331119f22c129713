// DTD Objects for scripts: made empty or loaded with a built-in DTD, lent
// from a document, an edit object or an SGML Object; their token lists,
// settings and document type record listed; and the document type and tag
// case of a text or a document read without making any object.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script_handles.h"

using namespace sgml_frame;

namespace {

// The top bit is set, so the cast gives a negative int and the value reads as a failure wherever a
// result is tested with `< 0`. It is the code for a handle that leads to no DTD or no document.
constexpr int NO_SOURCE = static_cast<int>(0x85000006u);
// Marks a type code the script left out. A script that passes 0xFFFFFFFF itself is treated alike
// and gets a DTD with nothing loaded.
constexpr uint32_t NO_TYPE_CODE = 0xFFFFFFFFu;

// Pads to eight upper-case digits, so 0x1F becomes "0x0000001F". That is ten characters and the
// terminator, which fits the 16-byte buffer for any word.
std::string hex_word(uint32_t word) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", word);
  return text;
}

// Accepts null so that a failed document look-up can be passed straight in. The DTD still belongs
// to the document; the caller only borrows it.
dtd* document_dtd(mapped_data* document) {
  return document != nullptr ? static_cast<dtd*>(document->document_dtd) : nullptr;
}

// The handle and nothing after it; the translated DTD, or null.
int open_dtd_call(script* owner, sp_call_s* call, dtd** vocabulary) {
  // A negative return is an error of the call itself, and the handler must pass it on at once. A
  // handle without a DTD still returns 0 with `*vocabulary` null, so each handler can answer in
  // its own form: a list, a code or a value.
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  // The end check comes before the translation, so a call with surplus parameters fails before its
  // handle is looked at.
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  *vocabulary = sgml::dtd_translate_object_handle(owner, handle);
  return 0;
}

// The name of a namespace token in the DTD's list, empty for 0 or none.
const char* namespace_name(dtd* vocabulary, uint32_t token) {
  // Token 0 means the entry has no namespace, so the list is not searched for it.
  if (token == 0) return "";
  // Starts at -1 so that a search which reports no error but sets no index is also taken as not
  // found and does not index the vector.
  int index = -1;
  if (vocabulary->token_to_entry_index(&vocabulary->namespaces, token, &index) < 0 || index < 0) return "";
  const char* name = vocabulary->namespaces.entries[static_cast<size_t>(index)].name;
  return name != nullptr ? name : "";
}

// Either a Mapped Text Object or an 8-bit text as the only parameter: the
// document or the text; a handle that is no document records its failure.
int open_parse_call(script* owner, sp_call_s* call, mapped_data** document, char** text, bool* refused) {
  // On a return of 0 exactly one of three outcomes holds: `*text` is set, `*document` is set, or
  // `*refused` is true. Callers test `refused` first, then choose by `text`.
  int n = 0, result = 0;
  *document = nullptr;
  *text = nullptr;
  *refused = false;
  void* handle = nullptr;
  // The type of the first parameter picks the branch: a handle is read as a document, and anything
  // else is left to `read_ansi_text` to accept or reject.
  if (owner->is_base_type_handle(call, 0)) {
    if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  } else if ((result = read_ansi_text(owner, call, &n, text)) < 0) {
    return result;
  }
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // A text was read, so there is no handle to resolve.
  if (*text != nullptr) return 0;
  *document = owner->get_object_type(handle) == SL_HANDLE_MAPPED_TEXT ? owner->find_mapped_text_object(handle) : nullptr;
  // Covers both a handle of another type and a mapped text handle whose look-up fails. The return
  // is still 0, because the call was well formed and the caller owes the script an answer in its
  // own form.
  if (*document == nullptr) {
    owner->set_last_error("%s", "Invalid Mapped Text Object handle.");
    owner->set_last_error(NO_SOURCE);
    *refused = true;
  }
  return 0;
}

}  // namespace

// Resolves any of four handle types to the DTD behind it. The pointer is borrowed from the
// document, SGML Object or handle table that holds it, and null covers every failure without
// saying which one it was.
dtd* sgml::dtd_translate_object_handle(script* owner, void* handle) {
  int kind = owner->get_object_type(handle);
  // Tested before the cast below, which would turn a negative failure into a large unsigned number
  // and compare it with the handle types.
  if (kind < 0) return nullptr;
  switch (static_cast<uint32_t>(kind)) {
    case SL_HANDLE_MAPPED_TEXT:
      return document_dtd(owner->find_mapped_text_object(handle));
    // An edit object has no DTD of its own here; it leads to its document, whose DTD is taken. An
    // edit object without a document gives null through `document_dtd`.
    case SL_HANDLE_EDIT: {
      edit_data_exchange* edit = owner->find_edx_object(handle);
      return edit != nullptr ? document_dtd(edit->document) : nullptr;
    }
    case SOT_SGML_OBJECT: {
      int failure = 0;
      sgml_object* object = script_find_sgml_object(owner, handle, &failure);
      return object != nullptr ? object->access->get_dtd() : nullptr;
    }
    // A DTD handle is the pointer to the DTD itself, as registered by `sk_dtd_create_object` and
    // `sk_dtd_get_object`.
    case SOT_DTD_OBJECT:
      return script_find_dtd_object(owner, handle);
    default:
      return nullptr;
  }
}

// Makes a DTD that the script's handle table owns once it is registered. Until then this function
// must delete it on each way out. A failed load gives the script a null handle and a last error,
// while a failed registration is returned as an error of the call.
int sgml::sk_dtd_create_object(script* owner, sp_call_s* call) {
  int n = 0;
  uint32_t type_code = NO_TYPE_CODE;
  int result = owner->get_optional_parameter(call, &n, &type_code);
  if (result < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // The nothrow form gives null when memory runs out, which the next line turns into a script
  // error in place of an exception.
  dtd* made = new (std::nothrow) dtd();
  if (made == nullptr) return fail_with_value(owner, call, ERROR_MEMORY, 0);
  // Initialised before `default_html` loads into it, and also when no type code was given, so an
  // empty DTD is usable too.
  made->class_init();
  if (type_code != NO_TYPE_CODE && (result = made->default_html(type_code, nullptr)) < 0) {
    delete made;
    owner->set_last_error(result);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // Registered without `SL_HANDLE_NOT_OWNED`, in contrast to the lent DTD in `sk_dtd_get_object`.
  // If this fails nothing has taken the DTD over, so it is deleted here.
  if ((result = owner->register_object(made, static_cast<int>(SOT_DTD_OBJECT), 0, 0)) < 0) {
    delete made;
    return result;
  }
  return owner->set_return_value(call, static_cast<void*>(made));
}

// Walks the same sources as `dtd_translate_object_handle` but keeps the steps apart, so that a
// failed SGML Object look-up can report its own code. A DTD handle is not a source here: it falls
// to the default case and ends as `NO_SOURCE`.
int sgml::sk_dtd_get_object(script* owner, sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = owner->get_parameter(call, &n, &handle);
  if (result < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Failures past the parameter checks end here: the code goes to the last error and the script
  // receives a null handle.
  auto none = [&](int code) {
    owner->set_last_error(code);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  };
  int kind = owner->get_object_type(handle);
  if (kind < 0) return none(NO_SOURCE);
  dtd* lent = nullptr;
  switch (static_cast<uint32_t>(kind)) {
    case SL_HANDLE_MAPPED_TEXT:
      lent = document_dtd(owner->find_mapped_text_object(handle));
      break;
    case SL_HANDLE_EDIT: {
      edit_data_exchange* edit = owner->find_edx_object(handle);
      if (edit == nullptr || edit->document == nullptr) return none(NO_SOURCE);
      lent = document_dtd(edit->document);
      break;
    }
    case SOT_SGML_OBJECT: {
      int failure = 0;
      sgml_object* object = script_find_sgml_object(owner, handle, &failure);
      if (object == nullptr) return none(failure);
      lent = object->access->get_dtd();
      break;
    }
    default:
      break;
  }
  // Catches a source that was found but holds no DTD, as well as handle types the switch does not
  // name.
  if (lent == nullptr) return none(NO_SOURCE);
  // Lent: releasing the handle leaves the DTD with its owner.
  owner->register_object(lent, static_cast<int>(SOT_DTD_OBJECT), 0, SL_HANDLE_NOT_OWNED);
  return owner->set_return_value(call, static_cast<void*>(lent));
}

// One handler serves four function codes. The code selects a token list and its column names, and
// the loop then writes each entry as one table row.
int sgml::sk_dtd_enumerate(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  dtd* vocabulary = nullptr;
  int result = open_dtd_call(owner, call, &vocabulary);
  if (result < 0) return result;
  if (vocabulary == nullptr) return fail_with_list(owner, call, NO_SOURCE);
  struct list_columns {
    token_list_s* list;
    const char* name;
    const char* token;
    bool with_namespace;
  };
  // The last branch is the fallback, so a code other than the three named ones lists the
  // properties. A new enumeration code needs its own branch before it.
  const list_columns columns = code == DTDEnumerateAttributes ? list_columns{&vocabulary->attributes, "Attribute", "AttributeToken", true}
                               : code == DTDEnumerateElements ? list_columns{&vocabulary->elements, "Element", "ElementToken", true}
                               : code == DTDEnumerateNamespaces
                                   ? list_columns{&vocabulary->namespaces, "Namespace", "NamespaceToken", false}
                                   : list_columns{&vocabulary->properties, "Property", "PropertyToken", false};
  const std::vector<token_entry_s>& entries = columns.list->entries;
  // An empty list is reported as `ERROR_EOD`, which differs from the `NO_SOURCE` of a handle
  // without a DTD.
  if (entries.empty()) return fail_with_list(owner, call, ERROR_EOD);
  const int count = static_cast<int>(entries.size());
  // The column count must match the pairs written below: name, token, NS, NSToken, Context and
  // Flags make 6, and without the two namespace columns 4 remain.
  if ((result = owner->set_return_cluster_table_start(call, count, columns.with_namespace ? 6 : 4)) < 0) return result;
  for (int i = 0; i < count; ++i) {
    const token_entry_s& entry = entries[static_cast<size_t>(i)];
    if ((result = owner->set_return_cluster_table_row_start(call, i)) < 0) return result;
    const std::string token = hex_word(entry.token);
    // The `reserved` word is listed under "Context" in decimal, while the token and the flags are
    // listed in hexadecimal.
    const std::string context = std::to_string(entry.reserved);
    const std::string flags = hex_word(entry.flags);
    if ((result = owner->set_return_cluster_pair(call, columns.name, entry.name != nullptr ? entry.name : "", 0)) < 0 ||
        (result = owner->set_return_cluster_pair(call, columns.token, token.c_str(), 0)) < 0)
      return result;
    if (columns.with_namespace) {
      // The token is listed beside the name because the name may be empty: for token 0 the row
      // shows an empty NS and "0x00000000".
      const std::string ns_token = hex_word(entry.name_space);
      if ((result = owner->set_return_cluster_pair(call, "NS", namespace_name(vocabulary, entry.name_space), 0)) < 0 ||
          (result = owner->set_return_cluster_pair(call, "NSToken", ns_token.c_str(), 0)) < 0)
        return result;
    }
    if ((result = owner->set_return_cluster_pair(call, "Context", context.c_str(), 0)) < 0 ||
        (result = owner->set_return_cluster_pair(call, "Flags", flags.c_str(), 0)) < 0)
      return result;
  }
  if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
  return owner->set_return_cluster_table_end(call);
}

int sgml::sk_dtd_get_namespaces(script* owner, sp_call_s* call) {
  dtd* vocabulary = nullptr;
  int result = open_dtd_call(owner, call, &vocabulary);
  if (result < 0) return result;
  if (vocabulary == nullptr) return fail_with_list(owner, call, NO_SOURCE);
  // A DTD without declarations is a valid answer here, an empty cluster and no error, in contrast
  // to the empty lists of `sk_dtd_enumerate`.
  if (vocabulary->xmlns_table().empty()) return owner->set_empty_cluster(call);
  for (const nsd_entry_s& declaration : vocabulary->xmlns_table())
    if ((result = owner->set_return_cluster_pair(call, declaration.prefix, declaration.uri, 0)) < 0) return result;
  return 0;
}

int sgml::sk_dtd_get_properties(script* owner, sp_call_s* call) {
  dtd* vocabulary = nullptr;
  int result = open_dtd_call(owner, call, &vocabulary);
  if (result < 0) return result;
  if (vocabulary == nullptr) return fail_with_list(owner, call, NO_SOURCE);
  // A reference into the DTD, so nothing is copied until the strings of the table below are built.
  const doc_type_s& record = vocabulary->doc_type;
  // The name block: root element, requested and actual names, source URI.
  const std::string fields[][2] = {
      {"DTDTypeCode", hex_word(vocabulary->dtd_type)},
      {"DTDFlags", hex_word(vocabulary->dtd_flags)},
      {"RootElement", vocabulary->class_name},
      {"RequestedName", vocabulary->reserved_text_1},
      {"ActualName", vocabulary->description},
      {"SourceURI", vocabulary->reserved_text_2},
      {"TopElement", record.root_name},
      {"Access", record.keyword},
      {"DTDName", record.public_id},
      {"URL", record.system_id},
      {"DocTypeCode", hex_word(record.detected_kind)},
      {"DocTypeVersion", std::to_string(record.version)},
      {"HTMLTypeCode", std::to_string(record.syntax)},
      {"HTMLSubTypeCode", std::to_string(record.level)},
      {"HTMLCase", std::to_string(vocabulary->dtd_flags & DTD_FLAG_TAG_CASE_MASK)},
      {"CSSCase", std::to_string((vocabulary->dtd_flags & DTD_FLAG_PROPERTY_CASE_MASK) >> 4)},
      {"XML", record.xml_declaration},
      {"XMLNS", record.root_namespace},
  };
  // Pairs go out in table order, and the first one that cannot be set ends the call with its
  // error.
  for (const auto& field : fields)
    if ((result = owner->set_return_cluster_pair(call, field[0].c_str(), field[1].c_str(), 0)) < 0) return result;
  return 0;
}

// Any code other than `DTDGetTagCase` reads the property case. Those bits lie four places higher
// in the flags, so they are shifted down: a masked value of 0x10 is reported as 1.
int sgml::sk_dtd_get_case(script* owner, uint32_t code, sp_call_s* call) {
  dtd* vocabulary = nullptr;
  int result = open_dtd_call(owner, call, &vocabulary);
  if (result < 0) return result;
  if (vocabulary == nullptr) return fail_with_code(owner, call, NO_SOURCE);
  const uint32_t flags = vocabulary->dtd_flags;
  const int letter_case = code == sgml_fn::DTDGetTagCase ? static_cast<int>(flags & DTD_FLAG_TAG_CASE_MASK)
                                                         : static_cast<int>((flags & DTD_FLAG_PROPERTY_CASE_MASK) >> 4);
  // The case stands as the last error too, even on success.
  owner->set_last_error(letter_case);
  return owner->set_return_code_value(call, letter_case);
}

int sgml::sk_dtd_parse_doc_type(script* owner, sp_call_s* call) {
  mapped_data* document = nullptr;
  char* text = nullptr;
  bool refused = false;
  int result = open_parse_call(owner, call, &document, &text, &refused);
  if (result < 0) return result;
  // `open_parse_call` has already recorded the error, so only the empty answer is left to give.
  if (refused) return owner->set_empty_cluster(call);
  // Zeroed first, so that fields the parse does not fill are listed as zero.
  doc_type_s record{};
  uint32_t word = 0;
  int letter_case = 0;
  // The overload follows the kind of source. A result of 0 or more is itself the DTD type and
  // becomes the "dtd_type" pair; a negative one is the failure.
  int parsed = text != nullptr ? dtd::parse_dtd_info(text, &record, &word, &letter_case, nullptr)
                               : dtd::parse_dtd_info(document, &record, &word, &letter_case, nullptr);
  if (parsed < 0) return fail_with_list(owner, call, parsed, "Error in parse.");
  const std::string fields[][2] = {
      {"dtd_type", hex_word(static_cast<uint32_t>(parsed))},
      {"root", record.root_name},
      {"access", record.keyword},
      {"name", record.public_id},
      {"url", record.system_id},
      {"doc_type", hex_word(record.detected_kind)},
      {"html_version", std::to_string(record.version)},
      {"html_type", std::to_string(record.syntax)},
      {"html_sub_type", std::to_string(record.level)},
      {"html_case", std::to_string(record.convention)},
      {"tag_case", std::to_string(letter_case)},
  };
  for (const auto& field : fields)
    if ((result = owner->set_return_cluster_pair(call, field[0].c_str(), field[1].c_str(), 0)) < 0) return result;
  return 0;
}

int sgml::sk_dtd_parse_tag_case(script* owner, sp_call_s* call) {
  mapped_data* document = nullptr;
  char* text = nullptr;
  bool refused = false;
  int result = open_parse_call(owner, call, &document, &text, &refused);
  if (result < 0) return result;
  // The answer here is a code, so the refusal is returned as `NO_SOURCE` where
  // `sk_dtd_parse_doc_type` gives an empty cluster.
  if (refused) return owner->set_return_code_value(call, NO_SOURCE);
  // A text goes straight to `doctype_get_tag_case`, and its result is the answer. Only the
  // document branch needs the full parse.
  if (text != nullptr) return owner->set_return_code_value(call, dtd::doctype_get_tag_case(text));
  int letter_case = 0;
  // The record and the type word are passed as null because only the letter case is wanted.
  int parsed = dtd::parse_dtd_info(document, nullptr, nullptr, &letter_case, nullptr);
  if (parsed < 0) return fail_with_code(owner, call, parsed, "Error in parse.");
  return owner->set_return_code_value(call, letter_case);
}
