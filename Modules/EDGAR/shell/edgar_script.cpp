// The EDGAR script group's registration, handle release and description,
// handle look-up and dispatch.
#include "Modules/EDGAR/shell/edgar_script.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/script_names.h"
#include "Modules/EDGAR/access/ea_object.h"

// Both registrations use this name along with the same group code; they differ in the function
// image and in the callbacks.
const char* const qvxedgar_script::DISPLAY_NAME = "EDGAR Data Support (qvxedgar)";

// Hands the framework the full name image and the callbacks that know all three object kinds. The
// initialiser is positional, so the callbacks must keep their order.
int qvxedgar_script::script_register() {
  script::dll_register_group({GROUP_CODE, nullptr, DISPLAY_NAME, nullptr, &script_session_end,
                              &script_object_release, &script_get_object_description, &script_function_dispatch,
                              function_image()});
  return 0;
}

// Same group code and name, but with the reduced image and callbacks that handle archive objects
// only, so nothing registered here depends on the handler or releaser tables.
int qvxedgar_script::script_register_console() {
  script::dll_register_group({GROUP_CODE, nullptr, DISPLAY_NAME, nullptr, &script_session_end,
                              &script_console_object_release, &script_console_object_description,
                              &script_console_function_dispatch, console_function_image()});
  return 0;
}

// Nothing is undone at session end: handlers and releasers set earlier stay in force for later
// sessions.
int qvxedgar_script::script_session_end(sl_dll_session_s*) { return 0; }

int qvxedgar_script::sk_edgar_update_library_entry(script*, sp_call_s*) { return 0; }

namespace {

// How message (0) and system (1) objects are freed.
qvxedgar_script::object_releaser edgar_releasers[2] = {};

// Gives null for a missing session or one without an owning script, which the release functions
// treat as nothing to do.
sl_handle_s* edgar_handle_entry(sl_dll_session_s* session, int index) {
  if (session == nullptr || session->owner == nullptr) return nullptr;
  return session->owner->handles.table.at(index);
}

}  // namespace

// Returns 0 on every path. The ownership test comes before anything is freed, and the entry's
// pointer is cleared after release, so a second call for the same index stops at the null check.
int qvxedgar_script::script_object_release(sl_dll_session_s* session, int index) {
  sl_handle_s* entry = edgar_handle_entry(session, index);
  if (entry == nullptr || entry->object == nullptr) return 0;
  // An object registered as not owned stays with whoever made it.
  if (entry->flags & SL_HANDLE_NOT_OWNED) return 0;
  if (entry->type == EA_OBJECT) {
    // The cast restores the real type, so that the delete runs the destructor of ea_object.
    delete static_cast<ea_object*>(entry->object);
    entry->object = nullptr;
  }
  // Message and system objects are freed as their families said.
  if (entry->type == EM_OBJECT || entry->type == ES_OBJECT) {
    // Message objects use slot 0 and system objects slot 1, the same mapping by which
    // set_object_releaser stores them.
    if (object_releaser releaser = edgar_releasers[entry->type == EM_OBJECT ? 0 : 1]) releaser(entry->object);
    entry->object = nullptr;
  }
  return 0;
}

// A later call replaces the earlier releaser; since null is refused, one can be exchanged but not
// removed.
int qvxedgar_script::set_object_releaser(int type, object_releaser releaser) {
  if (releaser == nullptr || (type != EM_OBJECT && type != ES_OBJECT)) return ERROR_PARAMETER;
  edgar_releasers[type == EM_OBJECT ? 0 : 1] = releaser;
  return 0;
}

// An entry of another kind is left wholly untouched, its pointer included.
int qvxedgar_script::script_console_object_release(sl_dll_session_s* session, int index) {
  sl_handle_s* entry = edgar_handle_entry(session, index);
  if (entry == nullptr || entry->object == nullptr || entry->type != EA_OBJECT) return 0;
  if (entry->flags & SL_HANDLE_NOT_OWNED) return 0;
  delete static_cast<ea_object*>(entry->object);
  entry->object = nullptr;
  return 0;
}

// No buffer size is passed: the caller must provide at least 21 bytes, for the 20 characters of
// "EDGAR Archive Object" and the ending zero. An unknown type gives an empty text.
int qvxedgar_script::script_get_object_description(sl_dll_session_s*, int type, char* text) {
  if (text == nullptr) return 0;
  text[0] = 0;
  if (type == EA_OBJECT) std::strcpy(text, "EDGAR Archive Object");
  if (type == EM_OBJECT) std::strcpy(text, "EDGAR Message Object");
  if (type == ES_OBJECT) std::strcpy(text, "EDGAR System Object");
  return 0;
}

int qvxedgar_script::script_console_object_description(sl_dll_session_s*, int type, char* text) {
  if (text == nullptr) return 0;
  text[0] = 0;
  if (type == EA_OBJECT) std::strcpy(text, "EDGAR Archive Object");
  return 0;
}

// The cast relies on the EA_OBJECT kind passed to find_object, so the two must be changed
// together.
ea_object* qvxedgar_script::script_find_ea_object(script* owner, void* handle) {
  if (owner == nullptr || handle == nullptr) return nullptr;
  return static_cast<ea_object*>(owner->find_object(handle, EA_OBJECT));
}

