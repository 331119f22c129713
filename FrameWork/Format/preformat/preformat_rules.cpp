// Rule lines in preformatted text: a cutoff, full-width, underline or
// subtotal and total rule inserted under the caret line, the rules under
// the figure columns of a text table found with the reformatting engine's
// line analysis, and rule lines removed from a line selection.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/preformat_detail.h"
#include "FrameWork/Format/preformat/preformat_strings.h"
#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_classify.h"
#include "Platform/key_state.h"

namespace {

constexpr int RULES_SHIFT_KEY = 0x10;

// The column map of the figure rules.
constexpr int RULE_MAP_COLUMNS = 1024;
constexpr int RULE_SCAN_REACH = 14;
// The seventh line without a table row in between ends a scan; each row found sets the count back
// to 0.
constexpr int RULE_NOT_ROWS_LIMIT = 6;
// The marks are separate bits, OR-ed together per column over the scanned rows, so one column can
// carry several. A RULE_MAP_NO_RULE from a single row is enough to keep the rule away from its
// column.
constexpr uint8_t RULE_MAP_TEXT = 0x01;    // a word or serial number ("A")
constexpr uint8_t RULE_MAP_FIGURE = 0x02;  // a number ("H")
constexpr uint8_t RULE_MAP_LABEL = 0x04;   // a leader: part of a row's label
constexpr uint8_t RULE_MAP_OTHER = 0x08;   // a rule or another item
constexpr uint8_t RULE_MAP_NO_RULE = 0x10; // a figure's trailer: no rule under it

std::string rule_lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

bool ends_rule_scan(const std::string& text) {
  const std::string low = rule_lowered(text);
  return low.find("<table>") != std::string::npos || low.find("</table>") != std::string::npos ||
         low.find("<c>") != std::string::npos;
}

// Whether the analysed line reads as a row of a text table.
bool is_rule_table_row(const rt_line_s& line) {
  // Signs of a paragraph or heading raise the table score needed. A tab of 40 passes when par and
  // hed are both 0, but with par at 10 it must be 60 or more.
  if (line.par > 0) return line.par <= 60 && line.hed <= 60 && line.tab >= 60;
  if (line.hed > 0) return line.hed <= 60 && line.tab >= 60;
  return line.tab >= 60 || (line.tab >= 21 && line.tab <= 59);
}

bool is_rule_digit(char c) { return c >= '0' && c <= '9'; }

// The marks of one row's words.
void mark_rule_row(const std::string& text, const std::vector<rt_word_s>& words, int first, int count, uint8_t* map) {
  for (int i = first; i < first + count; ++i) {
    const rt_word_s& word = words[static_cast<size_t>(i)];
    const uint32_t kind = word.type & WT_TYPE_ITEM_MASK;
    // The analysis keeps unknown items as type 0; a currency sign is found again.
    const uint32_t own = word.type != 0 ? word.type
                                        : xString::get_item_type(text.substr(static_cast<size_t>(word.start),
                                                                             static_cast<size_t>(word.end - word.start))
                                                                     .c_str());
    int end = word.end;
    uint8_t mark = RULE_MAP_OTHER;
    const bool currency = (own & WT_TYPE_ITEM_MASK) == WT_TYPE_CURRENCY_LEADER ||
                          ((own & WT_TYPE_ITEM_MASK) == WT_TYPE_UNKNOWN && (own & WT_UNKNOWN_CURRENCY) &&
                           !(own & (WT_UNKNOWN_ALPHA | WT_UNKNOWN_NUMERIC)));
    if (currency && i + 1 < first + count &&
        (words[static_cast<size_t>(i + 1)].type & WT_TYPE_ITEM_MASK) == WT_TYPE_NUMBER) {
      // A currency sign and the number after it are one figure.
      mark = RULE_MAP_FIGURE;
      // Taking the number's end and stepping i over it marks the sign, the number and the blanks
      // between them as one span, so the rule has no gap there.
      end = words[static_cast<size_t>(++i)].end;
    } else if (word.type == 0 || kind == WT_TYPE_WORD || kind == WT_TYPE_NUMBER_SERIAL || kind == WT_TYPE_DATE) {
      mark = RULE_MAP_TEXT;
    } else if (kind == WT_TYPE_NUMBER) {
      mark = RULE_MAP_FIGURE;
    } else if (kind == WT_TYPE_LEADER) {
      mark = RULE_MAP_LABEL;
    }
    bool no_rule = false;
    for (int column = word.start; column < end && column < RULE_MAP_COLUMNS; ++column) {
      if (column < 0) continue;
      if (mark == RULE_MAP_FIGURE && !no_rule) {
        const char c = text[static_cast<size_t>(column)];
        const bool trailer = c == ')' || c == '*' || c == '\x86' || c == '\x87' ||
                             (c == '(' && column > 0 && is_rule_digit(text[static_cast<size_t>(column - 1)]));
        // Once a trailer starts, the rest of the figure keeps the flag. In "(120)*" the opening
        // bracket follows no digit and is ruled, and the rule stops before the closing one; in
        // "120(a)" it stops before the opening one.
        no_rule = trailer;
      }
      map[column] |= mark | (no_rule ? RULE_MAP_NO_RULE : 0);
    }
  }
}

}  // namespace

