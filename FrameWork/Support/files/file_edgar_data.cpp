// Tables of the EDGAR rules: accepted extensions, link targets, the archive
// path and the message texts.
#include "FrameWork/Support/files/file_edgar_detail.h"

namespace file::edgar {

// Extensions of a filed document, compared without case.
const char* const document_extensions[] = {".htm", ".ghd", ".txt", ".pdf", ".xml", ".jpg", ".gif", ".fil", ".xsd",
                                           nullptr};
// Link targets inside the archive, compared with case.
const char* const link_extensions[] = {".txt", ".htm", ".xml", ".pdf", nullptr};
// A const array at namespace level is private to its file unless declared extern first; the
// included header does that, so the checks can link to these texts. The header gives no bounds, so
// sizeof works on them only here.
const char archive_prefix[] = "Archives/edgar/data/";
const char default_host[] = "www.sec.gov";

const char msg_length[] = "must be 32 characters or less";
const char msg_first[] = "must start with a letter or number";
const char msg_first_strict[] = "must start with a lower case letter";
// The format takes the character first and then its code as an int; a caller must pass both in
// that order.
const char msg_character[] = "cannot contain character '%c' (Character Code %d)";
const char msg_upper[] = "must not contain uppercase letters";
const char msg_periods[] = "can only contain one period including extension";
const char msg_dashes[] = "can only contain one dash";
const char msg_underbars[] = "can only contain one underbar";
// This list is written by hand, not built from document_extensions, so a change to that table does
// not reach it.
const char msg_extension[] = "must have a 'htm', 'txt', 'pdf', 'xml', 'jpg', 'gif', 'fil', or 'xsd' extension";

const char msg_scheme[] = "External reference scheme must be HTTP or HTTPS";
// A host name fills the %s, and the finished text has to fit EDGAR_MESSAGE_SIZE, 256 bytes with
// its terminator.
const char msg_host[] = "External reference must be to '%s'";
const char msg_path[] = "External references to URIs other than '%s' not allowed";
const char msg_archive[] = "URL is an archive. This should only be used for legacy ASCII only archives.";
const char msg_index[] = "URL is linking to index page";
const char msg_noncompliant[] = "URL has a noncompliant filename";
const char msg_incomplete[] = "URL appears to be incomplete";
const char msg_composite[] = "URL is linking to composite archive";
const char msg_file_type[] = "Link references an incorrect file type";

}  // namespace file::edgar
