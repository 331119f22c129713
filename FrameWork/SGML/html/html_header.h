// The head map `html_header`: one walk over the part of an HTML document that
// lies before the body records every tag there with its position and element
// record, the title, DOCTYPE, base address, namespaces and STYLE contents,
// and where the body begins and ends; META and LINK tables are built from it
// on request, and the head and end of the document are rewritten from it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/text_find.h"

class mapped_data;

// Bits of html_header::flags: the components met (the script defines of the
// same names carry the same values).
constexpr uint32_t HH_HM_DOCTYPE = 0x1;
constexpr uint32_t HH_HM_HTML = 0x2;
constexpr uint32_t HH_HM_HEAD = 0x4;
constexpr uint32_t HH_HM_TITLE = 0x8;
constexpr uint32_t HH_HM_ISINDEX = 0x10;
constexpr uint32_t HH_HM_META = 0x20;
constexpr uint32_t HH_HM_LINK = 0x40;
constexpr uint32_t HH_HM_BASE = 0x80;
constexpr uint32_t HH_HM_SCRIPT = 0x100;
constexpr uint32_t HH_HM_OBJECT = 0x200;
constexpr uint32_t HH_HM_STYLE = 0x400;
constexpr uint32_t HH_HM_BASEFONT = 0x800;
constexpr uint32_t HH_HM__HEAD = 0x10000;  // the HEAD end tag
constexpr uint32_t HH_HM_BODY = 0x20000;
constexpr uint32_t HH_HM_COMMENT = 0x80000000u;
constexpr uint32_t HH_HM_MASK = 0x00FFFFFFu;  // the element bits

// Bits of html_header::conditions: irregularities met while mapping.
constexpr int32_t HH_CONDITION_TEXT = 0x1;          // text before the body
constexpr int32_t HH_CONDITION_REPEATED = 0x2;      // a once-only component again
constexpr int32_t HH_CONDITION_UNHANDLED = 0x4;     // an element the map does not handle
constexpr int32_t HH_CONDITION_BODY_CONTENT = 0x8;  // body content ended the walk
constexpr int32_t HH_CONDITION_NO_FOOTER = 0x10;    // no closing BODY before the closing HTML at the end

// Flags of a component record.
constexpr uint32_t HH_COMPONENT_DELETED = 0x1;
constexpr uint32_t HH_COMPONENT_FIELD = 0x10000;

// Options of write_clean_header.
constexpr int HH_CLEAN_AS_MAPPED = 0x1;
constexpr int HH_CLEAN_NO_LINKS = 0x2;
constexpr int HH_CLEAN_NO_META = 0x4;

// A place in the document, line first.
struct hh_position_s {
  int32_t line;
  int32_t column;
};

// One mapped tag.
struct hh_component_s {
  uint32_t token;
  int32_t data_offset;  // of the element copy in element_data
  int32_t start_column, start_line;
  int32_t end_column, end_line;
  uint32_t flags;
};

// One META element; texts point into html_header::strings (null when absent).
struct hh_meta_entry_s {
  char* http_equiv;
  char* name;
  char* property;
  char* content;
  char* scheme;
  uint32_t state;  // 1: loaded from the document
  int32_t start_column, start_line, end_column, end_line;
  // The CHARSET attribute (<meta charset=...>), kept so that a head written
  // back still declares the document's encoding.
  char* charset;
};

// One LINK element.
struct hh_link_entry_s {
  char* charset;
  char* href;
  char* hreflang;
  char* type;
  char* rel;
  char* rev;
  char* media;
  char* target;
  char* title;
  int32_t rel_index;  // in the link-type list, 0 when absent or unknown
  int32_t rev_index;
  uint32_t state;
  int32_t start_column, start_line, end_column, end_line;
};

// One STYLE element: its attributes, its content and where both stand.
struct hh_style_entry_s {
  char* type;
  char* media;
  char* title;
  char* content;
  uint32_t state;
  int32_t content_start_column, content_start_line;
  int32_t content_end_column, content_end_line;
  edit_area_s tag_area;  // the STYLE start tag
  edit_area_s end_area;  // the item that ended the content, normally the end tag
};

// A default head request: the third text is the XMLNS value of the new HTML
// start tag, the fourth the title; the first two are not read here.
struct hh_def_header_s {
  const char* text_1;
  const char* text_2;
  const char* xmlns;
  const char* title;
};

// The link types, "-@implied@-" first and an empty text last.
extern const char* const hh_link_types[];

class html_header {
 public:
  html_header();
  ~html_header();
  html_header(const html_header&) = delete;
  html_header& operator=(const html_header&) = delete;

  // ---- Binding ----
  int set_mapped_data(mapped_data* document);
  int set_sgml_access(sgml_access* access);
  int set_string(const char* text);

  // ---- Mapping ----
  int map_header(mapped_data* document = nullptr);
  int map_header(const char* file_name);

  // ---- Looking up components ----
  int find(uint32_t token) const;
  int find_look_back(uint32_t token) const;
  int find_look_back_y_position(uint32_t token) const;
  int find_header_component(uint32_t token, int* index) const;
  int has_dtd() const { return (flags & HH_HM_DOCTYPE) ? 1 : 0; }
  int has_title() const { return (flags & HH_HM_TITLE) ? 1 : 0; }
  int has_style_data() const { return (flags & HH_HM_STYLE) ? 1 : 0; }
  int has_meta_data() const { return (flags & HH_HM_META) ? 1 : 0; }
  int has_link_data() const { return (flags & HH_HM_LINK) ? 1 : 0; }
  int has_script_data() const { return (flags & HH_HM_SCRIPT) ? 1 : 0; }
  int has_header() const { return (flags & HH_HM_MASK) ? 1 : 0; }
  // The element record copied for a component (null for a bad index).
  sgml_data_s* get_component_data(int index);
  int find_footer(int* column, int* line);

