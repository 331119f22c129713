// The frame's option pages: "File Options" (sharing, backups, paths, the
// dashboard and the enterprise data folder) and "Services" (the SMTP
// account, with "&Test" opening the "Test Email Send" dialog, which mails a
// test message at once without the mail queue). Each page works on its own
// copy of the settings block and applies only its own fields.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/fw_options.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_syntax.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/controls.h"

using namespace win;

namespace {

// Field flags of the dialog framework's readers.
constexpr int REQUIRED = static_cast<int>(0x80000000u);
constexpr int NUMERIC = 1 << 24;
constexpr int NON_ZERO = 0x10000000;
constexpr int MAXIMUM_CHECK = 0x20000000;
constexpr int PORT_FIELD = REQUIRED | NUMERIC | NON_ZERO | MAXIMUM_CHECK | 65535;
// A refusal that keeps the page and focuses the control.
constexpr int stay_at(int id) { return static_cast<int>(0x80000000u | static_cast<uint32_t>(id)); }

constexpr int MESSAGE_SELECT_JOURNAL = 1121;
constexpr int MESSAGE_SHARING_CHANGED = 1122;
constexpr int STRINGS_SHARE_MODES = 1200;
constexpr int STRINGS_BACKUP_MODES = 1205;
constexpr int STRINGS_JOURNAL_LIMITS = 1210;
constexpr int STRINGS_SEND_METHODS = 1250;
constexpr int STRINGS_PORTS = 1260;
constexpr int STRING_TEST_BODY = 1301;

HINSTANCE own_module() { return frame_module::instance(); }
dll_control_s* record() { return frame_module::app(); }
bool application_has(uint64_t flag) { return (record()->flags & flag) != 0; }

// Some document is open in an edit window (an entry with a document that
// is not marked as uncounted).
bool a_document_is_open() {
  auto* manager = static_cast<edit_manager*>(record()->edit_manager);
  if (!manager || !manager->entries) return false;
  for (int i = 0; i < manager->entry_count; i++) {
    const em_entry_s& entry = manager->entries[i];
    if ((entry.flags & EM_IN_USE) && entry.data && !(entry.flags & EM_NOT_COUNTED)) return true;
  }
  return false;
}

// A page of the library's own templates over its own copy of the block,
// whose password goes with it.
class block_page : public dialog_page {
 protected:
  block_page(const char* template_text, const fw_settings_s& block) : copy(block) {
    std::snprintf(template_name, sizeof template_name, "%s", template_text);
    module = own_module();
  }
  ~block_page() override { frame_detail::wipe(copy.smtp_password, sizeof copy.smtp_password); }

  fw_settings_s copy;
};

// ---- File Options ----

class file_options_page : public block_page {
 public:
  enum : int {
    ID_SHARE = 201,
    ID_COOKIES = 202,
    ID_PROJECT_SHARE = 203,
    ID_BACKUP = 204,
    ID_JOURNAL = 205,
    ID_HIDDEN = 206,
    ID_STICKY = 207,
    ID_EDGAR_NAMES = 208,
    ID_DASHBOARD = 209,
    ID_ENTERPRISE_LABEL = 211,
    ID_ENTERPRISE = 212,
    ID_BROWSE = 213,
    ID_LOCAL_BROWSER = 214,
    ID_EDIT_LOG = 215,
  };

  explicit file_options_page(const fw_settings_s& block) : block_page("FrameOptions01Dlg", block) {}

