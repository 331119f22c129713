// The texts of the QSS cancel and log operations, exact, in the message
// form "|icon||text|detail".
#pragma once

namespace qss_messages {

constexpr const char* not_found = "|X||Could not cancel filing.  Filing was not found.|Filing may have already been cancelled or has completed.";  // 6190
constexpr const char* cancel_active = "|Q||Cancel %s filing of \"%s\" (Form %s)?";  // 6191
constexpr const char* cancel_file_error = "|X||Could not cancel filing.  Error %d creating cancel file.";  // 6192
constexpr const char* no_input = "|I||Cannot cancel filings if the QSS input directory is not set in the preferences.";  // 6193
constexpr const char* cancel_pending = "|Q||Cancel pending filing of \"%s\"?";  // 6194
constexpr const char* no_output = "|I||Cannot view logs if the QSS output directory is not set in the preferences.";  // 6200
constexpr const char* log_not_found = "|X||Could not view log.  Filing was not found.|Filing may have already been removed by the service.";  // 6201

}  // namespace qss_messages
