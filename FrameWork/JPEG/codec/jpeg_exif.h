// The EXIF reader of the JPEG codec: the description, camera and software
// texts and the orientation code from the first image directory of one
// APP1 marker's data.
#pragma once
#include <cstddef>
#include <cstdint>

// What the codec keeps of a file's EXIF data; zeroed before each reading.
struct exif_record_s {
  char description[256];
  char make[256];
  char model[256];
  uint16_t orientation;  // EXIF orientation, 0 when absent
  char software[256];
};

namespace jpeg_exif {

// Fills `record` (which the caller zeroes) from an APP1 marker's data.
// 0 when the directory was read to its end; ERROR_SYNTAX when a check
// failed, with what was read before it kept. Nothing outside `data` is read.
int read(const uint8_t* data, size_t length, exif_record_s* record);

}  // namespace jpeg_exif
