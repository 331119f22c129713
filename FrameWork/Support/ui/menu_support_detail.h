// What menu_support keeps of a loaded hook script, shared by its files.
#pragma once
#include <memory>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/ui/menu_support.h"

// A loaded hook script and the source pool it runs from (the pool must
// outlive the script).
struct menu_support::loaded_hook_script {
  std::unique_ptr<xStringPool> source;
  std::unique_ptr<script> object;
};
