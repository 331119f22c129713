// Inside the HTTP client: the texts of the status notifications and the
// splitting of caller-made header blocks.
#pragma once
#include <string>
#include <vector>

namespace http_detail {

// The progress text of a notification (printf form; "%d" takes a byte
// count), null for notifications that show none.
const char* note_text(int note);

// Appends the non-empty lines of a CR LF (or LF) separated header block.
void split_header_lines(const char* headers, std::vector<std::string>* lines);

}  // namespace http_detail
