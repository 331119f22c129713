// The page "FTPBrowse01Dlg": one remote folder in a grid with its counts,
// the details of the chosen entry, and double clicks that move into a
// folder or one level up.
#include "FrameWork/Tools/ftp/ftp_browse_page.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Tools/ftp/ftp_tools.h"
#include "Platform/win/window.h"

namespace {

constexpr int FTP_FOLDER_TYPE = 20487;
// Icons handed to the grid (message 0xD0E) and the row prefix that names one.
constexpr UINT FTP_GRID_SET_ICONS = 0xD0E;
constexpr uint32_t FTP_EVERY_ATTRIBUTE = 0xFFFFFFFFu;

HICON* ftp_type_icons(int* count) {
  static HICON list[128] = {};
  static const int known = file_types::icon_index_get_list(list);
  *count = known > 0 ? known : 0;
  return list;
}

std::string ftp_icon_escape(int file_type) {
  int icon = file_type > 0 ? file_types::icon_index_find(static_cast<unsigned long>(file_type)) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "\x01I%d\x01", icon > 0 ? icon : 0);
  return text;
}

std::string ftp_date_text(const FILETIME& time) {
  char text[128] = {};
  date::file_time_to_string(time, text, static_cast<int>(0x82000011u));
  return text;
}

bool ftp_is_root(const char* folder) { return folder[0] == 0 || std::strcmp(folder, "/") == 0; }

// A folder as the page keeps it: '\' made '/', a trailing '/' when not empty.
void ftp_folder_form(const char* from, char* out, size_t size) {
  std::string folder = from != nullptr ? from : "";
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::snprintf(out, size, "%s", folder.c_str());
}

}  // namespace

ftp_browse_page::ftp_browse_page(::ftp* client, const char* start_folder) : connection(client) {
  std::snprintf(template_name, sizeof template_name, "%s", "FTPBrowse01Dlg");
  module = ftp_tools::instance();
  ftp_folder_form(start_folder, current_folder, sizeof current_folder);
}

ftp_browse_page::~ftp_browse_page() {
  if (popup_root) win::DestroyMenu(popup_root);
}

int ftp_browse_page::load() {
  static const int positions[] = {150, 220, 310, 350, 400, 0};
  static const char* const headings[] = {"File", "Modified", "Type", "Size", " ", nullptr};
  dc_ctrl::set_column_positions(hw_page, ID_GRID, positions, 0);
  dc_ctrl::set_column_headings(hw_page, ID_GRID, headings);
  int icon_count = 0;
  HICON* icons = ftp_type_icons(&icon_count);
  if (icon_count > 0)
    win::SendDlgItemMessageA(hw_page, ID_GRID, FTP_GRID_SET_ICONS, static_cast<WPARAM>(icon_count),
                             reinterpret_cast<LPARAM>(icons));
  // The grid's context menu: the file operations, which this page leaves alone.
  popup_root = win::LoadMenuA(module, "FTPItemPopup");
  if (win::HMENU popup = popup_root ? win::GetSubMenu(popup_root, 0) : nullptr)
    dc_ctrl::set_popup_menu(hw_page, ID_GRID, 0x10000, popup);
  list_folder();
  return 1;
}

