// Mapped Text Objects of scripts: text documents made from a new file, an
// existing file or a string, saved, exported and read back whole, with
// their encoding, name and type; and the finders every text-document
// function shares (an Edit Object stands for its window's document).
#include <cinttypes>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_function_state.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/xstring_copy.h"

namespace {

constexpr int NOT_A_MAPPED_TEXT = static_cast<int>(0x85000006u);
constexpr int NO_FILE_NAME = static_cast<int>(0x80000001u);
constexpr int WINDOW_SLOT_RANGE = static_cast<int>(0x87000002u);
constexpr int WINDOW_SLOTS = 48;
constexpr int FIRST_SAVE_FLAG = 0x400;
constexpr int FILE_EXISTS = 80;  // the system's "file exists" error number
// The registry entry's value of a document made by CreateMappedTextFile
// until its first save.
constexpr int CREATED_NOT_SAVED = 1;
constexpr uint32_t ENCODING_UTF_8 = 0x1000;
constexpr uint32_t ENCODING_BIG_ENDIAN = 0x2000;

int is_valid_document(const void* object) { return mapped_data::is_valid_class(static_cast<const mapped_data*>(object)); }

int is_valid_exchange(const void* object) {
  const auto* exchange = static_cast<const edit_data_exchange*>(object);
  if (!edit_data_exchange::is_valid_class(exchange)) return 0;
  return exchange->document == nullptr || mapped_data::is_valid_class(exchange->document) ? 1 : 0;
}

// An Edit Object hands its pending selection and caret to its window
// before it goes; the window's document stays.
void release_exchange(script*, void* object) {
  auto* exchange = static_cast<edit_data_exchange*>(object);
  exchange->update_window_as_required(0);
  exchange->flags &= ~EDX_OWNS_DOCUMENT;
  delete exchange;
}

void register_text_kinds() {
  sl_handle_kind_s& text = sl_handles_s::kinds[SL_HANDLE_MAPPED_TEXT];
  if (text.is_valid == nullptr) text.is_valid = is_valid_document;
  sl_handle_kind_s& edit = sl_handles_s::kinds[SL_HANDLE_EDIT];
  if (edit.release == nullptr) edit = {release_exchange, is_valid_exchange};
}

// Edit Objects that other libraries register are released by these rows
// too, even before any function here has run.
const bool text_kinds_ready = (register_text_kinds(), true);

// The owner id of a script's documents and files: the run name, or the
// script file's name when the run has none of its own.
void owner_id_of(const script& s, char* id) {
  const char* owner = s.run_name;
  char script_file[4096];
  if (owner[0] == 0 || std::strcmp(owner, "Cadrel Script") == 0) {
    std::snprintf(script_file, sizeof script_file, "%s", s.file_path);
    file::get_filename(script_file);
    owner = script_file;
  }
  xString::copy_and_truncate(owner, id, OWNER_ID_LIMIT + 1);
}

}  // namespace

// ---- Finders ----

edit_data_exchange* script::find_edx_object(const void* object) {
  register_text_kinds();
  return static_cast<edit_data_exchange*>(find_object(object, SL_HANDLE_EDIT));
}

mapped_data* script::find_text_document(const void* handle, edit_data_exchange** exchange) {
  register_text_kinds();
  if (exchange != nullptr) *exchange = nullptr;
  if (handle == nullptr) return nullptr;
  if (edit_data_exchange* edx = find_edx_object(handle)) {
    if (exchange != nullptr) *exchange = edx;
    return edx->document;
  }
  return find_mapped_text_object(handle);
}

// ---- Making documents ----

namespace {

// A new document, silent from the start; null when memory runs out.
mapped_data* new_silent_document() {
  auto* document = new (std::nothrow) mapped_data;
  if (document != nullptr) document->state |= MD_MAP_SILENT;
  return document;
}

}  // namespace

