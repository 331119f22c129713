// The edit manager's table of open documents: entries, look-ups, omnibus
// messages, the container window's caption, icon, closing and showing.
#include "FrameWork/Frame/views/edit_manager.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr char EDIT_MANAGER_TAG[16] = "edit_manager";
constexpr int FIRST_ENTRIES = 32;
constexpr UINT WM_SETICON = 0x0080;
constexpr WPARAM ICON_SMALL = 0;
constexpr uint32_t EDX_KIND_MASK = 0x3FF00000;
constexpr int TYPES_INFORMATION = 0x40000000;
constexpr int FAMILY_SCHEME = 15;
constexpr int BAD_SLOT = static_cast<int>(0xC6000002u);

em_container_seam_s container_seam{};

edit_manager* application_manager() { return static_cast<edit_manager*>(frame_module::app()->edit_manager); }

// The document's change callback: its tab's modified mark follows it.
void document_changed(mapped_data*, int count) {
  if (count < 2 && container_seam.update_tab_strip) container_seam.update_tab_strip();
}

bool holds_window(const em_entry_s& entry, HWND window, int* slot) {
  if (entry.container == window) {
    if (slot) *slot = -1;
    return true;
  }
  for (int i = 0; i < EM_VIEW_SLOTS && entry.views[i]; i++)
    if (entry.views[i] == window) {
      if (slot) *slot = i;
      return true;
    }
  return false;
}

bool same_without_case(const char* a, const char* b) {
  for (; *a && *b; a++, b++) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}

}  // namespace

edit_manager::edit_manager()
    : class_size(EDIT_MANAGER_SIZE),
      class_tag{},
      frame_record(nullptr),
      entry_count(0),
      entry_capacity(0),
      entries(nullptr),
      default_icon(nullptr),
      required_edx_types(0),
      untitled_counter(0) {
  std::memcpy(class_tag, EDIT_MANAGER_TAG, sizeof class_tag);
}

edit_manager::~edit_manager() {
  for (int i = 0; i < entry_count; i++)
    if (entries[i].flags & EM_IN_USE) delete entries[i].data;
  entry_memory.release();
  entries = nullptr;
  *static_cast<volatile uint32_t*>(&class_size) = 0;
  *static_cast<volatile char*>(&class_tag[0]) = 0;
}

int edit_manager::init() {
  int result = entry_memory.alloc(sizeof(em_entry_s), "em", "edit_manager", FIRST_ENTRIES);
  if (result < 0) return result;
  entries = static_cast<em_entry_s*>(entry_memory.get_pointer());
  entry_capacity = static_cast<uint32_t>(entry_memory.acd.allocated);
  return 0;
}

int edit_manager::is_valid_class(const edit_manager* object) {
  if (object == nullptr || object->class_size != EDIT_MANAGER_SIZE) return 0;
  return std::memcmp(object->class_tag, EDIT_MANAGER_TAG, sizeof object->class_tag) == 0 ? 1 : 0;
}

em_container_seam_s edit_manager::set_container_seam(const em_container_seam_s& seam) {
  const em_container_seam_s replaced = container_seam;
  container_seam = seam;
  return replaced;
}

void edit_manager::update_tab_strip() {
  if (container_seam.update_tab_strip) container_seam.update_tab_strip();
}

bool edit_manager::has_table(const char* name) {
  if (entries != nullptr) return true;
  mb::internal(name, 1, -1);
  return false;
}

em_entry_s* edit_manager::checked_entry(int index, const char* name, bool report) {
  if (entries == nullptr) {
    if (report) mb::internal(name, 1, -1);
    return nullptr;
  }
  if (index < 0 || index >= entry_count) {
    if (report) mb::internal(name, 2, index);
    return nullptr;
  }
  return &entries[index];
}

// ---- The active view ----

HWND edit_manager::get_active_view_handle() {
  const auto* frame = static_cast<frame_window_s*>(frame_module::app()->frame);
  if (frame == nullptr || frame->active_view == nullptr || frame->active_view == frame->placeholder_view) return nullptr;
  return frame->active_view;
}

em_entry_s* edit_manager::get_active_entry() {
  HWND active = get_active_view_handle();
  if (active == nullptr || entries == nullptr) return nullptr;
  for (int i = 0; i < entry_count; i++)
    if ((entries[i].flags & EM_IN_USE) && holds_window(entries[i], active, nullptr)) return &entries[i];
  return nullptr;
}

mapped_data* edit_manager::get_active_mapped_data() {
  em_entry_s* entry = get_active_entry();
  return entry ? entry->data : nullptr;
}

