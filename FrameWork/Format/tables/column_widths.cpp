// The column width tools, and the Column Widths command that writes a
// table's widths into its width row and its width into the TABLE tag.
#include "FrameWork/Format/tables/column_widths.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

using namespace table_tokens;

namespace {

// Value words count in hundredths of their unit, so 10000 is 100.00%.
constexpr uint32_t HUNDRED_PERCENT = PV_PERCENT | 10000;

bool is_open_or_mixed(uint32_t word) { return word == PV_NOT_SET || word == PV_MIXED_WORD; }
// The low 26 bits are the number; the bits above them tell the unit.
uint32_t magnitude(uint32_t word) { return word & 0x03FFFFFFu; }

// The percentages given to the widest column, then the table's width.
void settle(std::vector<uint32_t>& widths, std::vector<int>& percents, int widest, uint32_t* table_width,
            bool* changed_width) {
  // The shares come in as whole percents of at least 1, usually rounded down. For 33, 33 and 33
  // the sum is 99, and the widest gets the missing percent and becomes 34.
  int sum = 0;
  for (int p : percents) sum += p;
  // The difference goes to the widest column. When the columns raised to
  // 1% leave more to take than the widest holds (several wide columns
  // beside many narrow ones), it is taken a percent at a time from the
  // largest left, the first of equals, so that the columns still share
  // exactly 100%. More than a hundred columns cannot all have 1%: the
  // widest keeps at least 1.
  if (sum != 100 && widest >= 0) {
    int& wide = percents[static_cast<size_t>(widest)];
    if (wide + 100 - sum >= 1 || percents.size() > 100) {
      wide = std::max(1, wide + 100 - sum);
    } else {
      // With three columns of 33 and forty of 1 the sum is 139, and the widest alone cannot give
      // 39. Taken in turn, the three end at 20 each, and 60 + 40 is 100. No column falls below 1,
      // since with at most a hundred columns a sum over 100 means that the largest is above 1.
      for (int excess = sum - 100; excess > 0; --excess) {
        size_t largest = 0;
        for (size_t i = 1; i < percents.size(); ++i)
          if (percents[i] > percents[largest]) largest = i;
        --percents[largest];
      }
    }
  }
  // Back to hundredths: 34 becomes 3400 with the percent unit.
  for (size_t i = 0; i < widths.size(); ++i) widths[i] = PV_PERCENT | static_cast<uint32_t>(percents[i] * 100);
  if (changed_width != nullptr) *changed_width = false;
  // Percent columns need a table width to be shares of, so an open one becomes 100%. A width
  // already set is kept. Both pointers may be null.
  if (table_width != nullptr && *table_width == PV_NOT_SET) {
    *table_width = HUNDRED_PERCENT;
    if (changed_width != nullptr) *changed_width = true;
  }
}

}  // namespace

namespace column_widths {

int convert_to_percent(std::vector<uint32_t>& widths, uint32_t* table_width, bool* changed_width) {
  // Refused before anything is written, so the caller's widths stay as they were. On success,
  // 100pt, 200pt and 300pt give 16, 33 and 50, and the last is raised to 51.
  for (uint32_t w : widths)
    if (is_open_or_mixed(w)) return table_messages::OPEN_OR_MIXED;
  // Widths of one unit are compared as they are; others through twips.
  bool one_unit = true;
  // The first width is read only inside the loop, so an empty list is no problem.
  for (uint32_t w : widths) one_unit = one_unit && (w & PV_KIND_MASK) == (widths[0] & PV_KIND_MASK);
  std::vector<int> twips(widths.size(), 0);
  // The sum and the product below are taken in 64 bits, because a width times 100 can pass the
  // range of an int.
  int64_t total = 0;
  // Stays -1 for an empty list, which tells settle that there is no column to adjust.
  int widest = -1;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (one_unit)
      twips[i] = static_cast<int>(magnitude(widths[i]));
    else
      sgml_element::pv_to_twips(widths[i], &twips[i]);
    total += twips[i];
    // A strict comparison, so the first of equally wide columns takes the difference.
    if (widest < 0 || twips[i] > twips[static_cast<size_t>(widest)]) widest = static_cast<int>(i);
  }
  // Widths that are all zero would divide by zero. With 1 instead, three such columns get 1% each
  // and settle makes them 98, 1 and 1.
  if (total == 0) total = 1;
  std::vector<int> percents(widths.size(), 0);
  for (size_t i = 0; i < widths.size(); ++i)
    percents[i] = std::max<int>(1, static_cast<int>(int64_t{twips[i]} * 100 / total));
  settle(widths, percents, widest, table_width, changed_width);
  return 0;
}

