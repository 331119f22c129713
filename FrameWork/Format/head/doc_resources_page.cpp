// The Resources page: the references, class uses and named positions a
// document holds, listed by the file scanner in a grid, one view at a time.
#include <cstdio>
#include <string>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/head/doc_props_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"

namespace {

// Scans a document once and shows what was found in a grid. load takes the given document or maps
// the named file, has html_file_scan read it and fills the first view; action calls load_list
// again when another view is chosen, without a new scan. load_list empties the grid, sets the
// columns for the chosen view and adds rows in the order of the scanner's index.
enum : int { RS_VIEW = 201, RS_GRID = 202 };
constexpr int LIST_RESOURCE_VIEWS = 3600;
constexpr uint32_t RESOURCE_SCAN_OPTIONS = 0x3001F;
constexpr uint32_t ELEMENT_A = 0x10000001u, ELEMENT_IMG = 0x1000003Cu;

// The values are positions in the view combo box, so the list resource loaded into it must keep
// this order.
enum resource_view : int {
  VIEW_ALL, VIEW_HYPERLINKS, VIEW_IMAGES, VIEW_CSS, VIEW_CLASSES, VIEW_NAMED, VIEW_SCRIPTS, VIEW_FONTS, VIEW_COLORS
};

std::string position_text(int line, int column) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%d", line + 1, column + 1);
  return text;
}

void set_heading(HWND page, const char* const* headings, const int* positions) {
  dc_ctrl::set_column_flags(page, RS_GRID, nullptr);
  dc_ctrl::set_column_positions(page, RS_GRID, positions, 0);
  dc_ctrl::set_column_headings(page, RS_GRID, headings);
}

}  // namespace

// A null name is kept as an empty string, which load takes to mean that there is no file.
doc_props_page_a::doc_props_page_a(const char* name, mapped_data* given)
    : file_name(name ? name : ""), document(given) {
  std::snprintf(template_name, sizeof template_name, "%s", "DocProps01aDlg");
  module = format::instance();
  release = [](dialog_page* self) { doc_props_delete_page(self); };
}

doc_props_page_a* doc_props_page_a::create_page(const char* file_name, mapped_data* document) {
  return new doc_props_page_a(file_name, document);
}

// Members go in reverse order of declaration, so the scan is destroyed before own_document, which
// it may have been reading.
doc_props_page_a::~doc_props_page_a() = default;

int doc_props_page_a::load() {
  scan = std::make_unique<html_file_scan>();
  cb_load_list(module, RS_VIEW, LIST_RESOURCE_VIEWS);
  cb_select_lb_item(RS_VIEW, 0);
  // A document passed in goes before the file name; the file is mapped only when there is no
  // document.
  mapped_data* scanned = document;
  if (!scanned) {
    if (file_name.empty()) {
      // The page still opens without data: the message stands in the grid and the result is 1, as
      // after a good scan.
      dc_ctrl::add_string(hw_page, RS_GRID, "(no data)", 0);
      return 1;
    }
    // Kept in a member because the scan works on this mapping after load has returned.
    own_document = std::make_unique<mapped_data>();
    if (own_document->map_file(file_name.c_str(), 0) < 0) {
      dc_ctrl::add_string(hw_page, RS_GRID, "(error reading file)", 0);
      return 1;
    }
    scanned = own_document.get();
  }
  scan->set_control_flags(HFS_SILENT);
  scan->set_scan_flags(static_cast<int>(RESOURCE_SCAN_OPTIONS));
  if (const int rc = scan->set_mapped_data(scanned); rc < 0) return rc;
  const int rc = scan->scan_section();
  // A negative result below 0xC0000000, such as 0x80000001, is let through and the list is filled;
  // one from 0xC0000000 up ends the load with that result.
  if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
  load_list();
  return 1;
}

int doc_props_page_a::action() {
  if (c_id == RS_VIEW && c_ac == static_cast<int>(win::CBN_SELCHANGE)) return load_list();
  return 0;
}

int doc_props_page_a::set_url_heading() {
  static const char* const headings[] = {"Type", "Name", "Location", "File", nullptr};
  static const int positions[] = {22, 80, 185, 250, 0};
  set_heading(hw_page, headings, positions);
  return 0;
}

