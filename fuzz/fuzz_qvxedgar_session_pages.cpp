// Fuzzes the readers of the pages the EDGAR sites and the sign-in service
// send a session: the status texts, the sign-in token, the account choice
// and the active account, the session number in a page, the password's days
// left on the welcome page and the transmit page's upload token. Every
// reader answers within its bounds: a status from the fixed table, a token
// of at most 511 characters without a double quote, list lines from the
// page's own text, a session number of at most 63 characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  const char* text = page.c_str();  // the readers take the page up to its first NUL, as the sites' replies

  char status[256] = "x";
  const int code = sec_man::get_status_result(text, status);
  require(code == 0 || static_cast<uint32_t>(code) == 0x82000000u || static_cast<uint32_t>(code) == 0x81000000u ||
          static_cast<uint32_t>(code) == 0x85000000u);
  require((code == 0) == (status[0] == 0));

  const std::string until_nul(text);
  std::string token;
  if (sec_man::read_token(until_nul, &token)) {
    require(token.size() <= 511);
    require(token.find('"') == std::string::npos);
  }
  std::string lines;
  if (sec_man::account_choice_of_page(until_nul, &lines)) {
    require(lines.find('\t') == std::string::npos);
    require(lines.size() <= 4 * (until_nul.size() + 1));
  }
  std::string cik, name;
  if (sec_man::active_account_of_page(until_nul, &cik, &name)) {
    require(cik.size() <= 63);
    require(name.size() <= 4095);
  }

  secman_con_s record{};
  char number[64];
  std::memset(number, 'z', sizeof number);
  record.SessionID = number;
  record.kind = 0;
  sec_man::read_session(&record, text);
  require(std::strlen(number) <= 63);

  char out[256] = "x";
  const int days = sec_man::password_days_of_page(text, out);
  require(days == 0 || days == 4095 || (days >= 1 && days <= 31));
  require(std::strlen(out) < 256);

  char upload[512] = "x";
  const int read = sec_man::transmit_token_of_page(text, upload);
  require(read <= 0);
  require(std::strlen(upload) <= 511);
  return 0;
}
