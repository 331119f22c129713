// The FTP client: connection, remote folders, name-by-name listings, the
// folder listing of a remote folder, file transfers and list uploads.
// Listings are read whole into memory, so a recursive listing may run
// further LIST commands while an outer one is still being walked.
#include "FrameWork/Support/files/ftp.h"

#include <cstring>
#include <memory>
#include <ctime>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Platform/ftp_transport.h"

namespace {

constexpr uint32_t NO_MORE_FILES = 18;
constexpr size_t REMOTE_PATH_SIZE = 4096;

// The server's paths use "/" only.
std::string remote(const char* path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool usable(const char* path) { return path != nullptr && path[0] != 0 && std::strlen(path) < REMOTE_PATH_SIZE; }

void copy_bounded(char* out, const char* text, size_t size) {
  size_t length = std::strlen(text);
  if (length >= size) length = size - 1;
  std::memcpy(out, text, length);
  out[length] = 0;
}

// A folder path ending in its own last delimiter ("/" when it has none).
std::string with_delimiter(const char* path) {
  std::string out(path);
  size_t last = out.find_last_of("\\/");
  char delimiter = last == std::string::npos ? '/' : out[last];
  if (out.empty() || out.back() != delimiter) out += delimiter;
  return out;
}

}  // namespace

struct ftp::find_s {
  std::vector<WIN32_FIND_DATAA> items;
  size_t next = 0;
};

ftp::ftp() = default;

ftp::~ftp() { disconnect(); }

int ftp::soft(uint32_t error) {
  if (error == platform::inet_extended_error && hConnection)
    internet::set_last_response_info(hConnection->last_reply().c_str());
  return ERROR_SOFT | static_cast<int>(error);
}

int ftp::connect(const char* server, const char* user, const char* password, int port_number, int passive) {
  if (!server || !user || !password || port_number < 0 || port_number > 65535) return ERROR_PARAMETER;
  // A cut server name would connect somewhere else.
  if (std::strlen(server) >= sizeof server_name) return ERROR_PARAMETER;
  int opened = internet::open_internet();
  if (opened < 0) return opened;
  disconnect();
  copy_bounded(server_name, server, sizeof server_name);
  port = static_cast<uint16_t>(port_number ? port_number : 21);
  platform::ftp_server target;
  target.host = server_name;
  target.port = port;
  target.user = user;
  target.password = password;
  target.passive = passive != 0;
  auto* connection = new platform::ftp_transport;
  uint32_t error = connection->open(target);
  if (error) {
    internet::set_last_response_info(connection->last_reply().c_str());
    delete connection;
    return ERROR_SOFT | static_cast<int>(error);
  }
  hConnection = connection;
  return 0;
}

int ftp::disconnect() {
  close_find(&hFind);
  delete hConnection;
  hConnection = nullptr;
  return 0;
}

// ---- Listings held in memory ----

uint32_t ftp::find_first(const char* path, find_s** find, WIN32_FIND_DATAA* data) {
  *find = nullptr;
  std::memset(data, 0, sizeof *data);
  if (!hConnection) return 6;  // ERROR_INVALID_HANDLE
  if (!usable(path)) return 87;
  std::string whole = remote(path);
  size_t cut = whole.find_last_of('/');
  std::string folder_part = cut == std::string::npos ? "" : whole.substr(0, cut + 1);
  std::string pattern = cut == std::string::npos ? whole : whole.substr(cut + 1);
  bool all = pattern.empty() || pattern == "*.*" || pattern == "*";
  std::string text;
  uint32_t error = hConnection->list(folder_part, &text);
  if (error) return error;
  auto found = std::make_unique<find_s>();
  int64_t now = static_cast<int64_t>(std::time(nullptr));
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    WIN32_FIND_DATAA item;
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!ftp_listing::parse_line(line.c_str(), now, &item)) continue;
    if (all || xString::is_wild_match(item.cFileName, pattern.c_str()) == 0) found->items.push_back(item);
  }
  if (found->items.empty()) return NO_MORE_FILES;
  *data = found->items[0];
  found->next = 1;
  *find = found.release();
  return 0;
}

uint32_t ftp::find_next(find_s* find, WIN32_FIND_DATAA* data) {
  if (!find) return 6;
  if (find->next >= find->items.size()) return NO_MORE_FILES;
  *data = find->items[find->next++];
  return 0;
}

void ftp::close_find(find_s** find) {
  delete *find;
  *find = nullptr;
}

// ---- Remote folders ----

int ftp::create_directory(const char* path) {
  if (!usable(path)) return ERROR_PARAMETER;
  if (!hConnection) return ERROR_FILE | 6;
  uint32_t error = hConnection->commands({"MKD " + remote(with_delimiter(path).c_str())});
  if (error) {
    soft(error);
    return ERROR_FILE | static_cast<int>(error);
  }
  return 0;
}

int ftp::delete_directory(const char* path) {
  if (!usable(path)) return ERROR_PARAMETER;
  if (!hConnection) return soft(6);
  uint32_t error = hConnection->commands({"RMD " + remote(path)});
  return error ? soft(error) : 0;
}

int ftp::check_for_valid_path(const char* path) {
  if (!usable(path)) return ERROR_PARAMETER;
  std::string pattern = with_delimiter(path) + "*.*";
  find_s* find = nullptr;
  WIN32_FIND_DATAA data;
  uint32_t error = find_first(pattern.c_str(), &find, &data);
  close_find(&find);
  return error == 0 || error == NO_MORE_FILES ? 0 : soft(error);
}

