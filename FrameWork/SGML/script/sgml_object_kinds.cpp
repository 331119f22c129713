// The object kinds of the group: their description texts, the look-ups by
// handle and what the release callback frees for each.
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

struct kind_row {
  uint32_t kind;
  const char* name;
};

constexpr kind_row kind_rows[] = {
    {sgml::SOT_SGML_OBJECT, "SGML Object"},
    {sgml::SOT_DTD_OBJECT, "DTD Object"},
    {sgml::SOT_MIME_OBJECT, "MIME Object"},
    {sgml::SOT_HTML_OBJECT, "HTML Writer Object"},
    {sgml::SOT_OUTLINE_OBJECT, "Outline Object"},
    {sgml::SOT_HEADER_OBJECT, "HTML Header File Object"},
    {sgml::SOT_TABLE_OBJECT, "HTML Table Object"},
    {sgml::SOT_FIELD_OBJECT, "Field Object"},
    {sgml::SOT_RSS_OBJECT, "RSS/Atom Object"},
    {sgml::SOT_IXBRL_OBJECT, "iXBRL Object"},
    {sgml::SOT_HTML_CONTEXT_OBJECT, "HTML Context Object"},
    {sgml::SOT_PAGE_BREAK_OBJECT, "HTML Page Break Object"},
    {sgml::SOT_HTML_STYLE_OBJECT, "HTML Style Object"},
    {sgml::SOT_VTQ_OBJECT, "VTQ Object"},
    {sgml::SOT_XBRL_OBJECT, "XBRL Object"},
};

constexpr int BROKEN_PART = static_cast<int>(0x8A000006u);

}  // namespace

const char* sgml::object_kind_name(uint32_t kind) {
  for (const kind_row& row : kind_rows)
    if (row.kind == kind) return row.name;
  return nullptr;
}

int sgml::script_get_object_description(sl_dll_session_s*, int object_type, char* text) {
  if (text == nullptr) return 0;
  text[0] = 0;
  const char* name = object_kind_name(static_cast<uint32_t>(object_type));
  // The texts are far shorter than the engine's description buffer.
  if (name != nullptr) std::memcpy(text, name, std::strlen(name) + 1);
  return 0;
}

// ---- Look-ups ----

sgml_object* sgml::script_find_sgml_object(script* owner, void* handle, int* failure) {
  auto fail = [&](const char* text, int code) -> sgml_object* {
    owner->set_last_error("%s", text);
    if (failure != nullptr) *failure = code;
    return nullptr;
  };
  // Every registered object is checked before its use is counted.
  int index = owner->find_object_index(handle);
  sl_handle_s* entry = index < 0 ? nullptr : owner->handles.table.at(index);
  if (entry == nullptr || entry->type != static_cast<int32_t>(SOT_SGML_OBJECT))
    return fail("Invalid SGML Object Handle", sgml_frame::INVALID_HANDLE);
  auto* object = static_cast<sgml_object*>(handle);
  if (object->size_stamp != sgml_object::SIZE_STAMP || !sgml_access::is_valid_class(object->access))
    return fail("Invalid SGML Access Class", sgml_frame::INVALID_HANDLE);
  if (object->edit != nullptr && !edit_data_exchange::is_valid_class(object->edit))
    return fail("Invalid Edit Object Reference", BROKEN_PART);
  mapped_data* document = object->access->parse.get_mapped_data();
  if (document != nullptr && !mapped_data::is_valid_class(document))
    return fail("Invalid Mapped Text Object Reference", BROKEN_PART);
  if (object->source_pool != nullptr && !xStringPool::is_valid_class(object->source_pool))
    return fail("Invalid Pool Object Reference", BROKEN_PART);
  return static_cast<sgml_object*>(owner->find_object(handle, static_cast<int>(SOT_SGML_OBJECT)));
}

xbrl_model* sgml::script_find_xbrl_object(script* owner, void* handle, int* failure) {
  int index = owner->find_object_index(handle);
  sl_handle_s* entry = index < 0 ? nullptr : owner->handles.table.at(index);
  if (entry == nullptr || entry->type != static_cast<int32_t>(SOT_XBRL_OBJECT) ||
      !xbrl_model::is_valid_class(static_cast<xbrl_model*>(handle))) {
    owner->set_last_error("%s", "Invalid XBRL Object Handle");
    if (failure != nullptr) *failure = sgml_frame::INVALID_HANDLE;
    return nullptr;
  }
  return static_cast<xbrl_model*>(owner->find_object(handle, static_cast<int>(SOT_XBRL_OBJECT)));
}

