// The choices behind the text view's context menus that stand alone: the
// menu of an HTML element and of the tag under a click, and a recorder
// that sees the name of every context menu about to be shown.
#pragma once
#include <cstddef>

class text_view;

// A misspelt word is kept to this many characters.
constexpr size_t TV_SPELL_WORD_LIMIT = 254;

// The menu resource for an element name (an "A" by whether it carries an
// HREF); an element without a menu of its own gets "CV_PopupMisc06".
const char* tv_html_element_menu(const char* element, bool has_href);
// The menu for the tag at the view's click cell; null when the click fell
// on text between tags.
const char* tv_html_menu_at_click(text_view& view);

// The client point is where the menu is shown.
using tv_context_menu_recorder = void (*)(const char* menu, int x, int y);
void tv_set_context_menu_recorder(tv_context_menu_recorder recorder);
