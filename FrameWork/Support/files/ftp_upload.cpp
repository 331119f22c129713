// Uploading a list of files: grouped by remote folder, each folder made
// before its first file, with progress and log, and each group's sizes and
// times read back from the server afterwards.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/ftp_transport.h"

namespace {

constexpr size_t PATH_TEXT = 4096;

std::string remote_folder(const char* remote_path) {
  char folder_part[PATH_TEXT] = {};
  file::get_path(remote_path, folder_part, sizeof folder_part);
  return folder_part;
}

bool same_folder(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

void fill_size(ftp_copy_s* item) {
  if (item->size != 0) return;
  uint64_t size = 0;
  if (file::get_size(item->local_path, &size) >= 0) item->size = size;
}

// The local file's name, cut to its first 60 characters and "..." from 64 on.
std::string shown_name(const char* local_path) {
  char name[PATH_TEXT] = {};
  file::get_filename(local_path, name, sizeof name);
  std::string out(name);
  if (out.size() >= 64) out = out.substr(0, 60) + "...";
  return out;
}

// A file without a folder part goes to the folder the log-in starts in, which exists.
int make_folder(ftp* client, const std::string& folder_part) {
  return folder_part.empty() ? 0 : client->create_directory_path(folder_part.c_str());
}

}  // namespace

// Step 3b: the messages and percentage of one file; a cancel is returned.
int ftp::upload_one(ftp_copy_s* item, int position, int count, unsigned long options, uint64_t total,
                    uint64_t* done) {
  if (!progress) return 0;
  if (options & FTP_PROGRESS_COUNT_MESSAGE) progress_seam::set_message(progress, "File: %d of %d", position, count);
  if (options & FTP_PROGRESS_COUNT_SUBMESSAGE) progress_seam::set_submessage(progress, "File: %d of %d", position, count);
  fill_size(item);
  char size[64];
  ftp_listing::size_text(item->size, size);
  std::string name = shown_name(item->local_path);
  if (options & FTP_PROGRESS_NAME_MESSAGE) progress_seam::set_message(progress, "Name: %s (%s)", name.c_str(), size);
  if (options & FTP_PROGRESS_NAME_SUBMESSAGE) progress_seam::set_submessage(progress, "Name: %s (%s)", name.c_str(), size);
  if (total) {
    uint64_t percent = *done * 100 / total;
    int answer = progress_seam::update(progress, percent ? static_cast<int>(percent) : 1);
    if (answer < 0) return answer;
  }
  *done += item->size;
  return 0;
}

int ftp::upload_file_list(ftp_copy_s* list, int count, unsigned long options) {
  if (!list || count <= 0) return ERROR_PARAMETER;
  uint64_t total = 0, done = 0;
  if (progress) {
    for (int i = 0; i < count; ++i) {
      fill_size(&list[i]);
      total += list[i].size;
    }
  }
  std::string current = remote_folder(list[0].remote_path);
  int made = make_folder(this, current);
  if (made < 0) return made;
  int group = 0;
  for (int i = 0; i < count; ++i) {
    ftp_copy_s* item = &list[i];
    std::string folder_part = remote_folder(item->remote_path);
    if (!same_folder(folder_part, current)) {
      int read_back = upload_update_file_data(list, group, i);
      if (IsSevere(read_back)) return read_back;
      current = folder_part;
      made = make_folder(this, current);
      if (made < 0) return made;
      group = i;
    }
    int shown = upload_one(item, i + 1, count, options, total, &done);
    if (shown < 0) return shown;
    int sent = put_file(item->local_path, item->remote_path);
    item->result = sent < 0 ? sent : 1;
    if (log) {
      char name[PATH_TEXT] = {};
      file::get_filename(item->local_path, name, sizeof name);
      log_entry_s entry{};
      entry.type = sent < 0 ? LOG_ERROR : LOG_INFO;
      if (sent < 0) log->add_message(&entry, "Error %08X uploading %s", static_cast<unsigned>(sent), name);
      else log->add_message(&entry, "Uploaded %s", name);
    }
  }
  int read_back = upload_update_file_data(list, group, count);
  return IsSevere(read_back) ? read_back : 0;
}

int ftp::upload_update_file_data(ftp_copy_s* list, int first, int end) {
  if (!list || first < 0 || end < first) return ERROR_PARAMETER;
  if (first == end) return 0;
  std::string pattern = remote_folder(list[first].remote_path) + "*.*";
  reset_list();
  int listed = append_to_list(pattern.c_str(), -1, 0, 0);
  if (listed < 0) return listed;
  for (int i = first; i < end; ++i) {
    char name[PATH_TEXT] = {};
    file::get_filename(list[i].remote_path, name, sizeof name);
    int at = find_filename_exact(name, 0);
    if (at < 0) continue;
    const folder_file_s* found = entry(at);
    list[i].size = (static_cast<uint64_t>(found->size_high) << 32) | found->size_low;
    list[i].remote_time = found->modified_time;
  }
  return 0;
}
