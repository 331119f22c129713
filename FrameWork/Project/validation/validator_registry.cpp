// The validator registry of the process: 128 slots by file type, filled by
// the host at start and by scripts at any time (so a mutex guards it), and
// the validation of one file or one open document through the first slot of
// its type, with the validator scripts run here too.
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Project/validation/validation_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/script_run.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_execute.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/script_hooks.h"

namespace {

// Keeps the validators in a table filled from slot 0 upward, where file type 0 marks a free slot,
// and runs the first one whose type fits a file or an open document. Registration takes a free or
// matching slot under the mutex; validation copies the slot out under the mutex and lets go before
// it runs anything. A slot holds a function, a script path, or neither, just a message. Both kinds
// of validation branch on that, and scripts go through validate_file_via_script, which reads the
// slot again by its index.
std::mutex registry_registry_lock;
validator_entry_s registry_registry[VALIDATOR_SLOTS];

void registry_copy_text(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// Step 1 of both registrations: the first free slot or the matching one.
template <typename Matches>
int registry_find_slot(Matches matches) {
  // The caller must hold the mutex. No code here empties a used slot, so there are no gaps: a
  // match is met before the first free slot, and registering the same validator again updates its
  // slot instead of adding a second. A full table without a match gives ERROR_OVERFLOW, which both
  // callers detect as a negative slot.
  for (int slot = 0; slot < VALIDATOR_SLOTS; ++slot)
    if (registry_registry[slot].file_type == 0 || matches(registry_registry[slot])) return slot;
  return ERROR_OVERFLOW;
}

// The first slot of a type, copied, or -1.
int registry_first_slot_of(int file_type, validator_entry_s* out) {
  // The copy lets the caller run the validator with the mutex released. The mutex is not
  // recursive, so a script that registers another validator while it runs would otherwise block on
  // its own thread.
  std::lock_guard<std::mutex> hold(registry_registry_lock);
  for (int slot = 0; slot < VALIDATOR_SLOTS && registry_registry[slot].file_type != 0; ++slot) {
    if (registry_registry[slot].file_type != file_type) continue;
    *out = registry_registry[slot];
    return slot;
  }
  return -1;
}

bool registry_is_message_only(const validator_entry_s& entry) { return entry.function == nullptr && entry.script[0] == 0; }

}  // namespace

namespace validation_detail {

// Returns copies in slot order, so a caller can loop over them without the mutex; a registration
// made later does not show in the list.
std::vector<validator_entry_s> snapshot() {
  std::lock_guard<std::mutex> hold(registry_registry_lock);
  std::vector<validator_entry_s> used;
  for (const validator_entry_s& entry : registry_registry) {
    if (entry.file_type == 0) break;
    used.push_back(entry);
  }
  return used;
}

// Both top bits must be set: 0xC0000005 is severe, 0x80000005 is not.
bool is_severe(int result) { return (static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u; }
// The whole top byte is compared, so 0x82000001 ends the file but 0xC2000001 does not. The
// unsigned cast keeps the mask free of sign trouble.
bool ends_file(int result) { return (static_cast<uint32_t>(result) & 0xFF000000u) == 0x82000000u || result == 2; }

}  // namespace validation_detail

namespace project {

// A null function is accepted and makes a message-only slot. validate_file and
// validate_mapped_data look no further than the first slot of a type, so such a slot in front
// makes them report that there is no validator.
int register_validator(int file_type, validator_fn function, const char* message, int message_type) {
  std::lock_guard<std::mutex> hold(registry_registry_lock);
  const int slot = registry_find_slot([&](const validator_entry_s& entry) {
    return entry.file_type == file_type && entry.function == function && entry.script[0] == 0;
  });
  if (slot < 0) return slot;
  validator_entry_s& entry = registry_registry[slot];
  entry.file_type = file_type;
  entry.function = function;
  // An empty script path is what tells a function slot from a script slot, here and in the match
  // above.
  entry.script[0] = 0;
  registry_copy_text(entry.message, sizeof entry.message, message);
  entry.message_type = message_type;
  return 0;
}

int register_validator(int file_type, const char* script_path) {
  // An empty path would make the slot look message-only, so it is refused before the table is
  // touched.
  if (script_path == nullptr || script_path[0] == 0) return ERROR_PARAMETER;
  std::lock_guard<std::mutex> hold(registry_registry_lock);
  const int slot = registry_find_slot([&](const validator_entry_s& entry) {
    return entry.file_type == file_type && entry.function == nullptr && std::strcmp(entry.script, script_path) == 0;
  });
  if (slot < 0) return slot;
  validator_entry_s& entry = registry_registry[slot];
  entry.file_type = file_type;
  entry.function = nullptr;
  registry_copy_text(entry.script, sizeof entry.script, script_path);
  entry.message[0] = 0;
  entry.message_type = 0;
  return 0;
}

int get_validator(int index, validator_entry_s* out) {
  // An index in range succeeds even for a free slot, so the caller has to look at the entry
  // itself.
  if (index < 0 || index >= VALIDATOR_SLOTS || out == nullptr) return ERROR_RANGE;
  std::lock_guard<std::mutex> hold(registry_registry_lock);
  *out = registry_registry[index];
  return 0;
}

int validate_file(const char* path, int file_type, info_view_log* log, progress* report) {
  validator_entry_s entry;
  const int slot = registry_first_slot_of(file_type, &entry);
  if (slot < 0 || registry_is_message_only(entry)) return VALIDATE_NO_VALIDATOR;
  // The slot index stays good after the mutex is released, because registration writes to a free
  // slot or to one that already holds the same type and validator.
  if (entry.function == nullptr) return validate_file_via_script(slot, path, nullptr, log, report);
  return entry.function(VALIDATE_FILE, const_cast<char*>(path), log, report, 0);
}

int validate_file(const char* path, int file_type) { return validate_file(path, file_type, nullptr, nullptr); }

int validate_mapped_data(mapped_data* document) {
  if (document == nullptr) return ERROR_PARAMETER;
  validator_entry_s entry;
  const int slot = registry_first_slot_of(static_cast<int>(document->file_type), &entry);
  if (slot < 0 || registry_is_message_only(entry)) return ERROR_FUNCTION_NOT_SUPPORTED;
  // The empty path is what makes validate_file_via_script choose the document. For a function, the
  // state goes through uint32_t so that a negative value is not sign-extended where unsigned long
  // has 64 bits: -1 arrives as 0xFFFFFFFF.
  const int result = entry.function == nullptr
                         ? validate_file_via_script(slot, "", document, nullptr, nullptr)
                         : entry.function(VALIDATE_DOCUMENT, document, nullptr, nullptr,
                                          static_cast<unsigned long>(static_cast<uint32_t>(document->state)));
  // Lesser results are dropped: 0x82000001 becomes 0, while 0xC0000001 is passed on.
  return validation_detail::is_severe(result) ? result : 0;
}

int validate_file_callback(void* path) {
  const char* name = static_cast<const char*>(path);
  if (name == nullptr) return ERROR_PARAMETER;
  return validate_file(name, file_types::get_file_type_by_extension(name));
}

int validate_mapped_data_callback(void* document) { return validate_mapped_data(static_cast<mapped_data*>(document)); }

// Runs the slot's script in an interpreter of its own, in five steps: load the source, run it
// once, find the function, call it with the type name and the file or document, then hand its log
// to the caller. The number given to mb::internal is the step that failed.
int validate_file_via_script(int slot, const char* path, mapped_data* document, info_view_log* log,
                             progress* report) {
  (void)report;
  validator_entry_s entry;
  if (get_validator(slot, &entry) < 0 || entry.script[0] == 0) return ERROR_PARAMETER;
  // A non-empty path wins over the document, so a caller with a document must pass an empty or
  // null path.
  const bool for_file = path != nullptr && path[0] != 0;
  if (!for_file && document == nullptr) return ERROR_PARAMETER;
  // 1.
  auto object = std::make_unique<script>();
  xStringPool source{"project::validate_file_via_script"};
  if (const int read = source.append_from_file(entry.script); read < 0) {
    mb::internal("project::validate_file_via_script", 1, read);
    return read;
  }
  // 2.
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "ProjectValidate");
  request.source = &source;
  request.file_name = entry.script;
  const int ran = object->run(&request);
  if (ran < 0 || request.result < 0) {
    // The run can fail in two ways, by its return value or by the result left in the request; the
    // return value comes first.
    const int code = ran < 0 ? ran : request.result;
    mb::internal("project::validate_file_via_script", 2, code);
    return code;
  }
  // 3.
  const char* function_name = for_file ? "validate_file" : "validate_mapped_text";
  const int start = sl_hooks::function_start(object.get(), function_name);
  if (start < 0) {
    mb::internal("project::validate_file_via_script", 3, start);
    return VALIDATE_SCRIPT_NO_FUNCTION;
  }
  // 4.
  char type_name[128] = "";
  // A type without a code is no reason to stop: the script gets an empty type name.
  if (file_types::file_type_to_file_code(static_cast<unsigned long>(entry.file_type), type_name) < 0) type_name[0] = 0;
  sl_run_param_s parameters{};
  parameters.entry[0].kind = SL_RUN_PARAM_STRING;
  // The parameters point at type_name and path and do not own them, so both have to live until
  // they have been translated and the call is over.
  parameters.entry[0].string = type_name;
  if (for_file) {
    parameters.entry[1].kind = SL_RUN_PARAM_STRING;
    parameters.entry[1].string = path;
  } else {
    if (const int rc = object->register_object(document, SL_HANDLE_MAPPED_TEXT, 0, 1); rc < 0) return rc;
    parameters.entry[1].kind = SL_RUN_PARAM_HANDLE;
    parameters.entry[1].handle = document;
  }
  auto call = sl_hooks::new_call(start, function_name);
  if (const int rc = object->run_translate_parameters(&parameters, &call->call); rc < 0) return rc;
  const int called = object->run_function(call.get(), "Project Validate");
  // 5.
  if (called < 0) {
    object->set_last_error(called);
    object->log_add_application_message(4);
    return called;
  }
  // The word class is needed because the parameter named log hides the type of that name.
  class log* results = object->default_output_log();
  // The results belong to the interpreter object, which is destroyed on return, so they are
  // imported here. Without a caller's log they are dropped and the result is still 0.
  if (log != nullptr && results != nullptr) {
    if (const int rc = log->import_log(results, nullptr, 0, nullptr); rc < 0) return rc;
  }
  return 0;
}

}  // namespace project
