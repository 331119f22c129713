// Root key names, long and short, in the order in which they are tried.
#include "FrameWork/Support/core/registry_detail.h"

namespace registry::detail {

const root_name root_names[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS},
    {"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
    {"HKEY_PERFORMANCE_TEXT", HKEY_PERFORMANCE_TEXT},
    {"HKEY_PERFORMANCE_NLSTEXT", HKEY_PERFORMANCE_NLSTEXT},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    {"HKEY_DYN_DATA", HKEY_DYN_DATA},
    {"HKEY_CURRENT_USER_LOCAL_SETTINGS", HKEY_CURRENT_USER_LOCAL_SETTINGS},
    {"HKCR", HKEY_CLASSES_ROOT},
    {"HKCU", HKEY_CURRENT_USER},
    {"HKLM", HKEY_LOCAL_MACHINE},
    {"HKU", HKEY_USERS},
    {"HKPD", HKEY_PERFORMANCE_DATA},
    {"HKPT", HKEY_PERFORMANCE_TEXT},
    {"HKPN", HKEY_PERFORMANCE_NLSTEXT},
    {"HKCC", HKEY_CURRENT_CONFIG},
    {"HKDD", HKEY_DYN_DATA},
    {"HKCULS", HKEY_CURRENT_USER_LOCAL_SETTINGS},
};

const int root_name_count = sizeof root_names / sizeof root_names[0];

}  // namespace registry::detail
