// Which references a taxonomy or instance document may follow: a document
// read from the web reaches only the web (http and https), so that a hostile
// server cannot make the loaders read the user's own files; a local document
// may reach local files and the web. Shared by every loader that follows
// schema imports, linkbase references, locators and schema references.
#pragma once
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/result_codes.h"

namespace xm_reference {

// A reference refused by the rule: Windows' access denied in the loaders'
// file codes (the model's loader) or soft codes (the DTS loader).
constexpr int REFUSED_WINDOWS_ERROR = 5;
// The model's loader's code for a refused reference.
constexpr int REFUSED_LOAD_ERROR = ERROR_FILE | ERROR_CT_WINDOWS | REFUSED_WINDOWS_ERROR;

// The log text that follows the refused reference.
constexpr const char* REFUSED_TEXT = "A document read from the web may only refer to http or https addresses.";

// True for an address with the scheme "http:" or "https:" (in any case)
// followed by "//".
inline bool is_web(const std::string& address) {
  const std::string head = xm_text::folded(address.substr(0, 8));
  return head.compare(0, 7, "http://") == 0 || head.compare(0, 8, "https://") == 0;
}

// The reference as a document at `document` may follow it, written into
// *out: a network-path reference ("//host/path") of a web document takes
// the document's scheme. False when the rule refuses it.
inline bool admit(const std::string& document, const std::string& reference, std::string* out) {
  if (!is_web(document)) {
    *out = reference;
    return true;
  }
  if (reference.size() > 2 && reference[0] == '/' && reference[1] == '/' && reference[2] != '/') {
    *out = document.substr(0, document.find(':') + 1) + reference;
    return true;
  }
  if (!is_web(reference)) return false;
  *out = reference;
  return true;
}

}  // namespace xm_reference