  int load() override {
    const bool edgar = application_has(FO_APP_EDGAR_NAMES);
    cb_load_list(own_module(), ID_SHARE, STRINGS_SHARE_MODES);
    int share = copy.file_open_share_mode;
    if (edgar) {
      cb_delete_string(ID_SHARE, 2);
      if (share > 1) share = 1;
    }
    cb_select_lb_item(ID_SHARE, share);
    check(ID_COOKIES, copy.file_lock_cookies);
    check(ID_EDIT_LOG, copy.file_edit_log);
    if (copy.file_edit_log_disable_option) ctrl_disable(ID_EDIT_LOG);
    check(ID_PROJECT_SHARE, copy.project_lock_share);
    cb_load_list(own_module(), ID_BACKUP, STRINGS_BACKUP_MODES);
    cb_select_lb_item(ID_BACKUP, copy.save_backup_mode);
    cb_load_list(own_module(), ID_JOURNAL, STRINGS_JOURNAL_LIMITS);
    cb_select_lb_item(ID_JOURNAL, copy.save_journal_limit - 2);
    check(ID_HIDDEN, copy.backup_files_hidden);
    check(ID_STICKY, !(copy.path_and_browse_flags & FO_PATH_NO_STICKY_SAVE));
    check(ID_DASHBOARD, copy.open_dashboard_on_startup);
    if (!application_has(FO_APP_DASHBOARD)) ctrl_hide(ID_DASHBOARD);
    check(ID_EDGAR_NAMES, copy.path_and_browse_flags & FO_PATH_WARN_EDGAR_NAMES);
    if (!edgar) ctrl_hide(ID_EDGAR_NAMES);
    check(ID_LOCAL_BROWSER, copy.path_and_browse_flags & FO_PATH_LOCAL_BROWSER);
    if (file_cloud::using_vfc_browser()) {
      check(ID_LOCAL_BROWSER, 1);
      ctrl_disable(ID_LOCAL_BROWSER);
    }
    tc_set_utf(ID_ENTERPRISE, copy.enterprise_data_store_path);
    if (!application_has(FO_APP_SERVICES))
      for (int id : {ID_ENTERPRISE_LABEL, ID_ENTERPRISE, ID_BROWSE}) ctrl_hide(id);
    enable_backup_controls();
    return 1;
  }

  int action() override {
    if (c_id == ID_BACKUP && c_ac == CBN_SELCHANGE) enable_backup_controls();
    if (c_id == ID_BROWSE && c_ac == BN_CLICKED) browse_enterprise_folder();
    return 0;
  }

  int validate() override {
    int share = cb_get_lb_current_selection(ID_SHARE);
    if (share >= 0) copy.file_open_share_mode = share;
    copy.file_lock_cookies = checked(ID_COOKIES);
    copy.file_edit_log = checked(ID_EDIT_LOG);
    copy.project_lock_share = checked(ID_PROJECT_SHARE);
    int backup = cb_get_lb_current_selection(ID_BACKUP);
    if (backup >= 0) copy.save_backup_mode = backup;
    int journal = cb_get_lb_current_selection(ID_JOURNAL);
    if (copy.save_backup_mode == 0 && journal < 0) {
      mb::ok(own_module(), MESSAGE_SELECT_JOURNAL);
      return stay_at(ID_JOURNAL);
    }
    if (journal >= 0) copy.save_journal_limit = journal + 2;
    copy.backup_files_hidden = checked(ID_HIDDEN);
    copy.open_dashboard_on_startup = checked(ID_DASHBOARD);
    uint32_t paths = checked(ID_STICKY) ? 0 : FO_PATH_NO_STICKY_SAVE;
    if (checked(ID_EDGAR_NAMES)) paths |= FO_PATH_WARN_EDGAR_NAMES;
    if (checked(ID_LOCAL_BROWSER)) paths |= FO_PATH_LOCAL_BROWSER;
    copy.path_and_browse_flags = paths;
    tc_get_utf(ID_ENTERPRISE, copy.enterprise_data_store_path, fw_settings_s::PATH_SIZE);
    return 0;
  }

  // Apply: this page's fields into the block, then the record.
  int wrapup() override {
    if (!(flags & PAGE_INITIALISED)) return 0;
    dll_control_s* app = record();
    if (static_cast<uint32_t>(copy.file_open_share_mode) != (app->open_flags & 0xF) && a_document_is_open())
      mb::ok(own_module(), MESSAGE_SHARING_CHANGED);
    fw_options& block = fw_options::settings();
    block.file_open_share_mode = copy.file_open_share_mode;
    block.file_lock_cookies = copy.file_lock_cookies;
    block.file_edit_log = copy.file_edit_log;
    block.project_lock_share = copy.project_lock_share;
    block.save_backup_mode = copy.save_backup_mode;
    block.save_journal_limit = copy.save_journal_limit;
    block.backup_files_hidden = copy.backup_files_hidden;
    block.open_dashboard_on_startup = copy.open_dashboard_on_startup;
    block.path_and_browse_flags = copy.path_and_browse_flags;
    std::memcpy(block.enterprise_data_store_path, copy.enterprise_data_store_path, fw_settings_s::PATH_SIZE);
    block.publish(app);
    return 0;
  }

