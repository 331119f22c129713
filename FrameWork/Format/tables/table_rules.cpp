// Table rules: heading, subtotal and total lines drawn as bottom borders of
// the caret row's cells, chosen by the content of each cell's column, with
// the unruled cells padded by the rule's thickness so that the row's text
// keeps one baseline; removing, toggling and setting up the rules.
#include "FrameWork/Format/tables/table_rules.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

using namespace table_tokens;

namespace {

// Content bits of a cell's column. A column may carry several at once; either of the last two
// makes it numeric for the rules, even if the text bit is set as well.
constexpr uint32_t RULE_TEXT = 0x2, RULE_FINANCIAL = 0x8, RULE_CURRENCY = 0x100;
// Deliberately positive: callers that test for a negative error pass over it, and only the toggle,
// which needs a caret cell, compares against it.
constexpr int RULE_NO_CARET_CELL = 0xFFFFF;
constexpr int RULE_UNABLE_TO_LOCATE = 7171;
constexpr int RULE_NOTHING_TO_TOGGLE = 7172;

// Indexed by the style numbers kept in the options and records, so the order is part of their
// meaning: 0 is solid and 1 is double.
const char* const rule_style_keywords[5] = {"solid", "double", "dotted", "dashed", "groove"};

bool rule_numeric(uint32_t cls) { return (cls & (RULE_FINANCIAL | RULE_CURRENCY)) != 0; }
// Zero and the two special words hold no measure that could be added or written. 0xFFFFFFFF is
// also what rule_read() returns for a missing property.
bool rule_is_value(uint32_t word) { return word != 0 && word != 0xFFFFFFFFu && word != 0xFFFFFFFEu; }

struct rule_tokens_s {
  uint32_t style, color, width, padding;
};
const rule_tokens_s& rule_tokens() {
  // The token lookups run once, on the first call, and the result is kept for the rest of the run.
  static const rule_tokens_s tokens = {
      table_pages::property_token("border-bottom-style"), table_pages::property_token("border-bottom-color"),
      table_pages::property_token("border-bottom-width"), P_PADDING_BOTTOM};
  return tokens;
}

// Parameters are flagged as deleted, not taken out of the array, so the indexes stay valid during
// the loop. All entries with the token are flagged, duplicates included.
void rule_remove(sgml_element& element, uint32_t token) {
  sgml_data_s& data = element.data;
  sgml_data::init_pointers(&data);
  for (int i = 0; i < data.parameter_count; ++i)
    if (data.parameters[i].token == token) data.parameters[i].flags |= SGML_PARAM_DELETED;
}

uint32_t rule_read(sgml_element& element, uint32_t token) {
  uint32_t word = 0xFFFFFFFFu;
  if (element.get_parameter(token, &word) < 0) return 0xFFFFFFFFu;
  return word;
}

// Older entries are flagged deleted first, so that no former value of the property stays in force
// beside the new one.
int rule_set_word(sgml_element& element, uint32_t token, uint32_t word) {
  rule_remove(element, token);
  return element.set_parameter(token, word);
}

// The three bottom border properties from a record (with a colour) or none.
int rule_set_border(sgml_element& element, const table_rule_cell_s& record) {
  const rule_tokens_s& t = rule_tokens();
  rule_remove(element, t.style);
  rule_remove(element, t.color);
  rule_remove(element, t.width);
  // An empty colour is the mark of an unruled cell throughout: the old border is gone by now and
  // nothing replaces it.
  if (record.color[0] == 0) return 0;
  if (const int r = element.set_parameter(t.color, record.color); r < 0) return r;
  // A style outside the keyword table falls back to solid, which also keeps the index within
  // bounds.
  const int style = record.style >= 0 && record.style < 5 ? record.style : 0;
  if (const int r = element.set_parameter(t.style, rule_style_keywords[style]); r < 0) return r;
  return element.set_parameter(t.width, record.thickness);
}

// A padding of `padding` plus `thickness`, in the thickness's unit.
uint32_t rule_add(uint32_t padding, uint32_t thickness) {
  // A padding magnitude of 50 and a thickness magnitude of 100 give 150 with the kind bits of the
  // thickness. The outer mask keeps the sum from spilling into the kind bits. If one side holds no
  // measure, the other is returned unchanged.
  if (!rule_is_value(thickness)) return padding;
  if (!rule_is_value(padding)) return thickness;
  return (thickness & PV_KIND_MASK) |
         (((padding & PV_MAGNITUDE_MASK) + (thickness & PV_MAGNITUDE_MASK)) & PV_MAGNITUDE_MASK);
}

}  // namespace

