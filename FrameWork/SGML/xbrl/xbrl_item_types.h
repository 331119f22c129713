// The item-type codes of XBRL data types: the table of 284 names with the
// prefix each code is written back with.
#pragma once

struct xbrl_item_type_s {
  const char* prefix;  // with its ":"
  const char* name;
};

constexpr int XBRL_ITEM_TYPE_COUNT = 284;
extern const xbrl_item_type_s xbrl_item_types[XBRL_ITEM_TYPE_COUNT + 1];