// Checks each prefix that ends before the second and later delimiters, then
// the whole path, creating the ones the server does not have.
int ftp::create_directory_path(const char* path) {
  if (!usable(path)) return ERROR_PARAMETER;
  if (check_for_valid_path(path) == 0) return 0;
  std::string whole(path);
  size_t from = whole.find_first_of("\\/");
  while (true) {
    size_t cut = from == std::string::npos ? std::string::npos : whole.find_first_of("\\/", from + 1);
    std::string prefix = remote(whole.substr(0, cut).c_str());
    from = cut;
    if (!prefix.empty() && check_for_valid_path(prefix.c_str()) != 0) {
      create_directory(prefix.c_str());
      int again = check_for_valid_path(prefix.c_str());
      if (again != 0) return again;
    }
    if (cut == std::string::npos || cut + 1 >= whole.size()) return 0;
  }
}

// ---- Name-by-name listing ----

int ftp::get_first_filename(const char* pattern, char* name) {
  if (!pattern || !name) return ERROR_PARAMETER;
  close_find(&hFind);
  name[0] = 0;
  uint32_t error = find_first(pattern, &hFind, &find_data);
  if (error == NO_MORE_FILES) return 0;
  if (error) {
    std::memset(&find_data, 0, sizeof find_data);
    return soft(error);
  }
  std::strcpy(name, find_data.cFileName);
  return 0;
}

int ftp::get_next_filename(char* name) {
  if (!name) return ERROR_PARAMETER;
  name[0] = 0;
  if (!hFind) return 0;
  uint32_t error = find_next(hFind, &find_data);
  if (error) {
    std::memset(&find_data, 0, sizeof find_data);
    close_find(&hFind);
    return soft(error);
  }
  std::strcpy(name, find_data.cFileName);
  return 0;
}

// ---- The remote folder as a folder listing ----

int ftp::append_to_list(const char* path, int attribute_mask, uint32_t flags, uint32_t item_type) {
  if (!usable(path)) return ERROR_PARAMETER;
  int created = allocate_list();
  if (created < 0) return created;
  load_flags = flags;
  char prefix[REMOTE_PATH_SIZE] = {};
  char pattern[REMOTE_PATH_SIZE] = {};
  file::get_path(path, prefix, sizeof prefix);
  file::get_filename(path, pattern, sizeof pattern);
  if (base_path[0] == 0) {
    copy_bounded(base_path, prefix, sizeof base_path);
    prefix[0] = 0;
  } else if (file::make_path_relative(base_path, prefix) < 0) {
    prefix[0] = 0;
  }
  find_s* find = nullptr;
  WIN32_FIND_DATAA item;
  uint32_t error = find_first(path, &find, &item);
  if (error) return soft(error);
  int result = 0;
  do {
    if ((item.dwFileAttributes & static_cast<uint32_t>(attribute_mask)) == 0) continue;
    bool is_dir = (item.dwFileAttributes & 0x10u) != 0;
    if (is_dir && (flags & FOLDER_LOAD_RECURSE) && item.cFileName[0] != '.') {
      std::string inner = std::string(base_path) + prefix + item.cFileName + "\\" + pattern;
      int nested = append_to_list(inner.c_str(), attribute_mask, flags, item_type);
      if (IsSevere(nested)) {
        result = nested;
        break;
      }
    }
    std::string name = std::string(prefix) + item.cFileName;
    if (is_dir && (flags & FOLDER_LOAD_FOLDER_TO_BRACKETS)) name = "[" + name + "]";
    int added = add_found_entry(name.c_str(), item, item_type);
    if (added < 0) {
      result = added;
      break;
    }
  } while (find_next(find, &item) == 0);
  close_find(&find);
  normalize_pointers();
  return result;
}

// ---- Files ----

int ftp::delete_file(const char* path) {
  if (!usable(path)) return ERROR_PARAMETER;
  if (!hConnection) return soft(6);
  uint32_t error = hConnection->commands({"DELE " + remote(path)});
  return error ? soft(error) : 0;
}

int ftp::rename_file(const char* path, const char* new_path) {
  if (!usable(path) || !usable(new_path)) return ERROR_PARAMETER;
  if (!hConnection) return soft(6);
  uint32_t error = hConnection->commands({"RNFR " + remote(path), "RNTO " + remote(new_path)});
  return error ? soft(error) : 0;
}

int ftp::get_file(const char* path, const char* local) {
  if (!usable(path) || !local || !local[0]) return ERROR_PARAMETER;
  if (!hConnection) return soft(6);
  uint32_t error = hConnection->get(remote(path), local);
  return error ? soft(error) : 0;
}

int ftp::put_file(const char* local, const char* path) {
  if (!usable(path) || !local || !local[0]) return ERROR_PARAMETER;
  if (!hConnection) return soft(6);
  uint32_t error = hConnection->put(local, remote(path));
  return error ? soft(error) : 0;
}

int ftp::get_file_size(const char* path, uint64_t* size) {
  if (!usable(path) || !size) return ERROR_PARAMETER;
  find_s* find = nullptr;
  WIN32_FIND_DATAA data;
  uint32_t error = find_first(path, &find, &data);
  close_find(&find);
  if (error) return soft(error);
  *size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return 0;
}
