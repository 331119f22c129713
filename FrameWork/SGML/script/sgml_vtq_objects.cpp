// VTQ Objects: the codes of a file, a text, a document or an SGML Object's
// document found into a code array, and read back by index: count, text,
// position and kind; the VTQ and iXBRL families' dispatch.
#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_vtq_frame.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script_handles.h"

using namespace sgml_frame;
using namespace sgml_vtq;

namespace {

constexpr uint32_t DEFAULT_MAP_FLAGS = 0x84000;
constexpr int EMPTY_SOURCE = static_cast<int>(0x87000001u);

// Each failure in the mapping calls ends as a null handle, so the script finds the reason in the
// last error. The text is recorded before the code, the order the other functions here keep. A
// code of 0 records nothing, and the returned int is that of set_return_value, not the failure.
int no_handle(script* owner, sp_call_s* call, int code, const char* text = nullptr) {
  if (text != nullptr) owner->set_last_error("%s", text);
  if (code != 0) owner->set_last_error(code);
  return owner->set_return_value(call, static_cast<void*>(nullptr));
}

// An empty string never enters the loop and counts as blank, so "" and " \r\n" are both refused by
// bind_string. The pointer must not be null.
bool blank_only(const char* text) {
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  return true;
}

// The parts of a new VTQ Object until it is registered: freed together on
// every failure.
struct new_object {
  std::unique_ptr<vtq_support> finder;
  std::unique_ptr<sgml_access> access;
  // Filled only when the call gave the document's text itself. It then has to live as long as the
  // access bundle, which was given a pointer into it.
  std::unique_ptr<xStringPool> pool;
  // The bundle of an SGML Object, not owned here. After a successful bind exactly one of access
  // and borrowed is set, and scan_and_register chooses by testing borrowed.
  sgml_access* borrowed = nullptr;
};

// A new access bundle for the parts: 0, or ERROR_MEMORY recorded.
int new_access(script* owner, new_object* parts) {
  parts->access.reset(new (std::nothrow) sgml_access());
  if (parts->access) return 0;
  owner->set_last_error(ERROR_MEMORY);
  return ERROR_MEMORY;
}

// Binds the parts to the document of a handle: 0, or a failure recorded.
int bind_handle(script* owner, void* handle, new_object* parts) {
  // The handle's type decides how the document is reached. Mapped text and edit handles yield a
  // document that gets a new access bundle, while an SGML Object already has a bundle, which is
  // used as it is.
  const int kind = owner->get_object_type(handle);
  mapped_data* document = nullptr;
  if (kind == SL_HANDLE_MAPPED_TEXT) {
    document = owner->find_mapped_text_object(handle);
  } else if (kind == SL_HANDLE_EDIT) {
    edit_data_exchange* edit = owner->find_edx_object(handle);
    document = edit != nullptr ? edit->document : nullptr;
  } else if (static_cast<uint32_t>(kind) == sgml::SOT_SGML_OBJECT) {
    int failure = 0;
    sgml_object* lender = sgml::script_find_sgml_object(owner, handle, &failure);
    if (lender == nullptr) {
      owner->set_last_error(failure);
      return failure;
    }
    // An SGML Object can exist before it has a document. There is nothing to scan then, so the
    // call ends with ERROR_CONTEXT before the bundle is lent.
    if (!lender->access->is_setup()) {
      owner->set_last_error("%s", NO_DATA_TEXT);
      owner->set_last_error(ERROR_CONTEXT);
      return ERROR_CONTEXT;
    }
    // Only the pointer is taken, and parts->access stays empty. That emptiness later makes the VTQ
    // Object's own access pointer null, so freeing it leaves the SGML Object's bundle alone.
    parts->borrowed = lender->access;
    return 0;
  }
  // One test covers a handle of another type, a look-up that found nothing and an edit object
  // without a document. All three give BAD_HANDLE.
  if (document == nullptr) {
    owner->set_last_error(BAD_HANDLE);
    return BAD_HANDLE;
  }
  if (const int rc = new_access(owner, parts); rc < 0) return rc;
  if (const int rc = parts->access->setup(document, -1, -1, -1, -1); rc < 0) {
    owner->set_last_error("%s", "Error setting up Mapped Text Object");
    owner->set_last_error(rc);
    return rc;
  }
  return 0;
}

// Binds the parts to a text or a file name: 0, or a failure recorded.
int bind_string(script* owner, const char* source, uint32_t flags, new_object* parts) {
  // Checked before anything is allocated or opened, because a blank string could otherwise be
  // taken for a file name further down.
  if (blank_only(source)) {
    owner->set_last_error("%s", "String must contain data or filename.");
    owner->set_last_error(EMPTY_SOURCE);
    return EMPTY_SOURCE;
  }
  if (const int rc = new_access(owner, parts); rc < 0) return rc;
  int rc = 0;
  // A carriage return or a "<" marks the string as document text, and anything else is a file
  // name. So "<p>x</p>" is scanned directly, while "report.htm" is opened with the flags. The
  // flags have no effect on text.
  if (std::strchr(source, '\r') != nullptr || std::strchr(source, '<') != nullptr) {
    parts->pool.reset(new (std::nothrow) xStringPool("s:sss"));
    int offset = 0;
    if (!parts->pool) rc = ERROR_MEMORY;
    // The text is copied into the pool and the bundle is given the pooled copy, not the call's own
    // string. The VTQ Object outlives the call, so the text behind it must too. Each step runs
    // only while rc is not negative, which keeps a missing pool from being used.
    if (rc >= 0) rc = parts->pool->put_string(source, -1, &offset);
    if (rc >= 0) rc = parts->access->set_string(parts->pool->get_string_pointer(offset));
  } else if ((rc = parts->access->set_file(source, flags)) < 0) {
    owner->set_last_error("%s", "Error loading file");
  }
  if (rc < 0) owner->set_last_error(rc);
  // Positive results of the set functions are reduced to 0, so callers see either 0 or a negative
  // code.
  return rc < 0 ? rc : 0;
}

// Scans the area of the bound document and registers the object: the
// handle, or no handle with the failure recorded.
int scan_and_register(script* owner, sp_call_s* call, new_object* parts, const edit_area_s& area) {
  parts->finder.reset(new (std::nothrow) vtq_support());
  if (!parts->finder) return no_handle(owner, call, ERROR_MEMORY);
  vtq_support* finder = parts->finder.get();
  sgml_access* access = parts->borrowed != nullptr ? parts->borrowed : parts->access.get();
  // The finder reads through the parser inside the access bundle, so this must be set before the
  // scan, and the bundle must stay in place while the finder uses it.
  finder->parser = &access->parse;
  // Only a negative result stops the call. The parts still own everything at this point, so
  // returning frees the finder together with an access bundle or pool made for it.
  if (const int rc = finder->build_vtq_array(&area, nullptr, nullptr, nullptr, 0); rc < 0)
    return no_handle(owner, call, rc);
  // A failed registration returns its own code instead of a null handle. Ownership has not moved
  // yet, so the parts clean up here as well.
  if (const int rc = owner->register_object(finder, static_cast<int>(sgml::SOT_VTQ_OBJECT), call->result.statement, 0);
      rc < 0)
    return rc;
  // Registered: the object carries what the call made.
  finder->access = parts->access.release();
  // Each release ends the ownership held by the parts, so their destructor leaves the registered
  // object whole. For a source that is not raw text this stores null, which free_vtq_object can
  // delete without effect.
  finder->pool = parts->pool.release();
  // The handle given to the script is the finder's own address. Releasing it last completes the
  // hand-over, and from here free_vtq_object is the function that takes the object apart.
  return owner->set_return_value(call, static_cast<void*>(parts->finder.release()));
}

// The VTQ Object of a call's first slots and the entry at the index after
// it: null with the failure (recorded) in *failure.
vtq_support* find_indexed(script* owner, void* handle, int index, int* failure) {
  // The look-up's own code is not used, since a failure there is reported as BAD_HANDLE in any
  // case. Callers need *failure because they answer a bad handle and a bad index differently.
  int code = 0;
  vtq_support* finder = sgml::script_find_vtq_object(owner, handle, &code);
  if (finder == nullptr) {
    owner->set_last_error(BAD_HANDLE);
    *failure = BAD_HANDLE;
    return nullptr;
  }
  // Indexes start at 0. With three codes found, 0 to 2 are accepted and 3 or -1 gives
  // OUT_OF_RANGE. An object without codes refuses every index.
  if (index < 0 || index >= finder->array_count()) {
    owner->set_last_error(OUT_OF_RANGE);
    *failure = OUT_OF_RANGE;
    return nullptr;
  }
  return finder;
}

// The slot position n runs through both reads, so the last check can tell whether the call holds
// more than these two parameters. Errors here are returned as engine codes, without a result for
// the script.
int read_handle_and_index(script* owner, sp_call_s* call, void** handle, int* index) {
  int n = 0;
  int rc = owner->get_parameter(call, &n, handle);
  if (rc >= 0) rc = owner->get_parameter(call, &n, index);
  if (rc < 0) return rc;
  return owner->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

}  // namespace

// ---- The object ----

vtq_support* sgml::script_find_vtq_object(script* owner, void* handle, int* failure) {
  // The table entry is examined before the object is fetched: the handle must be listed, be of the
  // VTQ type and still have an object. Without the type test the final cast could treat another
  // kind of object as a vtq_support.
  const int index = owner->find_object_index(handle);
  sl_handle_s* entry = index < 0 ? nullptr : owner->handles.table.at(index);
  if (entry == nullptr || entry->type != static_cast<int32_t>(SOT_VTQ_OBJECT) || entry->object == nullptr) {
    owner->set_last_error("%s", "Invalid VTQ Object Handle");
    // The pointer is optional and is written only on failure, so callers that pass one should set
    // it beforehand.
    if (failure != nullptr) *failure = BAD_HANDLE;
    return nullptr;
  }
  return static_cast<vtq_support*>(owner->find_object(handle, static_cast<int>(SOT_VTQ_OBJECT)));
}

void sgml::free_vtq_object(vtq_support* object) {
  if (object == nullptr) return;
  // The parser pointer leads into an access bundle, either the object's own or an SGML Object's,
  // so it is cleared before the bundle goes. The bundle is deleted before the pool because it may
  // have been given text stored there. A lent bundle is never deleted here, as access is null in
  // that case.
  object->parser = nullptr;
  delete object->access;
  delete object->pool;
  delete object;
}

// ---- Mapping ----

int sgml::sk_vtq_map_file(script* owner, sp_call_s* call) {
  int n = 0, rc = 0;
  void* handle = nullptr;
  char* source = nullptr;
  uint32_t flags = DEFAULT_MAP_FLAGS;
  // The first slot selects one of two call forms: a handle alone, or a string with optional flags.
  // A second parameter after a handle is therefore refused as extra.
  if (owner->is_base_type_handle(call, 0)) {
    rc = owner->get_parameter(call, &n, &handle);
  } else {
    rc = read_ansi_text(owner, call, &n, &source);
    if (rc >= 0) rc = owner->get_optional_parameter(call, &n, &flags);
  }
  if (rc < 0) return rc;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  new_object parts;
  // A source that is still null means the handle form was read. The bind functions have already
  // recorded their failure, so only the null handle remains to be returned.
  if ((source != nullptr ? bind_string(owner, source, flags, &parts) : bind_handle(owner, handle, &parts)) < 0)
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  // No area was given, so the scan starts at 0, 0 and has -1 for both ends.
  return scan_and_register(owner, call, &parts, edit_area_s{0, 0, -1, -1});
}

int sgml::sk_vtq_map_area(script* owner, sp_call_s* call) {
  int n = 0, rc = 0;
  void* handle = nullptr;
  edit_area_s area{};
  if ((rc = owner->get_parameter(call, &n, &handle)) < 0) return rc;
  // The parameters follow the handle in the order start x, start y, end x, end y, and all four are
  // required. Unlike the file call, this one takes no string as its source.
  for (int32_t* word : {&area.start_x, &area.start_y, &area.end_x, &area.end_y})
    if ((rc = owner->get_parameter(call, &n, word)) < 0) return rc;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  new_object parts;
  if (bind_handle(owner, handle, &parts) < 0) return owner->set_return_value(call, static_cast<void*>(nullptr));
  return scan_and_register(owner, call, &parts, area);
}

// ---- Reading by index ----

int sgml::sk_vtq_get_engram_count(script* owner, sp_call_s* call) {
  vtq_support* finder = nullptr;
  const int rc = open_found_call(
      owner, call, &finder, [&](void* handle) { return script_find_vtq_object(owner, handle, nullptr); }, no_more);
  if (rc < 0) return rc;
  // A negative rc has already been dealt with above, so a null finder here means the parameters
  // were read but the handle did not lead to a VTQ Object.
  if (finder == nullptr) return fail_with_code(owner, call, BAD_HANDLE);
  return owner->set_return_code_value(call, finder->array_count());
}

int sgml::sk_vtq_get_engram(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int index = 0, failure = 0;
  if (const int rc = read_handle_and_index(owner, call, &handle, &index); rc < 0) return rc;
  vtq_support* finder = find_indexed(owner, handle, index, &failure);
  // The failure is already in the last error. An entry without text also returns "", so the string
  // alone does not tell the script that the call failed.
  if (finder == nullptr) return owner->set_return_value(call, "");
  const char* text = finder->array_text(index);
  return owner->set_return_value(call, text != nullptr ? text : "");
}

int sgml::sk_vtq_get_engram_position(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int index = 0, failure = 0;
  if (const int rc = read_handle_and_index(owner, call, &handle, &index); rc < 0) return rc;
  vtq_support* finder = find_indexed(owner, handle, index, &failure);
  // The two failures differ in shape: a bad handle gives an empty list, and an index out of range
  // gives the code itself as the return value.
  if (finder == nullptr)
    return failure == BAD_HANDLE ? owner->set_empty_cluster(call) : owner->set_return_code_value(call, failure);
  const vtq_array_entry_s* entry = finder->array_entry(index);
  list_writer list(owner, call);
  list.number("s_x", entry->start_x);
  list.number("s_y", entry->start_y);
  list.number("e_x", entry->end_x);
  list.number("e_y", entry->end_y);
  return list.result();
}

int sgml::sk_vtq_get_engram_type(script* owner, sp_call_s* call) {
  const char* text = nullptr;
  char* given = nullptr;
  // A string is taken as the code itself and anything else as a handle and an index. Both forms
  // end in text, so the checks below apply equally to each.
  if (owner->is_base_type_string(call, 0)) {
    int n = 0;
    if (const int rc = read_ansi_text(owner, call, &n, &given); rc < 0) return rc;
    if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
    text = given;
  } else {
    void* handle = nullptr;
    int index = 0, failure = 0;
    if (const int rc = read_handle_and_index(owner, call, &handle, &index); rc < 0) return rc;
    vtq_support* finder = find_indexed(owner, handle, index, &failure);
    if (finder == nullptr) return owner->set_return_code_value(call, failure);
    text = finder->array_text(index);
  }
  if (text == nullptr || std::strncmp(text, "vtq_", 4) != 0)
    return fail_with_code(owner, call, ERROR_SYNTAX, "Item is not an engram");
  // The length is tested first, and the || keeps an overlong text from reaching the decoder.
  // Either failure is reported as the same syntax error.
  vtq_data record;
  if (std::strlen(text) > static_cast<size_t>(VTQ_MAX_ID) || vtq_support::id_to_data(text, &record, 0) < 0)
    return fail_with_code(owner, call, ERROR_SYNTAX, "syntax error in engram");
  return owner->set_return_value(call, static_cast<int>(record.type));
}

// ---- The families' dispatch ----

bool sgml::is_vtq_ixbrl_code(uint32_t code) {
  // Membership rests on the numeric order of the codes in sgml_fn, with the named codes as the
  // ends of two closed ranges. A function numbered outside those ends needs the range widened as
  // well as a case in the dispatch.
  return (code >= sgml_fn::VTQCreateCalculationComponent && code <= sgml_fn::VTQPropertiesToEngram) ||
         (code >= sgml_fn::iXBRLAddItem && code <= sgml_fn::iXBRLGetMappedTextObject);
}

int sgml::sk_vtq_ixbrl_dispatch(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  switch (code) {
    case iXBRLCreateObject:
      return sk_ixbrl_create_object(owner, call);
    case iXBRLAddItem:
      return sk_ixbrl_add_item(owner, call);
    case iXBRLCommit:
      return sk_ixbrl_commit(owner, call);
    case iXBRLFindByPosition:
      return sk_ixbrl_find_by_position(owner, call);
    case iXBRLGetIDMap:
      return sk_ixbrl_get_id_map(owner, call);
    case iXBRLGetItemCount:
      return sk_ixbrl_get_item_count(owner, call);
    case iXBRLGetItemProperties:
      return sk_ixbrl_get_item_properties(owner, call);
    case iXBRLGetMappedTextObject:
      return sk_ixbrl_get_mapped_text_object(owner, call);
    case VTQMapFile:
      return sk_vtq_map_file(owner, call);
    case VTQMapArea:
      return sk_vtq_map_area(owner, call);
    case VTQGetEngramCount:
      return sk_vtq_get_engram_count(owner, call);
    case VTQGetEngram:
      return sk_vtq_get_engram(owner, call);
    case VTQGetEngramPosition:
      return sk_vtq_get_engram_position(owner, call);
    case VTQGetEngramType:
      return sk_vtq_get_engram_type(owner, call);
    case VTQEngramToParameters:
      return sk_vtq_engram_to_parameters(owner, call);
    case VTQEngramToProperties:
      return sk_vtq_engram_to_properties(owner, call);
    case VTQGetCalculationProperties:
      return sk_vtq_get_calculation_props(owner, call);
    case VTQGetContextProperties:
      return sk_vtq_get_context_props(owner, call);
    case VTQGetContextMember:
      return sk_vtq_get_context_member(owner, call);
    case VTQGetDisplayFlags:
      return sk_vtq_get_display_flags(owner, call);
    case VTQGetDisplayProperties:
      return sk_vtq_get_display_props(owner, call);
    case VTQGetElement:
      return sk_vtq_get_element(owner, call);
    case VTQGetGroupingProperties:
      return sk_vtq_get_grouping_props(owner, call);
    case VTQGetPrecisionProperties:
      return sk_vtq_get_precision_props(owner, call);
    case VTQGetPresentationProperties:
      return sk_vtq_get_presentation_props(owner, call);
    case VTQGetUnitProperties:
      return sk_vtq_get_unit_props(owner, call);
    case VTQCreateCalculationComponent:
      return sk_vtq_create_calc_cmpt(owner, call);
    case VTQCreateContextComponent:
      return sk_vtq_create_context_cmpt(owner, call);
    case VTQCreateDisplayComponent:
      return sk_vtq_create_display_cmpt(owner, call);
    case VTQCreateElementComponent:
      return sk_vtq_create_element_cmpt(owner, call);
    case VTQCreateFootnoteComponent:
      return sk_vtq_create_footnote_cmpt(owner, call);
    case VTQCreateGroupingComponent:
      return sk_vtq_create_grouping_cmpt(owner, call);
    case VTQCreatePrecisionComponent:
      return sk_vtq_create_precision_cmpt(owner, call);
    case VTQCreatePresentationComponent:
      return sk_vtq_create_present_value(owner, call);
    case VTQCreateUnitComponent:
      return sk_vtq_create_unit_cmpt(owner, call);
    case VTQPropertiesToEngram:
      return sk_vtq_properties_to_engram(owner, call);
    // A code without a case runs no handler and returns 0, so callers are expected to test with
    // is_vtq_ixbrl_code first.
    default:
      return 0;
  }
}
