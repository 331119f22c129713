// The publication passes over a file list: the fields of each HTML file,
// then its links, with the tables of contents, titles and cross references
// filled from the bookmarks gathered; the project's publish scripts; and
// the backup of the HTML files into a ZIP archive. Update Fields runs the
// field pass over the whole project and saves what changed.
#include "FrameWork/Project/publish/publish.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Project/publish/publish_detail.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/html_linking.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/pk_zip.h"
#include "FrameWork/Support/script/script_hooks.h"

namespace {

// Runs the steps a publication is built from over one pfl_class list: find the HTML files, open
// them for editing, update fields, update links, save. The publish object carries state between
// the steps. The field pass leaves the contents, index and topic names in its members, and the
// link pass reads the first two and fills the bookmark pool, which a second pass works through. So
// the fields must be updated before the links, and both while the files are open. Progress goes to
// the window and findings to the message log, which is shown through a replaceable display
// function.
int publish_show_in_pane(class log* messages, const char* tab_name) {
  info_view_log tab;
  if (const int rc = tab.import_log(messages, nullptr, 0, nullptr); rc < 0) return rc;
  return tab.display_tab(tab_name, nullptr);
}
// One pointer for the whole process, so a display set through set_log_display serves each publish
// object until it is replaced.
publish::log_display publish_display = publish_show_in_pane;

// The kind of a bookmark sits in bits 20 to 23 of its type. A type of 0x312345 masks to 0x300000,
// a cross reference; the lower bits do not matter here.
constexpr uint32_t PUBLISH_KIND_MASK = 0xF00000;
constexpr uint32_t PUBLISH_AUTO_TOC = 0x100000, PUBLISH_XREF = 0x300000, PUBLISH_TITLE = 0x400000;

// Returns a pointer into the given path, behind its last slash or backslash: "/save/alpha.zip"
// gives "alpha.zip". A path that ends in a separator gives an empty text. The path must not be
// null.
const char* publish_name_part(const char* path) {
  const char* part = path;
  for (const char* c = path; *c; ++c)
    if (*c == '/' || *c == '\\') part = c + 1;
  return part;
}

// Either counter being nonzero is enough. An entry without a document counts as unmodified, so
// save_modified can pass over it without a test of its own.
bool publish_is_modified(const mapped_data* document) {
  return document != nullptr && (document->change_counter != 0 || document->edits_since_save != 0);
}

// The file's edit exchange, made over its document on first use.
edit_data_exchange* publish_exchange(pfl_entry_s& entry) {
  if (entry.exchange == nullptr && entry.document != nullptr) {
    auto* made = new edit_data_exchange;
    if (made->setup_from_mapped_data(entry.document) < 0) {
      // After a failed setup nothing is kept on the entry, so the next call tries again. A null
      // result means no document or a failed setup.
      delete made;
      return nullptr;
    }
    entry.exchange = made;
  }
  return entry.exchange;
}

// Transactions opened on a file for titles and cross references, kept open
// until the list closes its files (their owner is the file's exchange).
bool publish_open_transaction(pfl_entry_s& entry, bool* opened) {
  // The flag keeps a file with several titles or cross references to one transaction: the first
  // record opens it and the later ones return here.
  if (*opened) return true;
  edit_data_exchange* exchange = publish_exchange(entry);
  if (exchange == nullptr || exchange->transaction_open(1) < 0) return false;
  *opened = true;
  return true;
}

}  // namespace

namespace publish_detail {

int build_html_list(pfl_class* list, progress* window) {
  // The flag, the filter and the optional progress window must be in place before create_list,
  // which does the gathering.
  list->set_no_open_test_flag();
  list->set_type_filter(HTML_TYPE);
  if (window != nullptr) list->set_progress_display(window);
  if (const int rc = list->create_list(); rc < 0) return rc;
  if (list->entry_count() == 0) {
    mb::ok(instance(), publish_texts::NO_FILES);
    return ERROR_CANCEL;
  }
  return 0;
}

}  // namespace publish_detail

publish::publish() : bookmarks("publish bookmarks") {}

