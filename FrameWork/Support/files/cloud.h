// The cloud file connector: connections to file servlets on web servers, the
// servlet's request protocol, cloud paths, the table of open cloud handles and
// the file operations that work on local copies of cloud files.
#pragma once
#include <cstdint>
#include <cstdio>

#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/file_system.h"
#include "Platform/win_types.h"

class xStringPool;

// One connection; whole records are copied to and from other libraries.
struct cloud_port_s {
  int32_t cloud_type_code;
  char cloud_name[33];
  char scheme[33];
  char display_name[32];
  char description[256];
  char server_domain[128];
  char servlet_path[256];
  int32_t use_secure_link;
  int32_t port_override;
  char user_key[64];
  char user_id[64];
  char user_pw[64];
  char owner[32];
  int32_t status;
  char session[128];
  int32_t open_file_count;
  int32_t open_handle_count;
  uint32_t opened_at;
  uint32_t upload_duration;
  uint32_t download_duration;
  uint64_t upload_bytes;
  uint64_t download_bytes;
  int32_t caller_word_a;
  int32_t caller_word_b;
  char caller_string_a[512];
  char caller_string_b[512];
};

// One servlet request.
struct cp_request_s {
  int32_t request;
  int32_t post;
  uint32_t connection;
  const char* p1;
  const char* p2;
  const char* p3;
  const char* p4;
  HANDLE upload_handle;
  FILE* upload_stream;
  xStringPool* reply_pool;
  HANDLE reply_file;
};

// The result record of one reply.
struct cp_response_s {
  int32_t result;
  char tag[16];
  int32_t has_length;
  uint32_t length;
  char value[128];
  char data[1024];
  char extra[12];
  uint32_t received;
};

// One listing record of a cloud folder.
struct cp_listing_record_s {
  char name[261];
  uint32_t attributes;
  FILETIME created, accessed, modified;
  uint32_t size;
};

// One open cloud listing, file or stream standing on a local temporary file.
struct cp_handle_entry_s {
  int32_t kind;  // 0 new, 1 listing, 2 file, 3 stream
  HANDLE handle;
  FILE* stream;
  char local_name[4096];
  char cloud_path[4096];
  uint32_t size;
  FILETIME created;
  FILETIME modified;
  int32_t dirty_count;
  cp_listing_record_s* listing;
  int32_t mode;
  int32_t listing_count;
  int32_t connection;
};

// Information about one cloud file.
struct vfc_file_info_s {
  char name[4096];
  uint32_t size;
  uint32_t attributes;
  FILETIME created, accessed, modified;
  char lock_user[128];
  FILETIME lock_time, lock_heartbeat;
};

namespace file_cloud {

constexpr int MAX_CONNECTIONS = 8;
constexpr int REQUEST_LOGIN = 1;
constexpr int SERVLET_SESSION_TIMED_OUT = 20204;
constexpr int SERVLET_SESSION_INVALID = 20205;
// A handle, stream or index that the table of open cloud files does not hold.
constexpr int NOT_IN_TABLE = result_code(0x85000006u);

// ---- Connections and settings ----
int add_server(const char* name);
int find_server(const char* name, const char* scheme);
int connection_set_defaults(cloud_port_s* port);
int connection_add(const cloud_port_s* port);
int connection_add_from_parameters(const char* params, const char* owner);
int connection_set_parameters(int n, const char* params);
int connection_add_from_ini_string(const char* text, const char* level);
int connection_add_application(const char* name);
int connection_add_from_list(const char* list, const char* owner);
int load_browse_options();
int get_browse_mode();
int using_vfc_browser();
int connection_get_count();
int connection_get_data(int n, cloud_port_s* port);
int connection_get_data(int* position, cloud_port_s* port);
int connection_get_path(int n, char* out);
int connection_test(int n);
int connection_test(const char* name, const char* scheme);
int connection_release(int n);
int connection_release(const char* name, const char* scheme);
// The deployment's access code sent with portal requests, and the key of the
// password encoding; settings with built-in defaults.
const char* get_portal_access_code();
int set_portal_access_code(const char* code);
// The live slot n (null outside 0 to 7); use it under connection_lock().
cloud_port_s* connection_slot(int n);
mutex* connection_lock();

// ---- Servlet protocol ----
int server_open_connection(int n);
int server_request(cp_request_s* request, cp_response_s* response, int retry);
int server_request_get(cp_request_s* request, cp_response_s* response);
int server_request_post(cp_request_s* request, cp_response_s* response);
int server_translate_response(xStringPool* pool, cp_response_s* response);
int server_translate_response(const char* record, cp_response_s* response);
int server_check_in(int n);
int server_check_in(const char* path);

// ---- Paths, handles, listings ----
int is_cloud_file(const char* path);
// A whole file written at once: a cloud name through its cloud stream, a
// local one through the save routine (the old file kept on any failure);
// 0, ERROR_PARAMETER without a name, or the Windows error as a result code.
int save_whole_file(const char* name, const void* data, size_t size);
int get_scheme(const char* path, char* scheme, char* name);
int get_target_data(const char* path, char* target, int* n);
int reset_windows_last_error();
int set_windows_last_error(uint32_t code);
HANDLE handle_new(int* index, int* result);
int handle_close(HANDLE handle);
int handle_close(FILE* stream);
int handle_close(int index);
int handle_find(HANDLE handle);
int handle_find(FILE* stream);
cp_handle_entry_s* handle_get_entry(HANDLE handle);
cp_handle_entry_s* handle_get_entry_at(int index);
mutex* handle_lock();
// Names, schemes and keys compare without regard to ASCII case.
bool same_name(const char* a, const char* b);
// 1 when a file name part is acceptable to the servlet.
int is_valid_name(const char* name);

// ---- File operations ----
int get_info(const char* path, vfc_file_info_s* info);
int get_file_attributes(const char* path, uint32_t* attributes);
int get_create_time(const char* path, FILETIME* time);
int get_corrected_filename(const char* path, char* corrected);
int get_size(const char* path, uint64_t* size);
int does_file_exist(const char* path);
int file_update(HANDLE handle);
int get_create_time(HANDLE handle, FILETIME* time);
int get_modified_time(HANDLE handle, FILETIME* time);

}  // namespace file_cloud
