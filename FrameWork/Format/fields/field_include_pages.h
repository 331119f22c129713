// The Include-Text dialogs: the properties page with its named-area
// preview and its options page, the remove and remove-all pages, and the
// explorer over every Include-Text field of the document. Each answers 0
// after OK (the values changed) or the dialog's negative result.
#pragma once
#include <string>
#include <vector>

#include "FrameWork/Format/fields/html_field.h"

namespace include_pages {

// The explorer's answers besides 0 (closed).
constexpr int EXPLORE_OPEN = 202;

// The properties page over the record; `base` is the folder relative names
// start from. A new field has the caption "Insert Include-Text Field".
int run_properties(fld_include_s* record, const char* base, int* update_on_exit, bool new_field);
int run_remove(const fld_include_entry_s* entry, int* delete_content, int* delete_file);
int run_remove_all(const std::vector<fld_include_entry_s>* list, int unavailable, int* delete_content,
                   int* delete_files);
// The explorer runs Properties, Remove and Remove All itself through the
// tool; "&Open" closes it with EXPLORE_OPEN and the chosen list index.
int run_explore(html_field* tool, std::vector<fld_include_entry_s>* list, int* chosen);

// The named areas the properties page offers for a file: its combo texts
// ("(select item)" first when there are names), as the preview fills it.
std::vector<std::string> named_area_preview(const char* path);

}  // namespace include_pages
