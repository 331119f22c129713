// The field tool's dialogs: each shows its page over the values it is
// given and answers 0 after OK (the values changed) or the dialog's
// negative result. Only the field tool calls them.
#pragma once
#include <string>

#include "FrameWork/Format/fields/html_field.h"

namespace field_pages {

int run_update(fld_update_s* request);
// Insert name and update flag; `properties` gives "InsertProps01Dlg".
int run_insert(char* name, int* update, bool properties);
// The field stack, outermost first; the chosen index out. With
// `delete_content` the delete page ("FieldDelete01Dlg") and its check box.
int run_select(const sgml_field_stk_s* stack, int count, int* chosen, int* delete_content);
int run_named_area(fld_named_s* record);
int run_set(sgml_field_set_s* record);
// Properties ("SequenceProps01aDlg", with the hidden and update boxes) or
// insertion ("SequenceInsert01aDlg").
int run_sequence(fld_sequence_s* record, int* update, bool properties);
int run_auto_toc(html_field* tool, fld_auto_toc_s* record, int* update, bool new_field);

// The name the Insert pages take from their combo box text: up to the first
// blank; 4041 for an empty or "(..." text, 4044 past 127 characters, else 0.
int insert_name_check(const char* text, std::string* name);

}  // namespace field_pages