// Defined here and not in the header because the unique_ptr to sl_hook_control needs the complete
// class to delete it, and the header only declares that class.
publish::~publish() = default;

void publish::set_log_display(log_display display) {
  publish_display = display != nullptr ? display : publish_show_in_pane;
}

int publish::show_log(const char* tab_name, bool summary) {
  if (summary) messages.add_error_summary(0);
  return publish_display(&messages, tab_name);
}

// Reduces the outcome of opening to three: 0, a severe error passed on unchanged, or ERROR_CANCEL.
// Unless the user's cancel is to stay quiet, the files that failed are reported first.
int publish::open_for_editing(pfl_class* list, bool quiet_cancel) {
  const int rc = list->open_as_edit_access(0);
  if (rc >= 0) return 0;
  if (IsSevere(rc)) return rc;
  // Only the top byte is compared, so a cancel that carries further detail in its low bits is
  // still taken as one.
  if (quiet_cancel && ((rc & static_cast<int>(0xFF000000u)) == ERROR_CANCEL || rc == 2)) return ERROR_CANCEL;
  list->report_open_files("Error(s) while updating fields.", "File Errors While Opening for Update");
  return ERROR_CANCEL;
}

// Saves the changed documents in list order and stops at the first failure; files saved before it
// stay saved. With report_cancel false a cancel in the progress window is ignored and saving goes
// on to the end.
int publish::save_modified(pfl_class* list, int save_flags, bool report_cancel) {
  const int count = list->entry_count();
  for (int i = 0; i < count; ++i) {
    pfl_entry_s& entry = list->entries[i];
    if (!publish_is_modified(entry.document)) continue;
    const int answer = window.update(i * 100 / count);
    if (report_cancel && answer < 0) {
      // The handles are closed before the message box waits for the user, so the files are not
      // held open meanwhile.
      list->close_all_handles();
      mb::ok(publish_detail::instance(), publish_texts::CANCELLED_SAVING, entry.name);
      return ERROR_CANCEL;
    }
    window.set_submessage("File: %s", entry.name);
    if (const int rc = entry.document->save(nullptr, save_flags, nullptr); rc < 0) return rc;
  }
  return 0;
}

// ---- Update Fields ----

int publish::update_fields() {
  // 1.
  window.set_flags(512);
  window.create("Update Project Fields", publish_detail::PUBLISH_WINDOW_DELAY_MS, nullptr, nullptr);
  window.set_number_of_phases(4);
  window.set_message("Build File List");
  // 2.
  pfl_class list;
  if (const int rc = publish_detail::build_html_list(&list, &window); rc < 0) return rc;
  // 3.
  window.set_message("Open Files");
  if (const int rc = open_for_editing(&list, false); rc < 0) return rc;
  // 4.
  window.set_phase(-1);
  if (const int rc = update_fields(&list); rc < 0) return rc;
  // 5.
  window.set_phase(-1);
  window.set_message("Saving Files");
  // The result is kept rather than returned at once, so that the handles are closed after a failed
  // save as well.
  const int saved = save_modified(&list, 512, false);
  // 6.
  list.close_all_handles();
  return saved;
}

