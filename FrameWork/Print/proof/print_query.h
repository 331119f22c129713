// The print options a view asks for before printing, making a PDF or a
// proof: `print::query_options` shows them as one property sheet ("Print"
// or "Generate PDF") of the general tab, "Page Setup", "Head/Foot", the
// modules' own pages and the "Proof" tab, or as the small printer-only
// dialog for a bare request. The pages edit copies of `print::po`; the
// copies go back only when the user confirms.
#pragma once
#include <cstdint>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/win_defs.h"

class html_render;
class i_print;

// query_options_s::flags
constexpr uint32_t QO_RANGE = 0x1;               // a property sheet with the page-range group
constexpr uint32_t QO_PAGE_SETUP = 0x2;          // the "Page Setup" tab
constexpr uint32_t QO_HEAD_FOOT = 0x4;           // the "Head/Foot" tab and the "Proof Header/Footer" box
constexpr uint32_t QO_ALL_MODULES = 0x8;         // every module's print pages, not only the file type's
constexpr uint32_t QO_PROOF = 0x10;              // the "Proof" tab
constexpr uint32_t QO_DISABLE_LIST = 0x100;      // "Pages/Range:" disabled
constexpr uint32_t QO_HIDE_LIST = 0x200;         // "Pages/Range:" hidden
constexpr uint32_t QO_DISABLE_CURRENT = 0x400;   // the second range choice disabled
constexpr uint32_t QO_HIDE_CURRENT = 0x800;      // the second range choice hidden
constexpr uint32_t QO_PDF = 0x10000000;          // a PDF file instead of a printer: "Generate PDF"

// The request and its results; callers zero it and fill what they need.
struct query_options_s {
  uint32_t flags;
  int32_t file_type;  // the module whose own page is added (without QO_ALL_MODULES)
  uint32_t reserved_0[16];
  const char* range_caption;    // heading of the range group, null keeps the template's
  const char* all_caption;      // the first range choice
  const char* current_caption;  // the second range choice
  uint64_t proof_options;       // in and out: the "Proof" tab's options word
  void* page_data;              // with QO_PROOF the proof options template's name, else the module's
  uint32_t reserved_1[3];
  int32_t proof_column_limit;  // in and out
  int32_t proof_option_value;  // in and out
  HINSTANCE proof_instance;    // the module holding the template named in page_data
  page_setup_s* page_setup;    // out: the page setup being edited, for module pages
  print_options_s* settings;   // out, once confirmed: print::po, whose range_mode on are the choices
};

// The general settings of print_options_s (range_mode to pdf_action).
struct print_general_s {
  int32_t range_mode;
  char range_text[PO_RANGE_TEXT_SIZE];
  int32_t copies;
  int32_t reverse_order;
  int32_t to_file_mode;
  int32_t collate;
  char destination[PO_DESTINATION_SIZE];
  int32_t pdf_action;
};

// The header block of print_options_s (header_flag to footer_data).
struct print_header_block_s {
  int32_t header_flag;
  uint32_t header_vertical;
  uint32_t header_horizontal;
  char header_data[PO_HEAD_DATA_SIZE];
  char footer_data[PO_HEAD_DATA_SIZE];
};

namespace print_query {
print_general_s general_of(const print_options_s& options);
void store_general(const print_general_s& general, print_options_s* options);
print_header_block_s header_of(const print_options_s& options);
void store_header(const print_header_block_s& block, print_options_s* options);
// The print dialogs' module (templates, pictures, menus, strings).
HINSTANCE module();
// A failure that keeps the page open with the focus on the control.
constexpr int fail_on(int id) { return static_cast<int>(0x80000000u | static_cast<uint32_t>(id)); }
// One paper of the string table's list: its name and Windows code.
constexpr int PAPER_LIMIT = 100, PAPER_NAME_SIZE = 65;
struct paper_s {
  char name[PAPER_NAME_SIZE];
  uint8_t code;
};
// The papers of codes 1 to 99 in code order, up to the first missing name,
// "--" entries skipped; their count.
int load_papers(paper_s* papers, int limit);
// A paper's name as the lists show it: the leading "0" that orders
// "06 3/4 Envelope" among the sixes is dropped.
inline const char* shown_paper_name(const char* name) { return name[0] == '0' ? name + 1 : name; }
// The last paper source of the string table's list.
constexpr int PAPER_SOURCE_LAST = 15;
// The check box or radio button is checked.
bool checked(dialog_page* page, int id);
}  // namespace print_query