int doc_props_page_a::set_class_heading() {
  static const char* const headings[] = {"Element", "Name", "Position", nullptr};
  static const int positions[] = {40, 185, 250, 0};
  set_heading(hw_page, headings, positions);
  return 0;
}

int doc_props_page_a::set_namespace_heading() {
  static const char* const headings[] = {"Element", "Attribute", "Name", "Position", nullptr};
  static const int positions[] = {40, 80, 250, 0};
  set_heading(hw_page, headings, positions);
  return 0;
}

int doc_props_page_a::load_list() {
  // Emptied first, so that the early returns below leave no rows of the earlier view standing.
  dc_ctrl::reset_content(hw_page, RS_GRID, 0);
  const int view = cb_get_lb_current_selection(RS_VIEW);
  if (view < 0) {
    dc_ctrl::add_string(hw_page, RS_GRID, "(make a selection to view)", 0);
    return 0;
  }
  // A position past the last view means that the list resource and the enum no longer agree.
  if (view > VIEW_COLORS) {
    mb::internal("doc_props_page_a::load_list", 1, -1);
    return ERROR_CONDITION;
  }
  if (!scan || !scan->is_setup()) return 0;
  sgml_access* access = scan->get_sgml_access();
  char element[128] = "", attribute[128] = "";
  // The buffer is cleared first, so that without access the column is empty instead of repeating
  // the name from the row before. The next call overwrites the result, so it is copied into a
  // string at once.
  auto element_name = [&](uint32_t token) {
    element[0] = 0;
    if (access) access->element.token_to_element(token, element);
    return element;
  };
  switch (view) {
    case VIEW_ALL:
    case VIEW_HYPERLINKS:
    case VIEW_IMAGES: {
      set_url_heading();
      int* index = nullptr;
      const int count = scan->object_get_index(&index, 0);
      cfs_name_s* records = scan->object_get_array(nullptr);
      for (int i = 0; i < count && records; ++i) {
        // index holds positions in the records array, so the rows follow the index and not the
        // order of the array.
        const cfs_name_s& r = records[index[i]];
        // Sets the top four bits to 1 so that tokens differing only there compare alike:
        // 0x20000001 becomes 0x10000001 and counts as ELEMENT_A.
        const uint32_t opening = (r.element_token & 0x0FFFFFFFu) | 0x10000000u;
        if (view == VIEW_HYPERLINKS && opening != ELEMENT_A) continue;
        if (view == VIEW_IMAGES && opening != ELEMENT_IMG) continue;
        char name[1024] = "", folder[4096] = "";
        file::get_filename(r.name ? r.name : "", name, sizeof name);
        file::get_path(r.name ? r.name : "", folder, sizeof folder);
        const std::string row = std::string("-\t") + name + "\t" + folder + "\t" + position_text(r.y, r.x);
        dc_ctrl::add_string(hw_page, RS_GRID, row.c_str(), 0);
      }
      return 0;
    }
    case VIEW_CLASSES: {
      set_class_heading();
      int* index = nullptr;
      const int count = scan->class_get_index(&index, 0);
      cfs_name_s* records = scan->class_get_array(nullptr);
      for (int i = 0; i < count && records; ++i) {
        const cfs_name_s& r = records[index[i]];
        const std::string row = std::string(element_name(r.element_token)) + "\t" + (r.name ? r.name : "") + "\t" +
                                position_text(r.y, r.x);
        dc_ctrl::add_string(hw_page, RS_GRID, row.c_str(), 0);
      }
      return 0;
    }
    case VIEW_NAMED: {
      set_namespace_heading();
      int* index = nullptr;
      const int count = scan->namespace_get_index(&index, 0);
      cfs_name_s* records = scan->namespace_get_array(nullptr);
      for (int i = 0; i < count && records; ++i) {
        const cfs_name_s& r = records[index[i]];
        // Cleared for each record, so that a missing access does not leave the attribute of an
        // earlier row.
        attribute[0] = 0;
        if (access) access->element.token_to_attribute(r.attribute_token, attribute);
        const std::string row = std::string(element_name(r.element_token)) + "\t" + attribute + "\t" +
                                (r.name ? r.name : "") + "\t" + position_text(r.y, r.x);
        dc_ctrl::add_string(hw_page, RS_GRID, row.c_str(), 0);
      }
      return 0;
    }
    default:
      // CSS styles, scripts, fonts and colours have no content yet.
      return 0;
  }
}
