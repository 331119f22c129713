// Which functions a text view offers now and which carry a check mark, for
// the frame's menus, ribbon and toolbars; the ribbon tabs a document type
// gets. The rules are a table by code name (tv_availability.inc), resolved
// to ids through the application's function definitions.
#pragma once
#include <cstdint>

class text_view;

constexpr int TV_UNAVAILABLE = 0, TV_AVAILABLE_NOW = 1, TV_AVAILABLE_CHECKED = 17;

namespace tv_availability {

// The mask is_function_available_setup gives a view of this file type.
int32_t mask_for_type(uint32_t file_type);
// The answer for one id (0, 1 or 17); ids outside every row answer 0.
int answer(text_view& view, int id);
// The ids the table resolved to with the definitions now loaded.
int resolved_count();

// What the view cannot know by itself: whether the find state holds a
// search string (null: it does not).
using search_string_query = bool (*)();
void set_search_string_query(search_string_query query);

}  // namespace tv_availability
