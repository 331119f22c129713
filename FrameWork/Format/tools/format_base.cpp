// The library's stand-by record, the record pointer the tools read, and the
// handle its resources are registered under.
#include "FrameWork/Format/tools/format_base.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/module_path.h"

// Compiled from tools/format_strings.rc, css/css_pages.rc, tables/table_resources.rc and
// block/block_strings.rc.
int register_format_strings(HINSTANCE module);
int register_css_pages_resources(HINSTANCE module);
int register_table_resources(HINSTANCE module);
int register_block_resources(HINSTANCE module);
int register_links_resources(HINSTANCE module);  // links/links.rc
int register_fields_resources(HINSTANCE module);
int register_images_resources(HINSTANCE module);
int register_rules_resources(HINSTANCE module);
int register_head_resources(HINSTANCE module);  // head/head.rc
int register_namespace_resources(HINSTANCE module);  // namespace/namespace.rc
int register_division_resources(HINSTANCE module);  // division/division.rc

namespace {

dll_control_s* kept_record = nullptr;
const char module_mark = 0;

}  // namespace

namespace format {

dll_control_s* standby_record() {
  // As the base library fills its own, with the values a library's
  // stand-by record differs in.
  static dll_control_s* record = [] {
    static dll_control_s standby;
    std::memcpy(&standby, support::default_app_record(), sizeof standby);
    support::set_record_text(standby.app_name, "Quorvane Default DLL");
    support::set_record_text(standby.app_title, "Quorvane Default DLL");
    support::set_record_text(standby.app_path,
                             platform::module_file_name(reinterpret_cast<const void*>(&format::standby_record)));
    support::set_record_text(standby.tmp_path, platform::temp_folder());
    standby.tmp_base[0] = 0;
    standby.ini_name[0] = 0;
    standby.hResult = INVALID_HANDLE_VALUE;
    standby.sec_mode = 0;
    standby.hAppInst = nullptr;
    standby.hwFrame = nullptr;
    standby.hwMDIClient = nullptr;
    return &standby;
  }();
  return record;
}

dll_control_s* app() { return kept_record != nullptr ? kept_record : standby_record(); }

void keep_app_record(dll_control_s* record) { kept_record = record; }

bool is_edgar_mode() { return (app()->flags & APP_EDGAR_MODE) != 0; }

HINSTANCE instance() {
  // The resources registered once, on first use (a guard, not a lock, on
  // every later call: each page asks).
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark));
    register_format_strings(mark);
    register_css_pages_resources(mark);
    register_table_resources(mark);
    register_block_resources(mark);
    register_links_resources(mark);
    register_fields_resources(mark);
    register_images_resources(mark);
    register_rules_resources(mark);
    register_head_resources(mark);
    register_namespace_resources(mark);
    register_division_resources(mark);
    return mark;
  }();
  return module;
}

int open_one_page(dialog_page* page, const char* caption) {
  ::dialog sheet;
  sheet.hinstance = instance();
  sheet.mode = ::dialog::MODAL;
  sheet.pages[0] = page;
  if (caption != nullptr) std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  const int result = sheet.open();
  sheet.pages[0] = nullptr;
  return result;
}

}  // namespace format
