// The taxonomy years of the well-known namespaces: which year each
// namespace belongs to, which ones fix the year of a DTS, and the older
// namespaces a year still accepts without the advisory.
#include "FrameWork/SGML/xbrl/xbrl_dts_years.h"

namespace {

struct id_range {
  int first, last;
};

struct year_row {
  uint32_t code;
  id_range members[2];
  id_range primary[3];
};

// IDs of the built-in namespace list; an empty range is {0, -1}.
const year_row years[] = {
    {1, {{13, 28}, {0, -1}}, {{24, 28}, {0, -1}, {0, -1}}},
    {2, {{29, 50}, {0, -1}}, {{39, 41}, {46, 50}, {0, -1}}},
    {3, {{51, 73}, {0, -1}}, {{66, 73}, {80, 81}, {0, -1}}},
    {4, {{82, 97}, {0, -1}}, {{90, 97}, {0, -1}, {0, -1}}},
    {5, {{103, 114}, {0, -1}}, {{108, 116}, {0, -1}, {0, -1}}},
    {6, {{117, 133}, {0, -1}}, {{121, 133}, {0, -1}, {0, -1}}},
    {7, {{134, 143}, {0, -1}}, {{136, 142}, {0, -1}, {0, -1}}},
    {8, {{144, 151}, {0, -1}}, {{145, 151}, {0, -1}, {0, -1}}},
    {9, {{152, 161}, {0, -1}}, {{153, 159}, {0, -1}, {0, -1}}},
    {10, {{166, 176}, {0, -1}}, {{168, 174}, {0, -1}, {0, -1}}},
    {11, {{179, 188}, {0, -1}}, {{182, 188}, {191, 193}, {0, -1}}},
    {12, {{196, 205}, {0, -1}}, {{197, 203}, {206, 206}, {0, -1}}},
    {13, {{207, 218}, {0, -1}}, {{209, 215}, {221, 221}, {0, -1}}},
    {14, {{223, 236}, {0, -1}}, {{230, 236}, {239, 243}, {0, -1}}},
    {15, {{245, 260}, {310, 310}}, {{254, 263}, {301, 307}, {0, -1}}},
    {16, {{273, 288}, {308, 309}}, {{282, 300}, {0, -1}, {0, -1}}},
    // The 2025 namespaces fix the 2024 year code.
    {17, {{311, 345}, {0, -1}}, {{328, 336}, {346, 376}, {0, -1}}},
    {18, {{346, 376}, {0, -1}}, {{0, -1}, {0, -1}, {0, -1}}},
};

struct accepted_row {
  uint32_t code;
  int ids[8];  // 0 ends the row
};

const accepted_row accepted[] = {
    {5, {87, 88, 89}},
    {6, {87, 88, 89, 104}},
    {7, {87, 88, 89, 117, 120}},
    {8, {87, 88, 89, 117, 120, 134, 143}},
    {9, {87, 88, 89, 120, 134}},
    {10, {88, 89, 120, 134}},
    {11, {88, 120, 167, 175, 176}},
    {12, {88, 120, 167, 175, 181}},
    {13, {167, 181}},
};

bool in(const id_range& range, int id) { return id >= range.first && id <= range.last; }

int id_of(uint32_t token) {
  if ((token & 0xF0000000u) != 0x60000000u) return -1;
  return static_cast<int>(token & 0x0FFFFFFFu);
}

}  // namespace

uint32_t xbrl_dts_years::member_year(uint32_t token) {
  const int id = id_of(token);
  for (const year_row& row : years)
    for (const id_range& range : row.members)
      if (in(range, id)) return row.code;
  return 0;
}

uint32_t xbrl_dts_years::primary_year(uint32_t token) {
  const int id = id_of(token);
  for (const year_row& row : years)
    for (const id_range& range : row.primary)
      if (in(range, id)) return row.code;
  return 0;
}

bool xbrl_dts_years::is_accepted_older(uint32_t year, uint32_t token) {
  const int id = id_of(token);
  for (const accepted_row& row : accepted) {
    if (row.code != year) continue;
    for (int candidate : row.ids)
      if (candidate != 0 && candidate == id) return true;
    return false;
  }
  // Years without a list accept the member namespaces of any other year.
  return true;
}
