// html_to_html: the clean-up converter that turns HTML written by other
// programs into plain, conformant HTML. This header holds the object as far
// as it is built: the output writer every piece of output goes through, the
// text re-encoding of source tokens and the conversion log.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "FrameWork/Translate/exchange/translate_options.h"

class charset;
class iStream;
class mapped_data;
class log;
class oStream;

// Generator byte and other bits of html_to_html::status.
constexpr uint32_t HTH_GENERATOR_MASK = 0x000000FFu;
constexpr uint32_t HTH_GENERATOR_WORD = 1;
constexpr uint32_t HTH_GENERATOR_EXCEL = 2;
constexpr uint32_t HTH_GENERATOR_FORMAVEX = 16;
constexpr uint32_t HTH_GENERATOR_FROM_META = 0x00001000u;
constexpr uint32_t HTH_STATUS_UTF8 = 0x00010000u;
constexpr uint32_t HTH_STATUS_MACINTOSH = 0x00020000u;
constexpr uint32_t HTH_STATUS_EDGAR = 0x10000000u;
constexpr uint32_t HTH_STATUS_AMBIGUOUS_HYPHEN = 0x20000000u;

// The destination flag ORed into output-stream errors.
constexpr int HTH_DESTINATION_ERROR = 0x200000;  // ERROR_DT_DESTINATION

// The translations the entry chooses between.
constexpr int HTH_PATH_GENERAL = 0;
constexpr int HTH_PATH_WORD = 1;
constexpr int HTH_PATH_EXCEL = 2;
constexpr int HTH_PATH_FORMAVEX = 16;

// The writer's line buffer: a line never holds more than 4095 characters.
constexpr int HTH_LINE_BUFFER = 4096;

class html_to_html {
 public:
  html_to_html();
  ~html_to_html();
  html_to_html(const html_to_html&) = delete;
  html_to_html& operator=(const html_to_html&) = delete;

  // ---- Output writer: to `pool` when given, else to output_stream ----
  int write_tag(uint32_t token, int end_line, xStringPool* pool);
  int write_buffer(const char* text, int blank_line, xStringPool* pool);
  int write_buffer(xStringPool* source, xStringPool* destination);
  int write_buffer_eol(xStringPool* pool);
  int write_block_end_code_space(xStringPool* pool);
  int write_block(xStringPool* block, sgml_element* output, xStringPool* pool, int tab_mode);
  // A hanging paragraph (its coded text in hang_text) as a three-cell table.
  int write_table(xStringPool* block, sgml_element* output, xStringPool* pool, int list_marker);
  int orphan_append_word(const char* word);
  int orphan_dump_buffer(xStringPool* pool);

  // ---- Text re-encoding of a text token, in place; the new length ----
  int process_utf_data(char* text, int numeric, int continuation);
  int process_ansi_data(char* text, int numeric, int continuation);
  int process_mac_data(char* text);

  // ---- Clean-up entry over the document set up in access ----
  int stream_to_html(const char* title);
  int read_html_header();
  int read_html_header_skip_edgar();
  int read_style_sheet();

  // ---- Recognition and the entry's decisions ----
  // The META element in access.element: generator and text encoding.
  int read_meta_entry();
  // HTH_PATH_... by the generator byte of status.
  int generator_path() const;
  // 1 when the opening (closing) wrapper is written.
  int wrapper_start_wanted() const;
  int wrapper_end_wanted() const;
  // What the entry returns for a path's result, after the wrapper end.
  static int path_result(int result);

  // ---- Tidy conversion of the document set up in access ----
  // Copies its tokens to `pool` (or the stream) by the tidy bits of
  // `tidy_mode` (0x1000 layout, 0x2000 keep /BODY and /HTML, 0x4000 keep
  // tags as written); 0 at the end, or the first severe error.
  int tidy_tokens(uint32_t tidy_mode, xStringPool* pool);
  // The tidy conversion of the source: its head read (unless 0x2000), then
  // its tokens copied to the output stream.
  int stream_to_tidy_html(const char* title, uint32_t caller_mode);

  // ---- Log ----
  int log_error(int id, ...);
  int log_error_string(int kind, const char* text);

  uint32_t object_size = 0;
  iStream* input_stream = nullptr;
  oStream* output_stream = nullptr;
  mapped_data* document = nullptr;  // the caller's when set before the run
  class log* message_log = nullptr;
  hth_options_s options{};
  uint32_t mode = 0;
  // Per-part data from a caller of several parts.
  uint32_t part_flags = 0;
  uint32_t clipboard_source = 0;
  const char* source_path = nullptr;
  const char* worksheet_name = nullptr;
  int32_t multi_part = 0;
  // The file being converted; at the start the previous one moves to
  // caller_file and source_path takes its place.
  const char* source_file = nullptr;
  const char* caller_file = nullptr;
  uint32_t status = 0;
  // The mapped source when the object mapped it; outlives the accesses.
  std::unique_ptr<mapped_data> own_document;
  sgml_access access;
  sgml_access work_access;
  xStringPool block_pool{"hth:bp"};
  int32_t code_indent = 0;
  int32_t compact_blocks = 0;
  int32_t code_width = 80;  // the preferred code width of the SGML code settings
  int32_t text_pending = 0;
  int32_t block_count = 0;
  int32_t table_count = 0;
  std::string pending_anchor;  // at most 256 characters
  const char* hang_text = nullptr;  // the coded styled text of a hanging block

 private:
  int put_text(const char* text, int length, xStringPool* pool);
  int put_line_end(xStringPool* pool);
  int fill_lines(std::string* line, const char* text, int tab_mode, const char* closing, xStringPool* pool);
  std::string measure_text(sgml_element* output, uint32_t word, uint32_t property);
  int open_source();
  int write_wrapper_start();
  int run_path(int path);
  int tidy_break_before(uint32_t token, int table_depth, xStringPool* pool);
  int write_soft_hyphen(std::string* out, const char* text, size_t at, int continuation);
  std::string work_buffer;
  std::unique_ptr<charset> mac_charset;  // made on first use
};