// ---- Rules under figures ----

int preformat::table_create_rules(char rule, std::string* out) {
  // The engine scores the lines around the caret, the rows that pass mark their columns in one
  // shared map, and the map is turned into the rule line. exchange and document must be set
  // beforehand, as insert_line does.
  if (out == nullptr || exchange == nullptr || document == nullptr)
    return pf::internal("preformat::table_create_rules", 1, ERROR_PARAMETER);
  out->clear();
  reformat engine;
  engine.set_mapped_data(document);
  std::vector<uint8_t> map(RULE_MAP_COLUMNS, 0);
  const int total = document->get_total_lines();
  const int caret = exchange->caret_line;
  int smallest_margin = -1;
  std::string text;
  // 1. Upward from the caret line (never line 0), then downward below it.
  auto scan = [&](int from, int step, int limit) -> int {
    int not_rows = 0;
    for (int line = from, seen = 0; seen < limit && line > 0 && line < total; line += step, ++seen) {
      if (const int result = read_expanded(line, &text, nullptr); result < 0) return result;
      if (ends_rule_scan(text)) break;
      // 2.
      engine.words.clear();
      engine.word_count = 0;
      rt_line_s record{};
      if (const int result = engine.get_line_data(&record, text.c_str(), static_cast<int>(text.size())); result < 0)
        return result;
      if (record.blk || record.brk) {
        smallest_margin = 0;
        if (++not_rows > RULE_NOT_ROWS_LIMIT) break;
        continue;
      }
      engine.line_list_test(&record, text.c_str());
      engine.line_paragraph_test(&record, text.c_str());
      engine.line_rule_test(&record, text.c_str());
      engine.line_table_test(&record, text.c_str());
      engine.line_heading_test(&record, text.c_str());
      if (record.par > 70) break;
      // A rule line already there is passed over: it neither counts as a missed row nor affects
      // the margin.
      if (record.rul > 95) continue;
      smallest_margin = smallest_margin < 0 ? record.l_m : std::min(smallest_margin, record.l_m);
      // 3.
      if (!is_rule_table_row(record)) {
        if (++not_rows > RULE_NOT_ROWS_LIMIT) break;
        continue;
      }
      not_rows = 0;
      // 4.
      mark_rule_row(text, engine.words, record.first_word, record.word_count, map.data());
    }
    return 0;
  };
  if (const int result = scan(caret, -1, RULE_SCAN_REACH + 1); pf::is_severe(result)) return result;
  if (const int result = scan(std::max(caret + 1, 1), 1, RULE_SCAN_REACH); pf::is_severe(result)) return result;
  // 5. Single blanks between text columns bridged; the label run from the
  // start of the map (leaders belong to it) is covered with blanks.
  auto is_text = [&](int c) { return c >= 0 && c < RULE_MAP_COLUMNS && (map[static_cast<size_t>(c)] & (RULE_MAP_TEXT | RULE_MAP_LABEL)); };
  // In "Net sales" the single blank at column 3 gets a text mark, which makes the label one run;
  // two blanks together stay a gap.
  for (int c = 1; c + 1 < RULE_MAP_COLUMNS; ++c)
    if (map[static_cast<size_t>(c)] == 0 && is_text(c - 1) && is_text(c + 1)) map[static_cast<size_t>(c)] = RULE_MAP_TEXT;
  int first_marked = 0;
  while (first_marked < RULE_MAP_COLUMNS && map[static_cast<size_t>(first_marked)] == 0) ++first_marked;
  // 6.
  if (first_marked == RULE_MAP_COLUMNS) return ERROR_EOD;
  int start = first_marked;
  if (smallest_margin >= 0 && smallest_margin < start) start = smallest_margin;
  int label_end = first_marked;
  if (start < first_marked || is_text(first_marked))
    while (label_end < RULE_MAP_COLUMNS && is_text(label_end)) ++label_end;
  out->assign(static_cast<size_t>(start), ' ');
  out->append("  ");
  // The blanks reach the end of the label or two columns past the start, whichever is further.
  // With start 0 and a label in columns 0 to 8, the first column that can get a rule is 9.
  if (static_cast<int>(out->size()) < label_end) out->append(static_cast<size_t>(label_end) - out->size(), ' ');
  // The string's length is the column number here, which keeps the rule under its figures. A
  // marked column gets the rule unless a trailer is flagged there, so a text column to the right
  // of the label is ruled too.
  for (int c = static_cast<int>(out->size()); c < RULE_MAP_COLUMNS; ++c) {
    const uint8_t m = map[static_cast<size_t>(c)];
    out->push_back(m != 0 && !(m & RULE_MAP_NO_RULE) ? rule : ' ');
  }
  pf::cut_trailing_blanks(out);
  return out->find(rule) == std::string::npos ? ERROR_SOFT : 0;
}

