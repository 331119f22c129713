// The native type table of script variables: each code's name, base type,
// storage size and whether it counts as a signed or an unsigned number.
#include "FrameWork/Support/script/variable_pool_types.h"

namespace vp_detail {

// Indexed by native type code; -1 marks "none" (no storage, not numeric).
const vp_type_info_s vp_type_table[VP_TYPE_LAST + 1] = {
    {"-error-", 0, -1, -1, -1},
    {"-prototype-", 0, -1, -1, -1},
    {"object", 0, -1, -1, -1},
    {"object", 0, -1, -1, -1},
    {"bool", VP_BASE_INTEGER, 1, 1, 0},
    {"char", VP_BASE_INTEGER, 1, 0, 0},
    {"string", VP_BASE_ASTRING, 16, 0, 0},
    {"wchar", VP_BASE_INTEGER, 2, 0, 0},
    {"wstring", VP_BASE_WSTRING, 16, 0, 0},
    {"byte", VP_BASE_INTEGER, 1, 0, 1},
    {"short", VP_BASE_INTEGER, 2, 1, 0},
    {"word", VP_BASE_INTEGER, 2, 0, 1},
    {"int", VP_BASE_INTEGER, 4, 1, 0},
    {"dword", VP_BASE_INTEGER, 4, 0, 1},
    {"long", VP_BASE_INTEGER, 8, 1, 0},
    {"qword", VP_BASE_INTEGER, 8, 0, 1},
    {"-real-", VP_BASE_FLOAT, 8, 0, 0},
    {"-decimal-", VP_BASE_DECIMAL, -1, -1, -1},
    {"-date-", VP_BASE_DATE, -1, -1, -1},
    {"handle", VP_BASE_HANDLE, 8, 0, 0},
    {"void", VP_BASE_VOID, -1, -1, -1},
};

}  // namespace vp_detail
