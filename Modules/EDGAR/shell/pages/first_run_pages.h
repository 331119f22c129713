// The EDGAR library's two pages of the first-run wizard, both "EDGAR
// Information": the filing agent's EDGAR access and where the mailbox and
// the reference libraries are kept. Unlike the option pages they write the
// live settings as each page is left.
#pragma once
#include "FrameWork/Frame/frame/app_manager.h"
#include "Modules/EDGAR/shell/edgar_options.h"

class qvxedgar_frw_base : public fr_wizard_p {
 public:
  static constexpr int CIK = 201, CCC = 202, PASSWORD = 203, VERIFY = 104, MAILBOX = 204, MAILBOX_BROWSE = 102,
                       LOCATION = 206, LIBRARY_BROWSE = 101, SAVE_IN_FOLDER = 415, CHECK_MAIL = 413,
                       GLOBAL_MAILBOX = 414, DELETE_REMOVED = 416;
  explicit qvxedgar_frw_base(qvxedgar_options* live_options, int template_number);
  ~qvxedgar_frw_base() override;

  qvxedgar_options* live;
  // How often a page validation downloaded the fee table (for the tests).
  static int fee_table_downloads;

 protected:
  void fill_credentials();
  int check_credentials();
  // Steps 3 and 4 of leaving a page: the credentials into the settings and
  // the wizard's CIK and CCC, then the fee table when none is set.
  void store_credentials();
  int verify();
  void browse(int field, const char* title);
};

class qvxedgar_frw_p1 : public qvxedgar_frw_base {
 public:
  static constexpr int TEMPLATE_NUMBER = 12289;
  explicit qvxedgar_frw_p1(qvxedgar_options* live_options) : qvxedgar_frw_base(live_options, TEMPLATE_NUMBER) {}
  int enterpage() override;
  int action() override;
  int validate() override;
};

class qvxedgar_frw_p2 : public qvxedgar_frw_base {
 public:
  static constexpr int TEMPLATE_NUMBER = 12290;
  explicit qvxedgar_frw_p2(qvxedgar_options* live_options) : qvxedgar_frw_base(live_options, TEMPLATE_NUMBER) {}
  int enterpage() override;
  int action() override;
  int validate() override;
};
