// The file properties page "FileProps01aDlg": what the file system says of
// a document's or a file's name, folder, size, times and attributes.
#include "FrameWork/Dialog/controls/file_props_page.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "Platform/win/controls.h"

namespace {

// The page's items.
enum : int {
  ID_PROPS_NAME = 201, ID_PROPS_LOCATION = 202, ID_PROPS_SHORT_NAME = 203, ID_PROPS_STATUS = 204, ID_PROPS_SIZE = 205,
  ID_PROPS_CREATED = 206, ID_PROPS_MODIFIED = 207, ID_PROPS_ATTRIBUTES = 208, ID_PROPS_TYPE_LABEL = 209,
  ID_PROPS_TYPE = 210, ID_PROPS_NOTE = 211
};
constexpr int TIME_FORMAT = 0x300003B;
constexpr uint64_t PLAIN_BYTES_LIMIT = 1024;
constexpr int PATH_SIZE = 4096;

bool given(const char* text) { return text && *text; }

// A file time shown in local time; false when it cannot be converted.
bool time_text(const FILETIME& time, char* out) {
  FILETIME local{};
  SYSTEMTIME st{};
  if (date::utc_to_local_time(&time, &local) < 0) local = time;
  if (date::filetime_to_systemtime(&local, &st) < 0) return false;
  return date::date_to_string(st, out, TIME_FORMAT) >= 0;
}

}  // namespace

file_props_page::file_props_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "FileProps01aDlg");
  module = dialog_templates::module();
}

file_props_page* file_props_page::create_page(mapped_data* document) {
  auto* page = new file_props_page;
  if (document) {
    // The document keeps no name of its own beside its file's.
    page->file_name = document->get_filename();
    page->location = document->get_path();
  }
  if (!page->file_name) page->file_name = "";
  return page;
}

file_props_page* file_props_page::create_page(const char* file) {
  auto* page = new file_props_page;
  page->file_name = file ? file : "";
  return page;
}

int file_props_page::load() {
  tc_set(ID_PROPS_NAME, "(untitled)");
  for (int id = ID_PROPS_LOCATION; id <= ID_PROPS_MODIFIED; ++id) tc_set(id, "(n/a)");
  if (given(file_name)) {
    char text[PATH_SIZE] = {};
    if (given(name)) {
      tc_set(ID_PROPS_NAME, name);
    } else {
      file::get_filename(file_name, text, sizeof text);
      tc_set(ID_PROPS_NAME, text);
    }
    file::get_path(given(location) ? location : file_name, text, sizeof text);
    tc_set(ID_PROPS_LOCATION, text);
    if (!given(name) && file::get_8_3_path(file_name, text) >= 0) tc_set(ID_PROPS_SHORT_NAME, text);
    tc_set(ID_PROPS_STATUS, status ? status : "(unknown)");
    uint64_t size = 0;
    if (file::get_size(file_name, &size) >= 0) {
      char shown[64] = {};
      if (size <= PLAIN_BYTES_LIMIT) xString::int_to_bytes(size, shown, 0);
      else xString::int_to_binary_combo(size, shown, xString::ITBU_USE_100THS | xString::ITBU_CASE_UPPER);
      tc_set(ID_PROPS_SIZE, shown);
    }
    FILETIME time{};
    char shown[128] = {};
    if (file::get_create_time(file_name, &time) >= 0 && time_text(time, shown)) tc_set(ID_PROPS_CREATED, shown);
    if (file::get_modified_time(file_name, &time) >= 0 && time_text(time, shown)) tc_set(ID_PROPS_MODIFIED, shown);
    uint32_t attributes = 0;
    if (file::get_file_attributes(file_name, &attributes) >= 0 &&
        file::attribute_to_string(attributes, text, 0) >= 0)
      tc_set(ID_PROPS_ATTRIBUTES, text);
  }
  if (type) {
    tc_set(ID_PROPS_TYPE_LABEL, "Type:");
    tc_set(ID_PROPS_TYPE, type);
  } else {
    ctrl_hide(ID_PROPS_TYPE_LABEL);
    ctrl_hide(ID_PROPS_TYPE);
  }
  if (note) tc_set(ID_PROPS_NOTE, note);
  button_ok_hide();
  set_prop_sheet_cancel_text("Close");
  return 0;
}
