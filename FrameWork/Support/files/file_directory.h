// Folders and volumes of the file library: making folders one level or a
// whole path at a time, removing an empty one, and the questions about the
// volume that holds a path (serial number, label, space, kind, the network
// share behind it). Mounted volumes stand for drives here.
#pragma once
#include <cstdint>

namespace file {

// 0 also when the folder exists already; else ERROR_FILE | ERROR_CT_WINDOWS
// with the Windows error.
int create_directory(const char* path);
// Makes every missing folder of the path, from the shortest.
int create_directory_path(const char* path);
int delete_directory(const char* path);

int get_volume_serial_number(const char* path, uint32_t* serial);
// "%04X-%04X": the serial's high and low halves.
int get_volume_serial_number(const char* path, char* text);
// `label` holds 4096 bytes.
int get_volume_label(const char* path, char* label);
int get_disk_free_space(const char* path, uint64_t* bytes);
int get_disk_size(const char* path, uint64_t* bytes);
// The drive type (2 to 6), or ERROR_EOD ORed with 0 or 1.
int get_disk_type(const char* path);

// The network name of a path on a mounted share ("//server/share/rest"),
// the share alone, or "share on 'server'"; ERROR_WINDOWS_API with 2250
// (not connected) for a path that is not on a share. Outputs hold 4096 bytes.
int path_to_unc(const char* local_path, char* unc_path);
int get_unc_label(const char* local_path, char* label);
int get_unc_label_only(const char* local_path, char* share);

}  // namespace file
