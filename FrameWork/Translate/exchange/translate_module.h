// The translation front end's hold on the application: the record it was
// started with (the support library's until then).
#pragma once

struct dll_control_s;

namespace translate_module {
dll_control_s* app();
void keep_app(dll_control_s* record);
}  // namespace translate_module
