// html_help: the text files of an HTML Help project (the project file
// ".hhp", the table of contents ".hhc" and the index ".hhk") written from a
// project record and a pool of the headings and index entries of its files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct hh_project_s {
  char project_folder[4096];  // ends in a path separator
  char project_name[64];
  char project_file[64];   // completed as project_name + ".hhp" when empty
  char contents_file[64];  // ... + ".hhc"
  char index_file[64];     // ... + ".hhk"
  char default_topic[64];
  char compiled_file[64];
  char sitemap_background[12];
  char sitemap_foreground[12];
  char ex_window_styles[12];
  char window_styles[12];
  char sitemap_font[32];
  const char* const* file_list;  // null-terminated
};

// Kinds of an entry (bits 16 to 19 of its kind and level word).
constexpr uint32_t HH_KIND_HEADING = 1;
constexpr uint32_t HH_KIND_CONTENTS_HEADING = 2;

// One heading or index entry of a project's files.
struct hh_entry_s {
  uint32_t kind_and_level;  // kind in bits 16 to 19, heading level in bits 0 to 3 (0 read as 1)
  int32_t group;            // shared by the entries of one file
  std::string file;         // the "Local" target
  std::string anchor;
  std::string text;
  std::string alternative_text;
};

// The entry pool: the records in gathering order and, once indexed, the
// record numbers of its index entries in sorted order.
struct hh_entry_pool {
  std::vector<hh_entry_s> records;
  bool indexed = false;
  std::vector<int> sorted_index;
};

class html_help {
 public:
  html_help() = default;

  int set_default_options(hh_project_s* project);

  // To `file`, or (null) to the project folder's file of that kind, whose
  // name is completed first; a failure to write the file is returned.
  int create_project(hh_project_s* project, const char* file);
  int create_table_of_contents(hh_project_s* project, const hh_entry_pool* entries, const char* file);
  int create_index(hh_project_s* project, const hh_entry_pool* entries, const char* file);
  // Into `pool`.
  int create_project(hh_project_s* project, std::string* pool);
  int create_table_of_contents(hh_project_s* project, const hh_entry_pool* entries, std::string* pool);
  int create_index(hh_project_s* project, const hh_entry_pool* entries, std::string* pool);

  int write_line(const char* text);
  int write_object(const char* type, int list_item);
  int write_param(const char* name, const char* value);

  // The sitemap form of a title: tags dropped, entities as one
  // Windows-1252 character, words joined by one blank.
  static int adjust_name_parameter(const std::string& text, std::string* name);

  uint32_t object_size = 24;
  std::string* output_pool = nullptr;
  int indent_level = 0;

 private:
  int write_sitemap_header(hh_project_s* project);
  int write_file(const std::string& text, const std::string& name);
  int write_title_param(const hh_entry_s& entry);
};
