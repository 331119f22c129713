// ftp: the FTP client. A folder listing whose entries come from a remote
// folder, with remote folder, file and transfer operations on one connection.
#pragma once
#include <cstdint>

#include "FrameWork/Support/files/folder_list.h"

namespace platform {
class ftp_transport;
}

// One file of an upload list.
struct ftp_copy_s {
  char local_path[4096];
  char remote_path[4096];
  int32_t result;  // 1 when sent, else ERROR_SOFT | the Windows error
  uint64_t size;   // local size before, remote size after the upload
  FILETIME remote_time;
  uint32_t caller_tag;
};

// Option bits of upload_file_list.
constexpr uint32_t FTP_PROGRESS_COUNT_MESSAGE = 0x00010000;
constexpr uint32_t FTP_PROGRESS_COUNT_SUBMESSAGE = 0x00020000;
constexpr uint32_t FTP_PROGRESS_NAME_MESSAGE = 0x00040000;
constexpr uint32_t FTP_PROGRESS_NAME_SUBMESSAGE = 0x00080000;

class ftp : public folder {
 public:
  ftp();
  ~ftp() override;

  int connect(const char* server, const char* user, const char* password, int port, int passive);
  int disconnect();

  int create_directory(const char* path);
  int create_directory_path(const char* path);
  int delete_directory(const char* path);
  int check_for_valid_path(const char* path);

  int get_first_filename(const char* pattern, char* name);
  int get_next_filename(char* name);
  int append_to_list(const char* path, int attribute_mask, uint32_t flags, uint32_t item_type) override;

  int delete_file(const char* remote);
  int get_file(const char* remote, const char* local);
  int put_file(const char* local, const char* remote);
  int rename_file(const char* remote, const char* new_remote);
  int get_file_size(const char* remote, uint64_t* size);

  int upload_file_list(ftp_copy_s* list, int count, unsigned long options);
  int upload_update_file_data(ftp_copy_s* list, int first, int end);

  struct find_s;  // an open listing: its items and the next to hand out

  uint32_t object_size = sizeof(ftp);
  platform::ftp_transport* hConnection = nullptr;
  char server_name[128] = {};
  uint16_t port = 0;
  find_s* hFind = nullptr;
  WIN32_FIND_DATAA find_data = {};

 private:
  // FtpFindFirstFileA: the first item of the listing for a path with a
  // name pattern; 0, or the Windows error (18 when nothing matches).
  uint32_t find_first(const char* path, find_s** find, WIN32_FIND_DATAA* data);
  uint32_t find_next(find_s* find, WIN32_FIND_DATAA* data);
  void close_find(find_s** find);
  int soft(uint32_t error);
  int upload_one(ftp_copy_s* item, int position, int count, unsigned long options, uint64_t total, uint64_t* done);
};

namespace ftp_listing {

// Reads one line of a LIST reply, Unix ("drwxr-xr-x 2 o g 4096 Dec 17 02:32
// name") or DOS ("12-17-26  02:32AM <DIR> name") style; now is the Unix time
// that places a year-less date. false for lines that name no item.
bool parse_line(const char* line, int64_t now, WIN32_FIND_DATAA* data);

// The size text of the upload progress: "512 bytes", "1,024kb", "3mb".
void size_text(uint64_t size, char* out);

}  // namespace ftp_listing
