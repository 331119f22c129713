// The table of EDGAR's page error texts and the two readers over it (see
// site_page_errors.h).
#include "Modules/EDGAR/access/site_page_errors.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/submission/edgar_strings.h"

namespace {

// Recognises an error in a page's text by searching it for fixed phrases, and turns the first
// matching row into a wording and a result code. Both readers share one lookup, so they agree on
// which error a page carries; they differ in the wording and, for one row, in the code. Nothing is
// kept between calls, and a null page counts as a page without an error.
enum page_error_show_e { PAGE_ERROR_UNAVAILABLE, PAGE_ERROR_TEXT, PAGE_ERROR_TEXT_ALWAYS };

struct page_error_row_s {
  const char* found;      // looked for in the page, case counting
  const char* copied;     // what get_site_page_error hands back
  // Equal to shown_result except in the Invalid CIK/CCC row, which has 0 here and ERROR_CANCEL
  // there. For that row get_site_page_error fills the text yet answers 0, so only the text tells
  // it from a page without an error.
  int copied_result;
  // Null in the PAGE_ERROR_UNAVAILABLE rows, whose message is shown without values. A row of
  // another kind needs a text here, because it is passed on as a message value.
  const char* shown;      // the text report_site_page_error puts in 6145
  int shown_result;
  page_error_show_e show;
};

// Looked for in this order; the first one found decides.
const page_error_row_s PAGE_ERROR_ROWS[] = {
    {"EDGAR Unavailable", "EDGAR Unavailable", ERROR_CANCEL, nullptr, ERROR_CANCEL, PAGE_ERROR_UNAVAILABLE},
    {"EDGAR OnlineForms Unavailable", "EDGAR OnlineForms Unavailable", ERROR_CANCEL, nullptr, ERROR_CANCEL,
     PAGE_ERROR_UNAVAILABLE},
    {"Invalid Login", "Invalid login", ERROR_CANCEL, "Invalid login", ERROR_CANCEL, PAGE_ERROR_TEXT},
    {"Invalid Request", "Invalid request", ERROR_CANCEL, "Invalid request", ERROR_CANCEL, PAGE_ERROR_TEXT},
    {"Login Disabled", "Login Disabled", ERROR_CANCEL, "Login is disabled for 15 minutes", ERROR_CANCEL,
     PAGE_ERROR_TEXT},
    {"Login Password Has Expired", "Login Password Has Expired", ERROR_CANCEL, "Login Password Has Expired",
     ERROR_CANCEL, PAGE_ERROR_TEXT},
    {"Account Disabled", "Account Disabled", ERROR_CANCEL, "Login is disabled for 15 minutes", ERROR_CANCEL,
     PAGE_ERROR_TEXT},
    {"Login Session Discon", "Login Session Discontinued", ERROR_CANCEL, "Login Discontinued", ERROR_CANCEL,
     PAGE_ERROR_TEXT},
    {"Invalid CIK/CCC", "Invalid CIK/CCC", 0, "Invalid CIK/CCC", ERROR_CANCEL, PAGE_ERROR_TEXT},
    {"Notification Access Failure", "Notification Access Failure", ERROR_FILE, "Notification Access Failure",
     ERROR_FILE, PAGE_ERROR_TEXT},
    {"No Submissions Are Available", "No Submissions Are Available", ERROR_CANCEL,
     "Accession Number not found or too old for retrieval", ERROR_CANCEL, PAGE_ERROR_TEXT_ALWAYS},
    {"Invalid Accession Number", "Invalid Accession Number", ERROR_CANCEL,
     "Invalid Accession Number.  Format is NNNNNNNNNN-YY-NNNNNN", ERROR_CANCEL, PAGE_ERROR_TEXT_ALWAYS},
    {"File Transmission Problem", "File Transmission Problem", ERROR_CANCEL,
     "File Transmission Problem encountered.  Check file size", ERROR_CANCEL, PAGE_ERROR_TEXT_ALWAYS},
};

// Table order beats position in the page: with "Login Disabled" above "Invalid Login", the Invalid
// Login row is still the answer.
const page_error_row_s* page_error_row_of(const char* page) {
  if (!page) return nullptr;
  for (const page_error_row_s& row : PAGE_ERROR_ROWS)
    if (std::strstr(page, row.found)) return &row;
  return nullptr;
}

}  // namespace

int get_site_page_error(const char* page, char* out) {
  if (out) out[0] = 0;
  const page_error_row_s* row = page_error_row_of(page);
  if (!row) return 0;
  if (out) std::snprintf(out, 256, "%s", row->copied);
  return row->copied_result;
}

int report_site_page_error(const char* page, const char* task, int quiet) {
  const page_error_row_s* row = page_error_row_of(page);
  if (!row) return 0;
  // Quiet drops the message box but not the code, so the caller still learns that the page carried
  // an error.
  if (quiet && row->show != PAGE_ERROR_TEXT_ALWAYS) return row->shown_result;
  if (row->show == PAGE_ERROR_UNAVAILABLE) {
    mb::ok(edgar_strings::instance(), 6146);
  } else {
    mb::ok(edgar_strings::instance(), 6145, task ? task : "", sec_man::sec_site, row->shown);
  }
  return row->shown_result;
}