// ---- Inserting a rule ----

int preformat::build_rule(int type, const std::string& caret_text, std::string* rule) {
  const int margin = std::clamp(props.reflow_width, 0, PF_MARGIN_LIMIT);
  rule->clear();
  switch (type) {
    case PF_RULE_FOOTNOTE_CUTOFF: rule->assign(static_cast<size_t>(margin / 10), '-'); break;
    case PF_RULE_PARAGRAPH_CUTOFF: {
      const int n = margin / 10;
      // With margin 65, n is 6 and the six dashes follow (65 - 6) / 2 = 29 blanks, which centres
      // them. With a margin under 10 the rule stays empty and insert_line ends with ERROR_SOFT.
      if (n >= 1) rule->assign(static_cast<size_t>((margin - n) / 2), ' ').append(static_cast<size_t>(n), '-');
      break;
    }
    case PF_RULE_SINGLE_FULL: rule->assign(static_cast<size_t>(margin), '-'); break;
    case PF_RULE_DOUBLE_FULL: rule->assign(static_cast<size_t>(margin), '='); break;
    case PF_RULE_TEXT_UNDERLINE: {
      // For a blank text find_first_not_of gives npos; min turns that into the text's size, so
      // nothing is underlined and the rule ends up empty.
      const size_t indent = std::min(caret_text.find_first_not_of(' '), caret_text.size());
      rule->assign(indent, ' ').append(caret_text.size() - indent, '-');
      break;
    }
    case PF_RULE_WORDS_UNDERLINE:
      for (char c : caret_text) rule->push_back(c == ' ' ? ' ' : '-');
      break;
    case PF_RULE_HEADING_UNDERLINE: {
      const size_t indent = std::min(caret_text.find_first_not_of(' '), caret_text.size());
      rule->assign(indent, ' ');
      for (size_t i = indent; i < caret_text.size(); ++i) {
        // A single blank between words is underlined and a wider gap is not: "Net sales   2004"
        // gives nine dashes, three blanks and four dashes. The character at indent is not a blank,
        // so caret_text[i - 1] is not read at index 0.
        const bool lone_blank = caret_text[i] == ' ' && caret_text[i - 1] != ' ' && i + 1 < caret_text.size() &&
                                caret_text[i + 1] != ' ';
        rule->push_back(caret_text[i] == ' ' && !lone_blank ? ' ' : '-');
      }
      break;
    }
    case PF_RULE_SUBTOTAL:
    case PF_RULE_TOTAL: {
      const char c = type == PF_RULE_SUBTOTAL ? '-' : '=';
      const int result = table_create_rules(c, rule);
      // A severe error is passed on. Another failure gives a fixed pattern instead, three runs of
      // nine rule characters starting at columns 5, 18 and 30.
      if (pf::is_severe(result)) return result;
      if (result < 0) {
        const std::string nine(9, c);
        *rule = "     " + nine + "    " + nine + "   " + nine;
      }
      break;
    }
    default: return pf::internal("preformat::insert_line", 2, ERROR_CONDITION);
  }
  pf::cut_trailing_blanks(rule);
  return 0;
}

