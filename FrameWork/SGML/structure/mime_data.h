// mime_data: a MIME message (an e-mail or an MHT web archive) held as a text
// document: its header, its parts to any depth of multipart nesting, and
// each part decoded into memory or written into a folder.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class mapped_data;
class mem_object;
class progress;
class log;

constexpr uint32_t MIME_OWNS_DOCUMENT = 0x1;
constexpr uint32_t MIME_SILENT = 0x2;
constexpr uint32_t MIME_QP_CR_LF = 0x10000;

constexpr uint32_t MIME_PART_CONTAINER = 0x10000;
constexpr uint32_t MIME_PART_NAME_MADE_UP = 0x20000;
constexpr uint32_t MIME_PART_ALTERNATIVE = 0x40000;

// One part, in the order the parts begin.
struct mime_part_s {
  int32_t first_line = 0;
  int32_t end_line = 0;
  std::string location;
  std::string file_name;
  std::string encoding_name;
  std::string content_type;
  uint32_t part_flags = 0;
  int32_t nesting = 0;
  int32_t file_type = 0;
  int32_t encoding = -1;  // 0 quoted-printable, 1 base64, 2 7bit, 3 8bit, 4 binary
  int32_t generator = 0;
  int32_t application_type = 0;
  std::string created;
  std::string modified;
  int32_t c_i1 = 0;  // kept for callers
  int32_t c_i2 = 0;
  // Where the body begins as sent: the line after the blank line that ends
  // the part's header (first_line passes over further blank lines), and
  // whether a boundary line ends it, so that the line break before that
  // line belongs to the boundary and not to the body.
  int32_t body_line = -1;
  bool ended_by_boundary = false;
};

// What one part's header yields.
struct mht_section_s {
  std::string location;
  std::string transfer_encoding;
  std::string content_type;
  std::string boundary;
  std::string name;
  std::string creation_date;
  std::string modification_date;
  int32_t size = 0;
  int32_t body_line = -1;  // the line after the header's closing blank line
};

class mime_data {
 public:
  mime_data();
  ~mime_data();
  mime_data(const mime_data&) = delete;
  mime_data& operator=(const mime_data&) = delete;

  int map_file(const char* path);
  int map_string(const char* text);
  int map_message(mapped_data* doc);

  int get_parameter_count() const { return static_cast<int>(header_parameters.size()); }
  int get_parameter(int index, char* name, char* value, int name_size, int value_size) const;
  int get_file_count() const { return static_cast<int>(parts.size()); }
  const mime_part_s* get_part(int index) const;

  // Into a memory block (allocated by the call when it has none yet).
  int decode_entry(int index, mem_object* out);
  int decode_entry(int index, std::string* out);
  int export_file(int index, const char* path);
  int export_files(const char* folder, char* message);
  int delete_files(const char* folder);
  void clear_mime_header();
  int dump_index();
  int skip_to_text(int* line, char* buffer);
  int update_progress(int line);

  uint32_t self_size;
  uint32_t flags = 0;
  progress* progress_object = nullptr;
  int percentage = 0;
  int last_percentage = -1;
  int line_counter = 0;
  class log* log_object = nullptr;
  int undecoded_parts = 0;
  std::string version;
  std::string boundary;
  std::vector<std::pair<std::string, std::string>> header_parameters;
  std::string preamble;
  mapped_data* document = nullptr;
  int generator = 0;
  int message_encoding = -1;
  std::string message_encoding_name;
  int message_file_type = 0;
  std::string message_location;
  std::string message_file_name;

 private:
  struct boundary_record_s {
    std::string text;
    int part = -1;
  };
  int read_line(int line, std::string* text);
  int read_header_field(int* line, std::string* name, std::string* value, bool part_header);
  int map_read_section_header(int* line, mht_section_s* section);
  int is_boundary_string(const std::string& line) const;
  void map_meta_clue(const std::string& line, mime_part_s* part);
  int map_parts(int line);
  int map_body_until_boundary(int* line, mime_part_s* part);
  int decode_entry_quoted(const mime_part_s& part, std::string* out);
  bool decode_quoted_line(const std::string& line, std::string* out) const;
  int body_line_text(const mime_part_s& part, int y, std::string* text, std::string* line_break,
                     const char* fallback);
  int decode_entry_base64(const mime_part_s& part, std::string* out);
  int decode_plan_ansi(const mime_part_s& part, std::string* out);
  int decode_raw(const mime_part_s& part, std::string* out);
  std::string part_path(const char* folder, const mime_part_s& part) const;

  std::unique_ptr<mapped_data> owned_document;
  std::vector<boundary_record_s> boundary_stack;
  std::vector<mime_part_s> parts;
  std::vector<char> line_buffer;
  bool mapped = false;
  // The message's bytes as sent, when this object mapped them itself, and
  // each document line's place in them with the length of its line break:
  // decoded text keeps its line breaks as they were sent. Empty when the
  // document was given or its lines do not match (decoding then ends lines
  // as the line reader gives them).
  struct sent_line_s {
    size_t start;
    size_t length;
    size_t break_length;
  };
  std::string sent_text;
  std::vector<sent_line_s> sent_lines;
  void index_sent_lines();
  bool body_as_sent(const mime_part_s& part) const;
  int body_begin(const mime_part_s& part) const;
};

// Refused for export and delete: empty, ".", "..", or holding a path
// delimiter or a control character.
bool mime_part_name_is_safe(const std::string& name);