// Updates the fields of each HTML file through its edit exchange; nothing is written to disk here.
// At the end three named variables are copied into members: link_pass_files takes the contents and
// index names from there, write_help_files the topic file.
int publish::update_fields(pfl_class* list) {
  // 1.
  window.set_message("Perform Field Operations");
  messages.add_message(1, "Update Fields within Files");
  // Each return below has to take these 5 off again, and the 5 of the current file too when it is
  // left from within; otherwise later messages would stay indented.
  messages.indent += 5;
  // 2. One field tool over all files, so that the variables of the run
  // stay with it.
  html_field fields;
  // Messages of the field tool go into the log of this run, and so appear indented below the line
  // of the file they belong to.
  fields.error_log = &messages;
  fld_update_s request{1, 1, 1, 1, 1, 1, 1, 1, 1};
  const int count = list->entry_count();
  for (int i = 0; i < count; ++i) {
    pfl_entry_s& entry = list->entries[i];
    if (const int answer = window.update(i * 100 / count); answer < 0) {
      messages.indent -= 5;
      return answer;
    }
    window.set_submessage("File: %s", entry.name);
    if (!file_types::is_type_html(entry.file_type)) continue;
    edit_data_exchange* exchange = publish_exchange(entry);
    // A file without an exchange is passed over before its log line is written, so the log names
    // just the files that were worked on.
    if (exchange == nullptr) continue;
    messages.add_message(1, "File: %s", entry.name);
    messages.indent += 5;
    const int rc = fields.update_fields(exchange, &request);
    messages.indent -= 5;
    // One failing file ends the whole pass. Both callers then return before save_modified, so
    // changes already made to earlier files are not saved.
    if (rc < 0) {
      messages.indent -= 5;
      return rc;
    }
  }
  // 3.
  fields.get_named_variable("_Rel_Contents", relative_contents, sizeof relative_contents);
  fields.get_named_variable("_Rel_Index", relative_index, sizeof relative_index);
  fields.get_named_variable("_TopicFile", topic_file, sizeof topic_file);
  messages.indent -= 5;
  return 0;
}

// ---- The link pass ----

int publish::link_pass_files(pfl_class* list, sgml_access* access, html_linking* linking) {
  const int count = list->entry_count();
  for (int i = 0; i < count; ++i) {
    pfl_entry_s& entry = list->entries[i];
    // This pass takes the first half of the bar: four files give 0, 12, 25 and 37 percent. The
    // bookmark pass then reports 50.
    if (const int answer = window.update(i * 100 / count / 2); answer < 0) return answer;
    window.set_submessage("File: %s", entry.name);
    if (!file_types::is_type_html(entry.file_type) || entry.document == nullptr) continue;
    html_rel_ctrl_s request;
    request.file = entry.name;
    // An empty name is handed on as null, which tells a missing contents or index file from a
    // given one.
    request.contents = relative_contents[0] ? relative_contents : nullptr;
    request.index = relative_index[0] ? relative_index : nullptr;
    // Previous and next are simply the neighbours in the list: the first file has no previous one
    // and the last no next one.
    request.prev = i > 0 ? list->entries[i - 1].name : nullptr;
    request.next = i + 1 < count ? list->entries[i + 1].name : nullptr;
    // The list position becomes the file number of the bookmarks. link_pass_bookmarks uses it to
    // find the entry again, so the list must keep its order between the two passes.
    request.file_no = static_cast<uint32_t>(i);
    request.bookmarks = &bookmarks;
    if (const int rc = access->setup(entry.document, -1, -1, -1, -1); rc < 0) return rc;
    edit_data_exchange* exchange = publish_exchange(entry);
    // Unlike the field pass, a missing exchange is an error here and ends the pass.
    if (exchange == nullptr) return ERROR_CONDITION;
    if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
    const int rc = linking->update_relative_links(&request);
    // Closed before the result is looked at, so that a failed update does not leave the
    // transaction open.
    exchange->transaction_close();
    if (rc < 0) return rc;
  }
  return 0;
}

