// The EDGAR module's filing verbs: Submit and QueueSubmit file the opened
// project at once, GetAcceptanceMessage finds a filing's acceptance or
// suspense message in the mailbox folder (fetching mail first when it is not
// there) and reports its main facts.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/internet.h"
#include "Modules/EDGAR/access/edgar_message.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/submit_checks.h"
#include "Modules/EDGAR/shell/verbs.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/submit_request.h"
#include "Platform/clock_seam.h"
#include "Platform/win/message.h"

namespace qvxedgar_verbs {

namespace {

// Both verbs turn command-line parameters into result lines and return codes, sharing the stored
// preferences, and sec_man must exist before anything is filed or fetched. submit stores any
// credentials given, saves the project to a temporary file, hands that to sec_man and then
// deletes, copies or renames it. get_acceptance_message opens a message by accession number, lets
// filing_fetch_mail run one mail pass when it is absent, prints the facts and then writes the
// requested copies. Preference strings are read and changed under preferences_lock, and the mail
// pass is followed through the mail box's counters and condition variables.
constexpr int FILING_CREDENTIAL_LIMIT = 31;
constexpr int FILING_NAME_LIMIT = 4095;
constexpr int FILING_NOT_STARTED = ERROR_CONDITION;
constexpr UINT FILING_SETTINGS_QUERY = 11366;  // the frame's Application Preferences

// In the reduced start-up there is no session manager.
int filing_not_started(command_line* line) {
  return fail(line, "EDGAR system access is not started", FILING_NOT_STARTED);
}

// The open itself is the test, so a file that exists but cannot be opened for shared reading
// counts as missing. FO_NO_ERROR_REPORT is passed because absence is an ordinary answer here.
bool filing_file_exists(const std::string& path) {
  int result = 0;
  HANDLE file = file::open(path.c_str(), file::FO_READ | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT, &result);
  if (file == INVALID_HANDLE_VALUE) return false;
  file::close(file);
  return true;
}

// Whether the file is there: 0 present, else the open's error.
int filing_open_status(const std::string& path) {
  int result = 0;
  HANDLE file = file::open(path.c_str(), file::FO_READ | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT, &result);
  // An open that fails without a negative code is turned into ERROR_FILE_IO, so the caller does
  // not get a 0 that would read as present.
  if (file == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE_IO;
  file::close(file);
  return 0;
}

// Copies the setting while the lock is held: the returned string is built before hold is released,
// so the caller can go on using it after another thread has rewritten the field.
std::string filing_setting(const char* field) {
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  return field;
}

}  // namespace

// The order is fixed: length checks, storing the credentials, the optional image update, the
// credential check, saving, filing, and disposing of the temporary file. Nothing is stored until
// all three lengths have passed. The queue flag changes one thing, the closing of the internet
// session after the attempt.
int submit(verb_call& call, bool queue) {
  command_line* line = call.line;
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  const char* cik = line->get_parameter_value("CIK");
  const char* password = line->get_parameter_value("Password");
  // An absent parameter is null and skips the check. A value of 31 characters passes and one of 32
  // is refused here, instead of being left to the truncating snprintf below.
  if (cik && std::strlen(cik) > FILING_CREDENTIAL_LIMIT) return fail(line, "'CIK' Parameter Too Large", ERROR_SYNTAX);
  if (password && std::strlen(password) > FILING_CREDENTIAL_LIMIT)
    return fail(line, "'Password' Parameter Too Large", ERROR_SYNTAX);
  const char* submitted = line->get_parameter_value("SubmittedFile");
  if (submitted && std::strlen(submitted) > FILING_NAME_LIMIT)
    return fail(line, "'SubmittedFile' Parameter Too Large", ERROR_SYNTAX);
  {
    // prefs refers to the shared settings, so a value given here replaces the stored one for later
    // verbs too, even when this filing fails. An empty parameter clears the setting and leads to
    // the credential error further down. The block ends the lock before the remaining steps;
    // filing_setting takes it again itself.
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    if (cik) std::snprintf(prefs.cik, sizeof prefs.cik, "%s", cik);
    if (password) std::snprintf(prefs.password, sizeof prefs.password, "%s", password);
  }
  if (line->find_parameter("UpdateDocuments", 0) >= 0) {
    class log messages;
    const int result = call.files->update_dependent_images(call.report, &messages);
    if (result < 0) {
      // A code with both top bits set is severe and goes back unchanged, without a line. Other
      // negative codes, such as 0x80000001, print the message and the collected log and end as
      // ERROR_SOFT.
      if ((static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u) return result;
      line->result_print("Message: Error Updating Documents");
      line->result_append_log(&messages, 0);
      return ERROR_SOFT;
    }
    line->result_print("Message: %d image links adjusted", result);
  }
  if (filing_setting(prefs.cik).empty() || filing_setting(prefs.password).empty())
    return fail(line, "Agent CIK/Password Not Setup", ERROR_SOFT);
  if (!sec_man::exists()) return filing_not_started(line);

  // The submission file beside the project.
  const std::string folder = folder_of(line->project);
  char name[64];
  // The tick count makes the temporary name. It is cast to a signed number, so a count of
  // 3000000000 gives pqsub-1294967296.xml.
  std::snprintf(name, sizeof name, "pqsub%d.xml", static_cast<int32_t>(uint32_t(platform::seam_tick_count_ms())));
  // Names are appended to folder directly, here and again below, so it must be empty or already
  // end with a separator.
  const std::string submission = folder + name;
  int result = call.project->save_file(submission.c_str(), 0);
  if (result < 0) return fail(line, "Failed to Create File for Submission", result);

  qvxedgar_submit_s request{};
  int opened = 0;
  request.file = file::open(submission.c_str(), file::FO_READ | file::FO_SHARE_READ, &opened);
  if (request.file == INVALID_HANDLE_VALUE) {
    file::delete_file(submission.c_str());
    return fail(line, "Failed to Create File for Submission", opened < 0 ? opened : ERROR_FILE_IO);
  }
  call.project->get_form_name(request.form_type, sizeof request.form_type);
  request.live = line->find_parameter("Live", 0) >= 0 ? 1 : 0;
  std::snprintf(request.document_path, sizeof request.document_path, "%s", line->project);
  std::snprintf(request.primary_cik, sizeof request.primary_cik, "%s", call.project->oFiler.sCIK);
  // Mode 0 files through one call and every other mode through the API call. Both take the same
  // request, and the accession number is read from it afterwards.
  result = sec_man::get_en_beta_mode() == 0 ? sec_man::submit_file_int(&request)
                                            : sec_man::submit_file_int_api(&request);
  // The handle was opened with read sharing alone, so Windows would refuse the deletes and the
  // rename below while it stayed open.
  file::close(request.file);
  if (queue) internet::close_internet();
  if (result < 0) {
    file::delete_file(submission.c_str());
    return result;
  }
  line->result_print("Accession Number: %s", request.accession);
  // The word "delete" keeps nothing, another value names the copy to keep, and without the
  // parameter the file is kept under its accession number.
  if (submitted && same_text_nc(submitted, "delete")) {
    file::delete_file(submission.c_str());
  } else if (submitted) {
    // A bare name such as kept.xml lands beside the project, while a name with a path character is
    // used as given. When the copy fails the temporary file is left in place, so the filed content
    // still exists.
    const std::string target = has_path_character(submitted) ? std::string(submitted) : folder + submitted;
    const int copied = file::copy_file(submission.c_str(), target.c_str());
    if (copied < 0) return failf(line, copied, "Error 0x%08X Copying File (%s)", static_cast<uint32_t>(copied), submitted);
    file::delete_file(submission.c_str());
  } else {
    // Accession number X becomes "X [TEST].xml", or "X [LIVE].xml" for a live filing, in the
    // project folder.
    const std::string kept = folder + request.accession + (request.live ? " [LIVE].xml" : " [TEST].xml");
    file::rename_file(submission.c_str(), kept.c_str(), 0);
  }
  return 0;
}

namespace {

// The credentials of the mode, tested in order: 0 when all are set, else
// the code of the first one missing.
int filing_missing_credential(int mode) {
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  struct check {
    const char* value;
    uint32_t code;
  };
  // The order matters, since the first empty value decides the code. A code has a meaning only
  // together with its mode: 0x82000003 stands for agent_cik in modes 1 and 2 but for ccc in the
  // legacy list. In mode 2 a username without a password gives 0x82000002.
  const check next[] = {{p.en_username, 0x82000001u}, {p.en_password, 0x82000002u}, {p.agent_cik, 0x82000003u},
                        {p.agent_ccc, 0x82000004u}};
  const check transitional[] = {{p.agent_cik, 0x82000003u}, {p.agent_transitional_password, 0x82000002u},
                                {p.agent_ccc, 0x82000004u}};
  const check legacy[] = {{p.cik, 0x82000001u}, {p.password, 0x82000002u}, {p.ccc, 0x82000003u}};
  const check* list = mode == 2 ? next : mode == 1 ? transitional : legacy;
  // Must agree with the lengths of the lists above, because the pointer does not carry them.
  const int count = mode == 2 ? 4 : 3;
  for (int i = 0; i < count; ++i)
    if (!list[i].value[0]) return static_cast<int>(list[i].code);
  return 0;
}

// Fetches mail once: 0 when the pass ended, else the answer after its line.
int filing_fetch_mail(command_line* line, const std::string& message_path) {
  const int mode = sec_man::get_en_beta_mode();
  if (int missing = filing_missing_credential(mode); missing != 0) {
    // Question 6245: set the preferences now? Without a terminal it takes
    // its default answer, No.
    if (mb::query_yes_no(edgar_strings::instance(), 6245) == mb::IDYES) {
      // SendMessageA returns after the frame has handled the command, so the credentials are
      // tested again with whatever was entered. Without a frame window opened stays 0 and the test
      // simply runs again.
      int opened = 0;
      if (HWND frame = support::app()->hwFrame)
        opened = int(win::SendMessageA(frame, win::WM_COMMAND, FILING_SETTINGS_QUERY, 0));
      missing = opened < 0 ? opened : filing_missing_credential(mode);
    } else {
      // Declining gets a non-zero code of its own, so the setup error below is reported for it
      // too.
      missing = int(0x82000000u);
    }
    if (missing != 0)
      return failf(line, int(0x80000006u), "Mailbox setup error (%08X)", static_cast<uint32_t>(missing));
  }
  mail_box& box = the_mail_box();
  box.run_once = 1;
  // Read before check_mail starts the pass. Read afterwards, a pass that began at once would
  // already be counted and the wait below would miss it.
  const int32_t passes = box.pass_count.load();
  const int started = sec_man::check_mail(nullptr, nullptr);
  if (started < 0)
    return failf(line, int(0x80000008u), "Internal error starting mailbox (%08X)", static_cast<uint32_t>(started));
  {
    std::unique_lock<std::mutex> hold(box.thread_lock);
    // Waits up to five seconds for the count to move. An ended box satisfies the wait as well, so
    // a pass that is quickly over is not taken for passive mail.
    if (!box.pass_started.wait_for(hold, std::chrono::milliseconds(5000),
                                   [&] { return box.pass_count.load() != passes || box.ended.load() == 1; }))
      return fail(line, "Mail is Passive (Not Retrieving Mail)", int(0x80000002u));
  }
  line->result_print("Message: Waiting for Mail Thread");
  int waits = 0;
  // 240 waits of 250 ms make a limit of 60 seconds, and the status is the percentage of it used
  // up: after 120 waits, 120 * 250 * 100 / 60000 prints 50, and the last status before the timeout
  // is 99. wait_for releases the lock while it waits, so the mail thread can take it to signal the
  // end.
  while (box.ended.load() != 1) {
    line->result_print("Status: %d", waits * 250 * 100 / 60000);
    std::unique_lock<std::mutex> hold(box.thread_lock);
    if (box.thread_ended.wait_for(hold, std::chrono::milliseconds(250), [&] { return box.ended.load() == 1; })) break;
    if (++waits >= 240) return fail(line, "Get Mail Timed Out", int(0x80000009u));
  }
  // The end of the pass does not prove that this message arrived, so a recorded error is reported
  // first and then the file itself is looked for.
  if (box.last_error[0]) return fail(line, box.last_error, int(0x80000007u));
  if (!filing_file_exists(message_path)) return fail(line, "Not Found (Retrieved Mail)", int(0x80000001u));
  return 0;
}

// Codes 0 to 6 map to module strings 10011 to 10017, so code 3 reads 10014. Other codes and absent
// strings give an empty text, not null, because the caller prints it with %s.
const char* filing_result_text(int code) {
  const char* text = code >= 0 && code <= 6 ? module_string(10011 + code) : nullptr;
  return text ? text : "";
}

}  // namespace

// The facts are printed before anything is copied, so a failed copy still leaves them in the
// result.
int get_acceptance_message(verb_call& call) {
  command_line* line = call.line;
  const char* accession = line->get_parameter_value("Accession");
  if (!accession || !accession[0]) return fail(line, "Parameter 'Accession' (Number) missing", ERROR_SYNTAX);
  if (std::strlen(accession) > FILING_CREDENTIAL_LIMIT)
    return fail(line, "Parameter 'Accession' syntax error", ERROR_SYNTAX);
  const bool no_mail = line->find_parameter("DoNotGetMail", 0) >= 0;
  const bool enhanced = line->find_parameter("CreateEnhancedMessage", 0) >= 0;
  std::string folder = filing_setting(edgar_prefs::preferences().mailbox_path);
  if (folder.empty()) return fail(line, "Mailbox Not Setup", int(0x80000005u));
  // File names are appended directly, so a folder that ends in neither kind of slash gets one.
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string message_path = folder + accession + ".txt";
  const std::string twin = folder + accession + ".htm";
  const int status = filing_open_status(message_path);
  if (status < 0) {
    if (!(static_cast<uint32_t>(status) & ERROR_CT_WINDOWS)) return status;
    // Only Windows error 2, file not found, leads on to the mail fetch. Another Windows error,
    // such as 5 for access denied, is reported with its own text, since fetching mail would not
    // cure it.
    if ((status & 0xFFFF) != 2) return fail(line, windows_error_text(status).c_str(), status);
    if (no_mail) return fail(line, "Not Found (Not Retrieving Mail)", int(0x80000002u));
    if (!sec_man::exists()) return filing_not_started(line);
    if (const int fetched = filing_fetch_mail(line, message_path); fetched < 0) return fetched;
  }
  line->result_print("Message File: %s", message_path.c_str());
  // Tested here for the report only. The folder copy below tests the twin again, because
  // write_as_html may have created it in between.
  const bool has_twin = filing_file_exists(twin);
  if (has_twin) line->result_print("Enhanced Message File: %s", twin.c_str());

  edgar_message message;
  int result = message.load_message_from_file(message_path.c_str());
  if (result < 0) return fail(line, "Error Loading EDGAR Message", result);
  line->result_print("Begin Acceptance Information:");
  line->result_print("  Accession Number: %s", message.accession_number);
  line->result_print("  Registrant Name:  %s", message.company_name);
  line->result_print("  Form Type:        %s", message.form_type);
  line->result_print("  Result Code:      %d %s", message.result_code, filing_result_text(message.result_code));
  line->result_print("  Test Filing:      %d", message.test_flag);
  line->result_print("  Confirming Copy:  %d", message.confirming_copy);
  if (message.received_date[0]) line->result_print("  Receipt Date:     %s", message.received_date);
  if (message.accepted_date[0]) line->result_print("  Acceptance Date:  %s", message.accepted_date);
  if (message.filing_date[0]) line->result_print("  Filing Date:      %s", message.filing_date);
  line->result_print("  Document Count:   %d", message.number_of_documents);
  line->result_print("  End Acceptance Information");

  const char* target = outfile(line);
  const std::string target_name = target ? bare_name(target) : std::string();
  const std::string extension = target ? extension_of(target) : std::string();
  const bool html_target = target && !target_name.empty() &&
                           (same_text_nc(extension.c_str(), ".htm") || same_text_nc(extension.c_str(), ".html"));
  bool enhanced_to_target = false;
  if (enhanced) {
    // With an HTML target the enhanced message goes straight there and the mailbox twin is left
    // alone. Otherwise it is written as the twin, where the folder copy below can pick it up.
    const std::string where = html_target ? std::string(target) : twin;
    result = message.write_as_html(where.c_str());
    if (result < 0) return failf(line, int(0x80000005u), "Error 0x%08X Creating Enhanced Message", static_cast<uint32_t>(result));
    line->result_print("Created Enhanced Message File: %s", where.c_str());
    enhanced_to_target = html_target;
  }
  if (target) {
    // A target without a file name, such as C:\out\, is a folder. The text message is copied there
    // under its accession number, and the twin follows if there is one.
    if (target_name.empty()) {
      std::string into = target;
      result = file::copy_file(message_path.c_str(), (into + accession + ".txt").c_str());
      if (result < 0) return failf(line, int(0x80000003u), "Error 0x%08X Copying Text File", static_cast<uint32_t>(result));
      if (filing_file_exists(twin)) {
        result = file::copy_file(twin.c_str(), (into + accession + ".htm").c_str());
        if (result < 0) return failf(line, int(0x80000004u), "Error 0x%08X Copying HTML File", static_cast<uint32_t>(result));
      }
    } else if (html_target) {
      // The enhanced message written there stays: the twin is not copied
      // over it.
      if (!enhanced_to_target) {
        result = file::copy_file(twin.c_str(), target);
        if (result < 0) return failf(line, int(0x80000004u), "Error 0x%08X Copying HTML File", static_cast<uint32_t>(result));
      }
    } else {
      // Any other file name receives the text message, even when an enhanced one was asked for;
      // that one is then in the mailbox folder.
      result = file::copy_file(message_path.c_str(), target);
      if (result < 0) return failf(line, int(0x80000003u), "Error 0x%08X Copying Text File", static_cast<uint32_t>(result));
    }
  }
  return 0;
}

}  // namespace qvxedgar_verbs