int script::create_mapped_text_file(sp_call_s* call) {
  char name[PATH_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  register_text_kinds();
  // A file that is there already is kept: the create fails as one that the
  // system refused would, with "file exists", rather than emptying it.
  int code = file::does_file_exist(name) ? (ERROR_FILE | ERROR_CT_WINDOWS | FILE_EXISTS) : 0;
  if (code == 0) {
    file_object empty;
    empty.c_flags |= file_object::FOC_SILENT;
    empty.create(name, 0, &code, nullptr);
    empty.close();
  }
  if (code < 0) {
    set_last_error(code);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  mapped_data* document = new_silent_document();
  if (document == nullptr) return ERROR_MEMORY;
  int outcome = document->map_file(name, MD_MAP_SILENT);
  if (outcome < 0) {
    delete document;
    set_last_error(outcome);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  document->state |= MD_MAP_SILENT;
  if ((result = register_object(document, SL_HANDLE_MAPPED_TEXT, CREATED_NOT_SAVED, 0)) < 0) {
    delete document;
    return result;
  }
  return set_return_value(call, static_cast<void*>(document));
}

int script::create_mapped_text_string(sp_call_s* call) {
  int n = 0;
  int result = 0;
  char* text = get_parameter_as_astring(call, &n, &result);
  if (text == nullptr) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  register_text_kinds();
  mapped_data* document = new_silent_document();
  if (document == nullptr) return ERROR_MEMORY;
  // The document keeps a copy of the text for as long as it lives.
  int outcome = document->map_string(text, nullptr, nullptr);
  if (outcome < 0) {
    delete document;
    set_last_error(outcome);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = register_object(document, SL_HANDLE_MAPPED_TEXT, 0, 0)) < 0) {
    delete document;
    return result;
  }
  return set_return_value(call, static_cast<void*>(document));
}

int script::open_mapped_text_file(sp_call_s* call) {
  char name[PATH_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result < 0) return result;
  uint64_t flags = 0;
  if ((result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  register_text_kinds();
  md_map_control request;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", name);
  request->map_flags = flags | MD_MAP_SILENT;
  if (flags & MD_MAP_PROGRESS) request->progress_object = progress_state.object;
  mapped_data* document = new_silent_document();
  if (document == nullptr) return ERROR_MEMORY;
  int outcome = document->map_file(request.get());
  if (outcome < 0) {
    delete document;
    int code = request->result < 0 ? request->result : outcome;
    set_last_error(code);
    support::translate_windows_error(code, last_error_text, 0);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  document->state |= MD_MAP_SILENT;
  char id[OWNER_ID_LIMIT + 1];
  owner_id_of(*this, id);
  document->set_owner_id(id);
  if ((result = register_object(document, SL_HANDLE_MAPPED_TEXT, 0, 0)) < 0) {
    delete document;
    return result;
  }
  return set_return_value(call, static_cast<void*>(document));
}

// ---- Saving and whole text ----

int script::mapped_text_save(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  char name[PATH_SIZE] = "";
  int given = get_optional_parameter(call, &n, name, sizeof name);
  if (given < 0) return given;
  int flags = static_cast<int>(support::app()->save_flags);
  if ((result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_MAPPED_TEXT);
    return set_return_value(call, -1);
  }
  bool named = given == 0 && name[0] != 0;
  if (!named && document->get_filename()[0] == 0) {
    set_last_error(NO_FILE_NAME);
    return set_return_value(call, static_cast<uint32_t>(NO_FILE_NAME));
  }
  // The first save of a document made by CreateMappedTextFile replaces the
  // empty file without keeping a backup of it.
  int index = find_object_index(handle);
  if (index >= 0 && handles.table.at(index)->type == SL_HANDLE_MAPPED_TEXT &&
      handles.table.at(index)->value == CREATED_NOT_SAVED) {
    handles.table.at(index)->value = 0;
    flags |= FIRST_SAVE_FLAG;
  }
  int outcome = document->save(named ? name : nullptr, flags, nullptr);
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, static_cast<uint32_t>(outcome));
}

int script::mapped_text_export(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  char name[PATH_SIZE];
  if ((result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
  int flags = 0;
  if ((result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_MAPPED_TEXT);
    return set_return_value(call, -1);
  }
  int outcome = document->export_file(name, flags);
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, static_cast<uint32_t>(outcome));
}

namespace {

// The longest text a script string variable holds (its store refuses
// 1 GB and more, with the terminator and its own few bytes).
constexpr int64_t STRING_RESULT_LIMIT = INT32_MAX / 2 - 16;

int text_too_large(script* owner, sp_call_s* call, int64_t bytes) {
  owner->set_last_error(ERROR_OVERFLOW);
  owner->set_last_error("Text of %" PRId64 " bytes is longer than a string can hold (%" PRId64 " bytes)", bytes,
                        STRING_RESULT_LIMIT);
  return owner->set_return_value(call, "");
}

}  // namespace

int script::mapped_text_to_string(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  int mode = 0;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_MAPPED_TEXT);
    return set_return_value(call, "");
  }
  // Mode 1 joins lines with CR LF, 2 with LF, any other with CR. A text
  // that no script string can hold is refused before it is built, when its
  // characters alone say so, and after, when its bytes do.
  int64_t characters = 0;
  document->get_region_size(0, -1, &characters);
  const int64_t lines = document->get_total_lines();
  int64_t bytes = characters + (mode == 1 ? lines : 0);
  if (bytes > STRING_RESULT_LIMIT) return text_too_large(this, call, bytes);
  xStringPool pool("s:mtts");
  pool.set_new_lines_flag(mode == 1 || mode == 2 ? mode : 0);
  if (bytes > 0 && pool.test_pool_realloc(static_cast<int>(bytes + 16))) pool.pool_realloc(static_cast<int>(bytes + 16));
  int outcome = document->export_to_pool(&pool);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, "");
  }
  if (pool.get_pool_size() <= 0) return set_return_value(call, "");
  if (pool.get_pool_size() > STRING_RESULT_LIMIT) return text_too_large(this, call, pool.get_pool_size());
  return set_return_value(call, pool.get_string_pointer(0), pool.get_pool_size());
}

int script::mapped_text_get_edit_window(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  int slot = 0;
  if ((result = get_optional_parameter(call, &n, &slot)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_MAPPED_TEXT);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if (slot < 0 || slot >= WINDOW_SLOTS) {
    set_last_error(WINDOW_SLOT_RANGE);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  return set_return_value(call, static_cast<void*>(document->get_window(slot)));
}

// ---- Properties: these read only their first parameter ----

int script::get_mapped_text_encoding(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_MAPPED_TEXT);
    return set_return_value(call, static_cast<uint32_t>(NOT_A_MAPPED_TEXT));
  }
  return set_return_value(call, static_cast<uint32_t>(document->state >> 32) & 0xF000u);
}

int script::get_mapped_text_encoding_string(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_MAPPED_TEXT);
    return set_return_value(call, "");
  }
  uint32_t bits = static_cast<uint32_t>(document->state >> 32) & 0xF000u;
  const char* text = bits == 0                      ? "no encoding"
                     : (bits & ENCODING_BIG_ENDIAN) ? "UNICODE (Big Endian)"
                     : (bits & ENCODING_UTF_8)      ? "UNICODE (UTF-8)"
                                                    : "UNICODE";
  return set_return_value(call, text);
}