// Fills in what needs the bookmarks of all files: tables of contents, titles and cross references.
// It therefore runs after link_pass_files has been through the whole list and the array has been
// normalized. Severe errors end the pass; others are logged and the next record follows.
int publish::link_pass_bookmarks(pfl_class* list, sgml_access* access, html_linking* linking) {
  int count = 0;
  html_bookmark_s* records = html_linking::records(&bookmarks, &count);
  bool any = false;
  // Without a record of a special kind there is nothing to fill in, and the pass ends before it
  // touches a file.
  for (int i = 0; records != nullptr && i < count && !any; ++i) any = (records[i].type & PUBLISH_KIND_MASK) != 0;
  if (!any) return 0;
  const int files = list->entry_count();
  std::vector<bool> opened(static_cast<size_t>(files), false);
  // Works from the last record to the first. Text inserted at one place moves what comes after it
  // but not what comes before, and s_x and s_y are positions in the file.
  for (int i = count - 1; i >= 0; --i) {
    // Fetched anew on each turn because the calls below are handed the pool itself; a pointer kept
    // from an earlier turn might no longer be valid if the pool had grown.
    records = html_linking::records(&bookmarks, &count);
    const uint32_t kind = records[i].type & PUBLISH_KIND_MASK;
    if (kind == 0) continue;
    if (const int answer = window.update(50); answer < 0) return answer;
    const int file_no = records[i].file_no;
    // The number indexes both the list entries and the opened flags, so one outside the list is
    // skipped.
    if (file_no < 0 || file_no >= files) continue;
    pfl_entry_s& entry = list->entries[file_no];
    window.set_submessage("File: %s", entry.name);
    if (kind == PUBLISH_AUTO_TOC) {
      edit_data_exchange* exchange = publish_exchange(entry);
      if (exchange == nullptr) continue;
      char error[1024] = "";
      const int line = records[i].s_y;
      const int rc = publish_detail::auto_toc(exchange, records[i].s_x, line, &bookmarks, error);
      if (IsSevere(rc)) return rc;
      if (rc < 0) messages.add_message(records[i].s_x, line, 4, "Syntax error in Auto-TOC Field at line %d, %s: %s",
                                       line + 1, error, entry.name);
      continue;
    }
    if (kind != PUBLISH_TITLE && kind != PUBLISH_XREF) continue;
    // A vector of bool has no real bool to point at, so the flag is copied out, passed by address
    // and written back.
    bool is_open = opened[static_cast<size_t>(file_no)];
    const bool ready = publish_open_transaction(entry, &is_open);
    opened[static_cast<size_t>(file_no)] = is_open;
    if (!ready) continue;
    // Set up for each record, since the record before may have belonged to another file or changed
    // the text of this one.
    if (const int rc = access->setup(entry.document, -1, -1, -1, -1); rc < 0) return rc;
    char reason[64];
    if (kind == PUBLISH_TITLE) {
      const int rc = linking->update_document_title(&bookmarks, i);
      if (IsSevere(rc)) return rc;
      if (rc < 0) {
        if (rc == static_cast<int>(0x80000001u)) std::snprintf(reason, sizeof reason, "%s", "No TOC Section Available");
        else std::snprintf(reason, sizeof reason, "Error %08X", static_cast<unsigned>(rc));
        messages.add_message(4, "Unable to Add Title to \"%s\": %s", entry.name, reason);
      }
      continue;
    }
    html_xref_options_s options;
    std::snprintf(options.section_prefix, sizeof options.section_prefix, "%s", "Section ");
    const int rc = linking->update_cross_reference(&bookmarks, i, &options);
    if (IsSevere(rc)) return rc;
    if (rc < 0) {
      static const char* const reasons[] = {"Tag Not At Position",      "HREF Not At Position", "Target File Not Found",
                                            "Auto TOC Section Not Found", "Bookmark Not Found",   "No Link Text",
                                            "Link Content Coding Error"};
      // Compared as unsigned, because the codes are negative as int. They run from 0x80000001 to
      // 0x80000007 in the order of the table: 0x80000003 picks index 2, "Target File Not Found". A
      // new reason needs both the table and the upper limit extended.
      const uint32_t code = static_cast<uint32_t>(rc);
      if (code >= 0x80000001u && code <= 0x80000007u) std::snprintf(reason, sizeof reason, "%s", reasons[code - 0x80000001u]);
      else std::snprintf(reason, sizeof reason, "Error %08X", code);
      messages.add_message(4, "Unable to Cross Link to \"%s\": %s", entry.name, reason);
    }
  }
  return 0;
}

