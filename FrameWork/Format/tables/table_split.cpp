// Split Table: the table cut in two above the caret row, both parts keeping
// the old table's start tag and column widths.
#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tools/format_tokens.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// Returns the source between two positions, used for the blanks before a row and for the table's
// start tag. Empty also stands for a failed read.
std::string split_code_between(mapped_data* document, int sx, int sy, int ex, int ey) {
  md_segment_s segment{};
  segment.region = {sx, sy, ex, ey};
  segment.flags = MD_SEGMENT_OWN_BUFFERS;
  if (document->read_segment(&segment) < 0 || segment.text == nullptr) return {};
  return std::string(segment.text, static_cast<size_t>(std::max(0, segment.size)));
}

// The progress window of one split, closed however the command ends.
struct split_progress {
  progress window;
  bool open = false;
  void show(const char* message) {
    // Closing first lets show be called again for the next stage without leaving a window behind
    // or counting it twice.
    close();
    window.set_flags(256);
    window.create("Split Table", 500, nullptr, nullptr);
    window.set_message("%s", message);
    open = true;
    ++table::split_progress_windows();
  }
  void close() {
    // Does nothing when no window is open, so the explicit calls and the destructor can follow one
    // another and the count goes down once per window.
    if (!open) return;
    window.destroy();
    open = false;
    --table::split_progress_windows();
  }
  ~split_progress() { close(); }
};

}  // namespace

// The number of split progress windows now open; show and close keep it in balance.
int& table::split_progress_windows() {
  static int open = 0;
  return open;
}

table_split_options_s& table::split_options() {
  static table_split_options_s options{1, 0, 1};
  return options;
}


// Splits by inserting an end tag and a copy of the start tag above the caret row, then mapping and
// rewriting each part with the old column widths. The insertion and both rewrites share one
// transaction.
int table::split_table(edit_data_exchange* given) {
  // 1.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::SPLIT_CARET);
  const bool asks = !parameters.has_parameters() || parameters.is_query();
  // 2.
  split_progress shown;
  shown.show("Mapping...");
  map.set_progress(&shown.window);
  // Declared after `shown`, so it is destroyed before it on every return: the map lets go of the
  // window pointer before the window is destroyed.
  struct detach {
    html_table_map& map;
    ~detach() { map.set_progress(nullptr); }
  } detached{map};
  // 3.
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (const int r = table_context_at(exchange->edit_column, exchange->edit_line, context, table_messages::NOT_LOCATED,
                                     "", ERROR_CANCEL);
      r != 0)
    return r;
  map.set_caret(exchange->edit_column, exchange->edit_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  if (asks && !is_silent())
    if (const int r = map.report_errors("Table Properties, Coding Errors",
                                        "\rUse Display HTML Errors to aid in correcting the errors\r");
        r < 0)
      return r;
  // 4.
  int row = -1;
  if (map.find_map_row_by_file_position(exchange->edit_column, exchange->edit_line, &row) < 0 ||
      map.entry(row) == nullptr)
    return say(ERROR_CANCEL, table_messages::SPLIT_CARET);
  // Moves the split point left over blanks before the row's tag, so the row's indent stays with
  // the row. A tag at column 4 after four spaces gives 0; one at column 7 after "</tr>" and two
  // spaces gives 5.
  int at_x = map.entry(row)->tag_sx;
  const int at_y = map.entry(row)->tag_sy;
  if (at_x > 0) {
    std::string before = split_code_between(document, 0, at_y, at_x, at_y);
    while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) before.pop_back();
    at_x = static_cast<int>(before.size());
  }
  // 5.
  std::vector<char> widths(512 * 12 + 16);
  // The widths must be saved now, as mapping the two parts later replaces this map.
  map.column_widths_to_csv(widths.data(), static_cast<int>(widths.size()));
  int rows = 0, first_row = -1, table_tag = -1;
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    if (table_tag < 0 && e->token == tmap::HT_TABLE) table_tag = i;
    // Counts row start entries only; with the close flag in the mask, row ends do not match.
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_ROW) continue;
    if (first_row < 0) first_row = i;
    ++rows;
  }
  if (rows < 2) return say(ERROR_CANCEL, table_messages::SPLIT_TOO_FEW_ROWS);
  // Splitting above the first row would leave the upper table without rows.
  if (row == first_row) return say(ERROR_CANCEL, table_messages::SPLIT_POSITION);
  // 6.
  table_split_options_s options = split_options();
  if (asks) {
    // The mapping window goes away before the dialog opens; a new one is shown for the writing
    // stage.
    shown.close();
    options.heading_end_row = 1;
    if (const int answer = show_split_table_page(&options, rows); answer <= 0)
      return answer < 0 ? answer : ERROR_CANCEL;
    split_options() = options;
  }
  // 7.
  shown.show("Spliting...");
  shown.window.set_number_of_phases(4);
  shown.window.set_phase(0);
  // 8.
  std::string text = "</table>\r\r";
  if (options.empty_paragraph) text += "<p style=\"margin: 0\">&nbsp;</p>\r\r";
  const int prefix_lines = static_cast<int>(std::count(text.begin(), text.end(), '\r'));
  if (table_tag < 0) {
    mb::internal("table::split_table", 1, 0);
    return static_cast<int>(0xC8000000u);
  }
  const map_entry_s* tag = map.entry(table_tag);
  const std::string start_tag = split_code_between(document, tag->tag_sx, tag->tag_sy, tag->tag_ex, tag->tag_ey);
  // The copied text has to be a tag, or the second part would have no table start; this is tested
  // before anything is written.
  if (start_tag.empty() || start_tag.front() != '<') {
    mb::internal("table::split_table", 2, 0);
    return static_cast<int>(0xC8000000u);
  }
  text += start_tag + "\r";
  // 9.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  md_segment_s segment{};
  // An empty region, start and end alike, makes the write a pure insertion.
  segment.region = {at_x, at_y, at_x, at_y};
  segment.text = text.data();
  int result = written(exchange->write_segment(&segment));
  // The end of the inserted text, just ahead of the caret row, is noted here for the caret at the
  // end of the command.
  int caret_x = segment.end_column_after, caret_y = segment.end_line_after;
  // 10.
  auto rewrite = [&](int x, int y, const char* mapping, const char* writing) {
    shown.window.set_submessage("%s", mapping);
    if (const int r = map.map_table(x, y, 0); r < 0) return r;
    // Puts the old table's widths in place of those just mapped, so the columns of both parts
    // still line up.
    map.csv_to_column_widths(widths.data());
    if (map.tl_rx < 0 || !map.is_width_row_candidate(map.tl_rx)) map.layout_find_body(1);
    shown.window.set_submessage("%s", writing);
    return written(map.map_write_table(0, 0));
  };
  // The lower table goes first: rewriting it cannot move the upper one, whose start from the
  // context stays valid. In the other order a changed line count above would make at_y +
  // prefix_lines wrong.
  if (result >= 0) result = rewrite(0, at_y + prefix_lines, "Mapping Table B...", "Writing Table B...");
  if (result >= 0) {
    shown.window.set_phase(1);
    result = rewrite(context[0].t_sx, context[0].t_sy, "Mapping Table A...", "Writing Table A...");
    shown.window.set_phase(2);
  }
  // 11.
  shown.close();
  // Reached on failure as well, so the transaction is closed before the result is returned.
  exchange->transaction_close();
  if (result < 0) return result;
  exchange->set_caret_position(caret_x, caret_y);
  exchange->update_window(0);
  return 0;
}
