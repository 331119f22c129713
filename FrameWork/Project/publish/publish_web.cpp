// Publishing to the web: the dialog "Publish to Web" (the Destination page
// picks a project server or another one and logs in; the Files page shows
// only), then the project's files uploaded by FTP below the remote root,
// changed files only when asked, with their upload data written back into
// the project. And the sitemap, which so far builds the file list only.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/result_list.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Project/publish/publish.h"
#include "FrameWork/Project/publish/publish_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/ftp/ftp_tools.h"
#include "Platform/win/controls.h"

namespace {

// The list entry used last, plus one (0: none yet), for the process.
int web_last_used = 0;

// Serves as the release handler of pages that are local variables of the caller. It must do
// nothing, since such a page ends with its scope and may not be deleted.
void web_keep_page(dialog_page*) {}

// Passwords do not outlive the records that held them.
void web_wipe(pdb_server_s* record) {
  // The writes go through a volatile pointer because a compiler may drop a plain memset on an
  // object that is about to end its life.
  volatile char* bytes = reinterpret_cast<volatile char*>(record);
  for (size_t i = 0; i < sizeof *record; ++i) bytes[i] = 0;
}

// Counts the named slots up to the first empty name, so a slot behind a gap is left out: names in
// slots 0 and 2 only give 1. A null project gives 0, which lets callers index servers below the
// count without a null check of their own.
int web_used_slots(const pdb_class* project) {
  int count = 0;
  while (project != nullptr && count < PDB_SERVER_COUNT && project->servers[count].name[0]) ++count;
  return count;
}

// The login is made inside validate(), while the sheet is still open, so a refused one can be
// corrected on the spot. After OK the connection is open, and record and changed_only hold what
// web_via_ftp() reads once the sheet is gone.
class ftp_query_a : public dialog_page {
 public:
  enum : int { SERVERS = 201, URL = 202, USER = 203, PASSWORD = 204, ROOT = 205, PORT = 206, CHANGED_ONLY = 207,
               MANAGE = 208 };
  explicit ftp_query_a(::ftp* client) : connection(client) {
    std::snprintf(template_name, sizeof template_name, "%s", "PublishWeb01aDlg");
    module = publish_detail::instance();
  }
  ~ftp_query_a() override { web_wipe(&record); }