int reapportion(std::vector<uint32_t>& widths, uint32_t* table_width, bool* changed_width) {
  uint32_t total = 0;
  int widest = -1;
  for (uint32_t w : widths)
    if (is_open_or_mixed(w)) return table_messages::OPEN_OR_MIXED;
  for (size_t i = 0; i < widths.size(); ++i) {
    // The list is changed only in settle, so a refusal partway through leaves it whole.
    if ((widths[i] & PV_KIND_MASK) != PV_PERCENT) return table_messages::NOT_PERCENT;
    total += magnitude(widths[i]);
    if (widest < 0 || magnitude(widths[i]) > magnitude(widths[static_cast<size_t>(widest)]))
      widest = static_cast<int>(i);
  }
  // Already 100% (up to 100.99%); below 1% there is no basis to divide by.
  if ((total >= 10000 && total <= 10099) || total / 100 == 0) return table_messages::ALREADY_100;
  // Three columns of 40% total 12000, or 120%. Each 4000 divided by 120 gives 33, and settle makes
  // the first 34. An empty list has a total of 0 and has already been turned away above.
  std::vector<int> percents(widths.size(), 0);
  for (size_t i = 0; i < widths.size(); ++i)
    percents[i] = std::max<int>(1, static_cast<int>(magnitude(widths[i]) / (total / 100)));
  settle(widths, percents, widest, table_width, changed_width);
  return 0;
}

int add_remainder(std::vector<uint32_t>& widths, int current) {
  uint32_t others = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    // The current column's own value is not looked at, so it may be open or mixed.
    if (static_cast<int>(i) == current) continue;
    if (is_open_or_mixed(widths[i])) return table_messages::REMAINDER_VALUES;
    if ((widths[i] & PV_KIND_MASK) != PV_PERCENT) return table_messages::REMAINDER_PERCENT;
    others += magnitude(widths[i]);
  }
  // At least 1% must be left for the current column. With the others at 30% and 25% it gets 10000
  // - 5500, which is 45%.
  if (others > 9900) return table_messages::REMAINDER_SPACE;
  // With a current index outside the list the other checks still run, but nothing is written and
  // the answer is 0.
  if (current >= 0 && current < static_cast<int>(widths.size()))
    widths[static_cast<size_t>(current)] = PV_PERCENT | (10000 - others);
  return 0;
}

// The word is written only on success. The text changes only when a default unit is added, and it
// then comes back trimmed, so the cell can show what was understood.
int parse_cell(sgml_element& element, std::string* text, int default_unit, uint32_t* word) {
  std::string t = *text;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  std::string folded = t;
  for (char& c : folded) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (folded == "(default)" || folded == "(def)") {
    *word = PV_NOT_SET;
    return 0;
  }
  // The position in this list is the default unit's number; 0 and numbers outside 1 to 7 mean no
  // default.
  static const char* const units[8] = {"", "pt", "pc", "px", "in", "mm", "cm", "%"};
  // Only digits and points are checked here, so 1.2.3 counts as bare and is left for the later
  // parsing to judge.
  const bool bare = !t.empty() && t.find_first_not_of("0123456789.") == std::string::npos;
  // With unit 3, 120 becomes 120px and goes on to the CSS parser.
  if (bare && default_unit >= 1 && default_unit <= 7) {
    t += units[default_unit];
    *text = t;
  }
  if (bare && (default_unit < 1 || default_unit > 7)) {
    // "No Default": the bare number as it is.
    char* end = nullptr;
    // 12.5 is stored as 1250 with no unit bits. The limit, 671088, keeps the hundredths within the
    // 26 bits of the number.
    const double value = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != 0 || value < 0 || value > 0x03FFFFFF / 100) return ERROR_SYNTAX;
    *word = static_cast<uint32_t>(value * 100 + 0.5);
    return 0;
  }
  // The element serves as a scratch TD: the CSS parser stores the width in it and it is read back
  // from there. Whatever it held before is lost.
  element.reset(T_TD);
  const std::string declaration = "width: " + t;
  uint32_t answer = 0;
  if (element.css_string_to_declaration(declaration.c_str(), &answer, nullptr, 1) < 0) return ERROR_SYNTAX;
  uint32_t value = PV_NOT_SET;
  if (element.get_parameter(P_WIDTH, &value) < 0 || value >= 0xD8000000u) return ERROR_SYNTAX;
  *word = value;
  return 0;
}

