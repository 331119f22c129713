// The collaboration library's HTML resources: the built-in e-mail templates
// "TASK_EMAIL_01" and "NOTIFY_EMAIL_01".
#pragma once
#include "FrameWork/Support/core/resource_table.h"

namespace collab_resources {

const support::resource_entry_s* find(const char* type, const char* name);

}  // namespace collab_resources
