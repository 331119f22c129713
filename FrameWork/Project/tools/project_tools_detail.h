// What the project tools' files share: the settings record in use and the
// module of their messages.
#pragma once
#include "FrameWork/Project/tools/project_tools.h"
#include "Platform/win_types.h"

void register_project_tools_resources(HINSTANCE module);

namespace project_tools_detail {

pt_settings_s* settings();
HINSTANCE instance();

}  // namespace project_tools_detail