// The rule is complete before the transaction is opened, so a cancelled dialog, a failed table
// scan or an empty rule leaves the document as it was.
int preformat::insert_line(edit_data_exchange* given, int type) {
  if (given == nullptr || given->document == nullptr) return pf::internal("preformat::insert_line", 1, ERROR_CONDITION);
  exchange = given;
  document = given->document;
  // 1.
  if (exchange->select_mode != pf::SELECT_NONE) {
    pf::message(pf::MESSAGE_DESELECT_FOR_RULE);
    return ERROR_SOFT;
  }
  if (type < PF_RULE_ASK || type > PF_RULE_TOTAL) return pf::internal("preformat::insert_line", 2, ERROR_CONDITION);
  // 2.
  const int total = document->get_total_lines();
  std::string caret_text;
  if (exchange->caret_line >= 0 && exchange->caret_line < total) {
    if (const int result = read_expanded(exchange->caret_line, &caret_text, nullptr); result < 0) return result;
  }
  pf::cut_trailing_blanks(&caret_text);
  int n = std::clamp(exchange->caret_line, 0, total);
  if (!caret_text.empty()) ++n;
  if (n >= total) n = std::max(total - 1, 0);
  // 3.
  if (type == PF_RULE_ASK) {
    const int chosen = ask_rule_type(caret_text.empty());
    if (chosen < 0) return chosen;
    type = chosen;
  }
  // 4.
  std::string rule;
  if (const int result = build_rule(type, caret_text, &rule); result < 0) return result;
  if (rule.empty()) return ERROR_SOFT;  // no template, or a margin under 10
  // 5.
  rule.push_back('\r');
  int result = exchange->transaction_open(1);
  if (result < 0) return result;
  // Start and end are the same point, so the write replaces nothing and the rule, with its
  // carriage return, becomes a line of its own.
  exchange->set_segment(n, n, 0, 0);
  exchange->segment.text = rule.data();
  exchange->segment.size = static_cast<int>(rule.size());
  result = exchange->write_segment();
  exchange->segment.text = nullptr;
  exchange->segment.size = 0;
  const int closed = exchange->transaction_close();
  if (result < 0) return result;
  if (closed < 0) return closed;
  exchange->set_caret_position(exchange->segment.end_column_after, exchange->segment.end_line_after);
  exchange->update_window_as_required(0);
  return 0;
}

// ---- Removing rule lines ----

int& preformat::remembered_rule_type() {
  static int type = 0;
  return type;
}