// One instance serves all the rule commands, and it is handed out by reference, so settings stored
// by the setup dialog apply to every later insertion and toggle.
table_rule_options_s& table_rule_options() {
  static table_rule_options_s options{};
  return options;
}

int table::table_rule_option_setup() {
  table_rule_options_s& o = table_rule_options();
  // The defaults are applied once. Later calls find the flag set and keep what the user chose in
  // the dialog.
  if (o.set) return 0;
  o = table_rule_options_s{};
  o.scope = 2;
  o.text_padding = 0;
  o.subtotal_thickness = 0x80000064u;
  o.subtotal_style = 0;
  o.total_thickness = 0x800000FAu;
  o.total_style = 1;
  o.heading_thickness = 0x80000064u;
  o.heading_style = 0;
  std::snprintf(o.color, sizeof o.color, "%s", "Black");
  o.set = true;
  return 0;
}

// ---- The caret row ----

int table::table_rule_load_cell_array(std::vector<table_rule_cell_s>* records, int heading) {
  // Fills one record for each cell of the caret's row and returns the index of the caret's cell
  // among them, RULE_NO_CARET_CELL if none was found, or a negative error.
  records->clear();
  table_context_s context[MAP_CONTEXT_RECORDS];
  const int found = map.get_context(exchange->edit_column, exchange->edit_line, context);
  if (severe(found)) return found;
  if (found > 0) {
    // The caret is set before the table is mapped, because the code below relies on the map's
    // caret row and caret cell.
    map.set_caret(exchange->edit_column, exchange->edit_line);
    if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  }
  if (found <= 0 || map.caret_row_entry < 0) return say(ERROR_CANCEL, table_messages::NOT_LOCATED, "row");
  if (const int r = map.get_cell_content_profile(); severe(r)) return r;
  // A row can hardly start more cells than the table has columns. One spare is allowed; beyond
  // that the row is reported as an internal error.
  const size_t capacity = static_cast<size_t>(map.column_count()) + 1;
  int caret_index = RULE_NO_CARET_CELL;
  for (int i = map.caret_row_entry + 1; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    // The next row's opening tag ends the scan, so only cells of the caret's row are collected.
    if (opening(e->token) == T_TR) break;
    if (e->token != T_TD && e->token != T_TH) continue;
    if (records->size() >= capacity) {
      mb::internal("table::table_rule_load_cell_array", 1, -1);
      return ERROR_CONDITION;
    }
    table_rule_cell_s record{};
    record.tag_x = e->tag_sx;
    record.tag_y = e->tag_sy;
    record.padding = 0xFFFFFFFFu;
    // For a heading rule each cell is judged by its own content type. The other rules go by the
    // flags of the column the cell stands in. A cell whose column isn't found keeps class 0,
    // neither text nor numeric.
    if (heading) {
      record.cls = (e->cf_flags & ME_CF_TYPE_MASK) > 1 ? RULE_TEXT : 0;
    } else if (const table_cell_s* column = map.column(e->dcx)) {
      record.cls = column->flags;
    }
    // The index counts records, not map entries, since the entries between the cells are skipped.
    if (i == map.caret_cell_entry) caret_index = static_cast<int>(records->size());
    // Where the map names no cell, the caret's cell is the last one starting
    // before it.
    if (map.caret_cell_entry < 0 && (e->tag_sy < exchange->edit_line ||
                                     (e->tag_sy == exchange->edit_line && e->tag_ex <= exchange->edit_column)))
      caret_index = static_cast<int>(records->size());
    records->push_back(record);
  }
  return caret_index;
}

