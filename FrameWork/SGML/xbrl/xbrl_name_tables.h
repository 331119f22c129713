// The fixed name tables of the transformation rules (name, then the code
// in the row's text); each ends with an empty name.
#pragma once
#include "FrameWork/Support/strings/xstring_list.h"

namespace xm_names {

constexpr int EXCHANGE_ROWS = 21;
constexpr int FILER_CATEGORY_ROWS = 5;
constexpr int STATE_ROWS = 73;
constexpr int COUNTRY_ROWS = 356;
constexpr int EDGAR_ROWS = 369;

extern const scan_table_s exchanges[EXCHANGE_ROWS + 1];
extern const scan_table_s filer_categories[FILER_CATEGORY_ROWS + 1];
extern const scan_table_s states_and_provinces[STATE_ROWS + 1];
extern const scan_table_s countries[COUNTRY_ROWS + 1];
extern const scan_table_s edgar_states_and_countries[EDGAR_ROWS + 1];

}  // namespace xm_names