pf_remove_options_s& preformat::remembered_remove_options() {
  static pf_remove_options_s options{};
  return options;
}

namespace {

// A rule line: after its leading blanks only "-", "=" and blanks, more than
// two rule characters; *unbroken when they form one run; *end after the last.
bool is_rule_line(const std::string& text, bool* unbroken, size_t* end) {
  // A change between "-" and "=" does not break a run: "--==" is unbroken, "--- ---" has two runs,
  // and "--" is too short to count.
  int count = 0, runs = 0;
  bool in_run = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' || c == '=') {
      ++count;
      if (!in_run) ++runs;
      in_run = true;
      *end = i + 1;
    } else if (c == ' ' || c == '\t') {
      in_run = false;
    } else {
      return false;
    }
  }
  *unbroken = runs == 1;
  return count > 2;
}

}  // namespace

int preformat::remove_lines(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) return pf::internal("preformat::remove_lines", 1, ERROR_CONDITION);
  exchange = given;
  document = given->document;
  // 1.
  const int kind = exchange->select_mode;
  if ((kind != pf::SELECT_LINEAR && kind != pf::SELECT_BOX) || exchange->select_count < 1 || exchange->selection == nullptr) {
    pf::message(pf::MESSAGE_REMOVE_SELECT_MODE);
    return ERROR_SOFT;
  }
  // 2.
  pf_remove_options_s& options = remembered_remove_options();
  // The dialog is skipped only when make_default is already set and the key is up. options refers
  // to the remembered record itself, so a change made to that record by the dialog counts at once.
  if (!options.make_default || platform::key_is_down(RULES_SHIFT_KEY)) {
    if (const int result = ask_remove_options(); result < 0) return result;
    if (options.make_default) pf::message(pf::MESSAGE_SHIFT_FOR_DIALOG);
  }
  // 3.
  if (kind == pf::SELECT_BOX) return 0;
  const edx_select_s area = exchange->selection[0];
  const int total = document->get_total_lines();
  const int first = std::max(area.start_line, 0);
  int last = std::min(area.end_line, total - 1);
  if (area.end_column == 0 && area.end_line > first) last = std::min(area.end_line - 1, total - 1);
  bool opened = false;
  int result = 0;
  std::string text;
  // Working from the bottom up, a removed line shifts only lines already visited, so the numbers
  // still to come stay right.
  for (int line = last; line >= first; --line) {
    int native_length = 0;
    if ((result = read_line(line, &text)) < 0) break;
    native_length = static_cast<int>(text.size());
    bool unbroken = false;
    size_t end = 0;
    if (!is_rule_line(text, &unbroken, &end) || !(unbroken || options.remove_all)) continue;
    // 4.
    if (!opened) {
      if ((result = exchange->transaction_open(1)) < 0) break;
      opened = true;
    }
    const int lines_now = document->get_total_lines();
    if (options.remove_blank_lines && lines_now > 1) {
      if (line + 1 < lines_now) {
        exchange->set_segment(line, line + 1, 0, 0);
      } else {
        std::string before;
        if ((result = read_line(line - 1, &before)) < 0) break;
        // The last line has no next one, so the cut starts at the end of the line before and takes
        // that line's end instead. The test for more than one line ensures that there is a line
        // before.
        exchange->set_segment(line - 1, line, static_cast<int>(before.size()), native_length);
      }
    } else {
      // The characters go but the line itself stays, as an empty one. The only line of a document
      // is handled this way too.
      exchange->set_segment(line, line, 0, native_length);
    }
    exchange->segment.text = nullptr;
    exchange->segment.size = 0;
    if ((result = exchange->write_segment()) < 0) break;
  }
  // 5.
  if (opened) {
    // The transaction is closed even after a failed write, since earlier removals may already be
    // in it; the first error is the one returned.
    const int closed = exchange->transaction_close();
    if (result >= 0 && closed < 0) result = closed;
    exchange->update_window_as_required(0);
  }
  return result < 0 ? result : 0;
}
