// SGML Objects: making one, binding it to its source, its DTD kind, and the
// process-wide code layout settings of the group.
#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"

namespace {

constexpr int DEFAULT_DTD_KIND = 48;
constexpr uint32_t DEFAULT_OPEN_MODE = 0x84000;
constexpr int SOURCE_NOT_BOUND = static_cast<int>(0x85100006u);
constexpr int POOL_WITHOUT_DATA = static_cast<int>(0x81100000u);
constexpr const char* SOURCE_POOL_OWNER = "s:sss";
constexpr UINT WM_GET_WINDOW_TYPE = 0x918;
constexpr uint32_t EDIT_WINDOW_BITS = 0x200000 | 0x400000;

// A file document is owned by the script's run name, else by the script's
// file name.
void name_file_owner(script* owner, sgml_access* access) {
  mapped_data* document = access->parse.get_mapped_data();
  if (document == nullptr) return;
  const char* name = owner->run_name;
  if (name[0] == 0 || std::strcmp(name, "Cadrel Script") == 0) {
    const char* slash = std::strrchr(owner->file_path, '/');
    name = slash != nullptr ? slash + 1 : owner->file_path;
  }
  document->set_owner_id(name);
}

// An edit window answers the window-type query with one of the edit bits and
// fills an edit object on request; the object then reads the window's
// document through it, and owns the edit object.
int bind_edit_window(sgml_object* object, void* source) {
  HWND window = static_cast<HWND>(source);
  // The type word is the answer itself (the text view's is 0x28201090), not
  // a handled mark with a value under it.
  const auto type = static_cast<uint32_t>(message::send(window, WM_GET_WINDOW_TYPE, WPARAM(0), LPARAM(0)));
  if ((type & 0x80000000u) != 0 || (type & EDIT_WINDOW_BITS) == 0) return SOURCE_NOT_BOUND;
  auto* edit = new (std::nothrow) edit_data_exchange();
  if (edit == nullptr) return ERROR_MEMORY;
  if (message::edit_get_edx(window, edit) != 0 || !edit_data_exchange::is_valid_class(edit) ||
      edit->document == nullptr || !mapped_data::is_valid_class(edit->document)) {
    // What a window that did not answer left in the block is not ours.
    edit->flags = 0;
    edit->document = nullptr;
    delete edit;
    return SOURCE_NOT_BOUND;
  }
  // The document stays the window's.
  edit->flags &= ~EDX_OWNS_DOCUMENT;
  object->edit = edit;
  object->owns_edit = true;
  return object->access->setup(edit->document, -1, -1, -1, -1);
}

}  // namespace

int sgml::copy_source_text(sgml_object* object, const char* text) {
  if (object->source_pool == nullptr) object->source_pool = new xStringPool(SOURCE_POOL_OWNER);
  else object->source_pool->reset();
  int offset = 0;
  int result = object->source_pool->append_string(text, -1, &offset);
  return result < 0 ? result : offset;
}

int sgml::sgml_set_handle(script* owner, sgml_object* object, void* source) {
  int kind = owner->get_object_type(source);
  // Not a handle of the script: an edit window fills an edit object of the
  // SGML Object's own; every other number is refused.
  if (kind < 0) return bind_edit_window(object, source);
  switch (kind) {
    case SL_HANDLE_EDIT: {
      edit_data_exchange* edit = owner->find_edx_object(source);
      if (edit == nullptr) break;
      object->edit = edit;
      object->owns_edit = false;
      return object->access->setup(edit->document, -1, -1, -1, -1);
    }
    case SL_HANDLE_MAPPED_TEXT: {
      mapped_data* document = owner->find_mapped_text_object(source);
      if (document == nullptr) break;
      return object->access->setup(document, -1, -1, -1, -1);
    }
    case SL_HANDLE_POOL: {
      xStringPool* pool = owner->find_pool_object(source);
      if (pool == nullptr) break;
      if (!pool->is_data_available() || pool->get_pool_size() <= 0) return POOL_WITHOUT_DATA;
      int offset = copy_source_text(object, pool->get_string_pointer(0));
      if (offset < 0) return offset;
      return object->access->set_string(object->source_pool->get_string_pointer(offset));
    }
    default:
      return SOURCE_NOT_BOUND;
  }
  mb::internal("sgml::sgml_set_handle", 1, kind);
  return ERROR_CONDITION;
}

