// The cloud browser's file operations on the grid's selection: copy path,
// delete (to the Trash or for good), properties, rename, new folder and
// paste, each with its small page, done through the file and folder
// services and ending in a reloaded or patched grid.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "FrameWork/Dialog/controls/browse_cloud_pages.h"
#include "FrameWork/Dialog/controls/browse_detail.h"
#include "FrameWork/Dialog/controls/result_list.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Dialog/grid/grid_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/shell_drop.h"
#include "Platform/win/window.h"

using namespace win;
using namespace browse_detail;

namespace {

constexpr int INNER = 0x1, DELETED = 0x2;
constexpr int REFUSED = ERROR_CANCEL;
constexpr int LOCATION_LIMIT = 128, ITEM_NAME_LIMIT = 64;
constexpr uint32_t PROGRESS_FLAGS = 256;

std::string binary_size(uint64_t size) {
  char text[64] = {};
  xString::int_to_binary_units(size, text, xString::ITBU_USE_10THS | xString::ITBU_CASE_UPPER);
  return text;
}

std::string windows_error_text(int code) {
  char text[support::WINDOWS_ERROR_TEXT_SIZE] = {};
  support::translate_windows_error(code, text, 1);
  return text;
}

bool name_exists(const std::string& path) {
  uint32_t attributes = 0;
  return file::get_file_attributes(path.c_str(), &attributes) >= 0;
}

// The type line of one file: its extension's description, else "EXT File
// Type", else "Unknown Type".
std::string type_of_file(const std::string& name) {
  char extension[vfc_browse_page::PATH_SIZE] = {};
  file::get_extension(name.c_str(), extension, sizeof extension);
  if (!extension[0] || std::strcmp(extension, ".") == 0) return "Unknown Type";
  char description[1024] = {};
  if (file_types::get_extension_description(extension, description) >= 0 && description[0]) return description;
  std::string upper = extension[0] == '.' ? extension + 1 : extension;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper + " File Type";
}

std::string counts_text(int files, int folders) {
  std::string file_part = files == 1 ? "One file" : files > 1 ? with_commas(files) + " files" : "";
  std::string folder_part = folders == 1 ? "one folder" : folders > 1 ? with_commas(folders) + " folders" : "";
  if (file_part.empty() && !folder_part.empty()) folder_part[0] = static_cast<char>(std::toupper(folder_part[0]));
  if (!file_part.empty() && !folder_part.empty()) return file_part + ", " + folder_part;
  return file_part.empty() ? folder_part : file_part;
}

// One small page of an operation over the browser. The page lives as long
// as this object, so that its answers can be read after the run.
class small_dialog {
 public:
  small_dialog(dialog_page* page, const char* template_name, HWND parent, const char* caption = nullptr,
               int mode = ::dialog::MODAL) {
    page->module = dialog_templates::module();
    std::snprintf(page->template_name, sizeof page->template_name, "%s", template_name);
    d_.mode = mode;
    d_.pages[0] = page;
    if (mode == ::dialog::PROPERTY_SHEET) d_.page_count = 1;
    d_.parent = parent;
    if (caption) std::snprintf(d_.caption, sizeof d_.caption, "%s", caption);
  }
  int open() { return d_.open(); }

 private:
  ::dialog d_;
};

}  // namespace

// ---- Gathering ----

