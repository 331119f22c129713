// The readers of the filing site's reply to an upload, shared by the
// transmission (submit_transmit.cpp), its tests and its fuzz target.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace submit_reply {

// The longest accession-number run kept (a flood of digits after the label
// is cut here).
constexpr size_t MAX_ACCESSION_RUN = 63;

// The accession numbers of a reply page. After "Your accession number for
// this submission is:" one number (`labelled` false); otherwise after every
// "Accession Number:" in order (`labelled` true). A number is the run of
// digits and hyphens after the label, blanks skipped. Empty when the page
// names none (or the first run is empty).
std::vector<std::string> accession_numbers(const char* page, size_t size, bool* labelled);

// EDGAR's error texts in a reply page: 1 for an unavailable system
// (message 6146), 2 with `shown` the reason that message 6145 gives, 0 for
// none.
int site_error(const char* page, size_t size, std::string* shown);

}  // namespace submit_reply
