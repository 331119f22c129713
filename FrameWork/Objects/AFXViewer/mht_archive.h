// Web archives: an HTML file and the local files it refers to (images,
// style sheets) packed into one MIME multipart/related message, the form
// Word and Excel write for their web-archive saves. The Office back end
// uses it where the program can only save HTML with its files beside it.
#pragma once
#include <string>

namespace mht_archive {

// Packs the page and every existing file it names by a relative src= or
// href= reference into the archive file: 0, or the file error.
int pack(const char* html_path, const char* archive_path);
// The archive text of a page (its file name and bytes) and its folder.
int build(const std::string& page_name, const std::string& page, const std::string& folder, std::string* archive);
// Quoted-printable text with CR LF line ends and soft breaks within 76
// characters.
std::string quoted_printable(const std::string& bytes);

}  // namespace mht_archive