 private:
  void check(int id, uint32_t on) { bc_set(id, on ? BST_CHECKED : BST_UNCHECKED); }
  int checked(int id) { return bc_get(id) == BST_CHECKED ? 1 : 0; }

  void enable_backup_controls() {
    int mode = cb_get_lb_current_selection(ID_BACKUP);
    if (mode == 0)
      ctrl_enable(ID_JOURNAL);
    else
      ctrl_disable(ID_JOURNAL);
    if (mode == 2)
      ctrl_disable(ID_HIDDEN);
    else
      ctrl_enable(ID_HIDDEN);
  }

  void browse_enterprise_folder() {
    std::string folder(FB_PATH_SIZE, '\0');
    tc_get_utf(ID_ENTERPRISE, folder.data(), FB_PATH_SIZE);
    if (browse::open_folder(folder.data(), "Enterprise Data Folder", static_cast<int>(BROWSE_EXPLORE)) == 0)
      tc_set_utf(ID_ENTERPRISE, folder.c_str());
  }
};

// ---- Test Email Send ----

class test_send_page : public block_page {
 public:
  enum : int { ID_TO = 201, ID_STATUS = 202 };
  static constexpr int ADDRESS_SIZE = 257;

  explicit test_send_page(const fw_settings_s& values) : block_page("FrameOptionsSend01Dlg", values) {}

  int load() override {
    tc_set(ID_TO, fw_options::last_test_address().c_str());
    return 1;
  }

  int validate() override {
    if (tc_get_field(ID_TO, "'To:' Address", address, ADDRESS_SIZE, REQUIRED, nullptr) < 0) return stay_at(ID_TO);
    if (!xString::is_valid_email_address_syntax(address)) return report_syntax_error(ID_TO, "'To:' Address");
    return 0;
  }

  // "Test": the message sent at once; a failure keeps the dialog open.
  int ok() override {
    fw_options::last_test_address() = address;
    mail message;
    message.new_message();
    message.add_from(copy.smtp_from_email);
    int result = message.add_email_to(address);
    char date[128] = {};
    date::date_to_string(date, 0x1000020);
    std::string subject = std::string("Test Email - ") + record()->app_name + " (" + date + ")";
    message.add_subject(subject.c_str());
    const char* body = support::load_module_string(own_module(), STRING_TEST_BODY);
    message.add_body(body ? body : "", 2);
    char result_text[1024] = {};
    if (result >= 0) {
      progress window;
      window.create("Test Email Server", 0, nullptr, nullptr);
      result = message.send_message_smtp_no_queue(copy.smtp_hostname, copy.smtp_user, copy.smtp_password, &window,
                                                  result_text, copy.smtp_port);
      window.destroy();
    } else {
      std::snprintf(result_text, sizeof result_text, "%s", "Recipient error");
    }
    tc_set(ID_STATUS, result_text);
    return result < 0 ? result : 0;
  }

 private:
  char address[ADDRESS_SIZE] = {};
};

// ---- Services ----

class services_page : public block_page {
 public:
  enum : int {
    ID_METHOD = 201,
    ID_TEST = 202,
    ID_GROUP_FIRST = 301,
    ID_HOST = 303,
    ID_USER = 305,
    ID_PASSWORD = 307,
    ID_FROM = 309,
    ID_PORT = 311,
    ID_GROUP_LAST = 311,
  };

  explicit services_page(const fw_settings_s& block) : block_page("FrameOptions02Dlg", block) {}