int vfc_gathered::gather(vfc_browse_page* page, bool contents) {
  std::vector<int> rows;
  page->selected_rows(&rows);
  list = std::make_unique<folder>();
  location = page->full_path();
  std::snprintf(list->base_path, sizeof list->base_path, "%s", location.c_str());
  selected_rows = static_cast<int>(rows.size());
  first_entry = -1;
  int selected_files = 0, selected_folders = 0;
  meter = std::make_unique<progress>();
  meter->set_flags(meter->get_flags() | PROGRESS_FLAGS);
  meter->create("Searching for files...", 500, nullptr, nullptr);
  meter->set_message("Gathering select information...");
  for (int row : rows) {
    const int number = page->row_entry(row);
    const folder_file_s* entry = number >= 0 ? page->listing->entry(number) : nullptr;
    if (!entry || !entry->name || std::strcmp(entry->name, ".") == 0 || std::strcmp(entry->name, "..") == 0) continue;
    if (first_entry < 0) first_entry = number;
    const std::string full = location + entry->name;
    int result = 0;
    if (entry->attributes & ATTRIBUTE_DIRECTORY) {
      ++selected_folders;
      result = list->append_to_list(full.c_str(), -1,
                                    FOLDER_LOAD_MATCH_FOLDERS | FOLDER_LOAD_NO_FOLDER_NAV | FOLDER_LOAD_FOLDER_NAMES, 0);
      if (contents && result >= 0) {
        const int before = list->count();
        result = list->append_to_list((full + "/*.*").c_str(), -1,
                                      FOLDER_LOAD_RECURSE | FOLDER_LOAD_NO_FOLDER_NAV | FOLDER_LOAD_FOLDER_NAMES, 0);
        for (int i = before; i < list->count(); ++i) list->entry(i)->status |= INNER;
      }
    } else {
      ++selected_files;
      result = list->append_to_list(full.c_str(), -1, FOLDER_LOAD_NO_FOLDER_NAV, 0);
    }
    if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
  }
  if (selected_rows == 1) kind = selected_folders == 1 ? 2 : 1;
  else kind = selected_folders == 0 ? 1 : 0;
  return 0;
}

int vfc_gathered::gather_some(vfc_browse_page* page) {
  const int result = gather(page, true);
  if (result < 0) return result;
  if (list->count() == 0) {
    mb::ok(strings(), 5110);
    return REFUSED;
  }
  count_up();
  return 0;
}

void vfc_gathered::count_up() {
  files = folders = read_only = hidden = hidden_folders = 0;
  total_size = 0;
  for (int i = 0; list && i < list->count(); ++i) {
    const folder_file_s* entry = list->entry(i);
    if (entry->attributes & ATTRIBUTE_DIRECTORY) {
      ++folders;
      if (entry->attributes & ATTRIBUTE_HIDDEN) ++hidden_folders;
    } else {
      ++files;
      total_size += (uint64_t{entry->size_high} << 32) | entry->size_low;
      if (entry->attributes & ATTRIBUTE_READ_ONLY) ++read_only;
      if (entry->attributes & ATTRIBUTE_HIDDEN) ++hidden;
    }
  }
}

std::string vfc_gathered::full_name(int index) const {
  char out[vfc_browse_page::PATH_SIZE] = {};
  list->get_qualified_filename(index, out);
  return out;
}

std::string vfc_gathered::common_type() const {
  std::string common;
  for (int i = 0; i < list->count(); ++i) {
    const folder_file_s* entry = list->entry(i);
    if (entry->attributes & ATTRIBUTE_DIRECTORY) continue;
    const std::string type = type_of_file(entry->name);
    if (common.empty()) common = type;
    else if (common != type) return "Multiple Types";
  }
  return common.empty() ? "Multiple Types" : common;
}

// ---- Copy path ----

int vfc_browse_page::copy_path() {
  vfc_gathered gathered;
  int result = gathered.gather(this, false);
  if (result < 0) return result;
  if (gathered.list->count() != 1) {
    mb::ok(strings(), 5117);
    return REFUSED;
  }
  const folder_file_s* entry = gathered.list->entry(0);
  if (!entry->name[0]) {
    mb::ok(strings(), 5114);
    return REFUSED;
  }
  const std::string quoted = "\"" + gathered.full_name(0) + "\"";
  std::vector<char16_t> wide(quoted.size() * 2 + 2, 0);
  unicode::utf_8_to_unicode(quoted.c_str(), wide.data(), static_cast<int>(wide.size()));
  clipboard board;
  result = board.create_new(hw_page);
  if (result < 0) return result;
  result = board.post_unicode(wide.data());
  board.close();
  return result < 0 ? result : 0;
}

// ---- Delete ----

