// HTML Context Objects: the context scanner kept over a document, a file or
// an SGML Object's parser; scans over ranges, and what they found: the open
// elements, the ids and names, and the objects the document refers to.
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/script/script_handles.h"

using namespace sgml_frame;

// The record behind an "HTML Context Object" handle: the scanner, and the
// SGML Object whose parser it borrows (or null).
struct html_context_object {
  static constexpr uint32_t SIZE_STAMP = 0x48434F4Eu;
  // Every record starts with this stamp, and find_context compares it before it uses the scanner.
  // A block under the right handle type but without the stamp is refused.
  uint32_t size_stamp = SIZE_STAMP;
  html_file_scan scan;
  // Set by bind_source only when the source is an SGML Object. It is not owned: freeing the
  // context leaves the lender alone. The script can release the lender first, so find_context
  // looks this pointer up in the handle table before it reads through it.
  sgml_object* lender = nullptr;
};

void sgml::free_html_context_object(html_context_object* object) { delete object; }

namespace {

// The value is above the range of a signed int, so the cast makes it negative (-2063597562). That
// lets it pass through the same "result < 0" tests as the other failures.
constexpr int INVALID_TYPE = static_cast<int>(0x85000006u);
constexpr const char* INVALID_TYPE_TEXT = "Invalid handle type";
constexpr const char* SCAN_FAILED = "Failed during scan content";
// The flags a list call scans with when the script gives none: this one for names, the next for
// objects. sk_html_get_scan_list puts the right one in place before it reads the optional
// parameter.
constexpr uint32_t NAMES_DEFAULT = 0x1;
constexpr uint32_t OBJECTS_DEFAULT = 0x8;
constexpr uint32_t PROPERTY_KIND = 0x70000000u;

// The context object of a handle; null when the handle names none, or when
// the SGML Object whose parser it borrows has been released.
html_context_object* find_context(script* owner, void* handle) {
  // The handle is first used only as a key into the script's handle table. Nothing is read through
  // it until the table lists it under the context type, so a released handle or one of another
  // kind ends here without its memory being touched.
  const int index = owner->find_object_index(handle);
  sl_handle_s* entry = index < 0 ? nullptr : owner->handles.table.at(index);
  if (entry == nullptr || entry->type != static_cast<int32_t>(sgml::SOT_HTML_CONTEXT_OBJECT)) return nullptr;
  auto* object = static_cast<html_context_object*>(handle);
  if (object->size_stamp != html_context_object::SIZE_STAMP || !html_file_scan::is_valid_class(&object->scan))
    return nullptr;
  // The order of these tests matters. The lender's address must be found in the table, as an SGML
  // Object, before its parser is read. The last comparison then refuses a lender that no longer
  // holds the parser this scanner was bound to.
  if (object->lender != nullptr) {
    const int lender_index = owner->find_object_index(object->lender);
    sl_handle_s* lender = lender_index < 0 ? nullptr : owner->handles.table.at(lender_index);
    if (lender == nullptr || lender->type != static_cast<int32_t>(sgml::SOT_SGML_OBJECT) ||
        lender->object != object->lender || object->lender->access != object->scan.get_sgml_access())
      return nullptr;
  }
  return static_cast<html_context_object*>(owner->find_object(handle, static_cast<int>(sgml::SOT_HTML_CONTEXT_OBJECT)));
}

void record(script* owner, int code, const char* text) {
  // The text goes in through "%s", so a percent sign inside it is not taken as a format. The text
  // is set first and the code second, the order the other error paths here follow too.
  owner->set_last_error("%s", text);
  owner->set_last_error(code);
}

// A source read from the first slot: a handle or a file name.
struct scan_source {
  void* handle = nullptr;
  char* file = nullptr;
};

int read_source(script* owner, sp_call_s* call, int* n, scan_source* source) {
  // The parameter's own type decides: a handle is read as one, and anything else goes to the text
  // reader, which then reports a parameter that is no text either.
  if (owner->is_base_type_handle(call, *n)) return owner->get_parameter(call, n, &source->handle);
  return read_ansi_text(owner, call, n, &source->file);
}

// Binds a new scanner to a source other than a context object. 0, or the
// failure with its text recorded.
int bind_source(script* owner, html_context_object* object, const scan_source& source) {
  // On failure the scanner may be half set up, so the callers drop the whole object and do not try
  // another source on it.
  html_file_scan& scan = object->scan;
  if (source.file != nullptr) {
    const int result = scan.set_file(source.file);
    if (result < 0) record(owner, result, "Failed to map specified file");
    return result;
  }
  // Three kinds of object can be scanned. Mapped text is used directly, an edit object through its
  // document, and an SGML Object through its parser. The first two leave the switch with a
  // document for the shared ending, while the SGML Object returns from inside it.
  const uint32_t kind = static_cast<uint32_t>(owner->get_object_type(source.handle));
  mapped_data* document = nullptr;
  switch (kind) {
    case SL_HANDLE_MAPPED_TEXT:
      document = owner->find_mapped_text_object(source.handle);
      break;
    case SL_HANDLE_EDIT: {
      edit_data_exchange* edit = owner->find_edx_object(source.handle);
      document = edit != nullptr ? edit->document : nullptr;
      break;
    }
    case sgml::SOT_SGML_OBJECT: {
      int failure = 0;
      sgml_object* lender = sgml::script_find_sgml_object(owner, source.handle, &failure);
      if (lender == nullptr) {
        record(owner, failure, "Failed to get SGML Object");
        return failure;
      }
      // Kept so that find_context can later prove that the borrowed parser still exists. A context
      // made from text, an edit object or a file leaves it null and skips that proof.
      object->lender = lender;
      const int result = scan.set_sgml_access(lender->access);
      if (result < 0) owner->set_last_error(result);
      return result;
    }
    default:
      break;
  }
  // Three cases meet here: an object of another kind, a look-up that found nothing, and an edit
  // object without a document. The script sees the same code and text for each.
  if (document == nullptr) {
    record(owner, INVALID_TYPE, INVALID_TYPE_TEXT);
    return INVALID_TYPE;
  }
  const int result = scan.set_mapped_data(document);
  if (result < 0) owner->set_last_error(result);
  return result;
}

std::unique_ptr<html_context_object> make_scanner() {
  // The non-throwing new gives null when memory runs out, so the callers have to test the pointer
  // before they bind a source.
  std::unique_ptr<html_context_object> made(new (std::nothrow) html_context_object());
  if (made) made->scan.set_control_flags(HFS_SILENT);
  return made;
}

// Scans the scanner's range with the flags: the scan flags after it, or the
// failure with its text recorded.
int scan_with(script* owner, html_file_scan& scan, uint32_t flags) {
  // scan_section takes no arguments, so the flags, and the range if one is wanted, must be on the
  // scanner before it is called.
  scan.set_scan_flags(static_cast<int>(flags));
  const int result = scan.scan_section();
  if (result < 0) {
    record(owner, result, SCAN_FAILED);
    return result;
  }
  // A positive result of the scan is flattened to 0. Callers that want to report the flags after
  // the scan read them with get_scan_flags, as the create and scan functions do.
  return 0;
}

std::string hex(uint32_t word) {
  // The result is ten characters and the ending null, which fits the sixteen. For example, 26
  // gives 0x0000001A.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", word);
  return text;
}

std::string name_of_element(dtd* vocabulary, uint32_t token) {
  // The look-up's result is not tested. The buffer starts out empty, so there is still a valid
  // text to return when nothing is written into it.
  char name[256] = "";
  vocabulary->token_to_element(token, name);
  return name;
}

// An attribute's name, or a CSS property's (the background image of a
// STYLE attribute).
std::string name_of_attribute(dtd* vocabulary, uint32_t token) {
  char name[256] = "";
  // The top four bits of the token tell the two vocabularies apart. 0x70000012 masks to 0x70000000
  // and is looked up as a property, while 0x10000012 is looked up as an attribute.
  if ((token & 0xF0000000u) == PROPERTY_KIND)
    vocabulary->token_to_property(token, name);
  else
    vocabulary->token_to_attribute(token, name);
  return name;
}

// The name or object list of a scan as a table of rows.
int list_rows(script* owner, sp_call_s* call, html_file_scan& scan, bool objects) {
  int count = 0;
  // The array belongs to the scanner, so the scanner has to outlive this call. Both lists have the
  // same entry type; only the columns differ.
  cfs_name_s* entries = objects ? scan.object_get_array(&count) : scan.namespace_get_array(&count);
  if (entries == nullptr || count <= 0)
    return fail_with_list(owner, call, ERROR_EOD, "No items match the scan parameters");
  // The DTD is asked for only when the scanner has mapped data. Without it the tokens could not be
  // turned into names, so the call ends with an empty list and an error.
  dtd* vocabulary = scan.get_mapped_data() != nullptr ? scan.get_dtd() : nullptr;
  if (vocabulary == nullptr) return fail_with_list(owner, call, ERROR_EOD, "Unable to access DTD");
  int result = owner->set_return_cluster_table_start(call, count, 9);
  for (int r = 0; r < count && result >= 0; ++r) {
    const cfs_name_s& entry = entries[r];
    if ((result = owner->set_return_cluster_table_row_start(call, r)) < 0) break;
    const char* text = entry.name != nullptr ? entry.name : "";
    std::vector<std::pair<const char*, std::string>> pairs;
    if (objects) {
      // A script gets the reference twice: as written in the document, and as qualify_url resolves
      // it against that document.
      char qualified[4096] = "";
      int flags = 0;
      file::qualify_url(scan.get_mapped_data(), text, qualified, &flags);
      pairs.emplace_back("URL", text);
      pairs.emplace_back("QualifiedURL", qualified);
    } else {
      pairs.emplace_back("Name", text);
    }
    pairs.emplace_back("x", std::to_string(entry.x));
    pairs.emplace_back("y", std::to_string(entry.y));
    pairs.emplace_back("ElementToken", hex(entry.element_token));
    pairs.emplace_back("Element", name_of_element(vocabulary, entry.element_token));
    pairs.emplace_back("AttributeToken", hex(entry.attribute_token));
    pairs.emplace_back("Attribute", name_of_attribute(vocabulary, entry.attribute_token));
    pairs.emplace_back("c_flags", hex(entry.c_flags));
    // The break leaves only this inner loop. The negative result then skips the row end and stops
    // the outer loop, and the last line returns it without closing the table.
    for (const auto& [key, value] : pairs)
      if ((result = owner->set_return_cluster_pair(call, key, value.c_str(), 0)) < 0) break;
    if (result >= 0) result = owner->set_return_cluster_table_row_end(call);
  }
  return result < 0 ? result : owner->set_return_cluster_table_end(call);
}

}  // namespace

