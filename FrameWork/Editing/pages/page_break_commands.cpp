// The two commands that open the page-break page: properties (the break at
// the caret or the breaks of a selection) and set-up (the defaults new
// breaks are built from, perhaps written over the breaks of a selection).
#include <cstdio>
#include <memory>

#include "FrameWork/Editing/pages/page_break_page.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

// The page in a modal dialog of its own; 0 after OK, ERROR_CANCEL or the
// dialog's error otherwise.
int open_page(page_break_page* page, const char* caption) {
  dialog box;
  box.hinstance = editing::instance();
  box.mode = dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", caption);
  box.pages[0] = page;
  const int result = box.open();
  // The page is the caller's.
  box.pages[0] = nullptr;
  return result;
}

}  // namespace

int editing::html_page_break_properties(edit_data_exchange* given) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  // The map outlives the page-break object, which lets go of its last map.
  mem_object map;
  html_page_break breaks;
  breaks.set_sgml_access(&parser);
  breaks.set_mapped_data(document);
  breaks.flags |= HPB_FREE_FORM;
  auto record = std::make_unique<hpb_entry_p_s>();
  edit_area_s area{};
  int count = 0;
  if (exchange->select_mode == 0) {
    // 2. The field at the caret.
    const int found = find_page_field(&area, 1);
    if (found < 0) {
      if (IsSevere(found) || found == ERROR_CONDITION) return found;
      say(found == ERROR_SYNTAX ? editing_messages::FIELD_SYNTAX : editing_messages::NO_BREAKS_IN_AREA);
      return ERROR_CANCEL;
    }
    if (breaks.read_break_string(&area, record.get()) < 0) {
      say(editing_messages::FIELD_SYNTAX);
      return ERROR_CANCEL;
    }
    count = 1;
  } else if (exchange->select_mode == 1 && exchange->select_count > 0) {
    // 3. The breaks of the selection, their data merged.
    const edx_select_s range = exchange->selection[0];
    parser.setup(document, range.start_column, range.start_line, range.end_column, range.end_line);
    const int mapped = breaks.map_pages(&map, HPB_MAP_READ_PROPERTIES);
    if (IsSevere(mapped)) return mapped;
    if (mapped < 0 || map.acd.used < 1) {
      if (map.is_allocated()) breaks.map_release_resources(&map);
      say(editing_messages::NO_BREAKS_IN_AREA);
      return ERROR_CANCEL;
    }
    if (mapped & HPB_MAP_SOFT_READ_ERROR) say(editing_messages::CODING_INCONSISTENCIES);
    const int merged = breaks.map_aggregate_page_data(record.get(), &map);
    count = map.acd.used;
    breaks.map_release_resources(&map);
    parser.setup(document, -1, -1, -1, -1);
    if (merged < 0) return merged;
  } else {
    // 4.
    say(editing_messages::PROPERTIES_SELECT_MODE);
    return ERROR_CANCEL;
  }
  // 5.
  page_break_page page(this, record.get(), 1, count, document->get_filename());
  page.section_options = section_options();
  page.auto_update = page_fields_auto_update();
  if (const int rc = open_page(&page, "Page Break Properties"); rc < 0) return rc;
  // 6. and 7.
  if (count < 2) section_options() = page.section_options;
  page_fields_auto_update() = page.auto_update;
  return write_page_properties(record.get(), &area);
}

int editing::html_page_break_setup(edit_data_exchange* given) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  html_ps_init();
  auto working = std::make_unique<hpb_entry_p_s>();
  static_cast<hpb_entry_s&>(*working) = *page_break_defaults();
  // 2.
  page_break_page page(this, working.get(), 0, 1, document->get_filename());
  page.auto_update = page_fields_auto_update();
  if (const int rc = open_page(&page, "Page Break Insert Setup"); rc < 0) return rc;
  // 3.
  page_fields_auto_update() = page.auto_update;
  if (const int rc = copy_into_defaults(working.get()); rc < 0) return rc;
  // 4.
  if (exchange->select_mode != 1 || exchange->select_count < 1) return 0;
  mem_object map;
  html_page_break breaks;
  breaks.set_sgml_access(&parser);
  breaks.set_mapped_data(document);
  breaks.flags |= HPB_FREE_FORM;
  // 5.
  return write_defaults_over_selection(&breaks, &map, 1);
}