int vfc_delete_page::load() {
  char question[1024];
  std::snprintf(question, sizeof question, recycle ? "Send %s to the recycle bin?" : "Permanently delete %s?",
                question_text.c_str());
  SetDlgItemTextA(hw_page, 202, question);
  ctrl_bold_font(202);
  bitmap = static_cast<HBITMAP>(
      LoadImageA(dialog_templates::module(), recycle ? "VFC_RECYCLE" : "VFC_DELETE", IMAGE_BITMAP, 0, 0, 0));
  if (bitmap) SendDlgItemMessageA(hw_page, 201, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  SetDlgItemTextA(hw_page, 203, type_text.c_str());
  SetDlgItemTextA(hw_page, 204, location.c_str());
  SetDlgItemTextA(hw_page, 205, size_text.c_str());
  SetDlgItemTextA(hw_page, 206, counts.c_str());
  if (!has_read_only) ctrl_disable(207);
  if (!has_hidden) ctrl_disable(208);
  return 1;
}

int vfc_delete_page::validate() {
  delete_read_only = bc_get(207) == BST_CHECKED;
  delete_hidden = bc_get(208) == BST_CHECKED;
  return 0;
}

vfc_delete_page::~vfc_delete_page() {
  if (bitmap) DeleteObject(bitmap);
}

int vfc_browse_page::delete_files() {
  // 1.
  if (file::does_volume_support_writing(full_path().c_str()) <= 0) {
    mb::ok(strings(), 5112, "delete file(s)");
    return REFUSED;
  }
  // 2.
  vfc_gathered gathered;
  int result = gathered.gather_some(this);
  if (result < 0) return result;
  // 3.
  auto* page = new vfc_delete_page;
  const folder_file_s* first = listing->entry(gathered.first_entry);
  const std::string first_name = first ? first->name : "";
  char caption[512] = {};
  switch (gathered.kind) {
    case 2:
      std::snprintf(caption, sizeof caption, "Delete \"%s\" and Its Contents", first_name.c_str());
      page->question_text = "folder \"" + first_name + "\" and its contents";
      break;
    case 1:
      if (gathered.selected_rows == 1) {
        std::snprintf(caption, sizeof caption, "Delete \"%s\"", first_name.c_str());
        page->question_text = "\"" + first_name + "\"";
        page->type_text = type_of_file(first_name);
      } else {
        std::snprintf(caption, sizeof caption, "Delete %d Files", gathered.selected_rows);
        page->question_text = with_commas(gathered.selected_rows) + " items";
        page->type_text = gathered.common_type();
      }
      break;
    case 0:
      std::snprintf(caption, sizeof caption, "Delete %d Items", gathered.selected_rows);
      page->question_text = with_commas(gathered.selected_rows) + " items";
      page->type_text = "Multiple Types";
      break;
    default:
      delete page;
      mb::internal("vfc_browse_page::delete_files", 1, -1);
      return ERROR_CONDITION;
  }
  char location_text[LOCATION_LIMIT + 8] = {};
  xString::trail_off(gathered.location.c_str(), location_text, LOCATION_LIMIT);
  page->location = location_text;
  if (page->location.empty() || page->location.back() != '/') page->location += '/';
  page->recycle = file::does_volume_support_recycling(full_path().c_str()) > 0;
  page->size_text = binary_size(gathered.total_size);
  if (gathered.list->count() > 1) page->counts = counts_text(gathered.files, gathered.folders);
  page->has_read_only = gathered.read_only > 0;
  page->has_hidden = gathered.hidden + gathered.hidden_folders > 0;
  const bool recycle = page->recycle;
  bool delete_read_only = false, delete_hidden = false;
  {
    small_dialog run(page, "VFCDelete01Dlg", hw_page, caption);
    result = run.open();
    delete_read_only = page->delete_read_only;
    delete_hidden = page->delete_hidden;
  }
  if (result < 0) return result == ERROR_CANCEL ? 0 : result;
  // 5. The entries go from last to first, so that what a folder holds goes
  // before the folder: the names are put in folder-first order first.
  folder& list = *gathered.list;
  std::vector<int> order(static_cast<size_t>(list.count()));
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&list](int a, int b) {
    return std::strcmp(list.entry(a)->name, list.entry(b)->name) < 0;
  });
  progress meter;
  meter.set_flags(meter.get_flags() | PROGRESS_FLAGS);
  meter.create(recycle ? "Moving Files to Recycle Bin..." : "Delete Files...", 500, nullptr, nullptr);
  class log messages;
  int processed = 0, last_error = 0;
  size_t reached = order.size();
  bool cancelled = false;
  for (size_t k = order.size(); k-- > 0;) {
    folder_file_s* entry = list.entry(order[k]);
    const std::string full = gathered.full_name(order[k]);
    char short_name[ITEM_NAME_LIMIT + 8] = {};
    xString::trail_off(entry->name, short_name, ITEM_NAME_LIMIT);
    meter.set_message("Item %d of %d", static_cast<int>(order.size() - k), static_cast<int>(order.size()));
    meter.set_submessage("%s", short_name);
    if (meter.update(static_cast<int>(order.size() - k), static_cast<int>(order.size())) == ERROR_CANCEL) {
      cancelled = true;
      reached = k + 1;
      break;
    }
    reached = k;
    if (recycle && (entry->status & INNER)) continue;
    if (entry->attributes & ATTRIBUTE_READ_ONLY) {
      if (!delete_read_only) continue;
      file::set_file_attributes(full.c_str(), entry->attributes & ~ATTRIBUTE_READ_ONLY);
    }
    // Hidden entries go only when asked for (the box reads "Delete Hidden").
    if ((entry->attributes & ATTRIBUTE_HIDDEN) && !delete_hidden) continue;
    ++processed;
    int done = 0;
    if (recycle) done = file::delete_file_recycle(full.c_str());
    else if (entry->attributes & ATTRIBUTE_DIRECTORY) done = file::delete_directory(full.c_str());
    else done = file::delete_file(full.c_str());
    if (done < 0) {
      last_error = done;
      char at[vfc_browse_page::PATH_SIZE] = {};
      file::get_path(full.c_str(), at, sizeof at);
      char base[vfc_browse_page::PATH_SIZE] = {};
      file::get_filename(full.c_str(), base, sizeof base);
      messages.add_message(LOG_ERROR, "Error: \"%s\" at \"%s\": %s", base, at, windows_error_text(done).c_str());
    } else {
      entry->status |= DELETED;
      messages.add_message(LOG_INFO, recycle ? "Recycled: \"%s\"" : "Deleted: \"%s\"", entry->name);
    }
  }
  meter.destroy();
  // 6.
  if (cancelled) {
    mb::ok(strings(), 5113, "Delete");
    messages.add_message(LOG_WARNING, "* * * Delete Cancelled * * *");
    for (size_t k = reached; k-- > 0;) messages.add_message(LOG_WARNING, "\"%s\" not deleted", list.entry(order[k])->name);
  }
  // 7. Rows of what went are removed, from the bottom up.
  dc_ctrl::set_row_selection(hw_page, ID_FILES, -1);
  std::vector<int> gone;
  for (int i = 0; i < list.count(); ++i) {
    const folder_file_s* entry = list.entry(i);
    if (!(entry->status & DELETED) || (entry->status & INNER)) continue;
    const int found = listing->find_entry_exact(entry->name, 0);
    if (found >= 0) gone.push_back(static_cast<int>(listing->entry(found)->owner_1));
  }
  std::sort(gone.rbegin(), gone.rend());
  for (int row : gone) dc_ctrl::delete_row(hw_page, ID_FILES, row);
  dc_ctrl::set_position(hw_page, ID_FILES, 0, 0);
  if (mode != BROWSE_EXPLORE) cb_set_edit_text(ID_NAME, "");
  if (messages.get_message_count(0) > 0) {
    if (processed == 1 && (last_error & 0xFFFF) == SHARING_VIOLATION)
      file::report_open_file_error(gathered.full_name(order.empty() ? 0 : order[0]).c_str(), last_error);
    else
      result_list::display_list(&messages, "Messages While Deleting Items", RL_COLOR_BY_TYPE, nullptr);
  }
  return 0;
}