int edit_manager::get_active_edx(edit_data_exchange* exchange, int types, int quiet) {
  if (frame_record == nullptr && frame_module::app()->frame == nullptr) {
    mb::internal("edit_manager::get_active_edx", 1, -1);
    return ERROR_CONDITION;
  }
  HWND active = get_active_view_handle();
  if (active == nullptr) {
    if (!quiet) mb::ok(frame_module::instance(), 1111);
    return ERROR_SOFT;
  }
  return get_edx(active, exchange, types, quiet);
}

int edit_manager::get_edx(int index, edit_data_exchange* exchange, int types, int quiet) {
  em_entry_s* entry = checked_entry(index, "edit_manager::get_edx");
  if (entry == nullptr) return ERROR_CONDITION;
  return get_edx(entry->views[0], exchange, types, quiet);
}

int edit_manager::get_edx(HWND window, edit_data_exchange* exchange, int types, int quiet) {
  if (message::edit_get_edx(window, exchange) < 0) {
    if (!quiet) mb::internal("edit_manager::get_edx", 1, -1);
    return ERROR_SOFT;
  }
  const uint32_t wanted = types == -1 ? required_edx_types : static_cast<uint32_t>(types);
  // The answering view leaves its kind in the exchange's first caller word.
  const uint32_t kind = static_cast<uint32_t>(exchange->caller_word_1) & EDX_KIND_MASK;
  if (wanted == 0 || (wanted & kind) != 0) return 0;
  if (!quiet) mb::ok(frame_module::instance(), 1112, types < TYPES_INFORMATION ? "Edit" : "Information");
  return ERROR_SOFT;
}

int edit_manager::set_edx(int index) {
  em_entry_s* entry = checked_entry(index, "edit_manager::set_edx");
  if (entry == nullptr) return ERROR_CONDITION;
  for (int i = 0; i < EM_VIEW_SLOTS; i++)
    if (entry->views[i])
      win::SendMessageA(entry->views[i], WM_VIEW_SET_DOCUMENT, 0, reinterpret_cast<LPARAM>(entry->data));
  return 0;
}

// ---- Omnibus messages ----

int edit_manager::omnibus(int index, UINT message, WPARAM wparam, LPARAM lparam, bool post) {
  em_entry_s* entry = checked_entry(index, "edit_manager::find_entry");
  if (entry == nullptr) return ERROR_CONDITION;
  for (int i = 0; i < EM_VIEW_SLOTS; i++) {
    if (!entry->views[i]) continue;
    if (post)
      win::PostMessageA(entry->views[i], message, wparam, lparam);
    else
      win::SendMessageA(entry->views[i], message, wparam, lparam);
  }
  return 0;
}

int edit_manager::omnibus_found(int found, UINT message, WPARAM wparam, LPARAM lparam, bool post) {
  return found < 0 ? found : omnibus(found, message, wparam, lparam, post);
}

int edit_manager::send_omnibus_message(int index, UINT message, WPARAM wparam, LPARAM lparam) {
  return omnibus(index, message, wparam, lparam, false);
}

// The window and document forms: the look-up's failure, or the entry's views.
int edit_manager::send_omnibus_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return omnibus_found(find_entry(window, nullptr), message, wparam, lparam, false);
}

int edit_manager::send_omnibus_message(mapped_data* document, UINT message, WPARAM wparam, LPARAM lparam) {
  return omnibus_found(find_entry(static_cast<const mapped_data*>(document)), message, wparam, lparam, false);
}

int edit_manager::post_omnibus_message(int index, UINT message, WPARAM wparam, LPARAM lparam) {
  return omnibus(index, message, wparam, lparam, true);
}

int edit_manager::post_omnibus_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return omnibus_found(find_entry(window, nullptr), message, wparam, lparam, true);
}

int edit_manager::post_omnibus_message(mapped_data* document, UINT message, WPARAM wparam, LPARAM lparam) {
  return omnibus_found(find_entry(static_cast<const mapped_data*>(document)), message, wparam, lparam, true);
}

// ---- Entries ----

