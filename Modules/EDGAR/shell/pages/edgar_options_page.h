// The EDGAR library's option pages in the preferences sheet: the general
// "EDGAR" page and the "Submissions" page. Each page works on a private
// copy of the settings object and its block, taken when the page is made;
// `validate` writes the copy, `wrapup` (after OK) the live settings.
#pragma once
#include <cstdint>
#include <memory>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/shell/edgar_options.h"

// The override bit of `query_flags`: the project's preference-override
// dialog, where only the credentials are editable.
constexpr uint32_t EDGAR_QUERY_OVERRIDE = 0x1;
// The preferences command the mode switch posts to the main window.
constexpr unsigned EDGAR_PREFERENCES_COMMAND = 11366;

// What every EDGAR page holds: the live object, the private copy and the
// arguments of get_query_page.
class qvxedgar_page_base : public dialog_page {
 public:
  qvxedgar_page_base(qvxedgar_options* live_options, uint32_t flags, int project);
  ~qvxedgar_page_base() override;

  qvxedgar_options* live;
  qvxedgar_options copy;
  std::unique_ptr<qvxedgar_pref_s> block;  // the copy's settings block
  uint32_t query_flags;
  int project_active;

 protected:
  // A CIK (`cik` true) or CCC field checked and normalised: 0, or the
  // validator's negative result with the focus on the field.
  int check_identifier(int id, bool cik);
  // The 12-character rule on a password field: 0 (cut after Yes), or
  // ERROR_CANCEL with the focus on the field.
  int check_password_length(int id);
};

class qvxedgar_options_page : public qvxedgar_page_base {
 public:
  static constexpr int CIK = 201, CCC = 202, PASSWORD = 203, VERIFY = 104, MODE_SWITCH = 110, NOTICE = 504,
                       MAILBOX = 204, MAILBOX_BROWSE = 102, LIBRARY = 206, LIBRARY_BROWSE = 101, FEE_TABLE = 205,
                       DOWNLOAD = 103, SAVE_IN_FOLDER = 415, CHECK_MAIL = 413, GLOBAL_MAILBOX = 414,
                       DELETE_REMOVED = 416, ENHANCED_HTML = 420, AUTO_FILL = 418, LIBRARY_LOOKUP = 419,
                       SC_FILE_NUMBERS = 421, SLOW_SERVER = 422;
  static constexpr int CIK_LABEL = 501, CCC_LABEL = 502, PASSWORD_LABEL = 503;
  // The fee table's name in the application-data folder.
  static constexpr const char* FEE_TABLE_NAME = "VerivAravorAreVideDarav.htm";

  qvxedgar_options_page(qvxedgar_options* live_options, uint32_t flags, int project);

  int load() override;
  int action() override;
  int validate() override;
  int wrapup() override;

 private:
  int download_fee_table();
  int verify_login();
  int switch_mode();
};

class qss_options_page : public qvxedgar_page_base {
 public:
  static constexpr int CONFIRM_TEST = 201, REFRESH = 202, RENAME_EIS = 203, INPUT = 307, INPUT_BROWSE = 304,
                       OUTPUT = 308, OUTPUT_BROWSE = 306, USE_QSS = 315, USE_BOTH = 316, USE_SCHEDULED = 317,
                       WAIT = 309, POLL_TIME = 311, POLL_SPIN = 312, ALLOW_PAST = 318;
  static constexpr int MIN_POLL = 250, MAX_POLL = 3600000;

  qss_options_page(qvxedgar_options* live_options, uint32_t flags);

  int load() override;
  int action() override;
  int validate() override;
  int wrapup() override;
};

namespace edgar_option_pages {

// The module the pages' templates are registered under.
HINSTANCE module();
// The field checks every EDGAR page uses: a CIK (`cik` true) or CCC
// checked and normalised in its field (0, or the validator's negative
// result with the focus on the field), and the 12-character password rule
// (0, cut after Yes; ERROR_CANCEL with the focus on the field).
int check_identifier(dialog_page* page, int id, bool cik);
int check_password_length(dialog_page* page, int id);
// The pages' destroy callback: deletes the page (nothing for none); 0.
int destroy(dialog_page* page);
// The Submissions page, or none with the override bit set.
dialog_page* make_submissions_page(qvxedgar_options* live, uint32_t query_flags);
// The page of an index of the preferences sheet (null past the last).
dialog_page* query_page(qvxedgar_options* live, int index, uint32_t query_flags, int project_active);
// The EDGAR Next pages' makers (mode 2 or after the transitional period:
// `next_page`; mode 1: `transitional_page`); none until they are set.
using page_maker = dialog_page* (*)(qvxedgar_options* live, uint32_t query_flags, int project_active);
void set_next_page_makers(page_maker next_page, page_maker transitional_page);

}  // namespace edgar_option_pages
