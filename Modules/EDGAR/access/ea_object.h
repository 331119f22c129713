#pragma once
// The EDGAR archive object: an accepted filing (a dissemination archive,
// possibly privacy-enhanced, or a return copy) mapped into header
// properties, reporting owners and documents that can be written out
// decoded by their type.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class mapped_data;
class progress;

// One document of a mapped filing (404 bytes).
struct ea_entry_s {
  char sequence[4];
  char file_name[64];
  char document_type[64];
  char description[256];
  uint32_t file_type;
  int32_t first_line;
  int32_t end_line;
  uint32_t reserved;
};
static_assert(sizeof(ea_entry_s) == 404);

// A reporting owner of a Section 16 filing (599 bytes).
struct ea_owner_s {
  char name[151];
  char cik[11];
  char sic[64];
  char state_of_inc[8];
  char fye[8];
  char form_type[20];
  char sec_act[16];
  char file_number[16];
  char film_number[16];
  char b_street_1[41];
  char b_street_2[41];
  char b_city[31];
  char b_state[10];
  char b_zip[11];
  char b_phone[21];
  char m_street_1[41];
  char m_street_2[41];
  char m_city[31];
  char m_state[10];
  char m_zip[11];
};
static_assert(sizeof(ea_owner_s) == 599);

// The company behind a file number (795 bytes).
struct ea_filer_data_s {
  char company_name[151];
  char cik[11];
  char file_number[18];
  char sic[24];
  char mailing_address[250];
  char business_address[250];
  char phone[21];
  char state_of_inc[64];
  char fye[6];
};
static_assert(sizeof(ea_filer_data_s) == 795);

// The archive format errors and their last error texts.
constexpr int EA_ERROR_NO_HEADER = static_cast<int>(0x84001000u);
constexpr int EA_ERROR_PDF = static_cast<int>(0x84001001u);
constexpr int EA_ERROR_DECODE = static_cast<int>(0x84001002u);
constexpr int EA_ERROR_EXPECTED_DOCUMENT = static_cast<int>(0x84001003u);
constexpr int EA_ERROR_NO_TEXT = static_cast<int>(0x84001004u);
constexpr int EA_ERROR_EOF_IN_TEXT = static_cast<int>(0x84001005u);
constexpr int EA_ERROR_EXPECTED_DELIMITER = static_cast<int>(0x84001006u);
constexpr int EA_ERROR_INVALID_PARAMETER = static_cast<int>(0x84001007u);

constexpr int EA_PROPERTY_COUNT = 30;
constexpr int EA_PROPERTY_AREA = 4096;
constexpr int EA_MAX_OWNERS = 11;

class ea_object {
 public:
  ea_object();
  ~ea_object();
  ea_object(const ea_object&) = delete;
  ea_object& operator=(const ea_object&) = delete;

  // Maps a file once; header_only stops after the header.
  int map_file(const char* path, int header_only);
  int get_document_count() const { return static_cast<int>(entries.size()); }
  int get_document_entry(int index, ea_entry_s* entry) const;
  // Writes one document, decoded by its type, to the destination path.
  int get_document(int index, const char* destination);
  // `output` receives up to 4095 characters (4096 bytes).
  int get_property(int number, char* output) const;
  int get_property(const char* name, char* output) const;
  int get_owner_count() const { return owner_count; }
  const ea_owner_s* get_owner(int index) const;
  // 0 for a filing archive, 1 for a return copy.
  int get_archive_kind() const { return archive_kind; }
  const char* get_last_error_text() const { return last_error.c_str(); }
  void set_last_error_text(const std::string& text) { last_error = text; }
  // A caller's progress window (not owned); its negative answer cancels.
  void set_progress(progress* window) { progress_window = window; }

  static const char* const property_names[EA_PROPERTY_COUNT];

  // Public EDGAR look-up options.
  char before_date[20] = {};  // YYYYMMDD or empty
  char stop_date[20] = {};    // YYYY-MM-DD or empty
  uint32_t max_count = 0;     // 0: none
  int paging = 1;