// The first tab, or the small printer-only dialog.
class pqo_general : public dialog_page {
 public:
  static constexpr int ID_PRINTER = 201, ID_PROPERTIES = 202, ID_STATUS = 203, ID_PAPER = 204, ID_WHERE = 205,
                       ID_ORIENTATION = 206, ID_PROOF_HEAD = 208, ID_RANGE_GROUP = 211, ID_RANGE_ALL = 212,
                       ID_RANGE_CURRENT = 213, ID_RANGE_CHANGED = 214, ID_RANGE_LIST = 215, ID_RANGE_TEXT = 216,
                       ID_COPIES = 217, ID_COPIES_UPDOWN = 218, ID_REVERSE = 219, ID_TO_FILE = 220,
                       ID_COLLATE = 221, ID_COLLATE_PICTURE = 222, ID_PDF_FILE = 230, ID_BROWSE = 231,
                       ID_PDF_RESULT = 232;
  enum kind { SMALL, PRINTER_TAB, PDF_TAB };

  pqo_general(kind form, print* owner, query_options_s* request);
  ~pqo_general() override;
  int load() override;
  int action() override;
  int validate() override;

  win::HBITMAP collated = nullptr, uncollated = nullptr;
  print* owner;
  print_general_s general{};
  print_header_block_s header{};
  query_options_s* request;
  kind form;

 private:
  uint32_t request_flags() const { return request ? request->flags : 0; }
  int show_printer_status();
  void update_dependent_controls();
  int printer_properties();
  int browse_pdf_file();
};

class pqo_page : public dialog_page {
 public:
  static constexpr int ID_SOURCE = 201, ID_SIZE = 202, ID_TOP = 203, ID_BOTTOM = 204, ID_LEFT = 205, ID_RIGHT = 206,
                       ID_PORTRAIT = 207, ID_LANDSCAPE = 208, ID_PICTURE = 209;
  using paper_s = print_query::paper_s;
  static constexpr int PAPER_LIMIT = print_query::PAPER_LIMIT;

  pqo_page(print* owner, query_options_s* request);
  ~pqo_page() override;
  int load() override;
  int action() override;
  int exitpage(int cancelling) override;

  print* owner;
  win::HBITMAP portrait = nullptr, landscape = nullptr;
  page_setup_s setup{};
  query_options_s* request;
  paper_s papers[PAPER_LIMIT] = {};
  int paper_count = 0;

 private:
  void update_picture();
};

class pqo_header : public dialog_page {
 public:
  static constexpr int ID_VERTICAL = 201, ID_HORIZONTAL = 202, ID_HEAD = 203, ID_FOOT = 204, ID_PREVIEW = 205,
                       ID_CODE = 206, ID_DEFAULT = 207;
  // The popup of "Default" and its choices.
  static constexpr int MENU_AGENT = 11323, MENU_CORPORATE = 11324, MENU_SIMPLE = 11325;

  pqo_header(print* owner, const print_header_block_s& block);
  ~pqo_header() override = default;
  int load() override;
  int action() override;
  int validate() override;

  print* owner;
  print_header_block_s header{};
  int last_focus = 0;

 private:
  int check_field(int id, const char* code_name, const char* title, char* target);
  int insert_code();
  int default_texts();
};

// "Insert Head/Foot Code": the codes of the string table from 7800 with
// their help texts; the chosen code in brackets.
class pqo_code_select : public dialog_page {
 public:
  static constexpr int ID_LIST = 201, ID_HELP_TEXT = 202;
  static constexpr int CODE_SIZE = 257;
  pqo_code_select();
  ~pqo_code_select() override = default;
  int load() override;
  int action() override;

  char code[CODE_SIZE] = {};
};

// "Head/Foot Preview": the header and the footer rendered as they print,
// with the codes shown, sample data or the document's own.
class pqo_preview : public dialog_page {
 public:
  static constexpr int ID_HEAD_FRAME = 201, ID_FOOT_FRAME = 202, ID_SHOW_CODE = 203, ID_SAMPLE = 204,
                       ID_ACTUAL = 205;
  static constexpr int TEXT_SIZE = 4096;
  pqo_preview(print* owner, const print_header_block_s& block);
  ~pqo_preview() override;
  int load() override;
  int action() override;
  int64_t pre_message() override;

  // Builds the header and footer texts for the current choice.
  void build_texts();

  int choice = ID_SHOW_CODE;
  print* owner;
  i_print* engine;
  job_info_s job{};
  print_header_block_s header{};
  html_render* renderer;
  char head_text[TEXT_SIZE] = {};
  char foot_text[TEXT_SIZE] = {};

 private:
  void paint_frame(win::HDC dc, int id, const char* text);
};

// "Printer Properties": the queue's options (paper, source, orientation,
// copies, collation) edited in a printer's device mode.
class printer_properties : public dialog_page {
 public:
  static constexpr int ID_PAPER = 201, ID_SOURCE = 202, ID_PORTRAIT = 203, ID_LANDSCAPE = 204, ID_COPIES = 205,
                       ID_COPIES_UPDOWN = 206, ID_COLLATE = 207;
  explicit printer_properties(win::DEVMODEA* mode);
  ~printer_properties() override = default;
  int load() override;
  int ok() override;

  win::DEVMODEA* mode;

 private:
  print_query::paper_s papers[print_query::PAPER_LIMIT] = {};
  int paper_count = 0;
};
