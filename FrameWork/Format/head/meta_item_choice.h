// The New Meta Item dialog's refresh without its window: what the purpose
// field says, whether Content, Scheme and OK are enabled, and the content
// and scheme suggestions for the chosen keyword.
#pragma once

#include <string>
#include <vector>

#include "Platform/win_types.h"

struct meta_item_choice_s {
  bool enabled = false;            // Content (204), Scheme (205) and OK
  const char* purpose = nullptr;   // a fixed text, or null when help_id names it
  int help_id = 0;                 // the known keyword's help text
  int keyword = -1;                // index in the keyword table, -1 custom or none
  std::vector<std::string> contents, schemes;  // the lists' suggestions
  std::string content, scheme;     // texts that become current; empty keeps the typed ones
};

// `name` and `http_equiv` are the combos' texts ("(make a selection)" counts
// as empty); `today` is the date "Date" offers; `application` the name
// "Generator" offers.
meta_item_choice_s choose_meta_item(const std::string& name, const std::string& http_equiv, const SYSTEMTIME& today,
                                    const char* application);