dtd* sgml::script_find_dtd_object(script* owner, void* handle) {
  return static_cast<dtd*>(owner->find_object(handle, static_cast<int>(SOT_DTD_OBJECT)));
}

// ---- Release ----

void sgml::free_sgml_object(sgml_object* object) {
  if (object == nullptr) return;
  edit_data_exchange* made = object->owns_edit ? object->edit : nullptr;
  object->edit = nullptr;
  delete object->access;
  delete object->source_pool;
  // An edit object made for an edit window belongs to this object alone.
  delete made;
  delete object;
}

namespace {

// Handles lent out of an SGML Object (its document, its edit object, its
// DTD) go with it: once it is freed they would name freed memory.
void forget_lent_handles(script* owner, const sgml_object* object) {
  const void* lent[3] = {object->access != nullptr ? object->access->parse.get_mapped_data() : nullptr,
                         object->edit, object->access != nullptr ? object->access->get_dtd() : nullptr};
  for (int i = 0; i < owner->handles.table.count(); ++i) {
    sl_handle_s* entry = owner->handles.table.at(i);
    if (entry == nullptr || entry->object == nullptr || !(entry->flags & SL_HANDLE_NOT_OWNED)) continue;
    for (const void* held : lent)
      if (held != nullptr && entry->object == held) *entry = sl_handle_s{};
  }
}

}  // namespace

int sgml::script_object_release(sl_dll_session_s* session, int handle_index) {
  if (session == nullptr || session->owner == nullptr) return 0;
  sl_handle_s* entry = session->owner->handles.table.at(handle_index);
  if (entry == nullptr || entry->object == nullptr) return 0;
  if (entry->flags & SL_HANDLE_NOT_OWNED) return 0;
  switch (static_cast<uint32_t>(entry->type)) {
    case SOT_SGML_OBJECT:
      forget_lent_handles(session->owner, static_cast<sgml_object*>(entry->object));
      free_sgml_object(static_cast<sgml_object*>(entry->object));
      break;
    case SOT_DTD_OBJECT:
      delete static_cast<dtd*>(entry->object);
      break;
    case SOT_XBRL_OBJECT:
      delete static_cast<xbrl_model*>(entry->object);
      break;
    case SOT_FIELD_OBJECT:
      free_field_object(static_cast<sgml_field_object*>(entry->object));
      break;
    case SOT_HTML_OBJECT:
      free_html_writer_object(static_cast<html_writer_object*>(entry->object));
      break;
    case SOT_HTML_STYLE_OBJECT:
      free_html_style_object(static_cast<html_style*>(entry->object));
      break;
    case SOT_HEADER_OBJECT:
      free_html_header_object(static_cast<html_header*>(entry->object));
      break;
    case SOT_HTML_CONTEXT_OBJECT:
      free_html_context_object(static_cast<html_context_object*>(entry->object));
      break;
    case SOT_IXBRL_OBJECT:
      free_ixbrl_object(session->owner, static_cast<ixbrl_support*>(entry->object));
      break;
    case SOT_VTQ_OBJECT:
      free_vtq_object(static_cast<vtq_support*>(entry->object));
      break;
    case SOT_RSS_OBJECT:
      free_rss_object(static_cast<rss_data*>(entry->object));
      break;
    case SOT_MIME_OBJECT:
      free_mime_object(static_cast<mime_data*>(entry->object));
      break;
    case SOT_OUTLINE_OBJECT:
      free_outline_object(static_cast<html_outline*>(entry->object));
      break;
    case SOT_PAGE_BREAK_OBJECT:
      free_page_break_object(static_cast<html_page_break_object*>(entry->object));
      break;
    case SOT_TABLE_OBJECT:
      free_table_object(static_cast<html_table_object*>(entry->object));
      break;
    // The other kinds' objects come with their families.
    default:
      break;
  }
  return 0;
}
