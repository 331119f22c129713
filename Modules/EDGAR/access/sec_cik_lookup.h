// sec_cik_lookup: what a CIK is and whether a CCC goes with it. The checks
// ask the EDGAR Next API when EDGAR Next is on and both API tokens are set,
// else the EDGAR sites (the company database for a CIK, the filing site's
// company area for CIK/CCC pairs); company data with its series and classes
// always comes from the company database page.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class mem_object;

// One series or class of a company database page (227 bytes): kind "S" or
// "C", identifier, name, ticker (classes only) and status.
struct cik_series_s {
  char kind;
  char id[11];
  char name[151];
  char ticker[32];
  char status[32];
};
static_assert(sizeof(cik_series_s) == 227, "a series record is 227 bytes");

// The company data of one CIK as the company database shows it.
struct cik_data_s {
  char company_name[151];
  char cik[11];
  char irs_number[11];
  char file_number[18];
  char entity_type[24];
  char sic_code[24];
  char address[250];
  char phone[21];
  char state_incorporation[64];
  char fiscal_year_end[6];
  char last_update[12];
  char* series_list;        // the series identifiers, one space apart (may be null)
  int32_t series_list_size;  // its size in bytes
  mem_object* series;        // cik_series_s records (may be null)
};

// Flags of the CIK/CCC checks.
constexpr int CIK_CHECK_PHONE = 0x1;
constexpr int CIK_CHECK_STATE_INC = 0x2;
constexpr int CIK_CHECK_BUSINESS_ADDRESS = 0x4;
constexpr int CIK_CHECK_SIC = 0x8;
constexpr int CIK_CHECK_FILE_NUMBER = 0x10;
constexpr int CIK_CHECK_CASE_CHANGE = 0x10000;

// Codes of the company database reader.
constexpr int CIK_DATA_NO_MARKER = static_cast<int>(0x84001000u);

class sec_cik_lookup {
 public:
  // The CIK/CCC check of two CSV lists: one CSV field per CIK in `output`
  // (`output_size` bytes), the company's description or the verdict. Site 1
  // takes the online-forms site on the web path. 0 for verdicts; negative
  // codes for failures of the connection or of the site.
  static int check_cik_ccc(const char* cik_list, const char* ccc_list, char* output, int output_size, int detailed,
                           int quiet, int flags, int site);
  // The CIK look-up: the company name (or, quiet, the failure text) into
  // `name` (256 bytes), and when given the file number (32), IRS number (32)
  // and address (512).
  static int check_cik(const char* cik, char* name, int quiet, char* file_number, char* irs_number, char* address);
  // The company database read: fields, series list and series table.
  static int get_cik_data(const char* cik, cik_data_s* data);
  // 1 when the text is a CIK/CCC verdict of failure, else 0. With "CCC is
  // incorrect - use XXXXXXXX" the code goes to `ccc` (9 bytes) when given.
  static int is_name_bad_cik_ccc(const char* text, char* ccc = nullptr);
  // The not-found test of the web path's pages: ERROR_CANCEL with the text
  // into `output` (256 bytes) or, without one, shown; else 0.
  static int check_not_found_page(const char* page, char* output);
  // The API message (256 bytes, rewritten in place) made a verdict text.
  static int adjust_api_error(const char* prefix, char* message, int add_full_stop);

  // The company database's "host[:port]": "Company Database" of section
  // "EDGAR Hosts" when it is a plain host, else the SEC's.
  static std::string company_db_host();

  // The page readers (here for the tests and the fuzz targets).
  // The company database page into `data` (what get_cik_data does after
  // the fetch).
  static int read_company_db_page(const char* page, cik_data_s* data);
  // The company area's "company.name = \"value\";" fields of a page, as the
  // web check's description (detailed or not) with the flags.
  static std::string read_company_area(const char* page, int detailed, int flags);
  // The company area's fields of a page by their position in its field
  // list (52 of them, "cik" to "regulatedEntityType"), entities decoded,
  // each cut to 511 characters; missing ones empty. The reading stops after
  // a field from position 49 on.
  static constexpr int COMPANY_AREA_FIELDS = 52;
  static std::vector<std::string> read_company_area_values(const char* page);
  static const char* company_area_field_name(int index);
  // The CIK look-up's cells of a company database page.
  static int read_cik_cells(const char* page, char* name, char* file_number, char* irs_number, char* address);

 private:
  static int check_cik_ccc_api(const char* cik_list, const char* ccc_list, char* output, int output_size,
                               int detailed, int quiet, int flags);
  static int check_cik_ccc_edgar(const char* cik_list, const char* ccc_list, char* output, int output_size,
                                 int detailed, int quiet, int flags, int site);
  static int check_cik_api(const char* cik, char* name, int quiet, char* file_number, char* irs_number,
                           char* address);
  static int check_cik_edgar(const char* cik, char* name, int quiet, char* file_number, char* irs_number,
                             char* address);
};
