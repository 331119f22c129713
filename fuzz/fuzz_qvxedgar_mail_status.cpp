// Fuzzes what Get Mail reads from EDGAR: any bytes as the filing site's
// status page (rows read whole or refused), as a notice page (the notice
// bounded by its limit, or an error page told), and as the API's status
// reply (merged into a mailbox in memory, no notice files: the flags say
// none).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/files/json.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "fuzz/fuzz_require.h"

namespace {
unsigned fuzz_mail_no_files() { return 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (sec_man::qss_set_flags_function(fuzz_mail_no_files), true);
  (void)quiet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  std::vector<mail_box_detail::mail_status_row_s> rows;
  mail_box_detail::read_status_rows(bytes.c_str(), &rows);
  for (const auto& row : rows) require(std::strlen(row.entry.accession) < sizeof row.entry.accession);

  std::string text, error;
  bool show = false;
  mail_box_detail::extract_notice(bytes, &text, &error, &show);
  require(text.size() <= 2 * mail_box_detail::MAIL_NOTICE_LIMIT);

  json reply;
  if (reply.load_string(bytes.c_str()) >= 0) {
    mail_box box;
    std::strcpy(box.cik, "0001234567");
    box.running = 1;
    for (int i = 0; i < 30; ++i) box.queue_query("0001234567-27-000001");
    box.read_status_response(&reply);
    require(box.entries.size() <= mail_box::API_BATCH);
    for (const mail_entry_s& e : box.entries) require(e.has_message == 0);
  }
  return 0;
}
