// The ids of the CSS tool's messages and of its style palette dialog's
// templates (css_pages.rc).
#pragma once

namespace css_palette_messages {

constexpr int UNTITLED_WINDOW = 1001;
constexpr int NO_ELEMENT = 1031;
constexpr int DECLARATION_TOO_LARGE = 1041;
constexpr int SELECT_MODE = 1042;
constexpr int NO_DECLARATION = 1043;
constexpr int DECLARATION_ERRORS = 1044;

}  // namespace css_palette_messages