int publish::update_linking(pfl_class* list) {
  // 1.
  sgml_access access;
  html_linking linking;
  // The linking tool works through this one access object, so a setup call on it in either pass
  // decides which document is edited next.
  linking.set_sgml_access(&access);
  window.set_message("Perform Cross Link Operations");
  messages.add_message(1, "Perform Cross Link Operations");
  messages.indent += 5;
  // 2.
  int rc = link_pass_files(list, &access, &linking);
  // 3.
  if (rc >= 0) rc = html_linking::normalize_bookmark_array(&bookmarks);
  // Taken back before the result is tested, so that a failure leaves the indent as it was.
  messages.indent -= 5;
  if (rc < 0) return rc;
  // 4.
  window.set_message("TOC, Indexing, Cross Reference");
  messages.add_message(1, "Perform TOC, Indexing, Cross Reference");
  messages.indent += 5;
  // 5.
  rc = link_pass_bookmarks(list, &access, &linking);
  // 6.
  messages.indent -= 5;
  return rc < 0 ? rc : 0;
}

// ---- Publish scripts ----

int publish::run_scripts(int, int after) {
  // With after 0 the scripts are looked up, hooked and run; otherwise the hooks kept from that
  // first call are run for the second time. Both calls must therefore be made on the same publish
  // object.
  int answer = 0;
  if (!after) {
    pfl_class scripts;
    scripts.set_no_open_test_flag();
    scripts.set_type_filter(publish_detail::SCRIPT_TYPE);
    if (const int rc = scripts.create_list(); rc < 0) return rc;
    if (scripts.entry_count() == 0) return 0;
    if (!hooks) hooks = std::make_unique<sl_hook_control>();
    hook_count = scripts.entry_count();
    for (int j = 0; j < hook_count; ++j) {
      const char* path = scripts.entries[j].path;
      // One script gets two hook numbers: the third one, j = 2, is 0x1002 before and 0x2002 after
      // the publication. The ranges stay apart for fewer than 0x1000 scripts.
      hooks->add_hook(j | 0x1000, path, "pre_publish");
      hooks->add_hook(j | 0x2000, path, "post_publish");
    }
    for (int j = 0; j < hook_count && answer >= 0; ++j) answer = hooks->run(j | 0x1000, nullptr, nullptr, nullptr, nullptr, 0);
  } else {
    // No hooks means that the first call found no scripts, which is a success.
    if (!hooks) return 0;
    for (int j = 0; j < hook_count && answer >= 0; ++j) answer = hooks->run(j | 0x2000, nullptr, nullptr, nullptr, nullptr, 0);
  }
  // A cancel or a syntax error stops the publication. Another negative answer ends the loop over
  // the scripts but returns 0, so the publication goes on.
  if (answer == ERROR_CANCEL) return answer;
  if ((answer & static_cast<int>(0xFF000000u)) == ERROR_SYNTAX) {
    mb::ok(publish_detail::instance(), publish_texts::SCRIPT_ERRORS);
    return answer;
  }
  return 0;
}

// ---- Backup ----

int publish::backup_project(pfl_class* list, const char* zip_path) {
  // Packs the HTML files by path. html_help calls it before it opens files for editing, so the
  // archive holds them as they were before this publication.
  if (list == nullptr || zip_path == nullptr) return ERROR_PARAMETER;
  // 1.
  messages.add_message(1, "Backup Project to %s", publish_name_part(zip_path));
  messages.indent += 5;
  // 2.
  pk_zip archive;
  for (int i = 0; i < list->entry_count(); ++i) {
    const pfl_entry_s& entry = list->entries[i];
    if (!file_types::is_type_html(entry.file_type)) continue;
    const int rc = archive.add_file(entry.path, nullptr, 1, 0);
    if (IsSevere(rc)) {
      messages.indent -= 5;
      return rc;
    }
    // A file that cannot be added is logged as an error and the loop goes on. html_help then asks,
    // by the error count of the log, whether to continue. The low 16 bits are shown as the number:
    // 0x80000005 gives 5.
    if (rc < 0) {
      char reason[support::WINDOWS_ERROR_TEXT_SIZE] = "";
      support::translate_windows_error(rc, reason, 1);
      messages.add_message(4, "Error (%d) on File %s (%s)", rc & 0xFFFF, entry.name, reason);
    }
  }
  // 3.
  messages.indent -= 5;
  // The wrap-up follows the last file and comes before write_zip, whose result is the result of
  // the backup.
  archive.add_file_wrapup();
  return archive.write_zip(zip_path);
}