// The ruled form of a record: the user's text padding together with a colour, style and thickness
// for the border.
int table::table_rule_apply_style(table_rule_cell_s* record, int style, uint32_t thickness) {
  const table_rule_options_s& o = table_rule_options();
  record->padding = o.text_padding;
  std::snprintf(record->color, sizeof record->color, "%s", o.color);
  record->style = style;
  record->thickness = thickness;
  return 0;
}

// The unruled form: the cleared colour tells the later steps to write no border, and
// table_rule_apply_record() then adds the rule's thickness to the padding.
int table::table_rule_apply_style(table_rule_cell_s* record) {
  record->padding = table_rule_options().text_padding;
  record->color[0] = 0;
  record->style = 0;
  record->thickness = 0;
  return 0;
}

// Scope 0 rules every cell, scope 1 rules from the first fitting cell to the end of the row, and
// scope 2 rules each fitting cell alone. For a subtotal over text, number, text, number, scope 1
// leaves the first cell unruled and rules the other three, while scope 2 rules just the two
// numbers. Heading rules look for text cells instead.
int table::table_rule_apply_parametes(std::vector<table_rule_cell_s>* records, int style, uint32_t thickness,
                                      int heading) {
  const int scope = table_rule_options().scope;
  auto ruled = [&](table_rule_cell_s& r) { table_rule_apply_style(&r, style, thickness); };
  auto unruled = [&](table_rule_cell_s& r) { table_rule_apply_style(&r); };
  if (scope == 0) {
    for (auto& r : *records) ruled(r);
  } else if (scope == 1) {
    // Once set, this is not cleared again, so text cells behind the first number are ruled too.
    bool on = false;
    bool stub_passed = false;
    for (auto& r : *records) {
      if (!on) {
        if (heading)
          on = (r.cls & RULE_TEXT) != 0;
        else if (!stub_passed && (r.cls & RULE_TEXT) && !rule_numeric(r.cls))
          stub_passed = true;
        else if (rule_numeric(r.cls))
          on = true;
      }
      on ? ruled(r) : unruled(r);
    }
  } else if (scope == 2) {
    // The first text cell without a numeric flag is the row's stub and gets no subtotal or total
    // rule.
    bool stub_seen = false;
    for (auto& r : *records) {
      if (heading) {
        (r.cls & RULE_TEXT) ? ruled(r) : unruled(r);
      } else if (!stub_seen && (r.cls & RULE_TEXT) && !rule_numeric(r.cls)) {
        stub_seen = true;
        unruled(r);
      } else {
        rule_numeric(r.cls) ? ruled(r) : unruled(r);
      }
    }
  }
  return 0;
}

// Works on the element that the caller has just read into access.element, and leaves writing it
// back to the caller.
int table::table_rule_apply_record(table_rule_cell_s* record, uint32_t thickness) {
  sgml_element& element = access.element;
  if (const int r = rule_set_border(element, *record); r < 0) return r;
  // Ruled and unruled cells must take equal room below the text. With no text padding and a
  // thickness of magnitude 100, the ruled cell gets the border and no padding property, while its
  // unruled neighbour gets a bottom padding of 100.
  const uint32_t padding = record->color[0] ? record->padding : rule_add(record->padding, thickness);
  if (rule_is_value(padding)) return rule_set_word(element, P_PADDING_BOTTOM, padding);
  rule_remove(element, P_PADDING_BOTTOM);
  return 0;
}

