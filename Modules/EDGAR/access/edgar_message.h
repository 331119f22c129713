// `edgar_message`: one acceptance or suspense notice of the EDGAR system,
// read from its plain text into header facts, parties, items, series and
// classes and annotated errors and warnings, and rendered as the
// "Enhanced EDGAR Message" page (edgar_message_html.cpp).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"

class data_sheet;

// Result codes of a notice.
constexpr int EM_RESULT_UNKNOWN = 0;
constexpr int EM_RESULT_TEST_SUSPENDED = 1;
constexpr int EM_RESULT_TEST_ACCEPTED = 2;
constexpr int EM_RESULT_TEST_XBRL_ERRORS = 3;
constexpr int EM_RESULT_LIVE_SUSPENDED = 4;
constexpr int EM_RESULT_LIVE_ACCEPTED = 5;
constexpr int EM_RESULT_LIVE_XBRL_ERRORS = 6;

// Flags of an error or warning record, and of a series record.
constexpr uint32_t EM_ERROR = 0x20000000;
constexpr uint32_t EM_WARNING = 0x10000000;
constexpr uint32_t EM_KIND_MASK = 0x0F;
constexpr uint32_t EM_KIND_EDGAR_XML = 1;
constexpr uint32_t EM_KIND_XBRL = 2;
constexpr uint32_t EM_SERIES_OPENS = 0x10000000;
constexpr uint32_t EM_GROUP_NEW = 1, EM_GROUP_EXISTING = 2, EM_GROUP_MERGED = 3;

// The longest line a notice may hold, and the longest joined message text.
constexpr int EM_LINE_LIMIT = 1016;
constexpr int EM_MESSAGE_LIMIT = 1048575;

struct em_party_s {
  char cik[11];
  char name[151];
  char form_type[64];
  char file_numbers[256];  // joined by ", "
};

struct em_item_s {
  char code[64];
  char description[128];
};

struct em_series_s {
  uint32_t flags;
  char series_id[11];
  char series_name[151];
  char class_id[11];
  char class_name[151];
  char ticker[32];
};

struct em_error_s {
  uint32_t flags;
  const char* definition;  // in the text store, or null
  char edgar_code[64];
  const char* message;  // in the text store
  char xbrl_code[128];
  char element[256];
  char file_name[32];
  int32_t line_number;
  // Positions in the text store while the notice is read (0: none).
  int definition_position;
  int message_position;
};

class edgar_message {
 public:
  edgar_message();
  ~edgar_message();
  edgar_message(const edgar_message&) = delete;
  edgar_message& operator=(const edgar_message&) = delete;

  int load_message_from_file(const char* path);
  int load_message_from_string(const char* text);
  static int get_result_string(int code, char* buffer, int size);
  int dump_message();
  // The page (edgar_message_html.cpp).
  int write_as_html(xStringPool* pool);
  int write_as_html(const char* path);

  // The error-definition table shared by every notice, and its first data
  // row. load_error_table replaces it from a sheet file (0 or the load's
  // error; a failed load leaves an empty table).
  static std::unique_ptr<data_sheet> et;
  static int et_sx;
  static int load_error_table(const char* path);
  static std::string default_table_path();

  // Header facts.
  char accession_number[64] = {};
  char company_name[151] = {};
  char form_type[64] = {};
  int32_t result_code = EM_RESULT_UNKNOWN;
  int32_t test_flag = 0;
  int32_t confirming_copy = 0;
  char received_date[21] = {};
  char accepted_date[21] = {};
  char filing_date[21] = {};
  int32_t number_of_documents = 0;
  char file_numbers[256] = {};
  char filed_by_cik[11] = {};
  char filed_by_name[151] = {};
  char issuer_cik[11] = {};
  char issuer_name[151] = {};
  xStringPool received_text;
  xStringPool text_store;
  int32_t shading_counter = 0;

  std::vector<em_party_s> registrants;
  std::vector<em_party_s> reporting_owners;
  std::vector<em_party_s> subject_companies;
  std::vector<em_item_s> items;
  std::vector<em_series_s> series;
  std::vector<em_error_s> messages;

  static int get_boundary_type(const char* line);
  int wah_toggle_cell_color(char* color);

 private:
  struct parse_state;
  int parse_lines(std::string_view text);
  void header_line(std::string_view line, int type);
  void series_line(std::string_view trimmed, std::string_view name, std::string_view value, parse_state* s);
  // False when the line ends the items.
  bool item_line(std::string_view trimmed, std::string_view name, std::string_view value);
  int error_line(int type, std::string_view value, parse_state* s);
  int translate_message(const char* text, em_error_s* entry);
  int normalize_string_pointers();
  int store_text(const std::string& text, int* position);
  int write_page(class html_code& writer);

  int outcome_ = 0;  // 1 accepted, 2 suspended
};