// ---- Properties ----

int vfc_props_page::load() {
  SetDlgItemTextA(hw_page, 203, counts.c_str());
  tc_set_utf(202, name.c_str());
  SetDlgItemTextA(hw_page, 204, type_text.c_str());
  SetDlgItemTextA(hw_page, 205, location.c_str());
  SetDlgItemTextA(hw_page, 206, size_text.c_str());
  SetDlgItemTextA(hw_page, 207, attributes.c_str());
  bc_set(208, start_read_only);
  bc_set(209, start_hidden);
  if (folder_page) bc_set(210, start_hidden_folder ? BST_CHECKED : BST_UNCHECKED);
  if (!supports_read_only) ctrl_disable(208);
  if (!supports_hidden) {
    ctrl_disable(209);
    if (folder_page) ctrl_disable(210);
  }
  return 1;
}

int vfc_props_page::next_state(int state, int started) {
  if (started == BST_INDETERMINATE) return state == BST_UNCHECKED ? BST_CHECKED : state == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED;
  return state == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
}

int vfc_props_page::action() {
  if (c_id == 208) bc_set(208, next_state(bc_get(208), start_read_only));
  if (c_id == 209) bc_set(209, next_state(bc_get(209), start_hidden));
  return 0;
}

int vfc_props_page::validate() {
  read_only = bc_get(208);
  hidden = bc_get(209);
  hidden_folder = folder_page && bc_get(210) == BST_CHECKED;
  return 0;
}

