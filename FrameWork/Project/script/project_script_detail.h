// What the "Project" group's files share: the codes of its answers, the
// open-project test, the view refresh and the entry checks.
#pragma once
#include <functional>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"

class script;
struct sp_call_s;

namespace project_script_detail {

constexpr int NO_PROJECT = static_cast<int>(0x85000006u);
constexpr int BAD_ARGUMENT = static_cast<int>(0x87000001u);
constexpr int DUPLICATE = static_cast<int>(0x8A000001u);

// A project is open when the record names its file.
bool is_open();
pdb_class* open_database();
// The project view shows the database again (message 2472 to the tab).
void refresh_view();
// The base path, else the project file's folder, with its delimiter.
std::string base_folder();
// Sets the last error and answers the code as the function's return code.
int fail_code(script* owner, sp_call_s* call, int code, const char* message = nullptr);
// Sets the last error and answers an empty text.
int fail_text(script* owner, sp_call_s* call, int code);
// Sets the last error and answers an empty cluster.
int fail_cluster(script* owner, sp_call_s* call, int code);
// Sets the last error and answers -1.
int fail_minus_one(script* owner, sp_call_s* call, int code, const char* message = nullptr);

// The thread the project lives on: the one that registered the group.
// The relay that takes a background script's calls there is made when a
// window system is up (the host's frame exists).
void keep_interface_thread();
// Runs `work` on that thread, handing it over and waiting for its answer
// when called from another one.
int run_on_interface_thread(const std::function<int()>& work);

}  // namespace project_script_detail
