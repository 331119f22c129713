// The library's embedded scripts as HTML resources, found by name the way
// the system's resource loader finds them.
#include "Modules/EDGAR/submission/edgar_resources.h"

#include <iterator>

#include "FrameWork/Support/core/resource_table.h"

namespace {

constexpr char send_to_elo_text[] =
#include "Modules/EDGAR/submission/send_to_elo_script.inc"
    ;

constexpr char auto_login_text[] =
#include "Modules/EDGAR/submission/auto_login_script.inc"
    ;

const support::resource_entry_s edgar_resource_entries[] = {
    {support::RESOURCE_TYPE_HTML, "QVXEDGARSendToEDGARLink", send_to_elo_text,
     static_cast<int>(sizeof send_to_elo_text - 1)},
    {support::RESOURCE_TYPE_HTML, "QVXEDGARAutoLogin", auto_login_text, static_cast<int>(sizeof auto_login_text - 1)},
};

}  // namespace

namespace edgar_resources {

const support::resource_entry_s* find(const char* type, const char* name) {
  return support::find_resource_in(edgar_resource_entries, static_cast<int>(std::size(edgar_resource_entries)), type,
                                   name);
}

}  // namespace edgar_resources