  // ---- DOCTYPE, title, base ----
  int dtd_get_tag(char* out, int size);
  int dtd_get_components(doc_type_s* record);
  int load_title(char* out, int size);
  int load_base_path(char* out);  // out holds max_base_href + 1 bytes

  // ---- Tables ----
  int load_meta_table();
  int load_link_table();
  int load_style_table();
  // The out buffers hold `size` bytes (the tag is cut there).
  int meta_entry_to_string(int index, char* out, int size = 4096);
  int link_entry_to_string(int index, char* out, int size = 4096);
  int meta_entry_to_csv_string(int index, char* out, int size = 4096);
  static int meta_get_charset_string(const char* content, char* out);
  int xmlns_add_entry(const nsd_entry_s* entry);
  int xmlns_add_entry(const char* prefix, const char* url);
  int add_string_to_pool(const char* text, int size, char** out);
  int dump_meta_table();
  int dump_link_table();
  int dump_style_table();

  // ---- Rewriting the head and the end of the document ----
  int write_clean_header(xStringPool* pool, int options);
  int write_clean_header(int* column, int* line, int options);
  int write_clean_footer(int* column, int* line);
  int write_clean_header_tags(int start_column, int start_line, int end_column, int end_line);
  int insert_default_header(const hh_def_header_s* request);
  int insert_default_body();
  int write_meta_table(xStringPool* pool, int indent);
  int write_link_table(xStringPool* pool, int indent);
  int write_meta_table();
  int write_link_table();
  int delete_existing_elements(uint32_t token);

  // ---- State, read directly by callers ----
  mapped_data* document = nullptr;
  sgml_access* access = nullptr;
  sgml_access own_access;
  std::vector<unsigned char> element_data;
  std::vector<hh_component_s> components;
  int32_t title_start_column = 0, title_start_line = 0;
  int32_t title_end_column = 0, title_end_line = 0;
  edit_area_s title_area{};
  char* title_buffer = nullptr;
  int32_t title_buffer_size = 0;
  edit_area_s doctype_area{};
  char* doctype_buffer = nullptr;
  int32_t doctype_buffer_size = 0;
  std::string xml_declaration;
  std::vector<nsd_entry_s> namespaces;
  uint32_t flags = 0;
  int32_t conditions = 0;
  std::string base_href;
  hh_position_s body_start{-1, -1};
  hh_position_s body_next{-1, -1};
  hh_position_s footer_start{-1, -1};
  std::vector<hh_meta_entry_s> meta_table;
  std::vector<hh_link_entry_s> link_table;
  std::vector<hh_style_entry_s> style_table;
  xStringPool strings{"HTML Header"};

  static constexpr int max_xml_declaration = 4096;
  static constexpr int max_base_href = 4096;
  // Tags recorded before the body: a document with more has no head a map
  // could describe, and mapping it ends with ERROR_OVERFLOW instead of
  // holding a record for every one of them.
  static constexpr size_t max_head_components = 100000;

  // The title as the document wrote it, while it goes back unchanged (a
  // caller may rewrite it, as the XHTML conversion escapes it); else null.
  std::string* written_title() { return mapped_title_raw_valid ? &mapped_title_raw : nullptr; }

 private:
  // Mapping steps (html_header.cpp).
  int prepare_map();
  int walk();
  int read_item(bool skip_space);
  int record_component();
  int act_on_tag(bool* non_head);
  int map_title();
  int map_style();
  int finish_map();
  int map_footer();
  int keep_mapped_title();
  bool mapped() const { return body_start.line != -1 || !components.empty(); }
  int ensure_mapped();
  // The given attributes of one component read into the pool, each into its field.
  int read_component_texts(size_t component, const uint32_t* attributes, char** const* fields, int count);

  // Rewriting helpers (html_header_write.cpp).
  int write_element(xStringPool* pool, uint32_t token, const sgml_data_s* copy, int indent);
  int write_table_line(xStringPool* pool, uint32_t token, const uint32_t* attributes, char* const* texts, int count,
                       int indent);
  int replace(int x1, int y1, int x2, int y2, const char* text, int* after_x, int* after_y);
  bool line_is_blank_from(int line, int column);
  int insert_lines(int line, const char* text);
  int insert_table(uint32_t token, xStringPool* lines, const char* name);
  int body_tag_text(xStringPool* pool);

  // The title as the mapping put it into title_buffer, and as the document
  // has it: a clean head writes an unchanged title back in its own form.
  std::string mapped_title;
  std::string mapped_title_raw;
  bool mapped_title_raw_valid = false;
  // The walk's item buffer, made on first use. It is as large as an item
  // may be, and unfilled: the tokenizer writes each item before it is read,
  // so only the pages the items reach are ever touched.
  struct item_buffer {
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    bool empty() const { return length == 0; }
    void resize(size_t size) {
      bytes.reset(new char[size]);
      length = size;
      if (size) bytes[0] = 0;
    }
    char* data() { return bytes.get(); }
    size_t size() const { return length; }
  };
  item_buffer item;
};