  int load() override {
    pdb_class* project = project::get_pdb_class();
    const int slots = web_used_slots(project);
    cb_add_string(SERVERS, "< Non-Library Server >");
    // Entry 0 is the server outside the project, so slot n stands at entry n + 1 and show_record()
    // takes the one off again. The list must keep this order.
    for (int slot = 0; slot < slots; ++slot) cb_add_string(SERVERS, project->servers[slot].name);
    int selected = 0;
    // With nothing used yet the first project server is chosen, if there is one. Otherwise the
    // stored value is the entry plus one: 3 selects entry 2, provided the project still has two
    // slots. A stored 1, or an entry beyond the slots, falls back to entry 0.
    if (web_last_used == 0) selected = slots > 0 ? 1 : 0;
    else if (web_last_used - 1 >= 1 && web_last_used - 1 <= slots) selected = web_last_used - 1;
    cb_select_lb_item(SERVERS, selected);
    tc_set_password_character(PASSWORD, '*');
    // Must come before show_record(), which clears the box again unless entry 1 is shown.
    bc_set(CHANGED_ONLY, 1);
    show_record(selected);
    return 1;
  }
  void show_record(int entry) {
    // Blanking the record first means that entry 0, or a number outside the list, shows empty
    // fields and not the server shown before.
    web_wipe(&record);
    pdb_class* project = project::get_pdb_class();
    if (entry >= 1 && entry <= web_used_slots(project)) record = project->servers[entry - 1];
    tc_set(URL, record.url);
    tc_set(USER, record.uid);
    tc_set(PASSWORD, record.upw);
    tc_set(ROOT, record.path);
    tc_set(PORT, record.port[0] ? record.port : "21");
    // Only the first project slot offers "changed files only". For other entries the box is
    // cleared as well as disabled, because validate() reads its state without asking whether it is
    // enabled.
    if (entry == 1) {
      ctrl_enable(CHANGED_ONLY);
    } else {
      bc_set(CHANGED_ONLY, 0);
      ctrl_disable(CHANGED_ONLY);
    }
  }
  // Reads the fields in order and stops at the first one that fails. The outputs are written only
  // when all of them pass, so on an error the caller's record and port stay as they were.
  int read_fields(pdb_server_s* out, int* port) {
    pdb_server_s read{};
    int rc = tc_get_field(URL, "URL (server)", read.url, 128, static_cast<int>(0x80000000u), nullptr);
    if (rc == 0) rc = tc_get_field(USER, "User ID", read.uid, 64, 0, nullptr);
    if (rc == 0) rc = tc_get_field(PASSWORD, "Password", read.upw, 64, 0, nullptr);
    if (rc == 0) rc = tc_get_field(ROOT, "Root Path", read.path, 64, 0, nullptr);
    if (rc == 0) rc = tc_get_field(PORT, "Port", read.port, 8, 0, nullptr);
    int number = 21;
    // An empty port skips the check and leaves 21. A given one must lie between 0 and 65535.
    if (rc == 0 && read.port[0] && tc_range_check(PORT, "Port", read.port, 0, 65535, &number) < 0) rc = ERROR_SOFT;
    if (rc == 0) {
      *out = read;
      *port = number;
    }
    web_wipe(&read);
    return rc;
  }
  int action() override {
    if (c_id == SERVERS && c_ac == win::CBN_SELCHANGE) {
      show_record(cb_get_lb_current_selection(SERVERS));
      return 0;
    }
    if (c_id == MANAGE && c_ac == win::BN_CLICKED) {
      // Browsing takes the fields as typed at this moment, in a record of its own. The page's
      // record is not touched, and the sheet stays open.
      pdb_server_s temporary{};
      int port = 21;
      if (read_fields(&temporary, &port) == 0) {
        ftp_tools tools;
        tools.browse_server(temporary.url, temporary.uid, temporary.upw, temporary.path, port);
      }
      web_wipe(&temporary);
    }
    return 0;
  }
  int validate() override {
    int port = 21;
    pdb_server_s read{};
    // An early return leaves no password behind here, as read_fields() fills the record only on
    // success.
    if (const int rc = read_fields(&read, &port); rc != 0) return rc;
    changed_only = bc_get(CHANGED_ONLY) != 0;
    web_wipe(&record);
    record = read;
    web_wipe(&read);
    const int rc = connection->connect(record.url, record.uid, record.upw, port, 1);
    if (rc < 0) {
      char reason[support::WINDOWS_ERROR_TEXT_SIZE] = "";
      support::translate_windows_error(rc, reason, 1);
      mb::ok(publish_detail::instance(), publish_texts::LOGIN_FAILED, reason);
      // The control's number is joined to the soft error, here 202 for the URL field, and the
      // sheet stays open for another try.
      return ERROR_SOFT | URL;
    }
    // Remembered only after a successful login, so a failed try does not change the next
    // preselection.
    web_last_used = cb_get_lb_current_selection(SERVERS) + 1;
    return 0;
  }

  ::ftp* connection;
  pdb_server_s record{};
  // Copied from the check box by validate(), because the controls no longer exist when the upload
  // list is built.
  bool changed_only = false;
};

class ftp_query_b : public dialog_page {
 public:
  ftp_query_b() {
    std::snprintf(template_name, sizeof template_name, "%s", "PublishWeb01bDlg");
    module = publish_detail::instance();
  }
};

class sitemap_query : public dialog_page {
 public:
  sitemap_query() {
    std::snprintf(template_name, sizeof template_name, "%s", "PublishSitemap01aDlg");
    module = publish_detail::instance();
  }
};

}  // namespace

// Groups the copies by remote folder, in plain string order. "/site/a.htm", "/site/sub/b.htm" and
// "/site/c.css" become a.htm, c.css, then sub/b.htm. The sort is stable, so files of one folder
// keep the order of the project list. A path without a slash counts as folder "" and comes first.
void publish_detail::order_uploads(std::vector<ftp_copy_s>* copies) {
  const auto folder_of = [](const ftp_copy_s& copy) {
    const char* cut = std::strrchr(copy.remote_path, '/');
    return std::string(copy.remote_path, cut != nullptr ? static_cast<size_t>(cut - copy.remote_path) : 0);
  };
  std::stable_sort(copies->begin(), copies->end(),
                   [&](const ftp_copy_s& a, const ftp_copy_s& b) { return folder_of(a) < folder_of(b); });
}

