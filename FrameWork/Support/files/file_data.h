// The record of one file-type detection: the detected code, the file it came
// from and what was learnt about it. Callers own it; detection fills it.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

struct file_data_s {
  HANDLE f_handle;  // the open file being examined; -1 when there is none
  char* f_name;     // used for extension hints
  char string_area[1024];  // backing store of the meta strings below
  uint32_t f_type;    // the detected code; 0 until a test sets it
  uint32_t ext_type;  // the code of the file name's extension
  char type_desc[128];
  uint8_t v_group;
  uint8_t v_major;
  uint8_t v_minor;
  uint8_t encoding;  // 0 none found, 1 UTF-16, 2 UTF-16 big-endian, 4 UTF-8
  uint64_t f_size;
  FILETIME f_create;
  FILETIME f_modify;
  // Meta strings; each points into string_area, at an empty text when unset.
  char* author;
  char* comments;
  char* description;
  char* keywords;
  char* options;
  char* subject;
  char* title;
  uint32_t colors;
  uint32_t width;
  uint32_t height;
  uint32_t transparent;
};
