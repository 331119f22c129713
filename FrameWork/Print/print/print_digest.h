// `print_digest`: a small file beside a document with a table of 16-byte
// records about its pages, valid for the application configuration that
// wrote it (its settings file name), one version and one kind.
#pragma once
#include <cstdint>
#include <string>

class mapped_data;

// print_digest::flags
constexpr uint32_t PD_NONE_READ = 0x1;      // no usable digest was read
constexpr uint32_t PD_OTHER_KIND = 0x2;     // a digest of a kind other than 1 was read
constexpr uint32_t PD_KIND_ONE = 0x4;       // a digest of kind 1 was read
constexpr uint32_t PD_FOREIGN = 0x8;        // the digest belongs to another configuration

constexpr int PD_HEADER_SIZE = 139;
constexpr int PD_IDENTITY_SIZE = 128;
constexpr int PD_VERSION_AT = 128, PD_VERSION_SIZE = 6;
constexpr int PD_KIND_AT = 134;
constexpr int PD_COUNT_AT = 135;
constexpr int PD_RECORD_SIZE = 16;
constexpr const char* PD_VERSION = "1.0a";

class print_digest {
 public:
  print_digest() = default;
  ~print_digest();
  print_digest(const print_digest&) = delete;
  print_digest& operator=(const print_digest&) = delete;

  int load();
  int create();
  int cleanup();

  // The digest's file name for a document's file name.
  static std::string digest_name(const char* document_name);

  mapped_data* document = nullptr;
  uint32_t flags = 0;
  void* write_memory = nullptr;
  uint8_t* write_records = nullptr;
  uint32_t write_count = 0;
  uint32_t write_capacity = 0;
  uint8_t write_header[PD_HEADER_SIZE] = {};
  void* read_memory = nullptr;
  uint8_t* read_records = nullptr;
  uint32_t read_count = 0;
  uint32_t read_capacity = 0;
  uint8_t read_header[PD_HEADER_SIZE] = {};
};