int sgml::sgml_create(script* owner, sp_call_s* call) {
  // 1. The parameters, by the type of the first slot.
  int n = 0;
  int result = 0;
  void* source = nullptr;
  char* text = nullptr;
  uint32_t mode = DEFAULT_OPEN_MODE;
  int kind = -1;
  bool filled = owner->get_parameter_count(call) > 0;
  if (filled && owner->is_base_type_handle(call, 0)) {
    if ((result = owner->get_parameter(call, &n, &source)) < 0) return result;
  } else if (filled && owner->is_base_type_wstring(call, 0)) {
    return SP_ERROR_TYPE;
  } else if (filled && owner->is_base_type_astring(call, 0)) {
    wchar16* wide = nullptr;
    if ((result = owner->get_parameter_string(call, &n, &text, &wide)) < 0) return result;
    if ((result = owner->get_optional_parameter(call, &n, &mode)) < 0) return result;
  }
  if ((result = owner->get_optional_parameter(call, &n, &kind)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;

  // 2. The record and its bundle, which reports element errors.
  auto object = std::make_unique<sgml_object>();
  object->access = new sgml_access();
  object->access->element.enable_error_reporting();

  // 3. The source.
  int bound = 0;
  if (source != nullptr) {
    bound = sgml_set_handle(owner, object.get(), source);
  } else if (text != nullptr && text[0] != 0 && std::strchr(text, '\r') == nullptr && std::strchr(text, '<') == nullptr) {
    bound = object->access->set_file(text, mode);
    if (bound >= 0) name_file_owner(owner, object->access);
  } else if (text != nullptr && text[0] != 0) {
    int offset = copy_source_text(object.get(), text);
    if (offset < 0) {
      free_sgml_object(object.release());
      return offset;
    }
    bound = object->access->set_string(object->source_pool->get_string_pointer(offset));
  } else if (kind == -1) {
    object->access->set_dtd(DEFAULT_DTD_KIND);
  }
  // 4. A source that does not bind leaves nothing behind.
  if (bound < 0) {
    free_sgml_object(object.release());
    owner->set_last_error(bound);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // 5. The chosen DTD kind, then the handle.
  if (kind != -1) object->access->set_dtd(kind);
  sgml_object* made = object.get();
  if ((result = owner->register_object(made, static_cast<int>(SOT_SGML_OBJECT), 0, 0)) < 0) {
    free_sgml_object(object.release());
    return result;
  }
  object.release();
  return owner->set_return_value(call, static_cast<void*>(made));
}

int sgml::sgml_get_dtd_type(script* owner, sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = owner->get_parameter(call, &n, &handle);
  if (result < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int failure = 0;
  sgml_object* object = find_sgml_object_recorded(owner, handle, &failure);
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  dtd* vocabulary = object->access->get_dtd();
  if (vocabulary == nullptr) {
    owner->set_last_error("DTD not established");
    owner->set_last_error(ERROR_CONTEXT);
    return owner->set_return_code_value(call, ERROR_CONTEXT);
  }
  return owner->set_return_code_value(call, static_cast<int>(vocabulary->dtd_type));
}

// ---- Code layout settings ----

int sgml::sk_sgml_get_code_width(script* owner, sp_call_s* call) {
  if (owner->check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return owner->set_return_value(call, sgml_code::get_preferred_code_width());
}

int sgml::sk_sgml_get_code_indent(script* owner, sp_call_s* call) {
  if (owner->check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return owner->set_return_value(call, sgml_code::get_preferred_code_indent());
}

int sgml::sk_sgml_set_code_width(script* owner, sp_call_s* call) {
  int n = 0;
  int width = 0;
  int result = owner->get_parameter(call, &n, &width);
  if (result < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (width < 80 || width > 1024) {
    owner->set_last_error("Range must be from 80 to 1024");
    owner->set_last_error(ERROR_RANGE);
    return owner->set_return_code_value(call, ERROR_RANGE);
  }
  return owner->set_return_code_value(call, sgml_code::store_preferred_code_width(width));
}

int sgml::sk_sgml_set_code_indent(script* owner, sp_call_s* call) {
  int n = 0;
  uint32_t indent = 0;
  int result = owner->get_parameter(call, &n, &indent);
  if (result < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (indent > 24) {
    owner->set_last_error("Range must be from 0 to 24");
    owner->set_last_error(ERROR_RANGE);
    return owner->set_return_code_value(call, ERROR_RANGE);
  }
  return owner->set_return_code_value(call, sgml_code::store_preferred_code_indent(static_cast<int>(indent)));
}