int sgml::sk_html_context_create(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  scan_source source;
  uint32_t flags = 0;
  if ((result = read_source(owner, call, &n, &source)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &flags)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Failures after the parameters are read give the script a null handle, with the reason in the
  // last error. Parameter errors instead return their code straight to the caller.
  auto none = [&]() { return owner->set_return_value(call, static_cast<void*>(nullptr)); };
  std::unique_ptr<html_context_object> made = make_scanner();
  if (!made) {
    owner->set_last_error(ERROR_MEMORY);
    return none();
  }
  if (bind_source(owner, made.get(), source) < 0) return none();
  // Flags of 0 bind the source without scanning it. The script can then pick a range and scan
  // later through the scan function.
  if (flags != 0 && scan_with(owner, made->scan, flags) < 0) return none();
  owner->set_last_error(static_cast<int>(flags != 0 ? made->scan.get_scan_flags() : 0));
  // The smart pointer still owns the object here, so a refused registration frees it on return.
  // Ownership is given up only in the next step, once the handle table knows the object.
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_HTML_CONTEXT_OBJECT), 0, 0)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

int sgml::sk_html_context_scan(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  int place[4] = {1, 1, 1, 1};
  uint32_t flags = 0;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  // With three values only two positions are read, and the third is left over for the end check to
  // refuse. With five, four positions are read and the fifth is the flags.
  const int given = owner->get_parameter_count(call) - n;
  // Positions come in pairs; the flags only after both.
  const int positions = given >= 4 ? 4 : given >= 2 ? 2 : given;
  for (int i = 0; i < positions; ++i)
    if ((result = owner->get_parameter(call, &n, &place[i])) < 0) return result;
  if (given >= 5 && (result = owner->get_parameter(call, &n, &flags)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_context_object* object = find_context(owner, handle);
  if (object == nullptr || object->scan.get_mapped_data() == nullptr) {
    record(owner, INVALID_TYPE, INVALID_TYPE_TEXT);
    return owner->set_return_code_value(call, INVALID_TYPE);
  }
  // One negative coordinate cancels its whole pair. A start of 5 and -1 becomes 0 and 0, and an
  // end of 80 and -1 becomes -1 and -1.
  if (place[0] < 0 || place[1] < 0) place[0] = place[1] = 0;
  if (place[2] < 0 || place[3] < 0) place[2] = place[3] = -1;
  html_file_scan& scan = object->scan;
  if ((result = scan.set_data_range(place[0], place[1], place[2], place[3])) < 0) {
    record(owner, result, SCAN_FAILED);
    return owner->set_return_code_value(call, result);
  }
  // The reset comes after the range has been accepted, so a refused range returns before the
  // scanner is reset. It comes before the scan, so each scan starts from a reset scanner.
  scan.reset();
  if ((result = scan_with(owner, scan, flags)) < 0) return owner->set_return_code_value(call, result);
  // On success the last error carries the scan flags, not a failure, while the return code is 0.
  owner->set_last_error(static_cast<int>(scan.get_scan_flags()));
  return owner->set_return_code_value(call, result);
}

int sgml::sk_html_get_context(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_context_object* object = find_context(owner, handle);
  if (object == nullptr) return fail_with_list(owner, call, INVALID_TYPE, INVALID_TYPE_TEXT);
  html_file_scan& scan = object->scan;
  // The stack is whatever the scanner holds now; this call does no scanning of its own. A context
  // that has not been scanned can therefore have nothing to list.
  const int count = scan.stack_count();
  if (count <= 0) return fail_with_list(owner, call, ERROR_EOD, "No items on stack");
  dtd* vocabulary = scan.get_mapped_data() != nullptr ? scan.get_dtd() : nullptr;
  if (vocabulary == nullptr) return fail_with_list(owner, call, ERROR_EOD, "Unable to access DTD");
  if ((result = owner->set_return_cluster_table_start(call, count, 9)) < 0) return result;
  for (int r = 0; r < count; ++r) {
    const cfs_stack_s* entry = scan.stack_entry(r);
    if (entry == nullptr) break;
    if ((result = owner->set_return_cluster_table_row_start(call, r)) < 0) return result;
    // Tokens and type words are given as eight-digit hex, and positions and counters as decimal
    // text. The keys are the field names themselves, so scripts depend on their spelling.
    const std::pair<const char*, std::string> pairs[] = {
        {"element_token", hex(entry->element_token)},
        {"element", name_of_element(vocabulary, entry->element_token)},
        {"s_x", std::to_string(entry->s_x)},
        {"s_y", std::to_string(entry->s_y)},
        {"e_x", std::to_string(entry->e_x)},
        {"e_y", std::to_string(entry->e_y)},
        {"e_type", hex(entry->e_type)},
        {"d_cnt", std::to_string(entry->d_cnt)},
        {"s_pos", std::to_string(entry->s_pos)},
        {"i_no", std::to_string(entry->i_no)},
        {"l_type", hex(entry->l_type)},
        {"t_no", std::to_string(entry->t_no)},
        {"t_tl", std::to_string(entry->t_tl)},
        {"t_r_no", std::to_string(entry->t_r_no)},
        {"t_c_no", std::to_string(entry->t_c_no)},
        {"t_c_pos", std::to_string(entry->t_c_pos)},
        {"t_c_span", std::to_string(entry->t_c_span)},
        {"c_i1", std::to_string(entry->c_i1)},
        {"c_i2", std::to_string(entry->c_i2)},
        {"c_d1", std::to_string(entry->c_d1)},
        {"c_d2", std::to_string(entry->c_d2)},
    };
    for (const auto& [key, value] : pairs)
      if ((result = owner->set_return_cluster_pair(call, key, value.c_str(), 0)) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
  }
  return owner->set_return_cluster_table_end(call);
}

int sgml::sk_html_get_scan_list(script* owner, uint32_t code, sp_call_s* call) {
  // One function serves two script functions. The code picks the default flags here and later
  // which of the scanner's two arrays is listed.
  const bool objects = code == sgml_fn::HTMLGetObjects;
  int n = 0, result = 0;
  scan_source source;
  uint32_t flags = objects ? OBJECTS_DEFAULT : NAMES_DEFAULT;
  if ((result = read_source(owner, call, &n, &source)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &flags)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // A context object answers from its last scan.
  if (source.handle != nullptr &&
      owner->get_object_type(source.handle) == static_cast<int>(SOT_HTML_CONTEXT_OBJECT)) {
    // Flags passed along with a context object have no effect, because nothing is scanned on this
    // path. What can be listed depends on the flags of the scan that was run before.
    html_context_object* object = find_context(owner, source.handle);
    if (object == nullptr) return fail_with_list(owner, call, INVALID_TYPE, INVALID_TYPE_TEXT);
    return list_rows(owner, call, object->scan, objects);
  }
  std::unique_ptr<html_context_object> made = make_scanner();
  if (!made) return fail_with_list(owner, call, ERROR_MEMORY);
  // bind_source and scan_with have already recorded the error, so the script gets an empty list
  // and the recorded reason is not overwritten.
  if (bind_source(owner, made.get(), source) < 0) return owner->set_empty_cluster(call);
  if (scan_with(owner, made->scan, flags) < 0) return owner->set_empty_cluster(call);
  // The temporary scanner owns the entries and is freed when this function returns, so the rows
  // are written while it is still alive.
  return list_rows(owner, call, made->scan, objects);
}
