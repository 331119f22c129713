// What the peer checks' drivers count: the records of a table without the
// end-marker records that close each run of a link.
#pragma once
#include "FrameWork/SGML/xbrl/xbrl_model.h"

template <typename T, typename F>
int without_markers(xm_table<T>& table, F flags) {
  int count = 0;
  for (int i = 0; i < table.count(); ++i)
    if (!(flags(*table.at(i)) & XM_RECORD_CLOSING)) ++count;
  return count;
}