  int load() override {
    cb_load_list(own_module(), ID_METHOD, STRINGS_SEND_METHODS);
    cb_select_lb_item(ID_METHOD, copy.email_send_mode == 1 ? 1 : 0);
    cb_limit_edit_size(ID_PORT, 32);
    tc_set(ID_HOST, copy.smtp_hostname);
    tc_set(ID_USER, copy.smtp_user);
    tc_set(ID_PASSWORD, copy.smtp_password);
    cb_load_list(own_module(), ID_PORT, STRINGS_PORTS);
    cb_set_edit_text(ID_PORT, static_cast<int>(copy.smtp_port));
    tc_set(ID_FROM, copy.smtp_from_email);
    show_method();
    return 1;
  }

  int action() override {
    if (c_id == ID_METHOD && c_ac == CBN_SELCHANGE) show_method();
    if (c_id == ID_TEST && c_ac == BN_CLICKED) run_test();
    return 0;
  }

  int validate() override {
    copy.email_send_mode = cb_get_lb_current_selection(ID_METHOD) == 1 ? 1 : 0;
    if (copy.email_send_mode != 1) return 0;
    struct text_field {
      int id;
      const char* name;
      char* target;
      int size;
    } const texts[] = {{ID_HOST, "Hostname", copy.smtp_hostname, fw_settings_s::HOST_SIZE},
                       {ID_USER, "User Name", copy.smtp_user, fw_settings_s::USER_SIZE},
                       {ID_PASSWORD, "User Password", copy.smtp_password, fw_settings_s::PASSWORD_SIZE}};
    for (const text_field& field : texts)
      if (tc_get_field(field.id, field.name, field.target, field.size, REQUIRED, nullptr) < 0) return stay_at(field.id);
    char port_text[32] = {};
    uint64_t port = 0;
    if (cb_get_field(ID_PORT, "Port Number", port_text, sizeof port_text, PORT_FIELD, &port) < 0)
      return stay_at(ID_PORT);
    copy.smtp_port = static_cast<uint16_t>(port);
    if (tc_get_field(ID_FROM, "'From' Email Address", copy.smtp_from_email, fw_settings_s::FROM_SIZE, REQUIRED,
                     nullptr) < 0)
      return stay_at(ID_FROM);
    return 0;
  }

  // Apply: the mail fields into the block.
  int wrapup() override {
    if (!(flags & PAGE_INITIALISED)) return 0;
    fw_options& block = fw_options::settings();
    block.email_send_mode = copy.email_send_mode;
    std::memcpy(block.smtp_alias, copy.smtp_alias, sizeof block.smtp_alias);
    std::memcpy(block.smtp_hostname, copy.smtp_hostname, sizeof block.smtp_hostname);
    std::memcpy(block.smtp_user, copy.smtp_user, sizeof block.smtp_user);
    std::memcpy(block.smtp_password, copy.smtp_password, sizeof block.smtp_password);
    block.smtp_port = copy.smtp_port;
    std::memcpy(block.smtp_from_email, copy.smtp_from_email, sizeof block.smtp_from_email);
    return 0;
  }

 private:
  void show_method() {
    const bool smtp = cb_get_lb_current_selection(ID_METHOD) == 1;
    for (int id = ID_GROUP_FIRST; id <= ID_GROUP_LAST; id++) {
      if (smtp) {
        ctrl_show(id);
        ctrl_enable(id);
      } else {
        ctrl_hide(id);
        ctrl_disable(id);
      }
    }
    if (cb_get_lb_current_selection(ID_METHOD) > 0)
      ctrl_enable(ID_TEST);
    else
      ctrl_disable(ID_TEST);
  }

  void run_test() {
    if (validate() != 0) return;
    ::dialog box;
    box.mode = ::dialog::MODAL;
    box.hinstance = own_module();
    box.parent = hw_page;
    box.pages[0] = new test_send_page(copy);
    box.open();
  }
};

}  // namespace

dialog_page* fw_make_file_options_page(const fw_settings_s& block) { return new file_options_page(block); }

dialog_page* fw_make_services_page(const fw_settings_s& block) { return new services_page(block); }

std::string& fw_options::last_test_address() {
  static std::string address;
  return address;
}
