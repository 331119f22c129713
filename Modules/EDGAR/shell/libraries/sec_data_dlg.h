// What the SEC knows about a CIK, for the CIK library manager's entry
// controls: "LibSECDataDlg" asks for the CIK (and CCC) and retrieves the
// data from the company database, the filing site's company area or the
// EDGAR Next API; "AddressSelectDlg" lets the user pick one of several
// differing addresses. The texts found go into the library's pool; the
// entries change only when the user then adds or applies the entry.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/ui/dialog_page.h"

class cik_text_pool;
class progress;
struct cik_entry_s;

namespace sec_data {

// Address kinds, as the choice dialog returns them.
constexpr int ADDRESS_MAILING = 0, ADDRESS_FILER = 1, ADDRESS_CONTACT = 2, ADDRESS_BILLING = 3;

struct address_s {
  std::string street1, street2, city, state, zip;
  // Street 1, street 2, city, state and zip run together (the comparison's
  // form); empty when every part is.
  std::string joined() const { return street1 + street2 + city + state + zip; }
};

// What one retrieval found, before it goes into the pool.
struct found_s {
  std::string cik, ccc, name, contact, phone, irs, file_num, ticker;
  int type = -1;  // -1: left as it was
  address_s address;
};

// The company database's address block ("<BR>" between the lines) split
// into street 1, street 2, city, state and zip; `initial_caps` gives each
// word initial capitals. A block without "<BR>" gives nothing.
address_s split_address(const std::string& block, bool initial_caps);

// The address to take of the four kinds (mailing, filer, contact, billing):
// 0 with `*kind` set; a conflict asks the user ("AddressSelectDlg" with the
// kind found so far preselected); its Cancel answers with the dialog's result.
int choose_address(const address_s addresses[4], int* kind);

// The retrievals, each with the progress window of its own: 0 with `found`
// filled, else the failure (shown already, or in `status` for the dialog's
// status line when the method gives one).
int from_company_database(const char* cik, found_s* found);
int from_company_area(const char* cik, const char* ccc, found_s* found);
int from_api(const char* cik, found_s* found, std::string* status);
// The ticker from the public site's latest filing of the CIK; quiet on
// failures of the site, a message for an unknown CIK. Never fails.
void look_up_ticker(const char* cik, found_s* found);

// The whole exchange for a manager: runs "LibSECDataDlg" over `strings`;
// after OK the texts found are in the pool after its end at the call and
// their positions in `result` (every text -1 and type 0 before; a text
// not found stays -1), and 0 is returned. Cancel or a failure gives the
// dialog's result with the pool as it was. The caller fills its controls
// from `result` and then takes the pool back to its size before the call.
int run(cik_text_pool* strings, cik_entry_s* result);
// The same for a caller without the CIK library's pool (another library's
// manager), the CIK edit filled with `cik` when given: after OK, 0 with the
// texts found in `found` (empty where nothing was found; type -1 when none
// was told).
int run(found_s* found, const char* cik = nullptr);

}  // namespace sec_data

class sec_data_dlg : public dialog_page {
 public:
  sec_data_dlg();
  ~sec_data_dlg() override = default;

  int load() override;
  int action() override;
  int validate() override;

  char ccc[32] = {};
  char cik[32] = {};
  cik_entry_s* result = nullptr;
  cik_text_pool* strings = nullptr;
  int pool_mark = 0;
  // Without a pool: where the texts found go instead.
  sec_data::found_s* found_out = nullptr;
  // The CIK the edit starts with.
  std::string initial_cik;

 private:
  void set_status(const char* text);
  void fill_result(const sec_data::found_s& found);
};

class secd_af_dlg : public dialog_page {
 public:
  secd_af_dlg();
  ~secd_af_dlg() override = default;

  int load() override;
  int ok() override;

  cik_text_pool* strings = nullptr;  // unused: the addresses come as texts
  int* choice = nullptr;
  const sec_data::address_s* candidates = nullptr;  // the four kinds in their order
};