namespace {

int tri_state(int count, int of) { return count == 0 ? BST_UNCHECKED : count == of ? BST_CHECKED : BST_INDETERMINATE; }

}  // namespace

int vfc_browse_page::file_properties() {
  vfc_gathered gathered;
  int result = gathered.gather_some(this);
  if (result < 0) return result;
  auto* page = new vfc_props_page;
  const folder_file_s* first = listing->entry(gathered.first_entry);
  const std::string first_name = first ? first->name : "";
  const std::string location = gathered.location;
  char caption[512] = {};
  const char* template_name = "VFCProps02aDlg";
  switch (gathered.kind) {
    case 0:
      template_name = "VFCProps01aDlg";
      std::snprintf(caption, sizeof caption, "Properties for %d Items", gathered.selected_rows);
      page->type_text = "Multiple Types";
      page->location = "Mixed items selected within " + location;
      break;
    case 1:
      if (gathered.selected_rows == 1) {
        std::snprintf(caption, sizeof caption, "Properties for \"%s\"", first_name.c_str());
        page->type_text = type_of_file(first_name);
        page->name = first_name;
      } else {
        std::snprintf(caption, sizeof caption, "Properties for %d Files", gathered.selected_rows);
        page->type_text = gathered.common_type();
        page->name = "(Multiple Files)";
      }
      page->location = location;
      break;
    case 2:
      template_name = "VFCProps03aDlg";
      std::snprintf(caption, sizeof caption, "Properties for Folder \"%s\"", first_name.c_str());
      page->name = first_name;
      page->location = location;
      page->folder_page = true;
      page->start_hidden_folder = first && (first->attributes & ATTRIBUTE_HIDDEN);
      break;
    default:
      delete page;
      mb::internal("vfc_browse_page::tool_file_properties", 1, -1);
      return ERROR_CONDITION;
  }
  page->counts = counts_text(gathered.files, gathered.folders);
  page->size_text = binary_size(gathered.total_size);
  std::string summary;
  auto add = [&summary](int count, const char* what) {
    if (count == 0) return;
    if (!summary.empty()) summary += ", ";
    summary += with_commas(count) + what;
  };
  add(gathered.read_only, " read-only files");
  add(gathered.hidden, " hidden files");
  add(gathered.hidden_folders, " hidden folders");
  page->attributes = summary.empty() ? "(none)" : summary;
  page->start_read_only = tri_state(gathered.read_only, gathered.files);
  page->start_hidden = tri_state(gathered.hidden, gathered.files);
  page->supports_read_only = file::does_volume_support_read_only(location.c_str()) > 0;
  page->supports_hidden = file::does_volume_support_hidden(location.c_str()) > 0;
  int read_only = 0, hidden = 0;
  bool hidden_folder = false;
  {
    small_dialog run(page, template_name, hw_page, caption, ::dialog::PROPERTY_SHEET);
    result = run.open();
    read_only = page->read_only;
    hidden = page->hidden;
    hidden_folder = page->hidden_folder;
    const bool changed = read_only != page->start_read_only || hidden != page->start_hidden ||
                         (page->folder_page && hidden_folder != page->start_hidden_folder);
    if (result < 0 || !changed) return result == ERROR_CANCEL ? 0 : result;
    // 5. An indeterminate box changes nothing.
    for (int i = 0; i < gathered.list->count(); ++i) {
      folder_file_s* entry = gathered.list->entry(i);
      uint32_t attributes = entry->attributes;
      const bool is_folder = (attributes & ATTRIBUTE_DIRECTORY) != 0;
      if (page->folder_page && i == 0 && hidden_folder != page->start_hidden_folder)
        attributes = hidden_folder ? attributes | ATTRIBUTE_HIDDEN : attributes & ~ATTRIBUTE_HIDDEN;
      if (read_only != page->start_read_only && read_only != BST_INDETERMINATE)
        attributes = read_only == BST_CHECKED ? attributes | ATTRIBUTE_READ_ONLY : attributes & ~ATTRIBUTE_READ_ONLY;
      if (!is_folder && hidden != page->start_hidden && hidden != BST_INDETERMINATE)
        attributes = hidden == BST_CHECKED ? attributes | ATTRIBUTE_HIDDEN : attributes & ~ATTRIBUTE_HIDDEN;
      if (attributes != entry->attributes) file::set_file_attributes(gathered.full_name(i).c_str(), attributes);
    }
  }
  load_location(nullptr, true);
  return 0;
}

