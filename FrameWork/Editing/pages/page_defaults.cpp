// The page-break defaults taken from a break (set default) and written over
// the breaks of a selection (apply), and the writing back of a changed page
// map, last entry first.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// The eight texts of a record, in the order the defaults keep them.
std::vector<char**> record_texts(hpb_entry_s* record) {
  // The list holds the addresses of the record's pointers, so one function serves both to read the
  // texts and to redirect them. It is valid only while the record lives, and its order must stay
  // fixed because texts are matched by index.
  return {&record->footer.text_free, &record->footer.text_a, &record->footer.text_b, &record->footer.text_c,
          &record->header.text_free, &record->header.text_a, &record->header.text_b, &record->header.text_c};
}

// An entry counts only when it lies wholly in the range. One that starts before the range or ends
// after it is left out, so a half-selected break is not overwritten.
bool inside(const hpb_map_entry_s& e, const edx_select_s& range) {
  return !edit_data_exchange::is_point_before(e.s_x, e.s_y, range.start_column, range.start_line) &&
         !edit_data_exchange::is_point_before(range.end_column, range.end_line, e.e_x, e.e_y);
}

}  // namespace

int editing::copy_into_defaults(const hpb_entry_s* record) {
  html_ps_init();
  hpb_entry_s* defaults = page_break_defaults();
  xStringPool* pool = page_break_defaults_pool();
  // The texts first: the record's may point into the pool being emptied.
  hpb_entry_s copy = *record;
  std::vector<std::string> texts;
  for (char** slot : record_texts(&copy)) texts.emplace_back(*slot != nullptr ? *slot : "");
  pool->reset();
  // Offsets are kept while the texts go in, and pointers are taken only after the last one. A pool
  // that moved while growing could otherwise leave the earlier pointers stale.
  std::vector<int> offsets(texts.size(), 0);
  for (size_t i = 0; i < texts.size(); ++i)
    if (const int rc = pool->put_string(texts[i].c_str(), static_cast<int>(texts[i].size()), &offsets[i]); rc < 0)
      return rc;
  *defaults = copy;
  // The structure copy brought along the record's own text pointers. Each of the eight is now
  // replaced by one into the defaults' pool, so the defaults' texts no longer depend on the
  // record.
  std::vector<char**> slots = record_texts(defaults);
  for (size_t i = 0; i < slots.size(); ++i) *slots[i] = pool->get_string_pointer(offsets[i]);
  return 0;
}

int editing::html_page_break_set_default(edit_data_exchange* given) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  html_page_break breaks;
  breaks.set_sgml_access(&parser);
  breaks.flags |= HPB_FREE_FORM;
  if (exchange->select_mode != 0) {
    say(editing_messages::DESELECT_FIRST);
    return static_cast<int>(0x82100000u);
  }
  // 2.
  html_ps_init();
  // 3.
  edit_area_s area{};
  // With `forward` set, the search takes the field around the caret or the next one below it. A
  // severe code or ERROR_CONDITION goes back without a message; the other failures are explained
  // to the user and end as a cancel.
  const int found = find_page_field(&area, 1);
  if (found < 0) {
    if (IsSevere(found) || found == ERROR_CONDITION) return found;
    say(found == ERROR_SYNTAX ? editing_messages::FIELD_SYNTAX : editing_messages::NO_BREAKS_IN_AREA);
    return ERROR_CANCEL;
  }
  auto record = std::make_unique<hpb_entry_p_s>();
  if (breaks.read_break_string(&area, record.get()) < 0) {
    say(editing_messages::FIELD_SYNTAX);
    return ERROR_CANCEL;
  }
  // 4.
  return copy_into_defaults(record.get());
}