std::string summary(sgml_element& element, const std::vector<uint32_t>& widths, bool spanned_width) {
  bool mixed = false, open = false, errors = false, conflicting = false;
  uint32_t total = PV_NOT_SET;
  // The first plain width sets the unit of the total and later ones of that unit are added. Others
  // are left out and flagged: 50%, 30% and 100px total 80%, with notes on the sum and on
  // conflicting units.
  for (uint32_t w : widths) {
    if (w == PV_MIXED_WORD)
      mixed = true;
    else if (w == PV_NOT_SET)
      open = true;
    else if ((w & PV_KIND_MASK) == 0xD8000000u)
      errors = true;
    else if (total == PV_NOT_SET)
      total = w;
    else if ((w & PV_KIND_MASK) == (total & PV_KIND_MASK))
      total = (total & PV_KIND_MASK) | ((total + magnitude(w)) & 0x03FFFFFFu);
    else
      conflicting = true;
  }
  std::string out;
  auto join = [&out](const char* text) {
    if (!out.empty()) out += ", ";
    out += text;
  };
  if (total != PV_NOT_SET) {
    char value[128] = {};
    element.pv_to_string(total, value, sizeof value, P_WIDTH);
    join(value);
    // Only exactly 100.00% passes without the note.
    if ((total & PV_KIND_MASK) == PV_PERCENT && magnitude(total) != 10000) join("Should Add to 100%");
  }
  if (mixed) join("Mixed Column Widths");
  if (spanned_width) join("Spanned Columns Have Widths");
  if (open) join("Cells Have Open Widths");
  if (errors) join("Values Have Errors");
  if (conflicting) join("Conflicting Units");
  return out;
}

bool selection_fits(int count) { return count <= MAX_SELECTED_COLUMNS; }

}  // namespace column_widths

// ---- The Column Widths command ----

int table::table_column_widths(edit_data_exchange* given) {
  // 1.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::WIDTHS_DESELECT);
  // 2.
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (const int r = table_context_at(exchange->edit_column, exchange->edit_line, context, table_messages::NOT_LOCATED,
                                     "", ERROR_CANCEL);
      r != 0)
    return r;
  // The map is given the caret before the table is mapped.
  map.set_caret(exchange->edit_column, exchange->edit_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  if (!is_silent())
    if (const int r = map.report_errors("Column Widths, Coding Errors",
                                        "\rUse Display HTML Errors to aid in correcting the errors\r");
        r < 0)
      return r;
  // 3. and 4.
  if (map.tl_rx >= 0 && !map.is_width_row_candidate(map.tl_rx)) map.tl_rx = -1;
  // A marked row that cannot serve as the width row has just been dropped, so another is looked
  // for here. Without one there is nowhere to write the widths.
  if (map.tl_rx < 0 && map.adjust_width_row() < 0) return say(ERROR_CANCEL, table_messages::WIDTHS_NO_ROW);
  // This is only a notice; the command goes on with an uneven table.
  if (map.is_table_uniform() <= 0) say(0, table_messages::NOT_UNIFORM);
  // 5.
  map.create_column_key();
  std::vector<uint32_t> widths;
  // Only cells that span a single column give a width, since a spanning cell's width belongs to
  // several columns.
  for (int index : map.column_key) {
    const table_cell_s* c = map.column(index);
    if (c != nullptr && c->c_s == 1) widths.push_back(c->width);
  }
  if (widths.size() > 511) return say(ERROR_OVERFLOW, table_messages::TOO_WIDE);
  // The loaded width is kept for comparison, so the TABLE tag is rewritten only when the dialog
  // changed it.
  const uint32_t loaded_width = map.table_props.css_width;
  uint32_t table_width = loaded_width;
  if (dialog_wanted()) {
    const int answer = show_column_widths(&widths, &table_width);
    // Zero is a cancel and a negative answer an error. Either way the transaction is not open yet
    // and no widths have been written.
    if (answer <= 0) {
      exchange->reset_select(1);
      return answer < 0 ? answer : ERROR_CANCEL;
    }
  }
  // 6.
  std::vector<uint32_t> list;
  // A zero ends the list passed to the map, so a zero width is turned into an open one; otherwise
  // the columns after it would be cut off.
  for (uint32_t w : widths) list.push_back(w == 0 ? PV_NOT_SET : w);
  list.push_back(0);
  map.value_list_to_column_widths(list.data());
  const int caret_x = exchange->edit_column, caret_y = exchange->edit_line;
  // The rows and the TABLE tag are written in one transaction. From here failures are carried in
  // result, not returned, so that the close below is always reached.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  int result = map.map_write_table(0, 0);
  if (result >= 0 && table_width != loaded_width) {
    // The TABLE tag stands before its rows, so its position still holds after they are rewritten.
    result = access.parse.get_tag_at_position(context[0].t_sx, context[0].t_sy);
    if (result >= 0 && access.element.data.element == T_TABLE) {
      access.element.normalize_to_css(0);
      // The width is removed both as an attribute and as a CSS property, so no old value stays
      // beside the new one. An open width leaves the tag with neither.
      sgml_data::delete_parameter(&access.element.data, A_WIDTH, 0);
      sgml_data::delete_parameter(&access.element.data, P_WIDTH, 0);
      if (table_width != PV_NOT_SET) access.element.set_parameter(P_WIDTH, table_width);
      result = written(write_adjusted_tag());
    }
  }
  exchange->transaction_close();
  exchange->reset_select(0);
  if (result < 0) return result;
  // The caret goes back to where it was before the writing, but only when that succeeded.
  exchange->set_caret_position(caret_x, caret_y);
  exchange->update_window(0);
  return 0;
}
