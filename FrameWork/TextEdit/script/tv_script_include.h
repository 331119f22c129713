// Opening the file an "#include" line of a script names: a quoted name
// beside the script, an angle-bracket name in the program's
// "Scripts/Includes/" folder.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

class text_view;

constexpr int SCRIPT_OPEN_INCLUDE = 13841;
// Set by the IDE at start: the script editor's commands work only there.
constexpr uint64_t TV_IDE_HOST_FLAG = 0x200000000000ull;
constexpr int TV_NO_INCLUDE = result_code(0x80000FCAu);

bool tv_ide_host();

// The request the application's open_file callback takes.
struct include_open_request_s {
  const char* name;
  int32_t file_type;
  uint32_t flags;
};

// The file an include line names: 0 with the path, or the code with the
// text of the box to show in message.
int tv_include_target(const std::string& line, const std::string& script_file, const std::string& program_folder,
                      std::string* path, std::string* message);

// SCRIPT_OPEN_INCLUDE: opens the file the caret line includes as a script
// source. 0 outside the IDE or in another document.
int tv_script_open_include(text_view* view);

constexpr int SCRIPT_PREPROCESS = 13842;

// SCRIPT_PREPROCESS: the document's script loaded, preprocessed and parsed
// without running; its errors go to the "Cadrel Preprocess" tab, a clean
// check says so in a box. 0 outside the IDE or in another document.
int tv_script_preprocess(text_view* view);

constexpr int SCRIPT_GO_TO_DECLARATION = 13811;
constexpr int SCRIPT_GO_TO_DEFINITION = 13812;

// SCRIPT_GO_TO_DECLARATION (0) and SCRIPT_GO_TO_DEFINITION (1): the caret
// goes to where the name under it is declared or, for a function, defined.
// 0 outside the IDE or in another document.
int tv_script_go_to_item(text_view* view, int definition);
// The name under a column of a line ("" when the column is at none).
std::string tv_script_item_name(const std::string& line, int column);

constexpr int SCRIPT_CRUNCH = 13805;
struct sl_cc_options_s;

// SCRIPT_CRUNCH: the script's crunched form written to the destination the
// user confirms (the script's name with "c" appended by default). 0
// outside the IDE or in another document.
int tv_script_crunch(text_view* view);
// Where the crunch options are confirmed: the engine's dialog, unless a
// test puts its own here (null restores the dialog).
void tv_set_crunch_options_query(int (*query)(sl_cc_options_s* options));