int table::table_rule_write_cell_array(std::vector<table_rule_cell_s>* records, uint32_t thickness) {
  // All cells of the row are written within one transaction. Every way out after this point has to
  // close it, the early return for an unreadable tag included.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  int result = 0;
  int caret_x = -1, caret_y = -1;
  // The cells are written from last to first. A rewritten tag may change in length and shift the
  // text behind it, but the recorded positions of the cells before it stay good.
  for (int i = static_cast<int>(records->size()) - 1; i >= 0; --i) {
    table_rule_cell_s& record = (*records)[static_cast<size_t>(i)];
    const int read = access.parse.get_tag_at_position(record.tag_x, record.tag_y);
    if (read < 0) {
      // A severe result goes back to the caller as it is; any other failure to find the tag is
      // reported as an internal error.
      if (severe(read)) {
        result = read;
        break;
      }
      mb::internal("table::table_rule_write_cell_array", 1, read);
      exchange->transaction_close();
      return ERROR_CONDITION;
    }
    access.element.normalize_to_css(0);
    if ((result = table_rule_apply_record(&record, thickness)) < 0) break;
    edit_area_s rest{record.tag_x, record.tag_y, -1, -1};
    if ((result = written(write_tag(&rest))) < 0) break;
    // Only the first write sets this, so the caret ends up behind the tag of the row's last cell.
    if (caret_y < 0) {
      caret_x = rest.start_x;
      caret_y = rest.start_y;
    }
  }
  exchange->transaction_close();
  if (result < 0) return result;
  if (caret_y >= 0) exchange->set_caret_position(caret_x, caret_y);
  exchange->update_window(0);
  return 0;
}

// ---- The commands ----

int table::table_rule_insert(edit_data_exchange* given, int kind) {
  current_command = "table::table_rule_insert";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  // The rules work on the caret's row, so a selection is refused with a message and nothing
  // changes.
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::DESELECT);
  table_rule_option_setup();
  const table_rule_options_s& o = table_rule_options();
  const bool heading = kind == 0;
  std::vector<table_rule_cell_s> records;
  // Only errors stop here. RULE_NO_CARET_CELL is positive and passes, because the row is enough
  // for this command.
  if (const int r = table_rule_load_cell_array(&records, heading ? 1 : 0); r < 0) return r;
  const int style = kind == 0 ? o.heading_style : kind == 1 ? o.subtotal_style : o.total_style;
  const uint32_t thickness = kind == 0 ? o.heading_thickness : kind == 1 ? o.subtotal_thickness : o.total_thickness;
  table_rule_apply_parametes(&records, style, thickness, heading ? 1 : 0);
  // The thickness is handed over again because the records of unruled cells hold 0 and still need
  // it for their padding.
  return table_rule_write_cell_array(&records, thickness);
}

int table::table_rule_insert_header(edit_data_exchange* given) { return table_rule_insert(given, 0); }
int table::table_rule_insert_subtotal(edit_data_exchange* given) { return table_rule_insert(given, 1); }
int table::table_rule_insert_total(edit_data_exchange* given) { return table_rule_insert(given, 2); }
int table::table_rule_insert_cell(edit_data_exchange*) { return 0; }

int table::table_rule_delete_row(edit_data_exchange* given) {
  current_command = "table::table_rule_delete_row";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::DESELECT);
  table_rule_option_setup();
  std::vector<table_rule_cell_s> records;
  if (const int r = table_rule_load_cell_array(&records, 0); r < 0) return r;
  // No colour, no padding: every cell loses its bottom border and padding.
  for (auto& record : records) record = table_rule_cell_s{0, record.tag_x, record.tag_y, 0xFFFFFFFFu, "", 0, 0};
  // With a thickness of 0, rule_add() returns the unset padding as it is, so
  // table_rule_apply_record() removes the property and adds nothing in its place.
  return table_rule_write_cell_array(&records, 0);
}

