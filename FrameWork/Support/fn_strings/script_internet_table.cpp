// The internet (group 15) function table: every name and code of the group
// and the method of script that serves it, sorted by code. A code of the
// group that has no row here yet is answered as an unknown code.
#include <algorithm>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/fn_strings/script_internet.h"

namespace {

// FTPCreateFolderPath and the nameless code beside it: the shared
// placeholder of group 1, the integer 0 and nothing done.
constexpr sl_internet_handler PLACEHOLDER = &script::general_placeholder_int;
// HTTPAddCookies: success and no value, from the dispatcher.
constexpr sl_internet_handler ANSWERED = nullptr;

// clang-format off
const sl_internet_function_s rows[] = {
    {"ArrayToIPv4", 0xF00011, &script::array_to_ipv4},
    {"IPv4ToArray", 0xF00012, &script::ipv4_to_array},
    {"IPv4ToString", 0xF00013, &script::ipv4_to_string},
    {"StringToIPv4", 0xF00014, &script::string_to_ipv4},
    {"ResolveHostName", 0xF00015, &script::resolve_host_name},
    {"FTPCreateFolderPath", 0xF00082, PLACEHOLDER},  // ftp_create_folder_path
    {nullptr, 0xF00089, PLACEHOLDER},  // ftp_is_valid_path
    {"HTTPAddCookies", 0xF00108, ANSWERED},
};
// clang-format on

}  // namespace

namespace sl_internet {

const sl_internet_function_s* table(int* count) {
  if (count) *count = static_cast<int>(std::size(rows));
  return rows;
}

const sl_internet_function_s* find(uint32_t code) {
  auto at = std::lower_bound(std::begin(rows), std::end(rows), code,
                             [](const sl_internet_function_s& row, uint32_t key) { return row.code < key; });
  return at != std::end(rows) && at->code == code ? at : nullptr;
}

}  // namespace sl_internet
