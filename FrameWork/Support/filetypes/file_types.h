// File-type codes: the translation between codes and their names,
// extensions and MIME types, the class predicates, and content detection
// (the engine and its chain of content tests). Static members only; every
// table is constant.
#pragma once
#include <cstdint>

#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/files/file_data.h"

struct mem_acd_s;
class xStringPool;
class mapped_data;

// The working record of one detection run, handed to every content test.
struct signature_control_s {
  file_data_s* data;  // the record being filled
  mem_acd_s* head;    // the head bytes; its used length is the head length
  char* text;         // the text view: NUL-terminated (after a UTF-8 mark, or UTF-16 made UTF-8)
  int text_length;
  uint8_t* raw;       // the raw view: the first byte of the head
  xStringPool* pool;  // writes the meta strings into the record's string_area
  int control_count, high_count, high_inner_count, tab_count, line_end_count, ansi_quote_count, mac_quote_count,
      ansi_mark_count;
  int csv_lines, csv_fields;
};

// The header of one document of an EDGAR SGML submission.
struct edgar_doc_header_s {
  char type[64];
  char sequence[32];
  char filename[64];
  char description[256];
};

// Bytes of the head read from a file, and the length the head is cut to when
// the read fills them (so the text view always ends with a NUL).
constexpr int FT_HEAD_SIZE = 8192;
constexpr int FT_HEAD_FULL_LENGTH = 8188;
// The application flag that lets Section 16 filings keep their legacy codes.
constexpr uint64_t APP_FLAG_LEGACY_SECTION_16 = 0x10000000u;

class file_types {
 public:
  // The code of an FT name (any case); 0 when unknown.
  static int file_code_to_file_type(const char* name);
  // The name of a code (bits 16-23 cleared first) into output; 0, or
  // ERROR_EOD with an empty output.
  static int file_type_to_file_code(unsigned long code, char* output);
  // The code of a path's extension; 0 when none or unknown.
  static int get_file_type_by_extension(const char* path);
  // Lower-cases the caller's text in place; the code, 0 when unknown.
  static unsigned long get_file_type_by_mime_type(char* mime_type);
  // The table's MIME type of a code, or "application/x-binary" with ERROR_EOD.
  static int get_mime_type_by_file_type(unsigned long code, char* output);
  static int get_mime_type_by_file_type(const char* path, char* output);
  // The fixed media type of a code's low 16 bits (64 bytes of output). 0.
  static int file_type_to_mime(int code, char* output);

  static int is_type_multi_file(unsigned long code);
  static int is_type_sgml(unsigned long code);
  static int is_type_html(unsigned long code);
  static int is_type_css(unsigned long code);
  static int is_type_xds(unsigned long code);
  static int is_type_code(unsigned long code);
  static int is_type_xml(unsigned long code);
  static int is_type_project(unsigned long code);
  static int is_ms_office(unsigned long code);
  static int is_ms_office(const char* path);
  // 1 when the extension names a project, or an XML file's content does.
  static int is_project(const char* path);

  // ---- Descriptions and icons ----
  // The short (long) description of a code's low 16 bits into 256 bytes:
  // 0; "Unknown Type" and ERROR_EOD for a code without a row.
  static int get_type_description(int code, char* output);
  static int get_type_long_description(int code, char* output);
  // The format text (low 16 bits) or default extension (whole code): 0, or
  // an empty output and ERROR_EOD.
  static int get_format_description(unsigned long code, char* output);
  static int get_format_file_extension(unsigned long code, char* output);
  // The shared 16x16 icon of a code's low 16 bits; never destroyed.
  static HICON get_type_icon_16x16(unsigned long code);
  // For the window layer: the resource name and freedesktop icon name behind
  // an icon handle; ERROR_PARAMETER for a handle that is no icon of ours.
  static int get_icon_names(HICON icon, const char** resource, const char** freedesktop);
  // The index of 106 icons for image lists.
  static int icon_index_load();
  static int icon_index_find(unsigned long code);
  // Copies the handles and a null after them when list is not null; 106.
  static int icon_index_get_list(HICON* list);
  // The platform's extension descriptions (".txt", case-sensitive): loaded
  // once; ERROR_SOFT without a MIME database, ERROR_EOD for an unknown key.
  static int load_extension_descriptions();
  static int get_extension_description(const char* extension, char* output);

  // ---- Content detection ----
  // By name: opens, examines and closes the file; record may be null.
  static int get_file_type(const char* file_name, file_data_s* data);
  // An open handle, which stays open.
  static int get_file_type(HANDLE handle, file_data_s* data, const char* file_name);
  // The record's f_handle and f_name are set.
  static int get_file_type(file_data_s* data);
  // Data in memory; the data must end with a NUL within its block.
  static int get_file_type(mem_acd_s* memory, file_data_s* data);
  // The engine: the code left in f_type, or ERROR_CONTEXT without a head.
  static int get_file_type(signature_control_s* control);
  static int set_up_encoding_buffers(signature_control_s* control);
  static int init_file_data_strings(file_data_s* data);
  static int dump_file_type(file_data_s* data);