// Writes the marked entries of a map back to the document. Bit 1 rebuilds a break from its entry's
// data, bit 2 writes the text back as it was read and wins when both are set; with neither, the
// entry is skipped. No transaction is opened here.
int editing::html_page_break_apply_map_changes(html_page_break* breaks, mem_object* map,
                                               const std::vector<uint32_t>& changes) {
  auto* entries = static_cast<hpb_map_entry_s*>(map->get_pointer());
  const int count = std::min(map->acd.used, static_cast<int>(changes.size()));
  // From last to first, so that a replacement of another length does not shift the entries still
  // to be written.
  for (int i = count - 1; i >= 0; --i) {
    const hpb_map_entry_s& e = entries[i];
    if ((changes[static_cast<size_t>(i)] & 3) == 0) continue;
    // 1.
    char* text = work_buffer.get();
    // The tag is read into the shared work buffer. The rebuilding below uses the same buffer, so
    // the text that was read is gone once create_break_string() has run.
    if (parser.parse.get_tag_at_position(e.s_x, e.s_y, text, EDITING_WORK_BUFFER_SIZE) < 0) {
      mb::internal("editing::html_page_break_apply_map_changes", 1, i);
      return ERROR_CONDITION;
    }
    // 2.
    std::string replacement;
    if (changes[static_cast<size_t>(i)] & 2) {
      replacement = text;
    } else {
      const hpb_entry_s* data = e.props != nullptr ? static_cast<const hpb_entry_s*>(e.props) : nullptr;
      if (data == nullptr) continue;
      if (const int rc = breaks->create_break_string(data, text, EDITING_WORK_BUFFER_SIZE - 2); rc < 0) return rc;
      replacement = text;
    }
    md_segment_s segment{};
    segment.region = {e.s_x, e.s_y, e.e_x, e.e_y};
    segment.text = replacement.data();
    // 3.
    if (const int rc = exchange->write_segment(&segment); rc < 0) return rc;
  }
  return 0;
}

int editing::write_defaults_over_selection(html_page_break* breaks, mem_object* map_room, int ask) {
  // The range is copied first, and the areas are copied out of the map, so that the map can be
  // released before the first write makes its positions stale.
  const edx_select_s range = exchange->selection[0];
  mem_object& map = *map_room;
  const int mapped = breaks->map_pages(&map, 0);
  if (IsSevere(mapped)) return mapped;
  // A negative code that is not severe means there is nothing to write over, and the command ends
  // quietly with 0.
  if (mapped < 0) return 0;
  if (mapped & HPB_MAP_SOFT_READ_ERROR) say(editing_messages::CODING_INCONSISTENCIES);
  std::vector<edit_area_s> areas;
  const auto* entries = static_cast<const hpb_map_entry_s*>(map.get_pointer());
  for (int i = 0; i < map.acd.used; ++i)
    if (inside(entries[i], range)) areas.push_back({entries[i].s_x, entries[i].s_y, entries[i].e_x, entries[i].e_y});
  breaks->map_release_resources(&map);
  if (areas.empty()) return 0;
  if (ask && !no_query) {
    // A silent run takes the answer as yes. A refusal returns 0 before a transaction exists, so
    // there is nothing to undo.
    const int answer = silent ? mb::IDYES : mb::query_yes_no(instance(), editing_messages::APPLY_TO_SELECTION);
    if (answer != mb::IDYES) return 0;
  }
  hpb_entry_s* defaults = page_break_defaults();
  const int32_t new_section = defaults->sns_flag;
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  for (size_t i = areas.size(); i-- > 0;) {
    // Only the first break of the selection may carry the section flag. With three areas, numbers
    // 2 and 1 are written with 0, and number 0, written last, gets the kept value.
    defaults->sns_flag = i == 0 ? new_section : 0;
    char* text = work_buffer.get();
    const int built = breaks->create_break_string(defaults, text, EDITING_WORK_BUFFER_SIZE - 2);
    if (built < 0) {
      // The loop has changed the shared defaults, so a failure puts the flag back for the next
      // attempt. After a success it is cleared, as it holds for one use.
      defaults->sns_flag = new_section;
      return abandon_transaction(built);
    }
    md_segment_s segment{};
    segment.region = areas[i];
    segment.text = text;
    if (const int rc = exchange->write_segment(&segment); rc < 0) {
      defaults->sns_flag = new_section;
      return abandon_transaction(rc);
    }
  }
  defaults->sns_flag = 0;
  if (page_fields_auto_update()) {
    // The writes have changed the document, so the parser is set up afresh before the renumbering.
    // That runs in the same transaction, and only a severe error takes everything back.
    parser.setup(document, -1, -1, -1, -1);
    hpb_renumber_s counts{};
    if (const int rc = breaks->renumber_pages(&counts); IsSevere(rc)) return abandon_transaction(rc);
  }
  exchange->transaction_close();
  exchange->update_window_as_required(1);
  return 0;
}

int editing::html_page_break_apply(edit_data_exchange* given, int ask) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  // Anything but a selection of mode 1 with at least one area is quietly left alone. Only the
  // first area is used.
  if (exchange->select_mode != 1 || exchange->select_count < 1) return 0;
  // The map outlives the page-break object, which lets go of its last map.
  mem_object map;
  html_page_break breaks;
  breaks.set_sgml_access(&parser);
  breaks.set_mapped_data(document);
  breaks.flags |= HPB_FREE_FORM;
  return write_defaults_over_selection(&breaks, &map, ask);
}
