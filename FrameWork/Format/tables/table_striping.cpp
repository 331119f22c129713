// Row Striping: the rows of the caret's table coloured alternately from a
// striping style, and the styles kept in the section "Table Striping
// Options" of the module's settings text.
#include "FrameWork/Format/tables/table_striping.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/settings_text.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/ui/color_palette.h"

using namespace table_tokens;

namespace {

// Colours the rows of the caret's table alternately and keeps the styles that say how. One static
// state holds the current style, the list and the last list position; the settings text fills it
// through set_striping_parameters and is written back by get_striping_parameters.
// table_row_striping maps the table, lets parameters and then the dialog change the style, numbers
// the rows into stripes, and plans a colour for each row from the starting row on. Only then does
// it read the planned tags, change their background in memory and hand them over as one batch. The
// defaults have to be in place before the state is used, and the table mapped before rows are
// numbered.
constexpr const char* STRIPE_SECTION = "Table Striping Options";

// Colours are 0x00BBGGRR, so 0x00FFEECC is red CC, green EE, blue FF. Of the four options only
// start_at_caret is on.
const striping_style_s stripe_built_in[] = {
    {"Light Blue", 0x00FFEECCu, 0x00FFFFFFu, 0, 1, 0, 0},
    {"Light Green", 0x00CCEECCu, 0x00FFFFFFu, 0, 1, 0, 0},
    {"Light Gray", 0x00C0C0C0u, 0x00FFFFFFu, 0, 1, 0, 0},
    {"Gray", 0x00808080u, 0x00FFFFFFu, 0, 1, 0, 0},
};

// Finds part anywhere in key, so "Color Entry 003" matches "Color Entry" and the number after it
// plays no role.
bool stripe_key_has(const char* key, const char* part) {
  // The keys are compared in any ASCII case, as the settings reader does.
  const size_t n = std::strlen(part);
  for (const char* at = key; *at; ++at) {
    // The test of at[i] has to come first: the terminator or'ed with 0x20 equals a blank, so a key
    // ending in "Last" would otherwise go on matching "Last Entry" past its end.
    size_t i = 0;
    while (i < n && at[i] && (at[i] | 0x20) == (part[i] | 0x20)) ++i;
    if (i == n) return true;
  }
  return false;
}

// One "Color Entry" record: name, odd and even colours in hexadecimal, and
// the four options.
striping_style_s stripe_from_csv(const char* record) {
  // Zeroed first, so a record whose name cannot be read yields an empty name, which marks a free
  // slot.
  striping_style_s style{};
  csvString reader;
  reader.set_record(record);
  // A field as long as the whole record, so that a long name is cut, not lost.
  std::vector<char> name(std::strlen(record) + 2, 0);
  if (reader.get_field(name.data(), static_cast<int>(name.size()), 1) >= 0)
    std::snprintf(style.name, sizeof style.name, "%.*s", STRIPE_NAME_LENGTH, name.data());
  char field[256];
  uint32_t* colors[2] = {&style.odd_color, &style.even_color};
  for (uint32_t* color : colors) {
    // Emptied before each read, so that a field the reader does not deliver is not parsed with the
    // text of the one before it.
    field[0] = 0;
    reader.get_field(field, static_cast<int>(sizeof field));
    *color = format_settings::hex_word(field);
  }
  int32_t* options[4] = {&style.skip_tagged_header, &style.start_at_caret, &style.do_not_count_rules,
                         &style.consolidate_rows};
  for (int32_t* option : options) {
    field[0] = 0;
    reader.get_field(field, static_cast<int>(sizeof field));
    *option = format_settings::decimal_value(field);
  }
  return style;
}

// The fields go out in the order stripe_from_csv reads them: name, odd colour, even colour, then
// the four options. A change to one function needs the same change in the other.
std::string stripe_to_csv(const striping_style_s& style) {
  std::vector<char> record(4 * sizeof style.name + 128, 0);
  int position = 0;
  // The limit leaves out the last byte, which the vector has zeroed, so the text stays terminated
  // for the std::string made at the end.
  const int limit = static_cast<int>(record.size()) - 1;
  // A name with outer blanks is quoted, so that the settings reader keeps them.
  const size_t length = std::strlen(style.name);
  const bool blanks = length > 0 && (style.name[0] == ' ' || style.name[0] == '\t' || style.name[length - 1] == ' ' ||
                                     style.name[length - 1] == '\t');
  csvString::append_field(style.name, record.data(), &position, limit, (blanks ? 0u : CSV_APF_QUOTE_AS_REQUIRED) | ',');
  char hex[16];
  for (const uint32_t color : {style.odd_color, style.even_color}) {
    // Eight digits with leading zeros: 0x00FFEECC becomes 00FFEECC, and no colour becomes
    // FF000000.
    std::snprintf(hex, sizeof hex, "%08X", color);
    csvString::append_field(hex, record.data(), &position, limit, CSV_APF_QUOTE_AS_REQUIRED | ',');
  }
  for (const int32_t option :
       {style.skip_tagged_header, style.start_at_caret, style.do_not_count_rules, style.consolidate_rows}) {
    std::snprintf(hex, sizeof hex, "%d", static_cast<int>(option));
    csvString::append_field(hex, record.data(), &position, limit, CSV_APF_QUOTE_AS_REQUIRED | ',');
  }
  return std::string(record.data());
}

// Every live slot of the property marked deleted.
void stripe_remove(sgml_element& element, uint32_t token) {
  // Slots are only flagged, not moved, so the indexes and parameter_count hold during the loop.
  // The caller adds the new value afterwards; in the other order it would be flagged as well.
  sgml_data_s& data = element.data;
  sgml_data::init_pointers(&data);
  for (int i = 0; i < data.parameter_count; ++i)
    if (data.parameters[i].token == token) data.parameters[i].flags |= SGML_PARAM_DELETED;
}

// Black, 0x00000000, is a real colour here; only the two marker values are not.
bool stripe_is_color(uint32_t color) { return color != STRIPE_NO_COLOR && color != 0xFE000000u; }

}  // namespace

