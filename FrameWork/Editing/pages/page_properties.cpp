// What the page-break properties command writes once its dialog was
// confirmed: the edited data over each break of a selection (values marked
// mixed untouched), over the pages of the caret's section that the
// apply-to-section options pick, or over the one break at the caret.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

// Writes one confirmed page-break record into the document inside a single exchange transaction.
// The write works over a map of the document's breaks when a selection or the caret's section is
// the target: entries are edited in the map, marked in a parallel vector of flags, and both are
// handed on to be applied. A lone break skips the map and is written as fresh text. The options
// that choose the section path live in one static object, returned by reference, so what a caller
// stores there steers later calls until it is changed.
page_section_options& editing::section_options() {
  static page_section_options options{};
  return options;
}

// Changes only the map and the flags, so the caller still has to apply them. On a failure part of
// the way through, entries may already be altered, and the caller then applies none of them.
int editing::apply_to_section(html_page_break* breaks, const hpb_entry_s* record, const page_section_options& options,
                              mem_object* map, std::vector<uint32_t>* changes) {
  const int mapped = breaks->map_pages(map, HPB_MAP_READ_PROPERTIES);
  if (IsSevere(mapped)) return mapped;
  if (mapped < 0) return ERROR_EOD;
  if (mapped & HPB_MAP_SOFT_READ_ERROR) say(editing_messages::CODING_INCONSISTENCIES);
  breaks->map_renumber_map_pages(map);
  int caret_index = -1;
  int column = exchange->caret_column;
  exchange->get_native_position(&column, exchange->caret_line);
  // The search takes a native column, hence the conversion just before it. When no break is found
  // for the caret, the index falls back to 0, so the section of the first map entry is used.
  breaks->map_find_caret_index(column, exchange->caret_line, &caret_index, map);
  if (caret_index < 0) caret_index = 0;
  int first = 0, end = 0;
  if (const int rc = breaks->map_find_section_end_points(caret_index, &first, &end, map); rc < 0) return rc;
  changes->assign(static_cast<size_t>(map->acd.used), 0);
  auto* entries = static_cast<hpb_map_entry_s*>(map->get_pointer());
  int page = 1;
  for (int i = first; i < end && i < map->acd.used; ++i) {
    hpb_map_entry_s& e = entries[i];
    if ((e.kind & 0xF) != HPB_KIND_PAGE_FIELD || e.props == nullptr) continue;
    if (options.ignore_first && page == 1) {
      page = 2;
      continue;
    }
    // With pages 1 the odd page numbers are skipped, with 2 the even ones, and other values skip
    // none. Six breaks numbered 1 to 6 with pages 2 and ignore_first: 1 goes as the first page, 2,
    // 4 and 6 by parity, so 3 and 5 are written.
    if ((options.pages == 1 && e.page_no % 2 != 0) || (options.pages == 2 && e.page_no % 2 == 0)) {
      ++page;
      continue;
    }
    // The break keeps its own section, numbering and break type.
    const hpb_entry_s own = *e.props;
    if (const int rc = breaks->map_set_page_resource(record, i, map); rc < 0) return rc;
    std::memcpy(e.props->section, own.section, sizeof own.section);
    e.props->sns_flag = own.sns_flag;
    e.props->page_no = own.page_no;
    e.props->first_flag = own.first_flag;
    e.props->last_flag = own.last_flag;
    e.props->sequence = own.sequence;
    (*changes)[static_cast<size_t>(i)] = 1;
  }
  return 0;
}

int editing::write_page_properties(const hpb_entry_s* record, const edit_area_s* area) {
  // The map outlives the page-break object, which lets go of its last map.
  mem_object map;
  html_page_break breaks;
  breaks.set_sgml_access(&parser);
  breaks.set_mapped_data(document);
  breaks.flags |= HPB_FREE_FORM;
  const bool selection = exchange->select_mode == 1 && exchange->select_count > 0;
  // If opening fails there is nothing to roll back, so the code returns directly. Later failures
  // go through abandon_transaction instead.
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  int caret_x = exchange->caret_column, caret_y = exchange->caret_line;
  std::vector<uint32_t> changes;
  int rc = 0;
  if (selection) {
    // Several breaks: the edited values over each, mixed ones untouched.
    const edx_select_s range = exchange->selection[0];
    rc = breaks.map_pages(&map, HPB_MAP_READ_PROPERTIES);
    if (rc >= 0) {
      if (rc & HPB_MAP_SOFT_READ_ERROR) say(editing_messages::CODING_INCONSISTENCIES);
      rc = 0;
      changes.assign(static_cast<size_t>(map.acd.used), 0);
      auto* entries = static_cast<hpb_map_entry_s*>(map.get_pointer());
      for (int i = 0; i < map.acd.used && rc >= 0; ++i) {
        hpb_map_entry_s& e = entries[i];
        // A break counts only when it lies wholly within the selected range; one that begins
        // before it or ends after it is left alone.
        if (edit_data_exchange::is_point_before(e.s_x, e.s_y, range.start_column, range.start_line) ||
            edit_data_exchange::is_point_before(range.end_column, range.end_line, e.e_x, e.e_y) || !e.props)
          continue;
        rc = breaks.apply_to_break(e.props, record);
        changes[static_cast<size_t>(i)] = 1;
      }
      if (rc >= 0) rc = html_page_break_apply_map_changes(&breaks, &map, changes);
    }
  } else if (section_options().apply_section) {
    rc = apply_to_section(&breaks, record, section_options(), &map, &changes);
    if (rc >= 0) rc = html_page_break_apply_map_changes(&breaks, &map, changes);
  } else {
    // One break: its text built again from the record.
    char* text = work_buffer.get();
    rc = breaks.create_break_string(record, text, EDITING_WORK_BUFFER_SIZE - 2);
    if (rc >= 0) {
      md_segment_s segment{};
      // The area is read only on this path, so it must be valid when there is neither a selection
      // nor the section option.
      segment.region = *area;
      segment.text = text;
      rc = exchange->write_segment(&segment);
      caret_x = segment.end_column_after;
      caret_y = segment.end_line_after;
    }
  }
  if (map.is_allocated()) breaks.map_release_resources(&map);
  if (rc < 0) return abandon_transaction(rc);
  // Renumbering runs before the transaction closes, so it belongs to the same undo step as the
  // edit. Only a severe result undoes the work.
  if (page_fields_auto_update()) {
    parser.setup(document, -1, -1, -1, -1);
    hpb_renumber_s counts{};
    if (const int renumbered = breaks.renumber_pages(&counts); IsSevere(renumbered))
      return abandon_transaction(renumbered);
  }
  exchange->transaction_close();
  exchange->reset_select(0);
  const int lines = document->get_total_lines();
  if (caret_y >= lines) caret_y = lines > 0 ? lines - 1 : 0;
  exchange->set_caret_position(caret_x, caret_y);
  exchange->update_window_as_required(1);
  return 0;
}
