// The splitter of ComboBoxLoadList and ListBoxLoadList: a text of lines (it
// holds a CR), one comma-separated record (it holds a comma) or words, each
// item trimmed at its right end and empty ones skipped.
#pragma once
#include <functional>
#include <string>

namespace sl_controls {

enum list_form { LIST_LINES, LIST_RECORD, LIST_WORDS };

// The form the text is read in.
list_form list_form_of(const char* text);
// Hands each item to add in order; stops early (quietly) where an overlong
// field or word ends the loading. The number of items handed over.
int split_list(const char* text, const std::function<void(const std::string& item)>& add);

}  // namespace sl_controls