int script::get_mapped_text_filename(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_MAPPED_TEXT);
    return set_return_value(call, "");
  }
  return set_return_value(call, document->get_filename());
}

int script::get_mapped_text_file_type(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_MAPPED_TEXT);
    return set_return_value(call, 0);
  }
  return set_return_value(call, static_cast<int>(document->file_type));
}

// ---- ReadLine of documents and pools ----

int script::read_document_line(sp_call_s* call, void* handle, int n, int kind) {
  int line = 0;
  int result = get_parameter(call, &n, &line);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  edit_data_exchange* exchange = nullptr;
  mapped_data* document = kind == SL_HANDLE_EDIT ? (exchange = find_edx_object(handle), exchange ? exchange->document : nullptr)
                                                 : find_mapped_text_object(handle);
  if (document == nullptr) {
    mb::internal("script::read_line", kind == SL_HANDLE_EDIT ? 2 : 1, -1);
    return ERROR_CONDITION;
  }
  if (line < 0 || line >= document->line_count) {
    set_last_error(ERROR_RANGE);
    set_last_error("%s", "Bad Line Index");
    return set_return_value(call, "");
  }
  // A wide line may come back as UTF-8: up to three bytes a unit. The
  // buffer is kept, so that reading a document line by line does not clear
  // megabytes for each line.
  static thread_local std::vector<char> text(static_cast<size_t>(MD_MAX_LINE_LENGTH) * 3 + 8);
  text[0] = 0;
  int length = 0;
  int outcome = document->read_line(line, text.data(), &length);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, "");
  }
  return set_return_value(call, text.data());
}

int script::read_pool_line(sp_call_s* call, void* handle, int n) {
  uint64_t position = ~0ull;
  int result = get_optional_parameter(call, &n, &position);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  xStringPool* pool = find_pool_object(handle);
  if (pool == nullptr) {
    mb::internal("script::read_line", 4, -1);
    return ERROR_CONDITION;
  }
  if (position != ~0ull) {
    int size = pool->get_pool_size();
    if (size < 0 || position >= static_cast<uint64_t>(size)) {
      set_last_error(ERROR_RANGE);
      return set_return_value(call, "");
    }
    pool->read_line_set_position(static_cast<int>(position));
  }
  std::string text(static_cast<size_t>(pool->max_read_size > 2 ? pool->max_read_size : 2) + 2, '\0');
  int outcome = pool->read_line(text.data());
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, text.c_str());
}
