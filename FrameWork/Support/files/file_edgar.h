// The SEC EDGAR filing rules for file names and for hyperlinks out of a
// filed document: each check answers with a short message for the user.
#pragma once

namespace file {

// Message levels of check_edgar_url.
enum : int { EDGAR_LEVEL_NONE = 0, EDGAR_LEVEL_WARNING = 3, EDGAR_LEVEL_INCOMPLETE = 4, EDGAR_LEVEL_ERROR = 5 };
// The longest message, terminator included.
constexpr int EDGAR_MESSAGE_SIZE = 256;

// 0, or ERROR_SYNTAX with the broken rule in message (null allowed). strict
// adds the lower-case and one-of-each rules.
int check_edgar_file_name(const char* name, char* message, int strict);
// Checks an external reference; a text without a scheme is none (0).
// ERROR_SYNTAX for levels 4 and 5, else 0; level may be null.
int check_edgar_url(const char* url, char* message, int* level);
// 1 for an accession number in display form with ".txt"
// (0000000000-00-000000.txt), else 0.
int is_edgar_archive(const char* name);

// The SEC's public web host ("www.sec.gov" unless set); null restores it.
void set_edgar_public_host(const char* host);
const char* get_edgar_public_host();

}  // namespace file
