// The location page ("Location01Dlg"): where a new notification or task is
// kept, and the templates of its item type that it may start from.
#pragma once
#include <cstdint>

#include "FrameWork/Collaboration/templates/ct_manager.h"

struct cm_location {
  char enterprise_label[64] = {};
  char project_label[64] = {};
  char entry_label[64] = {};
  int32_t chosen_location = -1;
  cm_ct_manager templates;
  int32_t template_index = -1;
};

// Fills the three labels from the application record; 0.
int location_init(cm_location* location);
// Runs the page titled `title` for item type 0 to 3: 0 with the choice set,
// or the dialog's negative result (cancel included).
int location_dialog(cm_location* location, const char* title, int type);
void location_cleanup(cm_location* location);