// Created zeroed on the first call. Callers get a reference and change the one state in place.
striping_state_s& striping_state() {
  static striping_state_s state{};
  return state;
}

// Does its work once; defaults_done makes later calls leave loaded or edited styles alone. The
// built-in styles take the first slots and the rest stay empty. The current style starts as a
// nameless copy of the first one.
int table::set_striping_defaults() {
  striping_state_s& state = striping_state();
  if (state.defaults_done) return 0;
  for (auto& slot : state.list) slot = striping_style_s{};
  for (size_t i = 0; i < sizeof stripe_built_in / sizeof stripe_built_in[0]; ++i) state.list[i] = stripe_built_in[i];
  state.current = stripe_built_in[0];
  state.current.name[0] = 0;
  state.defaults_done = true;
  return 0;
}

int table::set_striping_parameters(const char* text) {
  xStringPool pool("Format Settings");
  if (text != nullptr) pool.append_string(text);
  ini reader;
  // Without the section the function returns before anything is touched, so the styles in use
  // stay.
  if (const int found = reader.find_section(&pool, STRIPE_SECTION); found < 0) return found;
  // Called although the list is emptied right after: it sets defaults_done, without which the next
  // command would put the built-in styles over the loaded ones. It also gives current a value in
  // case no last entry applies.
  set_striping_defaults();
  striping_state_s& state = striping_state();
  for (auto& slot : state.list) slot = striping_style_s{};
  int read = 0;
  std::vector<char> name(256), value(4096);
  for (;;) {
    const int result = reader.get_next_entry(&pool, name.data(), static_cast<int>(name.size()), value.data(),
                                             static_cast<int>(value.size()));
    // An overflowing entry does not end the loop; what the buffers hold is still examined. Any
    // other negative result ends it.
    if (result < 0 && result != ERROR_OVERFLOW) break;
    if (stripe_key_has(name.data(), "Last Entry")) {
      state.last_entry = format_settings::decimal_value(value.data());
    } else if (stripe_key_has(name.data(), "Color Entry") && read < STRIPE_SLOTS) {
      // Records fill the slots in the order they are met, and those beyond STRIPE_SLOTS are
      // dropped.
      state.list[read++] = stripe_from_csv(value.data());
    }
  }
  // Checked after the loop because get_striping_parameters writes "Last Entry" ahead of the styles
  // it refers to. With 4 styles read, 2 copies list[1] into current, while 0 or 5 leaves current
  // as it was.
  if (state.last_entry >= 1 && state.last_entry <= read) {
    state.current = state.list[state.last_entry - 1];
    state.current.name[0] = 0;
  }
  return 0;
}

int table::get_striping_parameters(xStringPool* pool) {
  if (pool == nullptr) return ERROR_PARAMETER;
  const striping_state_s& state = striping_state();
  // An empty first slot means there are no styles, for instance before any defaults were set; no
  // section is written then and the result is still 0.
  if (state.list[0].name[0] == 0) return 0;
  ini writer;
  int result = writer.put_section(pool, STRIPE_SECTION);
  if (result >= 0) result = writer.put_entry(pool, "Last Entry", static_cast<int>(state.last_entry));
  // The first empty name ends the list, so styles have to stay packed from slot 0. A failed write
  // ends the loop too and its code is returned.
  for (int i = 0; i < STRIPE_SLOTS && result >= 0 && state.list[i].name[0] != 0; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "Color Entry %03d", i);
    result = writer.put_entry(pool, key, stripe_to_csv(state.list[i]).c_str());
  }
  return result < 0 ? result : 0;
}