// ---- Rename ----

int vfc_rename_query::load() {
  tc_set_utf(201, old_name.c_str());
  tc_set_utf(202, old_name.c_str());
  set_caption(folder_rename ? "Rename Folder" : "Rename File");
  return 1;
}

int vfc_rename_query::validate() {
  char text[vfc_browse_page::PATH_SIZE] = {};
  tc_get_utf(202, text, sizeof text);
  new_name = text;
  if (new_name.empty()) return report_required_error(0xCA, "New Name");
  if (!file::is_filename_valid(new_name.c_str())) {
    mb::ok(strings(), 5121);
    return STAY;
  }
  if (new_name == old_name) {
    mb::ok(strings(), 5115);
    return STAY;
  }
  const bool case_only = new_name.size() == old_name.size() &&
                         grid_text::compare_no_case(new_name.c_str(), old_name.c_str()) == 0;
  if (!case_only && name_exists(location + new_name)) {
    mb::ok(strings(), 5116, "an item already has that name");
    return STAY;
  }
  return 0;
}

int vfc_browse_page::rename_file() {
  // 1.
  if (file::does_volume_support_writing(full_path().c_str()) <= 0) {
    mb::ok(strings(), 5112, "rename file");
    return REFUSED;
  }
  std::vector<int> rows;
  selected_rows(&rows);
  if (rows.empty()) {
    mb::ok(strings(), 5110);
    return REFUSED;
  }
  const int number = rows.size() == 1 ? row_entry(rows[0]) : -1;
  folder_file_s* entry = number >= 0 ? listing->entry(number) : nullptr;
  if (!entry) {
    mb::ok(strings(), 5114);
    return REFUSED;
  }
  // 2.
  auto* page = new vfc_rename_query;
  page->old_name = entry->name;
  page->location = full_path();
  page->folder_rename = (entry->attributes & ATTRIBUTE_DIRECTORY) != 0;
  std::string new_name;
  {
    small_dialog run(page, "VFCBrowseRename01Dlg", hw_page);
    const int result = run.open();
    if (result < 0) return result == ERROR_CANCEL ? 0 : result;
    new_name = page->new_name;
  }
  // 3.
  const std::string from = full_path() + entry->name, to = full_path() + new_name;
  const int result = file::rename_file(from.c_str(), to.c_str(), 0);
  if (result < 0) {
    mb::ok(strings(), 5116, windows_error_text(result).c_str());
    return result;
  }
  renamed_names.push_back(new_name);
  entry->name = renamed_names.back().data();
  const bool is_folder = (entry->attributes & ATTRIBUTE_DIRECTORY) != 0;
  const int type = is_folder ? 20487 : file_types::get_file_type_by_extension(entry->name);
  int icon = file_types::icon_index_find(static_cast<unsigned long>(type > 0 ? type : 0));
  if (icon <= 0) icon = file_types::icon_index_find(0);
  char cell[PATH_SIZE + 32];
  std::snprintf(cell, sizeof cell, "\x01I%d\x01\x02%c%s", icon > 0 ? icon : 0, is_folder ? 'D' : 'F', entry->name);
  dc_ctrl::set_cell_text(hw_page, ID_FILES, rows[0], 0, cell);
  update_buttons();
  return 0;
}

// ---- New folder ----

int vfc_name_query::load() {
  tc_set_utf(201, location.c_str());
  tc_set(202, "");
  return 1;
}