// Takes the rules off the cells of the cell array. Each border is replaced by a bottom padding of
// the same width, so the text keeps its height above the cell's edge.
int table::table_rule_delete_cell(edit_data_exchange* given) {
  current_command = "table::table_rule_delete_cell";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  mem_object cells;
  if (const int r = create_cell_array(&cells, nullptr); r < 0) return r;
  const std::vector<table_area_s> list = table_areas(cells);
  const rule_tokens_s& t = rule_tokens();
  bool opened = false;
  int result = 0;
  // Last to first, so that a rewritten tag does not move the cells still to be handled.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    const table_area_s& area = list[static_cast<size_t>(i)];
    sgml_parse& parse = access.parse;
    // The parse starts exactly at the cell's recorded position, and the first item found must be a
    // tag at that very place. The step number in the internal message tells which test failed: 1
    // nothing read, 2 another position, 3 not a tag.
    parse.set_data_range(area.start_x, area.start_y, -1, -1);
    const int read = parse.next_element();
    int step = 0;
    if (severe(read)) {
      result = read;
      break;
    }
    if (read < 0)
      step = 1;
    else if (parse.item_start_x != area.start_x || parse.item_start_y != area.start_y)
      step = 2;
    else if (parse.item_type != SPI_TYPE_TAG)
      step = 3;
    if (step != 0) {
      mb::internal("table::table_rule_delete_cell", step, -1);
      if (opened) exchange->transaction_close();
      return ERROR_CONDITION;
    }
    access.element.normalize_to_css(0);
    const uint32_t width = rule_read(access.element, t.width);
    // A cell without a border width has no rule to remove and is left unwritten. The transaction
    // opens at the first cell that has one, so a range without rules opens none.
    if (width == 0xFFFFFFFFu) continue;
    if (!opened) {
      if (const int r = exchange->transaction_open(1); r < 0) return r;
      opened = true;
    }
    rule_remove(access.element, t.style);
    rule_remove(access.element, t.width);
    rule_remove(access.element, t.color);
    // The width replaces any former bottom padding instead of being added to it.
    if ((result = rule_set_word(access.element, P_PADDING_BOTTOM, width)) < 0) break;
    edit_area_s rest{area.start_x, area.start_y, -1, -1};
    if ((result = written(write_tag(&rest))) < 0) break;
  }
  if (opened) exchange->transaction_close();
  exchange->update_window(0);
  return result < 0 ? result : 0;
}

// Writes one record exactly as it stands, without the thickness adjustment of
// table_rule_apply_record(). The end position is set only on success.
int table::table_rule_write_cell(table_rule_cell_s* record, int* end_x, int* end_y) {
  const int read = access.parse.get_tag_at_position(record->tag_x, record->tag_y);
  if (read < 0) {
    if (severe(read)) return read;
    mb::internal("table::table_rule_write_cell", 1, read);
    return ERROR_CONDITION;
  }
  access.element.normalize_to_css(0);
  if (const int r = rule_set_border(access.element, *record); r < 0) return r;
  // In a toggled cell the border takes the place of the padding, so keeping both would make the
  // cell taller.
  if (record->color[0] != 0)
    rule_remove(access.element, P_PADDING_BOTTOM);
  else if (const int r = rule_set_word(access.element, P_PADDING_BOTTOM, record->padding); r < 0)
    return r;
  edit_area_s rest{record->tag_x, record->tag_y, -1, -1};
  if (const int r = written(write_tag(&rest)); r < 0) return r;
  *end_x = rest.start_x;
  *end_y = rest.start_y;
  return 0;
}

