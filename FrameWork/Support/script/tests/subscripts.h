// A subscript written as its indexes, as the tests of arrays and lists name
// an element: at({2, 1}) is [2, 1].
#pragma once
#include <initializer_list>

#include "FrameWork/Support/script/variable_pool.h"

namespace script_testing {

inline vp_subscript_s at(std::initializer_list<int> indexes) {
  vp_subscript_s s{};
  for (int index : indexes) s.index[s.count++] = index;
  return s;
}

}  // namespace script_testing
