// `html_linking`: the links of one HTML document and the bookmark array of a
// set of documents. One pass points navigation links at their targets,
// names automatic table-of-contents and index bookmarks, and records every
// bookmark, title, cross reference and Auto-TOC/Auto-Index field; from the
// array it builds tables of contents, rewrites cross references, sets
// titles and sorts index entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class sgml_access;
class xStringPool;

// Bookmark kinds (bits 16-23 of the type; a level in bits 0-7).
constexpr uint32_t HL_BOOKMARK = 0x00, HL_FILE = 0x01, HL_TOC = 0x02, HL_INDEX = 0x03, HL_AUTO_TOC = 0x10,
                   HL_AUTO_INDEX = 0x20, HL_XREF = 0x30, HL_TITLE = 0x40;

// One bookmark record. The four texts are pool offsets while the array is
// built and pointers once it is normalized for reading.
struct html_bookmark_s {
  uint32_t type;
  int32_t file_no;
  int32_t s_x, s_y;
  int32_t e_x, e_y;
  uint64_t fn_target, uri, title, text;
  char page_no[32];
};

struct html_rel_ctrl_s {
  const char* file = nullptr;
  const char *appendix = nullptr, *chapter = nullptr, *contents = nullptr, *index = nullptr, *next = nullptr,
             *prev = nullptr, *section = nullptr, *subsection = nullptr;
  uint32_t file_no = 0;
  xStringPool* bookmarks = nullptr;
};

struct html_toc_build_s {
  xStringPool* bookmarks = nullptr;
  xStringPool* out = nullptr;
  char table_style[128] = {};
  const char* filter = nullptr;
  int levels[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  char options[128] = {};
  char current_file[4096] = {};
  const char* template_name = nullptr;
};

struct html_toc_template_s {
  std::string text[11];
};

struct html_xref_options_s {
  char plain_prefix[48] = {};
  char section_prefix[48] = {};
};

class html_linking {
 public:
  html_linking() = default;

  int set_sgml_access(sgml_access* access);
  int is_setup_ok();

  int update_relative_links(html_rel_ctrl_s* request);
  int build_toc(html_toc_build_s* request);
  static int build_toc_load_template(html_toc_template_s* templates, const char* name);
  static int build_toc_get_template(const html_toc_template_s* templates, int index, std::string* out);
  int update_cross_reference(xStringPool* bookmarks, int index, const html_xref_options_s* options);
  int update_document_title(xStringPool* bookmarks, int index);
  int create_index_index(xStringPool* bookmarks);
  // The sorted index of the last create_index_index: record numbers.
  const std::vector<int>& get_index_index() const { return index_order; }

  static int normalize_bookmark_array(xStringPool* bookmarks);
  static int dereference_bookmark_array(xStringPool* bookmarks);
  static int find_bookmark_tc_entry(xStringPool* bookmarks, const char* file, const char* name);
  static int find_bookmark_tc_entry(xStringPool* bookmarks, int index);
  static int find_bookmark_file_entry(xStringPool* bookmarks, const char* file);
  static int dump_bookmarks(xStringPool* bookmarks);
  int dump_index(xStringPool* bookmarks);

  int get_link_text(char* out, int size);
  static int get_bookmark_type(const char* name);
  static int get_bookmark_params(const char* name, int* level, int* sequence);
  static int get_bookmark_param(const char* name, int* position, int* value);
  static int is_auto_bookmark(const char* name);
  static int create_auto_tc_bookmark(int level, int sequence, char* out);
  static int create_auto_ix_bookmark(int sequence, char* out);
  int fix_legacy_stuff(char* name);

  // Records of an array and their texts in either form.
  static html_bookmark_s* records(xStringPool* bookmarks, int* count);
  static const char* record_text(xStringPool* bookmarks, uint64_t field);
  static int is_pointer_form(xStringPool* bookmarks);

  // Index titles in their order: without case, "|" before every other
  // character, a title before the longer ones it begins.
  static bool index_title_less(const char* a, const char* b);

 private:
  int append_record(xStringPool* bookmarks, uint32_t type, const html_rel_ctrl_s* request, int x, int y,
                    const char* uri, const char* title, const char* text, int* index);

  sgml_access* access = nullptr;
  std::vector<int> index_order;
};