namespace {

// The archive and fetch families, the ones both tables carry handlers for
// so far; every other code of the group answers as a name without a
// handler.
int edgar_archive_dispatch(script* owner, uint32_t code, sp_call_s* call, bool* handled) {
  *handled = true;
  // Whether a code was served is reported through handled and not through the result, because 0 is
  // also an ordinary handler result. The codes have gaps: 0x61000015, for one, falls to the
  // default and comes back unhandled.
  switch (code) {
    case 0x61000011u: return qvxedgar_script::sk_edgar_archive_get_doc_description(owner, call);
    case 0x61000012u: return qvxedgar_script::sk_edgar_archive_get_doc_file(owner, call);
    case 0x61000013u: return qvxedgar_script::sk_edgar_archive_get_doc_file_type(owner, call);
    case 0x61000014u: return qvxedgar_script::sk_edgar_archive_get_doc_name(owner, call);
    case 0x61000016u: return qvxedgar_script::sk_edgar_archive_get_doc_type(owner, call);
    case 0x61000017u: return qvxedgar_script::sk_edgar_archive_get_file_count(owner, call);
    case 0x61000018u: return qvxedgar_script::sk_edgar_archive_get_object_type(owner, call);
    case 0x61000019u: return qvxedgar_script::sk_edgar_archive_get_owner(owner, call);
    case 0x61000021u: return qvxedgar_script::sk_edgar_archive_get_property(owner, call);
    case 0x61000022u: return qvxedgar_script::sk_edgar_archive_open(owner, call);
    case 0x61000023u: return qvxedgar_script::sk_edgar_fetch_archive_list(owner, call);
    case 0x61000024u: return qvxedgar_script::sk_edgar_fetch_file_number_info(owner, call);
    case 0x61000025u: return qvxedgar_script::sk_edgar_fetch_filings_by_cik(owner, call);
    case 0x61000026u: return qvxedgar_script::sk_edgar_fetch_filings_by_file_number(owner, call);
    case 0x61000031u: return qvxedgar_script::sk_edgar_get_class_table(owner, call);
    case 0x61000032u: return qvxedgar_script::sk_edgar_lookup_cik(owner, call);
    case 0x61000033u: return qvxedgar_script::sk_edgar_lookup_class(owner, call);
    case 0x61000035u: return qvxedgar_script::sk_edgar_lookup_series(owner, call);
    default: break;
  }
  *handled = false;
  return 0;
}

}  // namespace

namespace {

// The handlers the module's start-up sets, by code: room for every name of
// the full table.
struct edgar_set_handler_s {
  // Means something only while handler is set: clearing a handler leaves the old code in the slot.
  uint32_t code;
  qvxedgar_script::call_handler handler;
};
// Zero-initialised, so every slot starts free; a null handler is what marks a free slot.
edgar_set_handler_s edgar_set_handlers[80] = {};

// Walks the full table row by row until the empty name that ends it; that end row is never
// compared.
bool edgar_is_full_code(uint32_t code) {
  for (const gtm_s_entry_s* row = qvxedgar_script::function_table(); row->name[0]; ++row)
    if (row->token == code) return true;
  return false;
}

}  // namespace

// One pass looks for the code's own slot and notes the first free one on the way, which keeps at
// most one slot per code.
int qvxedgar_script::set_handler(uint32_t code, call_handler handler) {
  if (!edgar_is_full_code(code)) return ERROR_PARAMETER;
  edgar_set_handler_s* free_slot = nullptr;
  for (edgar_set_handler_s& slot : edgar_set_handlers) {
    // The null test matters because a cleared slot still carries its old code. Storing a null
    // handler here is what frees the slot.
    if (slot.handler != nullptr && slot.code == code) {
      slot.handler = handler;
      return 0;
    }
    // The search goes on past a free slot, since the code may sit further down. With A in slot 0
    // and B in slot 1, clearing A and setting B again must update slot 1; stopping at slot 0 would
    // enter B twice.
    if (slot.handler == nullptr && free_slot == nullptr) free_slot = &slot;
  }
  // Clearing a code that has no handler counts as success and takes no slot.
  if (handler == nullptr) return 0;
  if (free_slot == nullptr) return ERROR_PARAMETER;
  *free_slot = {code, handler};
  return 0;
}

// The archive family is tried first, so the handler table is searched only for codes that family
// does not serve. A code that neither serves returns 0, as does a session without an owner.
int qvxedgar_script::script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  bool handled = false;
  const int result = edgar_archive_dispatch(session->owner, code, call, &handled);
  if (handled) return result;
  // Cleared slots are skipped, as their code may be stale. The handler receives the owning script,
  // not the session.
  for (const edgar_set_handler_s& slot : edgar_set_handlers)
    if (slot.handler != nullptr && slot.code == code) return slot.handler(session->owner, call);
  return 0;
}

// Does not look at the handler table: a code served only through set_handler returns 0 here.
int qvxedgar_script::script_console_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  bool handled = false;
  const int result = edgar_archive_dispatch(session->owner, code, call, &handled);
  return handled ? result : 0;
}
