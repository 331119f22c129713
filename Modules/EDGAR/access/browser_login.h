// The session manager's browser automation: the desktop's browser logged
// into an EDGAR site through the launch page, and the automated browser
// (`ole_ie`) logged in, led to session pages and read for the EDGARLink
// Online upload form. Every browser argument is an `ole_ie`.
#pragma once

class progress;

namespace sec_man {

// Help menu commands that log the desktop's browser in.
constexpr int HELP_SEC_LOGIN_EDGAR = 11625;
constexpr int HELP_SEC_LOGIN_ONLINEFORMS = 11626;
constexpr int HELP_SEC_LOGIN_STATUS = 11627;

// Logs the desktop's browser into the site of the command through the
// embedded "QVXEDGARAutoLogin" script (or the script file that "Script
// Testing" names): its result; 0x82000001 to 0x82000004 for a missing
// setting, ERROR_CANCEL when the user declines the preferences,
// ERROR_PARAMETER for an unknown command.
int ie_auto_login(int id);

// Logs the browser in with the legacy CIK and password: site 1 the online
// forms site, else the filing site; the session number (64 bytes) is read
// from the site's cookies or the page. main_page opens the site's main page
// afterwards. 0 or the failure shown.
int ie_login(void* browser, progress* window, char* session, int site, int main_page);

// Opens the URL the format makes from the filing site's address and the
// "CIK" setting and waits for the page.
int ie_sessioned_link(void* browser, progress* window, const char* format);

// The upload form's action (512 bytes) and view state (256 bytes) of the
// browser's page: 1 when both were found, 0 when not, negative on error.
int ie_read_elo_form(void* browser, char* action, char* view_state);

// 1 when the browser's page is EDGAR's submission type selection, 0 when
// not, negative on error.
int ie_wait_for_forms(void* browser);

// The page's EDGAR error text into out (256 bytes), shown for the site
// (1 online forms); the get_site_page_error result, 0 without one.
int ie_check_status_error(const char* page, char* out, int site);

}  // namespace sec_man
