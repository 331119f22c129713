// The internet (group 15) function table: every name and code of the group
// and the method of script that serves it, sorted by code.

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_group_rows.h"
#include "FrameWork/Support/fn_strings/script_internet.h"

namespace {

// FTPCreateFolderPath and the nameless code beside it: the shared
// placeholder of group 1, the integer 0 and nothing done.
constexpr sl_internet_handler PLACEHOLDER = &script::general_placeholder_int;
// HTTPAddCookies: success and no value, from the dispatcher.
constexpr sl_internet_handler INTERNET_ANSWERED = nullptr;

// clang-format off
constexpr sl_internet_function_s internet_rows[] = {
    {"ArrayToIPv4", 0xF00011, &script::array_to_ipv4},
    {"IPv4ToArray", 0xF00012, &script::ipv4_to_array},
    {"IPv4ToString", 0xF00013, &script::ipv4_to_string},
    {"StringToIPv4", 0xF00014, &script::string_to_ipv4},
    {"ResolveHostName", 0xF00015, &script::resolve_host_name},
    {"FTPCreateFolder", 0xF00081, &script::ftp_create_folder},
    {"FTPCreateFolderPath", 0xF00082, PLACEHOLDER},  // ftp_create_folder_path
    {"FTPDeleteFolder", 0xF00083, &script::ftp_delete_folder},
    {"FTPDeleteFile", 0xF00084, &script::ftp_delete_file},
    {"FTPGetFile", 0xF00085, &script::ftp_get_file},
    {"FTPGetFileSize", 0xF00086, &script::ftp_get_file_size},
    {"FTPGetFirstFile", 0xF00087, &script::ftp_get_first_filename},
    {"FTPGetNextFile", 0xF00088, &script::ftp_get_next_filename},
    {nullptr, 0xF00089, PLACEHOLDER},  // ftp_is_valid_path
    {"FTPOpenConnection", 0xF00091, &script::ftp_open_connection},
    {"FTPPutFile", 0xF00092, &script::ftp_put_file},
    {"FTPRenameFile", 0xF00093, &script::ftp_rename_file},
    {"HTTPGetFile", 0xF00101, &script::http_get_file},
    {"HTTPGetString", 0xF00102, &script::http_get_string},
    {"HTTPOpenConnection", 0xF00103, &script::http_open_connection},
    {"HTTPPost", 0xF00104, &script::http_post},
    {"HTTPRawRequest", 0xF00105, &script::http_raw_request},
    {"HTTPGetCookieValue", 0xF00106, &script::http_get_cookie_value},
    {"HTTPGetCookies", 0xF00107, &script::http_get_cookies},
    {"HTTPAddCookies", 0xF00108, INTERNET_ANSWERED},
    {"HTTPSetUserAgent", 0xF00109, &script::http_set_user_agent},
    {"HTTPGetUserAgent", 0xF0010A, &script::http_get_user_agent},
};
// clang-format on

}  // namespace

namespace sl_internet {

int row_count() { return sl_group_rows<internet_rows>::count; }

sl_internet_function_s row(int index) { return sl_group_rows<internet_rows>::row(index); }

bool find(uint32_t code, sl_internet_handler* handler) { return sl_group_rows<internet_rows>::find(code, handler); }

}  // namespace sl_internet
