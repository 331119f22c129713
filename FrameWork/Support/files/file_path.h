// Path texts of the file library: the application's well-known folders, and
// taking apart, joining and testing names of local files, URLs and UNC text.
#pragma once
#include "Platform/win_types.h"

namespace file {

// The size of a path buffer, terminator included.
constexpr int PATH_BUFFER_SIZE = 4096;

// Application folders. Each writes into a PATH_BUFFER_SIZE buffer, with a
// closing '/' unless noted; a failed look-up reports an internal error and
// returns ERROR_WINDOWS_API | the platform error.
int get_module_path(char* out);
int get_module_path(char* out, HINSTANCE instance);
int get_module_filename(char* out);
int get_module_filename(char* out, HINSTANCE instance);
int get_temp_path(char* out);
int get_windows_path(char* out);
// The per-user (roaming), all-users and local application-data folders,
// cached in the record's uad_path, gad_path and lad_path; unless base_only,
// with the record's vendor folder ("Quorvane" when unnamed) beneath, created
// when missing.
int get_application_data_path(char* out, int base_only);
int get_global_application_data_path(char* out, int base_only);
int get_local_application_data_path(char* out, int base_only);
int get_font_path(char* out);  // no closing delimiter
int get_desktop_path(char* out);
int get_mydocs_path(char* out);
// as_given 0: every " (x86)" removed from the answer.
int get_program_files_path(char* out, int as_given);

// Delimiters and shapes.
int get_path_delimiter(const char* path);
int get_path_connector(const char* path, char* out);
int add_path_delimiter(char* path, int kind);
int normalize_path_delimiters(char* path);
int path_to_uri_delimiters(const char* path, char* out);
int path_to_ms_delimiters(const char* path, char* out);
int path_to_uri_delimiters(const wchar16* path, wchar16* out);
int path_to_ms_delimiters(const wchar16* path, wchar16* out);
int path_level_up(const char* path, char* out);
int collapse_path(const char* path, char* out, int length);

// Joining and relating paths.
int add_paths(const char* base, const char* relative, char* out, int size);
int cat_paths(const char* folder, const char* name, char* out, int size);
int create_relative_path(const char* folder, const char* target, char* out);
int make_path_relative(const char* base, char* path);
int apply_default_path(char* name, const char* default_path);
int apply_pseudonym(char* path, const char* document_folder);
int expand_environmental_strings(const char* text, char* out, int size);

// Name parts: a null out works in place where the source is writable.
int get_filename(const char* path, char* out, int size);
int get_filename(char* path);
int get_filename_name(const char* path, char* out);
int get_extension(const char* path, char* out, int size);
int get_path(const char* path, char* out, int size);
int get_path(char* path);
int get_unc(const char* path, char* out);
int get_unc_share(const char* path, char* out);
int get_drive(const char* path, char* out);
int get_8_3_path(const char* path, char* out);
int get_id_reference(char* url, char* out, int size);
int remove_extension(char* path, char* out);
int get_adjust_url_filename(const char* text, char* out);
int get_filename_from_quotes(const char* text, char* out);

// Predicates: 1 or 0 unless noted.
int is_path(const char* text);
int is_path_only(const char* text);
int is_path_root(const char* text);
int is_path_windows_root(const char* text);
int is_path_windows_qualified(const char* text);
int is_path_windows_root_top(const char* text);
int is_path_drive(const char* text, char* out = nullptr);
int is_path_unc(const char* text, char* server_out = nullptr);
int is_path_web_root(const char* text);
int is_uri_scheme(const char* text);
int is_file_cloud(const char* text);
int is_filename_valid(const char* name);
int is_file_temp_path(const char* name);
int is_same_path(const char* a, const char* b);
int is_path_in_scope(const char* scope, const char* path);
int is_valid_drive(const char* text);
int is_qualified_filename(const char* text);
int is_folder_nav(const char* name);
int is_cloud_path(const char* path);
int is_drop_box_path(const char* path);
int is_one_drive_path(const char* path);
int is_google_drive_path(const char* path);
int does_volume_support_writing(const char* path);
int does_volume_support_recycling(const char* path);
int does_volume_support_hidden(const char* path);
int does_volume_support_read_only(const char* path);

// Cloud-path recognition is owned by the cloud connector, which registers
// its test here at start-up; without one no name is a cloud path.
typedef int (*cloud_file_test)(const char* name);
void set_cloud_file_test(cloud_file_test test);

}  // namespace file
