// The application record the collaboration library reads, and helpers over
// its folders: the library's default record until set_app_data keeps the
// program's own.
#pragma once
#include <string>

struct dll_control_s;

namespace collab_app {

dll_control_s* default_record();
void keep_record(dll_control_s* record);
// The shared (enterprise) data folder; empty when none is configured.
std::string shared_folder();
// A folder and a file name joined with "/" when the folder does not end in
// a delimiter; an empty folder gives the name alone.
std::string join(const std::string& folder, const char* name);
// What the enterprise and user data files' names are made of
// (collaboration::get_location_name): the record's application, vendor,
// user data and shared folder texts. While they stay as a caller kept
// them, so do the names it took.
struct location_inputs_s {
  std::string app, vendor, user_folder, shared_folder;
};
// True when the record's texts are still those kept; else keeps the new
// ones and answers false.
bool location_inputs_unchanged(location_inputs_s* kept);
// The current project entry's name (null or empty when none). The record
// names no entry itself, so the project library, which knows it, hands the
// collaboration library a function that tells it.
typedef const char* (*project_entry_source)();
void set_project_entry_source(project_entry_source source);
const char* current_project_entry();
// A file of the record's template folder, or "" when there is none (or the
// path would not fit 4,096 bytes).
std::string template_file(const char* name);
// Copies text into a buffer of size bytes, cut to fit.
void copy_text(char* out, int size, const char* text);

}  // namespace collab_app