int edit_manager::new_entry(int* index) {
  if (!has_table("edit_manager::new_entry")) return ERROR_CONDITION;
  int slot = 0;
  while (slot < entry_count && (entries[slot].flags & EM_IN_USE)) slot++;
  if (slot == entry_count && static_cast<uint32_t>(entry_count) >= entry_capacity) {
    if (entry_memory.realloc(FIRST_ENTRIES) < 0) {
      mb::memory("edit_manager::new_entry", 2);
      return ERROR_MEMORY;
    }
    entries = static_cast<em_entry_s*>(entry_memory.get_pointer());
    entry_capacity = static_cast<uint32_t>(entry_memory.acd.allocated);
  }
  auto* document = new (std::nothrow) mapped_data();
  if (document == nullptr) {
    mb::memory("edit_manager::new_entry", 2);
    return ERROR_MEMORY;
  }
  document->change_notice_hook = document_changed;
  em_entry_s& entry = entries[slot];
  std::memset(&entry, 0, sizeof entry);
  entry.flags = EM_IN_USE | EM_MADE_BY_MANAGER;
  entry.data = document;
  if (slot == entry_count) entry_count++;
  if (index) *index = slot;
  return 0;
}

int edit_manager::delete_entry(int index) {
  em_entry_s* entry = checked_entry(index, "edit_manager::delete_entry");
  if (entry == nullptr) return ERROR_CONDITION;
  if (!(entry->flags & EM_IN_USE)) {
    mb::internal("edit_manager::delete_entry", 3, index);
    return ERROR_CONDITION;
  }
  delete entry->data;
  std::memset(entry, 0, sizeof *entry);
  return 0;
}

em_entry_s* edit_manager::get_entry(int index, int quiet) {
  return checked_entry(index, "edit_manager::get_entry", quiet == 0);
}

HWND edit_manager::get_container_handle(HWND window) {
  int index = find_entry(window, nullptr);
  return index < 0 ? nullptr : entries[index].container;
}

HWND edit_manager::get_container_handle(int index) {
  em_entry_s* entry = checked_entry(index, "edit_manager::get_container_handle");
  return entry ? entry->container : nullptr;
}

mapped_data* edit_manager::get_mapped_data(int index) {
  em_entry_s* entry = checked_entry(index, "edit_manager::get_mapped_data");
  return entry ? entry->data : nullptr;
}

HWND edit_manager::get_view_handle(int index, int slot) {
  em_entry_s* entry = checked_entry(index, "edit_manager::get_view_handle");
  if (entry == nullptr) return nullptr;
  if (slot < 0 || slot >= EM_VIEW_SLOTS) {
    mb::internal("edit_manager::get_view_handle", 3, slot);
    return nullptr;
  }
  return entry->views[slot];
}

int edit_manager::is_valid_view(int index, int slot) {
  em_entry_s* entry = checked_entry(index, "edit_manager::is_valid_view", false);
  if (entry == nullptr || entry->container == nullptr || slot < 0 || slot >= EM_VIEW_SLOTS) return 0;
  return entry->views[slot] != nullptr ? 1 : 0;
}

int edit_manager::get_view_count(int index) {
  em_entry_s* entry = checked_entry(index, "edit_manager::get_view_count", false);
  if (entry == nullptr) return ERROR_EOD;
  int count = 0;
  while (count < EM_VIEW_SLOTS && entry->views[count]) count++;
  return count;
}

// ---- Look-ups ----

int edit_manager::find_entry(HWND window, int* slot) {
  if (slot) *slot = -1;
  if (!has_table("edit_manager::find_entry")) return ERROR_CONDITION;
  if (window == nullptr) return ERROR_SOFT;
  for (int i = 0; i < entry_count; i++)
    if ((entries[i].flags & EM_IN_USE) && holds_window(entries[i], window, slot)) return i;
  return ERROR_SOFT;
}

int edit_manager::find_entry(const char* file_name) {
  if (!has_table("edit_manager::find_entry")) return ERROR_CONDITION;
  if (file_name == nullptr) return ERROR_SOFT;
  for (int i = 0; i < entry_count; i++) {
    if (!(entries[i].flags & EM_IN_USE) || entries[i].data == nullptr) continue;
    if (std::strcmp(entries[i].data->get_filename(), file_name) == 0) return i;
  }
  return ERROR_SOFT;
}

int edit_manager::find_entry(const mapped_data* document) {
  if (!has_table("edit_manager::find_entry")) return ERROR_CONDITION;
  if (document == nullptr) return ERROR_SOFT;
  for (int i = 0; i < entry_count; i++)
    if ((entries[i].flags & EM_IN_USE) && entries[i].data == document) return i;
  return ERROR_SOFT;
}

int edit_manager::find_entry_by_alias(const char* alias) {
  if (!has_table("edit_manager::find_entry_by_alias")) return ERROR_CONDITION;
  if (alias == nullptr) return ERROR_SOFT;
  for (int i = 0; i < entry_count; i++) {
    if (!(entries[i].flags & EM_IN_USE) || entries[i].data == nullptr) continue;
    if (same_without_case(entries[i].data->title, alias)) return i;
  }
  return ERROR_SOFT;
}

