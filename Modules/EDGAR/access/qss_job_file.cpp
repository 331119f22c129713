// The job file of the submission service: names, credential lines and text.
// Secrets go out only in their "enc:" form, which the service undoes.
#include "Modules/EDGAR/access/qss_job_file.h"

#include <cstdio>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/protected_text.h"

namespace qss_job {
namespace {

std::string file_name_without_extension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// A value never ends its line early: a CR or LF in a name or setting would
// let it add keys of its own, so each becomes a space.
void add_line(std::string* text, const char* key, const std::string& value) {
  text->append(key);
  for (char c : value) text->push_back(c == '\r' || c == '\n' ? ' ' : c);
  text->append("\r\n");
}

bool add_protected(std::string* text, const char* key, const char* value) {
  std::string base64;
  if (!edgar_protect::protect_text(value, &base64)) return false;
  add_line(text, key, "enc:" + base64);
  return true;
}

}  // namespace

std::string stem(const SYSTEMTIME& utc, const std::string& user_tag, const std::string& submission_name) {
  char time[32];
  std::snprintf(time, sizeof time, "%04u%02u%02uT%02u%02u%02u", utc.wYear % 10000u, utc.wMonth % 100u,
                utc.wDay % 100u, utc.wHour % 100u, utc.wMinute % 100u, utc.wSecond % 100u);
  return std::string(time) + " " + (user_tag.empty() ? "unk unk" : user_tag) + " " +
         file_name_without_extension(submission_name);
}

int has_both_tokens(const qvxedgar_pref_s& prefs) {
  return prefs.filer_token[0] != 0 && prefs.user_token[0] != 0 ? 1 : 0;
}

int credential_lines(int mode, const qvxedgar_pref_s& prefs, std::string* lines) {
  std::string text;
  bool protected_ok = true;
  if ((mode == 1 || mode == 2) && has_both_tokens(prefs)) {
    add_line(&text, "FilerNickname=", prefs.filer_token_description);
    protected_ok = add_protected(&text, "FilerToken=", prefs.filer_token);
    add_line(&text, "UserNickname=", prefs.token_user);
    protected_ok = protected_ok && add_protected(&text, "UserToken=", prefs.user_token);
  } else if (mode == 1) {
    protected_ok = add_protected(&text, "Password=", prefs.agent_transitional_password);
  } else if (mode == 2) {
    add_line(&text, "Username=", prefs.en_username);
    protected_ok = add_protected(&text, "Password=", prefs.en_password) &&
                   add_protected(&text, "TOTPKey=", prefs.en_totp);
  } else {
    protected_ok = add_protected(&text, "Password=", prefs.password);
  }
  if (!protected_ok) {
    edgar_protect::wipe_text(&text);
    return ERROR_SYNTAX;
  }
  *lines = std::move(text);
  return 0;
}

std::string file_after_text(const SYSTEMTIME& utc) {
  char text[40];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", utc.wYear % 10000u, utc.wMonth % 100u,
                utc.wDay % 100u, utc.wHour % 100u, utc.wMinute % 100u, utc.wSecond % 100u);
  return text;
}

std::string iso_utc_text(const SYSTEMTIME& utc) {
  std::string text = file_after_text(utc);
  text[10] = 'T';
  return text + "Z";
}

std::string job_text(const qss_job_s& job) {
  std::string text = "[Filing]\r\n";
  add_line(&text, "Type=", job.live ? "Live" : "Test");
  add_line(&text, "CIK=", job.cik);
  text += job.credential_lines;
  add_line(&text, "Submission=", job.submission);
  add_line(&text, "Bulk=", "false");
  add_line(&text, "OnlineForms=", job.online_forms ? "true" : "false");
  add_line(&text, "DeleteSubmission=", job.local_files ? "false" : "true");
  if (job.scheduled) add_line(&text, "FileAfter=", file_after_text(job.scheduled_utc));
  text += "\r\n[Mailbox]\r\n";
  add_line(&text, "FiledCIK=", job.filed_cik);
  add_line(&text, "User=", job.user);
  add_line(&text, "SourceFile=", job.source_file);
  add_line(&text, "FormType=", job.form_type);
  return text;
}

}  // namespace qss_job
