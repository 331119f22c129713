// The frame's settings object "Frame": the application-wide file-handling
// and mail-sending settings, travelling as section "Application Frame" of
// the preferences, published in the shared record, and edited by the two
// option pages "File Options" and "Services" (fw_options_pages.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/dll_settings.h"

struct dll_control_s;

// Record flags the settings publish.
constexpr uint64_t FO_FLAG_FILE_LOCK_COOKIES = 0x2000000;
constexpr uint64_t FO_FLAG_FILE_EDIT_LOG = 0x4000000;
constexpr uint64_t FO_FLAG_FILE_EDIT_LOG_DISABLE = 0x8000000;
constexpr uint64_t FO_FLAG_PROJECT_LOCK_SHARE = 0x10000000;
// Application flags the settings and pages read.
constexpr uint64_t FO_APP_DASHBOARD = 0x100000;     // the dashboard check box is offered
constexpr uint64_t FO_APP_SERVICES = 0x200000;      // the Services page and the enterprise folder
constexpr uint64_t FO_APP_EDGAR_NAMES = 0x1000000;  // the EDGAR name warning; no "No Lock"
// Bits of "Path and Browse Flags".
constexpr uint32_t FO_PATH_NO_STICKY_SAVE = 0x1;
constexpr uint32_t FO_PATH_LOCAL_BROWSER = 0x2;
constexpr uint32_t FO_PATH_WARN_EDGAR_NAMES = 0x100;
// save_flags as published.
constexpr uint32_t FO_SAVE_JOURNAL = 0x100;
constexpr uint32_t FO_SAVE_HIDDEN = 0x200;
constexpr uint32_t FO_SAVE_NO_BACKUP = 0x400;

// The settings block; each option page works on a copy of it.
struct fw_settings_s {
  static constexpr int ALIAS_SIZE = 64;
  static constexpr int HOST_SIZE = 4096;
  static constexpr int USER_SIZE = 128;
  static constexpr int PASSWORD_SIZE = 64;
  static constexpr int FROM_SIZE = 128;
  static constexpr int PATH_SIZE = 4096;

  int32_t file_open_share_mode;  // 0 share read, 1 no sharing, 2 no lock
  int32_t save_backup_mode;      // 0 journal, 1 single backup file, 2 none
  int32_t backup_files_hidden;
  int32_t save_journal_limit;  // 2 to 15
  int32_t file_lock_cookies;
  int32_t file_edit_log;
  int32_t file_edit_log_disable_option;
  int32_t project_lock_share;
  uint32_t path_and_browse_flags;
  int32_t open_dashboard_on_startup;
  int32_t email_send_mode;  // 0 not enabled, 1 SMTP
  char smtp_alias[ALIAS_SIZE];
  char smtp_hostname[HOST_SIZE];
  char smtp_user[USER_SIZE];
  char smtp_password[PASSWORD_SIZE];  // in clear only in memory
  uint16_t smtp_port;
  char smtp_from_email[FROM_SIZE];
  char enterprise_data_store_path[PATH_SIZE];

  // What the block puts into the record: share mode, flags, save and
  // browse flags, the dashboard flag and the enterprise data folder.
  void publish(dll_control_s* record) const;
};

class fw_options : public dll_settings, public fw_settings_s {
 public:
  fw_options();
  ~fw_options() override;
  fw_options(const fw_options&) = delete;
  fw_options& operator=(const fw_options&) = delete;

  int set_defaults() override;
  // Section "Application Frame" of the text (its absence is that error and
  // changes nothing); every known key, then the record.
  int set_parameters(const char* text) override;
  // The section and every key, the password as "enc:" and its Base64 form.
  int get_parameters(xStringPool* pool) override;
  // Index 0 the File Options page; index 1 the Services page while the
  // application offers services; nothing for mode bit 1 or another index.
  void* get_query_page(int index, uint32_t mode, int project) override;

  // The library's one settings object.
  static fw_options& settings();
  // Where the last test mail of the process went: the next test mail's
  // address to start with.
  static std::string& last_test_address();
  // A page's copy taken into the block.
  void take(const fw_settings_s& block) { static_cast<fw_settings_s&>(*this) = block; }
};

namespace fw_options_text {

// The stored form of a password: "enc:" and the Base64 text of its encoding
// with the default key, into `out` (at least STORED_SIZE bytes). 0 or an
// error.
constexpr int STORED_SIZE = 256;
int encode_password(const char* password, char* out);
// A stored value read back into `password` (PASSWORD_SIZE bytes): "enc:"
// values decoded, anything else taken as it stands. A broken or too short
// encoding, or a password too long for the block, leaves `password` as it
// was; one that is not printable ASCII after reading becomes empty.
void decode_password(const char* value, char* password);

}  // namespace fw_options_text

// The option pages, made from the library's templates over a copy of the
// block; the property sheet owns and deletes them.
class dialog_page;
dialog_page* fw_make_file_options_page(const fw_settings_s& block);
dialog_page* fw_make_services_page(const fw_settings_s& block);
