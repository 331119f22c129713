// The dialogs of file_tools: the Split File options, the Assembly list, the
// Delete list and the two marker dialogs. Each runner answers 0 after OK
// (the values filled in) or the dialog's cancel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Tools/files/file_tools.h"

class edit_data_exchange;

// Mode, count and overwrite flag come in as remembered and go out as chosen.
int split_file_dialog_run(uint32_t file_type, int opened_mode, int* mode, int* count, int* overwrite);
// The segment rows, the master's modified time (FILETIME units) and whether
// the time is checked; save and remove come in as the options.
int assemble_files_dialog_run(const std::vector<split_listed_s>& rows, int64_t master_modified, int time_check,
                              int* save, int* remove);
// The status rows ("OK\tname" ...).
int split_delete_dialog_run(const std::vector<std::string>& rows);
int marker_insert_dialog_run(std::string* name);
int marker_props_dialog_run(edit_data_exchange* exchange, std::vector<marker_map_entry_s>* map);

// A FILETIME count as local "YYYY-MM-DD HH:MM:SS".
std::string file_tools_time_text(int64_t file_time);
