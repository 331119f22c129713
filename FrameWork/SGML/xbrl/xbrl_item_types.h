// The item-type codes of XBRL data types: the table of 284 names with the
// prefix each code is written back with.
#pragma once

struct xbrl_item_type_s {
  const char* prefix;  // with its ":"
  const char* name;
};

constexpr int XBRL_ITEM_TYPE_COUNT = 284;
// The name and the prefix of code 1 to XBRL_ITEM_TYPE_COUNT; "" for any
// other code.
const char* xbrl_item_type_name(int code);
const char* xbrl_item_type_prefix(int code);
