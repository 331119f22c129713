// Helpers shared by the base library's tests.
#pragma once
#include <cstdint>

#include "Platform/user_interface.h"

// Counts the boxes reported while it lives and keeps them off stderr.
class box_counter {
 public:
  box_counter() : start(platform::ui_box_count()) { platform::ui_set_quiet(true); }
  ~box_counter() { platform::ui_set_quiet(false); }
  uint64_t count() const { return platform::ui_box_count() - start; }

 private:
  uint64_t start;
};
