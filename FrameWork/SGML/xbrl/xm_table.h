// One table of the XBRL model: a mem_object of fixed-size records with the
// cached address of its first record, refreshed after every allocation,
// reset and growth.
#pragma once
#include <cstring>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"

template <typename T>
class xm_table {
 public:
  // Allocates the table on first use (owner "xbrl_model", the class name
  // and capacity given), else empties it and keeps its memory.
  int prepare(const char* class_name, int capacity) {
    if (!table.is_allocated()) {
      const int result = table.alloc(static_cast<int>(sizeof(T)), "xbrl_model", class_name, capacity);
      if (result < 0) return result;
    } else {
      const int result = table.reset(1);
      if (result < 0) return result;
    }
    first = static_cast<T*>(table.get_pointer());
    return 0;
  }
  int count() const { return first ? table.acd.used : 0; }
  bool is_allocated() const { return first != nullptr; }
  T* records() { return first; }
  T* at(int index) { return index >= 0 && index < count() ? first + index : nullptr; }

  // Makes room for `more` records behind the last one (allocating the
  // table with the given class name when it never was).
  int reserve(int more, const char* class_name) {
    if (!first) {
      const int result = prepare(class_name, 0);
      if (result < 0) return result;
    }
    void* address = nullptr;
    const int result = table.auto_realloc(&address, more);
    if (result < 0) return result;
    first = static_cast<T*>(address);
    return 0;
  }
  // Appends a copy; the new index, or the growth error with the table
  // unchanged.
  int append(const T& record, const char* class_name) {
    const int result = reserve(1, class_name);
    if (result < 0) return result;
    const int index = table.acd.used;
    std::memcpy(static_cast<void*>(first + index), &record, sizeof(T));
    table.acd.used = index + 1;
    return index;
  }

  // Index array n: a permutation of the record indexes kept in a key order.
  int* index_array(int n) { return table.acd.index_arrays[n]; }
  int index_count(int n) const { return table.acd.index_arrays[n] ? table.acd.index_used[n] : 0; }
  // Fills index array n with 0..count-1, one slot to spare for a probe.
  int fill_index(int n) {
    if (!first) return 0;
    if (table.acd.index_arrays[n] && table.acd.index_capacity[n] < count() + 2) {
      const int result = table.realloc_index_array(n, count() + 2 - table.acd.index_capacity[n]);
      if (result < 0) return result;
    }
    return table.fill_index_array(n);
  }

  mem_object table;
  T* first = nullptr;
};
