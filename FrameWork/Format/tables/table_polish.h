// The records of Polish Table: the analysis options of one run and the
// profile of a selected area. The HTML write options are the table
// exchange's `tec_html_wo_s`.
#pragma once
#include <cstdint>

struct tec_html_wo_s;

constexpr int POLISH_COLUMN_MAP_SIZE = 512;

struct polish_option_s {
  int32_t body_index;  // the first body row, from 0
  int32_t stub_index;
  char column_map[POLISH_COLUMN_MAP_SIZE + 1];  // "S" stub, "T" text, "#" financial per column
  int32_t tab_mode;  // 0 ignore, 1 hints, 2 literal positions
};

struct polish_stats_s {
  int32_t tab_count, tab_average, row_count, xdata_count, td_count;
  uint32_t ce_flags;
};

// The remembered options of the process: the write options (defaults then
// the settings file on first use) and the analysis options.
tec_html_wo_s& polish_write_options();
polish_option_s& polish_options();
// Whether the remembered write options were loaded in this process.
bool& polish_options_loaded();

// The column map as the first page reads it: upper-cased, "U" read as "#",
// every letter "S", "T" or "#" and one per column. 0, or the message (7140
// or 7141) with the bad character and its position from 1.
int polish_check_column_map(char* map, int columns, char* bad, int* position);

// The remembered options on a polish run's start: on first use in the
// process, or when `reset` (Shift held without "NoQuery"), the tab mode 2,
// the striping defaults, the write options' defaults and then the settings
// file's "Table Polish - Default"; 0.
int polish_options_prepare(bool reset);

// The first page's "Specify" sizes (numeric, between, gutter): a bare number
// is a percentage; the three must share one unit (else 7142) among %, pt,
// pc, in, px, mm and cm (else 7143). 0 with the sizes set, or the message.
int polish_check_design_sizes(const char* const texts[3], uint32_t sizes[3]);

// The HTML page's Tab Processing lists: 8020 with its only entry when the
// area has no meaningful tabs, 8000 with "Use as Literal Positions" chosen
// when it holds data field comments, else 8010 with "Use as Hints".
constexpr int POLISH_TABS_ALL_LIST = 8000;
constexpr int POLISH_TABS_HINTS_LIST = 8010;
constexpr int POLISH_TABS_NONE_LIST = 8020;
struct polish_tab_choice_s {
  int list;      // the string list the entries come from
  int count;     // its entries
  int selected;  // the entry chosen first (the tab mode it gives)
};
polish_tab_choice_s polish_tab_choice(const polish_stats_s& stats);

// Whether the text counts before and after a polish agree: equal, or apart
// by the characters the table exchange counted as its own change.
bool polish_counts_agree(int count_in, int count_out, int exchange_count);