int ftp_browse_page::list_folder() {
  // 1.
  dc_ctrl::reset_content(hw_page, ID_GRID, 0);
  win::SetDlgItemTextA(hw_page, ID_STATUS, "(retrieving data...)");
  // 2.
  char folder_text[FOLDER_SIZE];
  ftp_folder_form(current_folder, folder_text, sizeof folder_text);
  const std::string pattern = std::string(folder_text) + "*.*";
  // 3. An empty folder ("no more files") lists nothing and is no failure.
  connection->reset_list();
  int rc = connection->append_to_list(pattern.c_str(), static_cast<int>(FTP_EVERY_ATTRIBUTE), 0, 0);
  if (rc < 0 && (rc & 0xFFFF) == 18) rc = 0;
  std::snprintf(current_folder, sizeof current_folder, "%s", folder_text);
  win::SetDlgItemTextA(hw_page, ID_FOLDER, current_folder);
  connection->sort_list(FOLDER_SORT_NAME);
  win::SetDlgItemTextA(hw_page, ID_STATUS, "(loading data...)");
  int entries = 0, folders = 0;
  uint64_t total = 0;
  if (rc >= 0) {
    // 4.
    if (!ftp_is_root(current_folder)) {
      const int row = dc_ctrl::add_string(hw_page, ID_GRID, (ftp_icon_escape(FTP_FOLDER_TYPE) + "[ .. ]").c_str());
      if (row >= 0) dc_ctrl::set_row_data(hw_page, ID_GRID, row, UP_ROW);
    }
    // 5.
    static const char fields[] = {FOLDER_FIELD_NAME, FOLDER_FIELD_MODIFIED_TIME, FOLDER_FIELD_TYPE,
                                  FOLDER_FIELD_SIZE_APX, 0};
    for (int i = 0; i < connection->count(); ++i) {
      const folder_file_s* entry = connection->entry(i);
      if (entry == nullptr || entry->name == nullptr || entry->name[0] == '.') continue;
      const bool is_folder = (entry->attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
      const int type = is_folder ? FTP_FOLDER_TYPE : file_types::get_file_type_by_extension(entry->name);
      char text[4096 + 512] = {};
      connection->translate_entry(entry, text, fields, static_cast<int>(sizeof text));
      const int row = dc_ctrl::add_string(hw_page, ID_GRID, (ftp_icon_escape(type) + text).c_str());
      if (row < 0) break;
      dc_ctrl::set_row_data(hw_page, ID_GRID, row, static_cast<unsigned long>(i));
      ++entries;
      if (is_folder) ++folders;
      else total += (uint64_t{entry->size_high} << 32) | entry->size_low;
    }
  }
  // 6. A failed listing keeps "(loading data...)" before the counts.
  char size_text[64] = {};
  xString::int_to_bytes(total, size_text, 0);
  char status[256];
  std::snprintf(status, sizeof status, "%s%d entries, %d folders, %d files, %s", rc < 0 ? "(loading data...) " : "",
                entries, folders, entries - folders, size_text);
  win::SetDlgItemTextA(hw_page, ID_STATUS, status);
  return rc;
}

int ftp_browse_page::show_details(int row) {
  uint32_t data = UP_ROW;
  if (row < 0 || dc_ctrl::get_row_data(hw_page, ID_GRID, row, &data) < 0 || data == UP_ROW) return 0;
  const folder_file_s* entry = connection->entry(static_cast<int>(data));
  if (entry == nullptr || entry->name == nullptr) return 0;
  char size_text[64] = {};
  xString::int_to_bytes(entry->size_low, entry->size_high, size_text, 0);
  char attributes[256] = {};
  file::attribute_to_string(entry->attributes, attributes, 0);
  char text[4096 + 512];
  std::snprintf(text, sizeof text, "Name: %s     (%s)\rModified: %s      Created: %s      Last Access: %s\rAttributes: %s",
                entry->name, size_text, ftp_date_text(entry->modified_time).c_str(),
                ftp_date_text(entry->create_time).c_str(), ftp_date_text(entry->access_time).c_str(), attributes);
  win::SetDlgItemTextA(hw_page, ID_STATUS, text);
  return 0;
}

int ftp_browse_page::open_row(int row) {
  uint32_t data = 0;
  if (row < 0 || dc_ctrl::get_row_data(hw_page, ID_GRID, row, &data) < 0) return 0;
  char folder_text[FOLDER_SIZE] = {};
  if (data == UP_ROW) {
    file::path_level_up(current_folder, folder_text);
  } else {
    const folder_file_s* entry = connection->entry(static_cast<int>(data));
    if (entry == nullptr || entry->name == nullptr || !(entry->attributes & platform::FILE_ATTRIBUTE_DIRECTORY)) return 0;
    if (std::strlen(current_folder) + std::strlen(entry->name) + 2 > sizeof folder_text) return ERROR_OVERFLOW;
    std::snprintf(folder_text, sizeof folder_text, "%s%s", current_folder, entry->name);
  }
  ftp_folder_form(folder_text, current_folder, sizeof current_folder);
  return list_folder();
}

int ftp_browse_page::action() {
  if (c_id != ID_GRID) return 0;
  if (c_ac == DCN_SELECT_CHANGE) {
    const int row = dc_ctrl::get_row_selection(hw_page, ID_GRID);
    uint32_t data = 0;
    if (row >= 0 && dc_ctrl::get_row_data(hw_page, ID_GRID, row, &data) >= 0 && data == UP_ROW)
      win::SetDlgItemTextA(hw_page, ID_STATUS, "");
    else
      show_details(row);
  } else if (c_ac == DCN_DOUBLE_CLICK) {
    open_row(dc_ctrl::get_row_selection(hw_page, ID_GRID));
  }
  return 0;
}