int edit_manager::find_view(int index, const char* title) {
  em_entry_s* entry = checked_entry(index, "edit_manager::find_view", false);
  if (entry == nullptr) return ERROR_EOD;
  if (title == nullptr) return ERROR_SOFT;
  for (int i = 0; i < EM_VIEW_SLOTS && entry->views[i]; i++) {
    char text[1024] = {};
    win::GetWindowTextA(entry->views[i], text, sizeof text);
    if (std::strcmp(text, title) == 0) return i;
  }
  return ERROR_SOFT;
}

int edit_manager::find_untitled_entry(int first) {
  if (!has_table("edit_manager::find_entry")) return ERROR_CONDITION;
  for (int i = first < 0 ? 0 : first; i < entry_count; i++) {
    const em_entry_s& entry = entries[i];
    if ((entry.flags & (EM_IN_USE | EM_NOT_COUNTED)) != EM_IN_USE || entry.data == nullptr) continue;
    if (entry.data->is_untitled()) return i;
  }
  return ERROR_SOFT;
}

int edit_manager::get_untitled_window_number() {
  if (find_untitled_entry(0) < 0) {
    untitled_counter = 0;
    return 1;
  }
  return static_cast<int>(untitled_counter++) + 2;
}

// ---- The container window ----

int edit_manager::sync_mdi_container_data(int index) {
  em_entry_s* entry = checked_entry(index, "edit_manager::sync_mdi_container_data");
  return entry ? sync_mdi_container_data(entry) : ERROR_CONDITION;
}

int edit_manager::sync_mdi_container_data(em_entry_s* entry) {
  if (entry == nullptr || container_seam.get_views == nullptr) return ERROR_CONDITION;
  HWND views[EM_VIEW_SLOTS] = {};
  int result = container_seam.get_views(entry->container, views);
  if (result < 0) return ERROR_CONDITION;
  std::memcpy(entry->views, views, sizeof views);
  return 0;
}

std::string edit_manager::build_caption(const em_entry_s& entry) {
  const mapped_data* document = entry.data;
  char text[4096 + 64];
  // 1. A document without a file name shows its number.
  if (document == nullptr || document->is_untitled()) {
    std::snprintf(text, sizeof text, "Untitled: %d", entry.untitled);
    return text;
  }
  const char* name = document->get_filename();
  std::string caption;
  // 2. A URL shows its authority and path.
  const int scheme = file::get_uri_scheme(name, nullptr);
  if (scheme > 0 && scheme != FAMILY_SCHEME) {
    uri_components_s parts{};
    file::get_uri_components(name, &parts);
    caption = parts.authority;
    if (!caption.empty()) caption += "/";
    if (parts.path[0] != 0) {
      caption += parts.path;
    } else {
      char extension[64] = {};
      file_types::get_format_file_extension(document->file_type, extension);
      caption += "(default";
      caption += extension;
      caption += ")";
    }
  } else {
    file::get_filename(name, text, sizeof text);
    caption = text;
  }
  // 3. Read-only documents say so when the frame asks for it.
  const auto* frame = frame_record ? frame_record : static_cast<frame_window_s*>(frame_module::app()->frame);
  if (frame && (frame->flags & FW_READ_ONLY_CAPTION) && (document->state & MD_STATE_READ_ONLY))
    caption += " (read only)";
  return caption;
}

int edit_manager::set_caption(int index, const char* text) {
  em_entry_s* entry = checked_entry(index, "edit_manager::set_caption");
  return entry ? set_caption(entry, text) : ERROR_CONDITION;
}

int edit_manager::set_caption(em_entry_s* entry, const char* text) {
  if (entry == nullptr) return ERROR_CONDITION;
  int result = 0;
  if (text != nullptr) {
    result = container_seam.set_caption ? container_seam.set_caption(entry->container, text) : ERROR_CONDITION;
    if (result < 0) result = ERROR_CONDITION;
  } else {
    // 4. The caption goes to the window as wide text.
    std::string caption = build_caption(*entry);
    std::u16string wide(caption.size() + 2, u'\0');
    unicode::utf_8_to_unicode(caption.c_str(), wide.data(), static_cast<int>(wide.size()));
    win::SetWindowTextW(entry->container, wide.c_str());
  }
  update_tab_strip();
  return result;
}