  // One filing row of a browse page.
  struct filing_row {
    std::string form, index_path, date, file_number, film_number, description, accession;
  };
  // One collected archive path and its exclusion flag.
  struct archive_record {
    std::string path;
    uint32_t excluded = 0;
  };
  const std::vector<archive_record>& get_archive_list() const { return archive_list; }
  const std::vector<filing_row>& get_filing_rows() const { return filing_rows; }

  // The page readers of the look-ups, over a page's text: 0 (rows taken),
  // 1 (the stop date was reached after rows were taken), 2 (the month
  // boundary was), ERROR_EOD (nothing more on this page) or an error.
  int read_archive_folder_page(const std::string& page, const char* boundary);
  int read_filing_index_page(const std::string& page, const char* boundary);
  static int read_company_page(const std::string& page, ea_filer_data_s* company);

  // The public EDGAR site: its browse pages ("Public Site", HTTPS) and its
  // archive folders ("Public Archives", plain HTTP) as scheme and
  // authority, from section "EDGAR Hosts" of the application settings,
  // else the SEC's own "https://www.sec.gov" and "http://www.sec.gov".
  static std::string public_site();
  static std::string public_archives();
  // One page of the public site by its address, never from the download
  // cache and bounded to a page's size: 0 with the text, else the file
  // layer's code.
  static int fetch_public_page(const std::string& url, std::string* page);
  // The company's archive folder address ("/Archives/edgar/data/%llu/").
  int fetch_archive_url(uint64_t cik, std::string* output) const;
  // The walks: 0, 1 (month walk: the stop date was reached) or a negative
  // code; what was collected before a failure is kept.
  int fetch_archive_list(uint64_t cik, int exclude_owner);
  int fetch_filing_index(uint64_t cik, const char* file_number, int exclude_owner);
  static int fetch_company_data_by_file_number(const char* file_number, ea_filer_data_s* company);
  // Pages asked of one query before the walk gives up with ERROR_OVERFLOW.
  static constexpr int PAGE_CAP = 100;

 private:
  int map(int header_only);
  int map_header();
  void map_header_clear();
  void map_header_add_property(int number, const char* value);
  void map_header_append_property(int number, const char* value);
  int map_archive(int line);
  int map_archive_document(int* line, ea_entry_s* entry);
  int map_return_copy(int line);
  int map_rc_map_document(int* line, ea_entry_s* entry);
  int get_document_data(const ea_entry_s& entry, std::string* text);
  // The part of an XML document's text inside its <XML> or <XBRL> wrapper.
  static void get_document_adjust_xml(const std::string& text, size_t* start, size_t* end);
  int report_progress(int line);
  std::string read_line(int line) const;
  // The line's text without a copy when the document holds it whole; valid
  // until the next read.
  std::string_view line_view(int line) const;

  std::unique_ptr<mapped_data> document;
  bool owns_document = false;
  std::string mapped_path;
  mutable std::vector<char> line_buffer;
  // The run of lines read last without copies (line_view).
  static constexpr int EA_LINE_RUN = 512;
  mutable std::vector<const char*> run_texts;
  mutable std::vector<int> run_lengths;
  mutable int run_first = 0;
  mutable int run_count = 0;
  std::string document_text;  // the text of the document being written
  std::vector<ea_entry_s> entries;
  char property_area[EA_PROPERTY_AREA];
  int property_used = 0;
  int property_last = -1;  // the property whose text ends the pool
  int property_offset[EA_PROPERTY_COUNT];
  int archive_kind = 0;
  // 1 or 2 when a row's date ends the page, 0 to take the row.
  int date_stop(const std::string& date, const char* boundary, bool took) const;
  enum class walk_kind { archive_list, filing_rows };
  int fetch_archive_folder(const std::string& url, const char* boundary);
  int fetch_filing_index_page(const std::string& url, const char* boundary);
  int fetch_walk(walk_kind kind, const std::string& query, bool month_walk);
  int fetch_walk_pages(walk_kind kind, const std::string& query, const char* boundary, int year, int month);
  size_t fetch_count(walk_kind kind) const;
  std::vector<archive_record> archive_list;
  std::vector<filing_row> filing_rows;
  std::vector<ea_owner_s> owners;
  int owner_count = 0;
  progress* progress_window = nullptr;
  int last_percentage = -1;
  std::string last_error;
};
