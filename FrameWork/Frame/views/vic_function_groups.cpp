// The menu group of a function id, and the module group of a menu group.
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// A span of function ids and the menu group it belongs to.
struct group_range_s {
  int first, last, group;
};

// Both ends included; the id that opens a hundred (a group's popup) lies
// outside its range.
constexpr group_range_s group_ranges[] = {
    {10201, 10299, 26}, {10301, 10499, 11}, {10501, 10799, 17}, {10801, 10999, 20}, {11001, 11199, 1},
    {11201, 11399, 0},  {11401, 11499, 6},  {11501, 11599, 23}, {11601, 11799, 50}, {11801, 11999, 17},
    {12001, 12399, 12}, {12401, 12599, 51}, {12601, 12749, 52}, {12751, 12799, 53}, {12801, 12999, 7},
    {13001, 13199, 9},  {13201, 13399, 14}, {13401, 13599, 5},  {13601, 13799, 15}, {13801, 13999, 13},
    {14001, 14299, 8},  {14301, 14399, 10}, {14401, 14599, 54}, {14601, 14799, 2},  {14801, 14999, 55},
    {15001, 15099, 2},  {15101, 15199, 56}, {15201, 15299, 25}, {15301, 15399, 16}, {15401, 15549, 28},
    {15551, 15599, 57}, {15601, 15799, 18}, {15800, 15899, 58}, {15901, 15999, 27},
};

struct module_group_s {
  int group, module_group;
};

// Each group occurs once, so the order of the entries does not matter. Groups missing here, such
// as 0 or 23, belong to no module group.
constexpr module_group_s module_groups[] = {
    {3, 5},  {6, 5},  {7, 5},  {8, 5},  {9, 5},  {17, 5}, {22, 5}, {10, 7}, {11, 2}, {12, 3},
    {13, 4}, {15, 9}, {18, 9}, {19, 9}, {20, 9}, {21, 9}, {58, 9}, {16, 8}, {24, 8}, {25, 8},
    {28, 8}, {29, 8}, {26, 1}, {27, 6},
};

}  // namespace

// The ranges do not overlap, so at most one can match: 10350 gives group 11, while 10300 falls
// between two ranges and gives ERROR_EOD.
int vic::get_function_group(int id) {
  for (const group_range_s& range : group_ranges)
    if (id >= range.first && id <= range.last) return range.group;
  return ERROR_EOD;
}

// Two lookups in a row: 10350 gives group 11 and then module group 2.
int vic::function_to_module_group(int id) {
  const int group = get_function_group(id);
  // Group 0 is a real group, so only a negative answer means that the id has none.
  if (group < 0) return -1;
  for (const module_group_s& entry : module_groups)
    if (entry.group == group) return entry.module_group;
  return -1;
}
