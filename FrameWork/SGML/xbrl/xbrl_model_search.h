// The XBRL model's sorts and binary searches over tables and index arrays
// sorted by a text key, with the search key protocol: a search puts the
// wanted text into search_key and compares a probe whose key offset is
// XM_SEARCH_KEY, which the comparators read as that text.
#pragma once
#include <algorithm>
#include <cstring>
#include <functional>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace xm_search {

// -1, 0 or 1: two records by the keys a comparator gives, first key first.
template <typename T>
using order = std::function<int(const T&, const T&)>;

// The byte order of one text field.
template <typename T>
order<T> by(xbrl_model* model, uint32_t T::*key) {
  return [model, key](const T& a, const T& b) { return xm_text::compare(model->text(a.*key), model->text(b.*key)); };
}

// Several fields, the first difference deciding.
template <typename T>
order<T> then(order<T> first, order<T> second) {
  return [first, second](const T& a, const T& b) {
    const int c = first(a, b);
    return c != 0 ? c : second(a, b);
  };
}

template <typename T>
int sort_records(xm_table<T>& table, const order<T>& compare) {
  T* records = table.records();
  if (records == nullptr) return 0;
  std::sort(records, records + table.count(), [&](const T& a, const T& b) { return compare(a, b) < 0; });
  return 0;
}

// Rebuilds index array n: every record index, in the comparator's order.
template <typename T>
int sort_index(xm_table<T>& table, int n, const order<T>& compare) {
  if (!table.is_allocated()) return 0;
  const int made = table.fill_index(n);
  if (made < 0) return made;
  int* index = table.index_array(n);
  T* records = table.records();
  std::stable_sort(index, index + table.index_count(n),
            [&](int a, int b) { return compare(records[a], records[b]) < 0; });
  return 0;
}

// Refuses a search while another one holds the search key.
inline bool search_busy(xbrl_model* model, const char* name, int step = 1) {
  if (model->search_key == nullptr) return false;
  mb::internal(name, step, -1);
  return true;
}

// Holds the search key for one search.
class key_hold {
 public:
  key_hold(xbrl_model* model, const char* wanted) : model_(model) { model_->search_key = wanted; }
  ~key_hold() { model_->search_key = nullptr; }

 private:
  xbrl_model* model_;
};

// A binary search of records sorted by `compare` for a probe whose key
// fields read the search key: the index it lands on, or ERROR_EOD. With
// first_of_equals it steps back to the first record of the run.
template <typename T>
int search_records(xbrl_model* model, xm_table<T>& table, const order<T>& compare, const T& probe, bool first_of_equals) {
  const T* records = table.records();
  int low = 0, high = table.count() - 1, found = -1;
  while (records && low <= high) {
    const int middle = low + (high - low) / 2;
    const int c = compare(records[middle], probe);
    if (c == 0) {
      found = middle;
      break;
    }
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  if (found < 0) return ERROR_EOD;
  if (first_of_equals)
    while (found > 0 && compare(records[found - 1], probe) == 0) --found;
  (void)model;
  return found;
}

// The same over index array n, with the probe written behind the last
// record (the table grown by one when full) and zeroed again afterwards.
// The position in the index array of the first equal record, or ERROR_EOD.
template <typename T>
int search_index(xbrl_model* model, xm_table<T>& table, int n, const order<T>& compare, const T& probe,
                 const char* class_name) {
  if (!table.is_allocated() || table.index_array(n) == nullptr) return ERROR_EOD;
  const int grown = table.reserve(1, class_name);
  if (grown < 0) return grown;
  const int probe_index = table.count();
  T* records = table.records();
  records[probe_index] = probe;
  const int* index = table.index_array(n);
  int low = 0, high = table.index_count(n) - 1, found = -1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int c = compare(records[index[middle]], records[probe_index]);
    if (c == 0) {
      found = middle;
      break;
    }
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  while (found > 0 && compare(records[index[found - 1]], records[probe_index]) == 0) --found;
  std::memset(static_cast<void*>(records + probe_index), 0, sizeof(T));
  (void)model;
  return found < 0 ? ERROR_EOD : found;
}

}  // namespace xm_search