// Joins root, which must already end in a slash, and a project name: "/site/" with "sub\b.htm"
// gives "/site/sub/b.htm". An empty result means refusal, for a null or empty name, an absolute
// path, a drive letter or a ".." part, and callers must check for it.
std::string publish_detail::remote_path(const std::string& root, const char* name) {
  std::string remote = name != nullptr ? name : "";
  for (char& c : remote)
    if (c == '\\') c = '/';
  if (remote.empty() || remote[0] == '/' || (remote.size() > 1 && remote[1] == ':')) return "";
  for (size_t start = 0; start <= remote.size();) {
    const size_t end = remote.find('/', start);
    const std::string part = remote.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Whole parts are compared, so "a..b.htm" passes, while "sub/../x.htm" is refused at its
    // second part even though it would end up inside the root.
    if (part == "..") return "";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return root + remote;
}

namespace {

// A file counts as unchanged only if its time roughly equals the one stored at the last upload and
// its size is the same. Without a modified time nothing can be compared, so the file is sent. The
// step through uint32_t keeps a size with the top bit set from being sign-extended.
bool web_unchanged(const pfl_entry_s& entry) {
  const bool no_time = entry.modified.dwLowDateTime == 0 && entry.modified.dwHighDateTime == 0;
  return !no_time && date::compare_file_times_apx(entry.modified, entry.upload_modified) == 0 &&
         static_cast<uint64_t>(static_cast<uint32_t>(entry.size)) == entry.upload_size;
}

}  // namespace

int publish::web_via_ftp() {
  // 1.
  ::ftp connection;
  // The page keeps a pointer to connection, so connection has to be declared first and thereby
  // outlives it.
  ftp_query_a destination(&connection);
  ftp_query_b files;
  destination.release = web_keep_page;
  files.release = web_keep_page;
  {
    ::dialog sheet;
    sheet.mode = ::dialog::PROPERTY_SHEET;
    sheet.hinstance = publish_detail::instance();
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Publish to Web");
    sheet.pages[0] = &destination;
    sheet.pages[1] = &files;
    const int answer = sheet.open();
    // The pages belong to this function, so the sheet lets go of them before it is destroyed.
    sheet.pages[0] = sheet.pages[1] = nullptr;
    if (answer != 0) return answer;
  }
  // 2., 6.
  std::string root = destination.record.path;
  // Brings the root into the form remote_path() expects: "\site" becomes "/site/", and an empty
  // root becomes "/".
  for (char& c : root)
    if (c == '\\') c = '/';
  if (root.empty() || root.back() != '/') root += '/';
  window.create("Upload Via FTP", publish_detail::PUBLISH_WINDOW_DELAY_MS, nullptr, nullptr);
  messages.add_message(1, "Upload to %s, folder %s", destination.record.url, root.c_str());
  messages.indent += 5;
  // 3.
  window.set_message("Build Upload List...");
  pfl_class list;
  list.set_progress_display(&window);
  if (const int rc = list.create_list(); rc < 0) return rc;
  if (list.entry_count() == 0) {
    mb::ok(publish_detail::instance(), publish_texts::NO_FILES);
    return ERROR_CANCEL;
  }
  // 4.
  bool listed = false;
  // Goes through the whole list before stopping, so the user sees every inaccessible file at once
  // and nothing has been sent yet.
  for (int i = 0; i < list.entry_count(); ++i) {
    const pfl_entry_s& entry = list.entries[i];
    if (entry.open_status == 0) continue;
    if (!listed) {
      messages.add_message(1, "%s", "The following file(s) are not accessible:");
      messages.indent += 5;
      listed = true;
    }
    char reason[support::WINDOWS_ERROR_TEXT_SIZE] = "";
    // A nonzero low byte of file_status is translated as a Windows error. Only without one does
    // open_status decide the wording.
    if (entry.file_status & 0xFF) support::translate_windows_error(static_cast<int>(entry.file_status & 0xFF), reason, 1);
    else std::snprintf(reason, sizeof reason, "%s",
                       (entry.open_status & PFL_OPEN_DESKTOP) ? "File open on application desktop" : "Unknown file error");
    messages.add_message(4, "\"%s\" - %s", entry.name, reason);
  }
  if (listed) {
    result_list::display_list(&messages, "FTP Startup", RL_BUTTONS_OK | RL_COLOR_BY_TYPE, nullptr);
    return ERROR_FILE;
  }
  // 5., 7.
  window.set_message("Connecting...");
  window.set_message("Matching Files...");
  std::vector<ftp_copy_s> copies;
  for (int i = 0; i < list.entry_count(); ++i) {
    const pfl_entry_s& entry = list.entries[i];
    if (destination.changed_only && web_unchanged(entry)) continue;
    const std::string remote = publish_detail::remote_path(root, entry.name);
    if (remote.empty()) {
      messages.add_message(4, "\"%s\" - %s", entry.name, "The name leaves the remote root folder; not uploaded");
      continue;
    }
    ftp_copy_s copy{};
    std::snprintf(copy.local_path, sizeof copy.local_path, "%s", entry.path);
    std::snprintf(copy.remote_path, sizeof copy.remote_path, "%s", remote.c_str());
    // The index into list.entries travels with the copy, because skipped files and the later sort
    // break any match by position.
    copy.caller_tag = static_cast<uint32_t>(i);
    copies.push_back(copy);
  }
  if (copies.empty()) {
    mb::ok(publish_detail::instance(), publish_texts::UP_TO_DATE);
    return ERROR_CANCEL;
  }
  // 8.
  publish_detail::order_uploads(&copies);
  window.set_message("Uploading Files...");
  // Both pointers lead to members of this object, so they are lent for the upload only and taken
  // back before any return.
  connection.progress = &window;
  connection.log = &messages;
  const int rc = connection.upload_file_list(copies.data(), static_cast<int>(copies.size()), 0x90001);
  connection.progress = nullptr;
  connection.log = nullptr;
  // A severe error returns without a box of its own. After any failure the steps below are
  // skipped, so no upload data is written to the project.
  if (IsSevere(rc)) return rc;
  if (rc < 0) {
    messages.add_message(4, "Error %08X uploading files", static_cast<unsigned>(rc));
    mb::ok(publish_detail::instance(), publish_texts::UPLOAD_ERROR, static_cast<unsigned>(rc));
    return rc;
  }
  // 9.
  for (const ftp_copy_s& copy : copies) {
    // Only copies reported with result 1 are recorded; the others keep their old upload data.
    if (copy.result != 1 || static_cast<int>(copy.caller_tag) >= list.entry_count()) continue;
    pfl_entry_s& entry = list.entries[copy.caller_tag];
    entry.uploaded = 1;
    entry.upload_size = copy.size;
    // A missing time is fetched now, since web_unchanged() would otherwise treat the file as
    // changed at the next run.
    if (entry.modified.dwLowDateTime == 0 && entry.modified.dwHighDateTime == 0)
      file::get_modified_time(entry.path, &entry.modified);
    entry.upload_modified = entry.modified;
    entry.server_time = copy.remote_time;
  }
  // Up to here only the list in memory has changed; this call carries the upload data into the
  // project.
  list.update_pdb_lu_data();
  // 10.
  window.set_message("Closing FTP");
  messages.indent -= 5;
  show_log("FTP Upload", false);
  return 0;
}

// Follows the opening steps of web_via_ftp(): ask, build the list, and answer ERROR_CANCEL with a
// box when the project has no files. A cancelled dialog returns before the progress window is
// created.
int publish::create_sitemap() {
  // 1.
  sitemap_query page;
  page.release = web_keep_page;
  {
    ::dialog box;
    box.mode = ::dialog::MODAL;
    box.hinstance = publish_detail::instance();
    std::snprintf(box.caption, sizeof box.caption, "%s", "Create Site Map");
    box.pages[0] = &page;
    const int answer = box.open();
    box.pages[0] = nullptr;
    if (answer != 0) return answer;
  }
  // 2. The text is begun; writing the file is not built yet.
  [[maybe_unused]] const std::string sitemap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                        "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n";
  // 3.
  window.create("Create Sitemap", publish_detail::PUBLISH_WINDOW_DELAY_MS, nullptr, nullptr);
  window.set_message("Build Upload List...");
  pfl_class list;
  list.set_progress_display(&window);
  if (const int rc = list.create_list(); rc < 0) return rc;
  if (list.entry_count() == 0) {
    mb::ok(publish_detail::instance(), publish_texts::NO_FILES);
    return ERROR_CANCEL;
  }
  return 0;
}
