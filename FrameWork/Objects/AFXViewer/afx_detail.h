// What the automation library's sources share beyond their headers: the
// locales of a late-bound call (a member's name is looked up in the user's
// default locale, the member runs in the system's).
#pragma once
#include <cstdint>

namespace afx_detail {

constexpr uint32_t NAMES_LOCALE = 0x0400, INVOKE_LOCALE = 0x0800;

}  // namespace afx_detail