int table::table_row_striping(edit_data_exchange* given) {
  current_command = "table::table_row_striping";
  // 1.
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  // Has to precede step 4, which changes state.current; after a loaded settings section it does
  // nothing.
  set_striping_defaults();
  const bool quiet = parameters.is_no_query() != 0;
  // 2.
  if (exchange->select_mode != 0) {
    if (!quiet) mb::ok(format::instance(), table_messages::SELECT_MODE, "Row Striping");
    return ERROR_CANCEL;
  }
  // 3.
  table_context_s context[MAP_CONTEXT_RECORDS];
  const int found = map.get_context(exchange->edit_column, exchange->edit_line, context);
  // Severe errors go back as they are; zero or a milder error is taken to mean that the caret is
  // in no table.
  if (severe(found)) return found;
  if (found <= 0) {
    if (!quiet) mb::ok(format::instance(), table_messages::NOT_LOCATED, "");
    return ERROR_CANCEL;
  }
  // Set before mapping, as in show_column_structure; step 7 relies on the map's caret_row_entry.
  map.set_caret(exchange->edit_column, exchange->edit_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  if (const int r = map.get_cell_content_profile(); severe(r)) return r;
  // 4.
  striping_state_s& state = striping_state();
  char text[256];
  const char* colour_names[2] = {"OddColor", "EvenColor"};
  uint32_t* colours[2] = {&state.current.odd_color, &state.current.even_color};
  for (int i = 0; i < 2; ++i) {
    // A missing parameter, or a colour text that cannot be converted, keeps the value of the
    // current style. Accepted values go straight into the shared state, so later runs start from
    // them.
    if (parameters.get_parameter(colour_names[i], text, static_cast<int>(sizeof text), nullptr) < 0) continue;
    unsigned long rgb = 0;
    if (color_palette::string_to_rgb(text, &rgb, 2) >= 0) *colours[i] = static_cast<uint32_t>(rgb);
  }
  const char* option_names[4] = {"SkipTaggedHeader", "StartAtCaret", "DoNotCountRules", "ConsolidateRows"};
  int32_t* options[4] = {&state.current.skip_tagged_header, &state.current.start_at_caret,
                         &state.current.do_not_count_rules, &state.current.consolidate_rows};
  for (int i = 0; i < 4; ++i) {
    int value = 0;
    if (parameters.get_parameter_as_boolean(option_names[i], &value) >= 0) *options[i] = value ? 1 : 0;
  }
  // 5.
  striping_style_s style = state.current;
  // The dialog works on copies, which are taken over only after a positive answer. The "(save
  // styles)" item is the exception: it writes the shared list itself.
  std::vector<striping_style_s> list(state.list, state.list + STRIPE_SLOTS);
  int last_entry = state.last_entry;
  if (!quiet && !parameters.is_repeat()) {
    const int answer = show_striping_page(&style, list.data(), &last_entry);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
    state.current = style;
    for (int i = 0; i < STRIPE_SLOTS; ++i) state.list[i] = list[static_cast<size_t>(i)];
    state.last_entry = last_entry;
  }
  // 6. Number the rows.
  struct work_s {
    int stripe = 0;
    bool write = false, no_color = false;
    uint32_t color = STRIPE_NO_COLOR;
  };
  const int count = map.entry_count();
  std::vector<work_s> work(static_cast<size_t>(count));
  // True for start tags of the type that have a place in the document; without one there is no tag
  // to read in step 9.
  auto is_type = [&](int i, uint32_t type) {
    const map_entry_s* e = map.entry(i);
    return e != nullptr && (e->flags & ME_TYPE_MASK) == type && !(e->flags & ME_TYPE_CLOSE_FLAG) && e->tag_sy >= 0;
  };
  std::vector<int> rows;
  for (int i = 0; i < count; ++i)
    if (is_type(i, ME_TYPE_ROW)) rows.push_back(i);
  // A row that is not counted takes the current number without using it up, so it shares it with
  // the next counted row. Text, empty rule, text gives 0, 1, 1 with do_not_count_rules: the rule
  // gets no colour and the two text rows get odd and even. With both options off each row has its
  // own number.
  int counter = 0;
  for (const int i : rows) {
    const map_entry_s* e = map.entry(i);
    work_s& w = work[static_cast<size_t>(i)];
    w.stripe = counter;
    const bool empty = (e->cf_flags & ME_CF_TYPE_MASK) == ME_CF_TYPE_EMPTY;
    const bool rule = (e->flags & (ME_DCC_H_LINE | ME_DCC_H_BORDERS)) != 0;
    if ((style.do_not_count_rules && empty && rule) || (style.consolidate_rows && empty)) {
      w.no_color = true;
      continue;
    }
    ++counter;
  }
  // 7. The first row to colour.
  size_t first = 0;
  // Skipping the header wins over starting at the caret. If the caret's row is not found,
  // colouring starts at the first row.
  const bool at_caret = style.start_at_caret && !style.skip_tagged_header;
  bool placed = false;
  if (at_caret && map.caret_row_entry > 0)
    for (size_t k = 0; k < rows.size(); ++k)
      if (rows[k] == map.caret_row_entry) {
        first = k;
        placed = true;
        break;
      }
  if (!placed && style.skip_tagged_header)
    while (first < rows.size() && (map.entry(rows[first])->flags & ME_DCC_TH)) ++first;
  // 8. Colour from there to the table's end.
  bool odd = true;
  for (size_t k = first; k < rows.size(); ++k) {
    const int i = rows[k];
    work_s& w = work[static_cast<size_t>(i)];
    // The colour flips when the stripe number differs from that of the row before, not by its
    // parity, so the starting row gets the odd colour even if its number is 3.
    if (k > first && w.stripe != work[static_cast<size_t>(rows[k - 1])].stripe) odd = !odd;
    w.write = true;
    w.color = odd ? style.odd_color : style.even_color;
    // The entries up to the next row, or to the end of the map for the last one, are searched for
    // cells with a background of their own. It is removed, as it would hide the row's colour.
    const int next = k + 1 < rows.size() ? rows[k + 1] : count;
    for (int c = i + 1; c < next; ++c)
      if (is_type(c, ME_TYPE_CELL) && (map.entry(c)->flags & ME_DCC_BACKGROUND)) {
        work[static_cast<size_t>(c)].write = true;
        work[static_cast<size_t>(c)].no_color = true;
      }
  }
  // 9. Write, last to first.
  const int keep_x = exchange->edit_column, keep_y = exchange->edit_line;
  const uint32_t p_background = table_pages::property_token("background-color");
  // Opened once nothing can cancel any more. From here on a failure sets result instead of
  // returning, so that transaction_close is reached.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  // The tags of a line go as one write: a table's line may be megabytes long.
  std::vector<tag_edit_s> edits;
  int result = 0;
  // Nothing is written until every tag is read: the parser reads the lines
  // where the document holds them, or keeps the line it copied (after a
  // first fresh read), so a table on one long line is not read once a row.
  const bool was_in_place = (access.parse.get_parser_flags() & SPF_READ_IN_PLACE) != 0;
  if (!was_in_place) access.parse.set_read_in_place(1);
  const bool was_kept = (access.parse.get_parser_flags() & SPF_KEEP_LOADED_LINE) != 0;
  bool armed = false;
  for (int i = 0; i < count && result >= 0; ++i) {
    const work_s& w = work[static_cast<size_t>(i)];
    if (!w.write) continue;
    const map_entry_s* e = map.entry(i);
    // The tag as the document has it: its BGCOLOR stays an attribute.
    result = access.parse.get_tag_at_position(e->tag_sx, e->tag_sy);
    // Comes ahead of the check of result, so armed is right and the mode is undone even when the
    // first read fails.
    if (!was_kept && !armed) {
      access.parse.set_keep_loaded_line(1);
      armed = true;
    }
    if (result < 0) break;
    // The old background goes in every case; a new one follows only for a real colour on an entry
    // not marked no_color.
    stripe_remove(access.element, p_background);
    if (stripe_is_color(w.color) && !w.no_color) {
      char name[64] = {};
      color_palette::rgb_to_name(w.color, name, 3);
      if ((result = access.element.put_parameter(p_background, name)) < 0) break;
    }
    std::vector<char> tag;
    if ((result = sgml_text::element_to_room(access.element, &tag)) < 0) break;
    // The positions are those of the unchanged document, which is why no write may happen inside
    // this loop. The tag's text is copied, as the element is used again for the next tag.
    edits.push_back({access.parse.item_start_x, access.parse.item_start_y, access.parse.item_end_x,
                     access.parse.item_end_y, std::string(tag.data())});
  }
  if (armed) access.parse.set_keep_loaded_line(0);
  if (!was_in_place) access.parse.set_read_in_place(0);
  // Skipped when any tag failed, so a failed read leaves the document as it was.
  if (result >= 0) result = write_tag_batch(&edits);
  // 10.
  exchange->transaction_close();
  if (result < 0) return result;
  exchange->set_caret_position(keep_x, keep_y);
  exchange->update_window(0);
  return 0;
}
