// The HTML export of an open document: its options (defaults for the
// process, named sets in the style settings file, parameter text) and the
// delivery of the written HTML to a file or the clipboard.
#pragma once
#include <cstdint>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/string_pool.h"

class mapped_data;

struct export_html_s {
  int destination_mode;  // 0 a file, 1 the clipboard
  char destination[4096];
  int optimize_mode;     // 0 none, 1 XBRL, 2 a word processor
  int dtd_version;       // a code of export_html::dtd_table
  int add_header;
  int remove_comments;
  int remove_css_style;  // kept and edited, changes nothing in the output
  int collapse_borders;
  int remove_row_striping;
  int remove_images;
  int ids_to_names;
  int remove_ids;
  int revision_mode;     // 0 none, 1 leave, 2 HTML
  int page_break_mode;   // 0 none, 1 remove, 2 optimize
};

struct eh_dtd_s {
  const char* name;
  int code;
};

class export_html {
 public:
  // The options start as the process's last confirmed choices.
  export_html();

  static const eh_dtd_s dtd_table[8];
  // The code of a DTD name (exact), or -1.
  static int find_dtd(const char* name);

  // The document and the area of it to read (as sgml_access::setup): 0.
  int set_mapped_data(mapped_data* document, int x1, int y1, int x2, int y2);
  // The DTD the export reads with; -1 takes the options' dtd_version.
  int set_dtd(int code);

  // Each takes the object's options when given null.
  int default_options(export_html_s* options);
  // The named set ("Default" for null or empty) of the style settings file.
  int options_load(export_html_s* options, const char* name);
  int options_save(const export_html_s* options, const char* name);
  // 1 when the text asks for no dialog ("NoQuery"), else 0.
  int set_options(const char* text, export_html_s* options);

  // The body of the document written cleaned into the pool (null:
  // output_pool), with a head and body frame when add_header is set: 0 or
  // the first error.
  int export_data(xStringPool* pool);
  // The "Export HTML Options" dialog on a copy of the options (null: the
  // object's); OK copies the choice back and into the process defaults.
  // 0, or the dialog's cancel result with nothing changed.
  int query_options(export_html_s* options);

  // The first string of the pool (null: output_pool) written to the
  // options' (null: the object's) file, or posted on the clipboard as text
  // and HTML. A file error is shown to the user and returned.
  int post_data(xStringPool* pool, const export_html_s* options);

  // The process defaults that new objects copy (a confirmed dialog sets them).
  static export_html_s process_defaults();
  static void set_process_defaults(const export_html_s& options);

  uint32_t object_size;
  export_html_s options;
  sgml_access document_access;
  xStringPool output_pool;
};