int table::table_rule_toggle(edit_data_exchange* given) {
  current_command = "table::table_rule_toggle";
  // 1.
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::DESELECT);
  table_rule_option_setup();
  const table_rule_options_s& o = table_rule_options();
  std::vector<table_rule_cell_s> records;
  const int caret = table_rule_load_cell_array(&records, 0);
  if (caret < 0) return caret;
  // A toggle needs one definite cell, so here the missing caret cell is an error for the user.
  if (caret == RULE_NO_CARET_CELL) return say(ERROR_CANCEL, RULE_UNABLE_TO_LOCATE);
  table_rule_cell_s& cell = records[static_cast<size_t>(caret)];
  // 2.
  table_rule_cell_s* partner = nullptr;
  // A column with the currency flag but not the financial one, directly before the caret's cell,
  // is toggled along with it, so the pair is ruled or unruled together.
  if (caret > 0) {
    table_rule_cell_s& before = records[static_cast<size_t>(caret - 1)];
    if ((before.cls & RULE_CURRENCY) && !(before.cls & RULE_FINANCIAL)) partner = &before;
  }
  // 3.
  const int read = access.parse.get_tag_at_position(cell.tag_x, cell.tag_y);
  if (read < 0) {
    if (severe(read)) return read;
    mb::internal("table::table_rule_toggle", 1, read);
    return ERROR_CONDITION;
  }
  access.element.normalize_to_css(0);
  uint32_t p = rule_read(access.element, P_PADDING_BOTTOM);
  const uint32_t w = rule_read(access.element, rule_tokens().width);
  // The caret cell's own state decides the direction: a border width turns into padding, and a
  // padding without a border turns into a border. With neither there is nothing to convert.
  if (p == 0xFFFFFFFFu && w == 0xFFFFFFFFu) return say(ERROR_CANCEL, RULE_NOTHING_TO_TOGGLE);
  // A ruled cell without padding hands its border width on. A border of magnitude 100 becomes a
  // padding of 100, and the next toggle makes it a border of 100 again.
  if (p == 0xFFFFFFFFu) p = w;
  // 4. and 5.
  auto set = [&](table_rule_cell_s& r) {
    if (w == 0xFFFFFFFFu) {
      // A padding doesn't record which rule it came from, so the style is inferred from the
      // thickness. The total is tested before the subtotal and wins if both are equal, and no
      // match gives 0, solid. In a text column a match with the heading thickness takes precedence
      // over both.
      int style = p == o.total_thickness ? o.total_style : p == o.subtotal_thickness ? o.subtotal_style : 0;
      if (p == o.heading_thickness && (cell.cls & RULE_TEXT)) style = o.heading_style;
      r.padding = 0;
      std::snprintf(r.color, sizeof r.color, "%s", o.color);
      r.style = style;
      r.thickness = p;
    } else {
      r.padding = p;
      r.color[0] = 0;
      r.style = 0;
      r.thickness = 0;
    }
  };
  set(cell);
  // The partner gets the values read from the caret's cell, not its own, so both end up alike.
  if (partner != nullptr) set(*partner);
  // 6. to 8. The caret goes to the end of the first write.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  int end_x = -1, end_y = -1, ignored_x = -1, ignored_y = -1;
  int result = table_rule_write_cell(&cell, &end_x, &end_y);
  // The partner stands before the cell: its position is still good.
  if (result >= 0 && partner != nullptr) result = table_rule_write_cell(partner, &ignored_x, &ignored_y);
  exchange->transaction_close();
  if (result < 0) return result;
  // The end position is still -1 unless the first write succeeded, and then the caret stays where
  // it is.
  if (end_y >= 0) exchange->set_caret_position(end_x, end_y);
  exchange->update_window(0);
  return 0;
}

int table::table_rule_setup(edit_data_exchange* given) {
  current_command = "table::table_rule_setup";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  table_rule_option_setup();
  // The dialog edits a copy, so giving it up leaves the shared options alone. The defaults must be
  // in place before the copy is taken, for the dialog to show them.
  table_rule_options_s copy = table_rule_options();
  const int answer = show_rule_setup(&copy);
  if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  // The copy carries the set flag with it, so the defaults don't overwrite these choices at the
  // next command.
  table_rule_options() = copy;
  return 0;
}