int vfc_name_query::validate() {
  char text[vfc_browse_page::PATH_SIZE] = {};
  tc_get_utf(202, text, sizeof text);
  name = text;
  if (name.empty()) return report_required_error(0xCA, "Name");
  if (!file::is_filename_valid(name.c_str())) {
    mb::ok(strings(), 5121);
    return STAY;
  }
  if (name_exists(location + name)) {
    mb::ok(strings(), 5122);
    return STAY;
  }
  return 0;
}

int vfc_browse_page::new_folder() {
  if (file::does_volume_support_writing(full_path().c_str()) <= 0) {
    mb::ok(strings(), 5112, "create new folder");
    return REFUSED;
  }
  auto* page = new vfc_name_query;
  page->location = full_path();
  std::string name;
  {
    small_dialog run(page, "VFCBrowseName01Dlg", hw_page);
    const int result = run.open();
    if (result < 0) return result == ERROR_CANCEL ? 0 : result;
    name = page->name;
  }
  const int result = file::create_directory((full_path() + name).c_str());
  if (result < 0) {
    mb::ok(strings(), 5102, static_cast<unsigned>(result));
    return result;
  }
  load_location(nullptr, true);
  const int found = listing->find_entry_exact(name.c_str(), 0);
  if (found >= 0) {
    const int row = static_cast<int>(listing->entry(found)->owner_1);
    dc_ctrl::set_position(hw_page, ID_FILES, row, 0);
    dc_ctrl::set_row_selection(hw_page, ID_FILES, row);
  }
  ctrl_focus(ID_FILES);
  update_buttons();
  return 0;
}

// ---- Paste ----

namespace {

// The names of the files on the clipboard as a double-NUL list of UTF-16
// names; empty when it holds no file list.
std::vector<char16_t> clipboard_file_names(HWND window) {
  std::vector<char16_t> names;
  if (!OpenClipboard(window)) return names;
  HANDLE drop = GetClipboardData(CF_HDROP);
  if (drop) {
    const UINT count = DragQueryFileA(static_cast<HDROP>(drop), 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      char name[vfc_browse_page::PATH_SIZE] = {};
      DragQueryFileA(static_cast<HDROP>(drop), i, name, sizeof name);
      std::vector<char16_t> wide(sizeof name, 0);
      if (unicode::utf_8_to_unicode(name, wide.data(), static_cast<int>(wide.size())) < 0) continue;
      for (size_t k = 0; wide[k]; ++k) names.push_back(wide[k]);
      names.push_back(0);
    }
    if (!names.empty()) names.push_back(0);
  }
  CloseClipboard();
  return names;
}

}  // namespace

int vfc_overwrite_query::load() {
  char text[256];
  std::snprintf(text, sizeof text, "%d file(s) exist at the selected destination. Select action:", count);
  SetDlgItemTextA(hw_page, 201, text);
  bc_set(203, BST_CHECKED);
  ctrl_focus(203);
  static const int positions[] = {10, 90, 170, 205, 285, 320, 400, 0};
  static const char* const headings[] = {" ", "Name", "New File", "Size", "Existing File", "Size", nullptr};
  static const uint32_t flags[] = {0x400, 0x30410, 0x50410, 0x40C10, 0x50410, 0x40C10, 0};
  dc_ctrl::set_column_positions(hw_page, 205, positions, 0);
  dc_ctrl::set_column_headings(hw_page, 205, headings);
  dc_ctrl::set_column_flags(hw_page, 205, flags);
  for (int i = 0; i < count; ++i) {
    const folder_overwrite_s& record = records[i];
    char made[128] = {}, existing[128] = {};
    date::file_time_to_string(record.source_modified, made, static_cast<int>(0x82000011u));
    date::file_time_to_string(record.destination_modified, existing, static_cast<int>(0x82000011u));
    const std::string row = std::string(is_older(record) ? "1" : "0") + "\t" + record.source_name + "\t" + made +
                            "\t" + binary_size(record.source_size) + "\t" + existing + "\t" +
                            binary_size(record.destination_size);
    const int added = dc_ctrl::add_string(hw_page, 205, row.c_str());
    if (added < 0) continue;
    dc_ctrl::set_row_data(hw_page, 205, added, static_cast<unsigned long>(i));
    dc_ctrl::set_cell_type(hw_page, 205, added, 0, DS_CF_DISPLAY_CHECKBOX);
  }
  return 1;
}