  // Binary signatures.
  static int is_zip(signature_control_s* control);
  static int is_gzip(signature_control_s* control);
  static int is_windows_shortcut(signature_control_s* control);
  static int is_rtf(signature_control_s* control);
  static int is_bmp(signature_control_s* control);
  static int is_gif(signature_control_s* control);
  static int is_png(signature_control_s* control);
  static int is_jpeg(signature_control_s* control);
  static int is_exif(signature_control_s* control);
  static int is_pdf(signature_control_s* control);
  static int is_indesign(signature_control_s* control);
  static int is_quarkxpress(signature_control_s* control);
  static int is_qvx_binary(signature_control_s* control);
  static int is_pdf_zone(signature_control_s* control);
  static int is_cadrel_compressed(signature_control_s* control);
  static int is_ms_excel(signature_control_s* control);
  static int is_word_perfect(signature_control_s* control);
  static int is_unicode(signature_control_s* control);
  static int is_unicode(const char16_t* text);
  static int is_utf_8(signature_control_s* control);
  static int is_utf_8(const char* text);

  // Text, markup and data formats.
  static int is_text(signature_control_s* control);
  static int is_xml(signature_control_s* control);
  static int is_xhtml(signature_control_s* control);
  static int is_penmarq_project(signature_control_s* control);
  static int is_ixbrl(signature_control_s* control);
  static int is_xbrl(signature_control_s* control);
  static int is_mime(signature_control_s* control);
  static int is_netscape_bookmark(signature_control_s* control);
  static int is_html(signature_control_s* control);
  static int is_csv(signature_control_s* control);
  static int is_json(signature_control_s* control);
  static int is_json_as_string(const char* text, int length);
  static int is_cadrel(signature_control_s* control);
  static int is_resource_script(signature_control_s* control);
  static int get_html_sub_type(const char* text);
  static int get_html_sub_type(mapped_data* document);

  // SEC and EDGAR documents.
  static int is_sec_return_copy(signature_control_s* control);
  static int is_sec_composite(signature_control_s* control);
  static int is_sec_message(signature_control_s* control);
  static int is_edgarlink_online(signature_control_s* control);
  static int get_edgar_stats(signature_control_s* control, const char* extra);
  static int get_edgar_document_header(const char* text, int* unused, edgar_doc_header_s* header);
  static int get_edgar_document_header(mapped_data* document, int* line_count, edgar_doc_header_s* header);

  // EDGAR XML forms.
  static int is_xml_form_abs(signature_control_s* control);
  static int is_xml_form_13f(signature_control_s* control);
  static int is_xml_form_13f_table(signature_control_s* control);
  static int is_xml_form_13h(signature_control_s* control);
  static int is_xml_form_144(signature_control_s* control);
  static int is_xml_form_17(signature_control_s* control);
  static int is_xml_form_17h(signature_control_s* control);
  static int is_xml_form_24f_2(signature_control_s* control);
  static int is_xml_form_ats(signature_control_s* control);
  static int is_xml_form_cfp(signature_control_s* control);
  static int is_xml_form_c(signature_control_s* control);
  static int is_xml_form_d(signature_control_s* control);
  static int is_xml_form_ma(signature_control_s* control);
  static int is_xml_form_n_cen(signature_control_s* control);
  static int is_xml_form_n_cr(signature_control_s* control);
  static int is_xml_form_n_mfp(signature_control_s* control);
  static int is_xml_form_n_port(signature_control_s* control);
  static int is_xml_form_n_px(signature_control_s* control);
  static int is_xml_form_n_px_pvr(signature_control_s* control);
  static int is_xml_form_sdr(signature_control_s* control);
  static int is_xml_form_sdr_exhibit(signature_control_s* control);
  static int is_xml_form_sho(signature_control_s* control);
  static int is_xml_form_ta(signature_control_s* control);
  static int is_xml_schedule_13dg(signature_control_s* control);
  static int is_xml_regulation_a(signature_control_s* control);
  static int is_xml_section_16(signature_control_s* control);
  static int is_xml_section_16_filing(signature_control_s* control);
  static int is_xml_edgarlink_online(signature_control_s* control);
  static int is_xml_rsd(signature_control_s* control);
  static int is_xml_rss(signature_control_s* control);

  // Data-sheet and log XML.
  static int is_xds(signature_control_s* control);
  static int is_xdsx(signature_control_s* control);
  static int is_xml_log(signature_control_s* control);
  static int is_qjk(signature_control_s* control);
};