int edit_manager::set_icon(int index, HICON icon) {
  em_entry_s* entry = checked_entry(index, "edit_manager::set_icon");
  return entry ? set_icon(entry, icon) : ERROR_CONDITION;
}

int edit_manager::set_icon(em_entry_s* entry, HICON icon) {
  if (entry == nullptr) return ERROR_CONDITION;
  win::SendMessageA(entry->container, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon ? icon : default_icon));
  update_tab_strip();
  return 0;
}

int edit_manager::window_close(int index, int flag) {
  em_entry_s* entry = checked_entry(index, "edit_manager::window_close");
  if (entry == nullptr) return ERROR_CONDITION;
  return static_cast<int>(win::SendMessageA(entry->container, flag ? WM_MDI_CLOSE_FORCE : win::WM_CLOSE, 0, 0));
}

int edit_manager::window_post_close(int index, int flag) {
  em_entry_s* entry = checked_entry(index, "edit_manager::window_post_close");
  if (entry == nullptr) return ERROR_CONDITION;
  return win::PostMessageA(entry->container, flag ? WM_MDI_CLOSE_FORCE : win::WM_CLOSE, 0, 0) ? 0 : ERROR_WINDOWS_API;
}

int edit_manager::show_view(int index, int slot, int focus) {
  em_entry_s* entry = checked_entry(index, "edit_manager::show_view");
  if (entry == nullptr) return ERROR_CONDITION;
  if (entry->container == nullptr) return ERROR_SOFT;
  win::SendMessageA(frame_module::app()->hwMDIClient, win::WM_MDIACTIVATE, reinterpret_cast<WPARAM>(entry->container), 0);
  if (slot == -1) return 0;
  if (slot < 0 || slot >= EM_VIEW_SLOTS) {
    mb::internal("edit_manager::show_view", 3, slot);
    return BAD_SLOT;
  }
  HWND view = entry->views[slot];
  if (view != nullptr) {
    win::SendMessageA(view, WM_MDI_SHOW_VIEW_QUIET, 0, reinterpret_cast<LPARAM>(view));
    if (focus) win::SetFocus(view);
  }
  return 0;
}

// ---- Counts and texts ----

int edit_manager::get_open_entry_count() {
  int count = 0;
  for (int i = 0; i < entry_count; i++)
    if ((entries[i].flags & EM_IN_USE) && entries[i].data) count++;
  return count;
}

int edit_manager::get_modified_entry_count() {
  int count = 0;
  for (int i = 0; i < entry_count; i++)
    if ((entries[i].flags & EM_IN_USE) && entries[i].data && entries[i].data->edits_since_save != 0) count++;
  return count;
}

int edit_manager::get_window_type_count(uint32_t window_type) {
  if (entries == nullptr) {
    mb::internal("edit_manager::get_window_type_count", 1, -1);
    return ERROR_CONDITION;
  }
  int count = 0;
  for (int i = 0; i < entry_count; i++) {
    if (!(entries[i].flags & EM_IN_USE) || entries[i].container == nullptr) continue;
    if (static_cast<uint32_t>(win::SendMessageA(entries[i].container, WM_GET_WINDOW_TYPE, 0, 0)) == window_type) count++;
  }
  return count;
}

int edit_manager::is_edit_window_open() {
  edit_manager* manager = application_manager();
  if (!is_valid_class(manager) || manager->entries == nullptr) return 0;
  for (int i = 0; i < manager->entry_count; i++) {
    const em_entry_s& entry = manager->entries[i];
    if ((entry.flags & EM_IN_USE) && !(entry.flags & EM_NOT_COUNTED) && entry.container) return 1;
  }
  return 0;
}

int edit_manager::get_view_type_description(int view_type, char* out) {
  static const struct {
    int type;
    const char* text;
  } descriptions[] = {
      {0, "None"},         {1, "DataView"},       {2, "ImageView"},          {3, "InfoView"},    {4, "ObjectView"},
      {5, "PageView"},     {6, "Project"},        {7, "TextView"},           {9, "PDF View"},    {11, "XBRL View"},
      {12, "Section 16"},  {13, "EDGAR XFDL"},    {14, "Form 13H"},          {15, "Form D"},     {16, "Form N-MFP"},
      {17, "EDGAR XML"},   {19, "Form 13F"},      {21, "Form MA"},           {31, "Section 16 Complete"},
      {34, "Form 144"},
  };
  if (out == nullptr) return 0;
  out[0] = 0;
  for (const auto& d : descriptions)
    if (d.type == view_type) std::strcpy(out, d.text);
  return 0;
}