bool vfc_overwrite_query::is_older(const folder_overwrite_s& record) {
  const uint64_t made = (uint64_t{record.source_modified.dwHighDateTime} << 32) | record.source_modified.dwLowDateTime;
  const uint64_t existing =
      (uint64_t{record.destination_modified.dwHighDateTime} << 32) | record.destination_modified.dwLowDateTime;
  return existing < made;
}

int vfc_overwrite_query::action() {
  if (c_id == 205) {
    if (c_ac == DCN_CONTROL_CLICK)
      for (int id : {202, 203, 204}) bc_set(id, BST_UNCHECKED);
    return 0;
  }
  if (c_id < 202 || c_id > 204) return 0;
  for (int id : {202, 203, 204}) bc_set(id, id == c_id ? BST_CHECKED : BST_UNCHECKED);
  for (int i = 0; i < count; ++i) {
    const bool on = c_id == 202 || (c_id == 203 && is_older(records[i]));
    dc_ctrl::set_cell_text(hw_page, 205, i, 0, on ? "1" : "0");
  }
  return 0;
}

int vfc_overwrite_query::validate() {
  for (int row = 0; row < count; ++row) {
    char cell[32] = {};
    dc_ctrl::get_cell_text(hw_page, 205, row, 0, cell);
    uint32_t record = 0;
    if (dc_ctrl::get_row_data(hw_page, 205, row, &record) < 0 || static_cast<int>(record) >= count) continue;
    records[record].approve = std::atoi(cell) != 0 ? 1 : 0;
  }
  return 0;
}

int vfc_browse_page::paste_files() {
  const std::string base = full_path();
  // 1.
  if (file::does_volume_support_writing(base.c_str()) <= 0) {
    mb::ok(strings(), 5109);
    return REFUSED;
  }
  for (int id : {static_cast<int>(ID_PLACES), static_cast<int>(IDOK), static_cast<int>(IDCANCEL)}) ctrl_disable(id);
  int result = 0;
  {
    // 2.
    progress meter;
    meter.set_flags(meter.get_flags() | PROGRESS_FLAGS);
    meter.create("Copy Files", 500, nullptr, nullptr);
    meter.set_message("Gathering information...");
    std::vector<char16_t> names = clipboard_file_names(hw_page);
    folder dropped;
    result = names.empty() ? ERROR_EOD : dropped.append_dropped_files(names.data(), 0);
    if (result >= 0) {
      char normalised[PATH_SIZE] = {};
      dropped.normalize_path(normalised);
      // 3.
      mem_acd_s records{};
      folder_options_s options{};
      options.list = &records;
      result = dropped.overwite_test(base.c_str(), 0xFFFFFFFFu, &options);
      if (result >= 0 && options.count > 0 && mem::is_allocated(&records)) {
        auto* page = new vfc_overwrite_query;
        page->records = static_cast<folder_overwrite_s*>(records.pointer);
        page->count = records.used;
        small_dialog run(page, "VFCOverwrite01Dlg", hw_page);
        result = run.open();
      }
      // 4.
      class log messages;
      if (result >= 0) {
        dropped.progress = &meter;
        dropped.log = &messages;
        result = dropped.copy_files(base.c_str(), 0xFFFFFFFFu, &options);
        dropped.progress = nullptr;
        dropped.log = nullptr;
      }
      if (mem::is_allocated(&records)) mem::release(&records);
      if (result >= 0 || result == ERROR_CANCEL) {
        meter.destroy();
        load_location(nullptr, true);
        bool first = true;
        for (int i = 0; i < dropped.count(); ++i) {
          const int found = listing->find_entry_exact(dropped.entry(i)->name, 0);
          if (found < 0) continue;
          const int row = static_cast<int>(listing->entry(found)->owner_1);
          dc_ctrl::set_row_multiselect_state(hw_page, ID_FILES, row, 1);
          if (first) dc_ctrl::set_position(hw_page, ID_FILES, row, 0);
          first = false;
        }
      }
    }
  }
  for (int id : {static_cast<int>(ID_PLACES), static_cast<int>(IDOK), static_cast<int>(IDCANCEL)}) ctrl_enable(id);
  update_buttons();
  ctrl_focus(ID_FILES);
  return result == ERROR_CANCEL || result == ERROR_EOD ? 0 : result;
}
