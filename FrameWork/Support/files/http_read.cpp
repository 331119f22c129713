// Reading a reply's body: into a buffer, a string pool, a memory block or a
// file, and the fetches that get a whole URL in one call.
#include <cstring>
#include <memory>
#include <vector>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/http_transport.h"

namespace {

constexpr int FETCH_CHUNK = 16384;
constexpr int READ_CHUNK = 4096;

int read_failure(uint32_t code) { return ERROR_FILE | ERROR_CT_WINDOWS | static_cast<int>(code); }

}  // namespace

int http::read(void* buffer, int* count) {
  if (!count) return ERROR_PARAMETER;
  int wanted = *count;
  *count = 0;
  if (!buffer || wanted <= 0) return ERROR_PARAMETER;
  if (!hRequest) return read_failure(6);
  size_t done = 0;
  uint32_t code = hRequest->read(buffer, static_cast<size_t>(wanted), &done);
  if (code) return read_failure(code);
  *count = static_cast<int>(done);
  return done ? 0 : ERROR_EOD;
}

int http::read(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  pool->reset();
  char chunk[READ_CHUNK];
  for (;;) {
    int count = READ_CHUNK;
    int result = read(chunk, &count);
    if (result == ERROR_EOD) return 0;
    if (result < 0) return result;
    result = pool->append_string(chunk, count);
    if (result < 0) return result;
  }
}

int http::read(mem_acd_s* block) {
  if (!block) return ERROR_PARAMETER;
  if (!mem::is_allocated(block)) {
    int result = mem::alloc(block, 1, "HTTP", "Read", READ_CHUNK, 0);
    if (result < 0) return result;
  }
  block->used = 0;
  for (;;) {
    if (block->used >= block->allocated) {
      int result = mem::realloc(block, block->allocated * 2);
      if (result < 0) return result;
    }
    int count = block->allocated - block->used;
    int result = read(static_cast<char*>(block->pointer) + block->used, &count);
    if (result == ERROR_EOD) return 0;
    if (result < 0) return result;
    block->used += count;
  }
}

int http::read(HANDLE file) {
  int result = file::set_end_of_file(file, 0);
  if (result < 0) return result;
  char chunk[READ_CHUNK];
  for (;;) {
    int count = READ_CHUNK;
    result = read(chunk, &count);
    if (result == ERROR_EOD) return 0;
    if (result < 0) return result;
    result = file::write(file, chunk, count);
    if (result < 0) return result;
  }
}

// The body of the current reply appended to a pool or written to a file.
int http::fetch_body(xStringPool* pool, HANDLE file, char* error_text) {
  std::vector<char> chunk(FETCH_CHUNK);
  for (;;) {
    int count = FETCH_CHUNK;
    int result = read(chunk.data(), &count);
    if (result == ERROR_EOD) return status;
    if (result < 0) {
      if (error_text) internet::translate_internet_error(result, error_text);
      return result;
    }
    result = pool ? pool->append_string(chunk.data(), count) : file::write(file, chunk.data(), count);
    // Severe store failures end the fetch with their code; softer ones end it
    // quietly.
    if (result < 0) {
      if (IsSevere(result)) {
        if (error_text) internet::translate_internet_error(result, error_text);
        return result;
      }
      return status;
    }
  }
}

int http::get_to_pool(const char* object_name, const char* query, xStringPool* pool, char* error_text) {
  if (error_text) error_text[0] = 0;
  if (!pool) return ERROR_PARAMETER;
  int result = get(object_name, query, nullptr);
  if (result < 0) {
    if (error_text) internet::translate_internet_error(result, error_text);
    return result;
  }
  return fetch_body(pool, nullptr, error_text);
}

int http::get_to_file(const char* object_name, const char* query, HANDLE file, char* error_text) {
  if (error_text) error_text[0] = 0;
  int result = get(object_name, query, nullptr);
  if (result < 0) {
    if (error_text) internet::translate_internet_error(result, error_text);
    return result;
  }
  return fetch_body(nullptr, file, error_text);
}

// The one-call fetch behind the pool and file forms: connect, GET the
// record's path and query, read the body unless mode 1 asks for the status.
int http::quick_get(const uri_components_s* components, xStringPool* pool, HANDLE file, char* error_text, int mode) {
  if (error_text) error_text[0] = 0;
  if (!components) return ERROR_PARAMETER;
  int result = connect(components, error_text);
  if (result < 0) return result;
  const char* query = components->query[0] ? components->query : nullptr;
  result = get(components->path, query, nullptr);
  if (result < 0) {
    if (error_text) internet::translate_internet_error(result, error_text);
  } else if (mode == 1) {
    if ((status < 200 || status > 299) && error_text) translate_status_code(status, error_text);
    result = status;
  } else {
    result = fetch_body(pool, file, error_text);
  }
  disconnect();
  return result;
}

int http::quick_get_pool(const uri_components_s* components, xStringPool* pool, char* error_text, int mode) {
  if (!pool) return ERROR_PARAMETER;
  return quick_get(components, pool, nullptr, error_text, mode);
}

int http::quick_get_file(const uri_components_s* components, HANDLE file, char* error_text, int mode) {
  return quick_get(components, nullptr, file, error_text, mode);
}

int http::quick_get_pool(const char* url, xStringPool* pool, char* error_text, int mode) {
  if (error_text) error_text[0] = 0;
  auto components = std::make_unique<uri_components_s>();
  int result = file::get_uri_components(url, components.get());
  if (result < 0) return result;
  return quick_get_pool(components.get(), pool, error_text, mode);
}

int http::quick_get_file(const char* url, HANDLE file, char* error_text, int mode) {
  if (error_text) error_text[0] = 0;
  auto components = std::make_unique<uri_components_s>();
  int result = file::get_uri_components(url, components.get());
  if (result < 0) return result;
  return quick_get_file(components.get(), file, error_text, mode);
}

int http::simple_get_file(const char* url, xStringPool* pool, int no_cache) {
  auto components = std::make_unique<uri_components_s>();
  int result = file::get_uri_components(url, components.get());
  if (result < 0) return result;
  http client;
  client.no_cache = no_cache;
  return client.quick_get_pool(components.get(), pool, nullptr, 0);
}

int http::simple_get_file(const char* url, HANDLE file, char* error_text, int mode, int no_cache) {
  if (error_text) error_text[0] = 0;
  auto components = std::make_unique<uri_components_s>();
  int result = file::get_uri_components(url, components.get());
  if (result < 0) return result;
  return simple_get_file(components.get(), file, error_text, mode, no_cache);
}

int http::simple_get_file(const uri_components_s* components, HANDLE file, char* error_text, int mode,
                          int no_cache) {
  http client;
  client.no_cache = no_cache;
  return client.quick_get_file(components, file, error_text, mode);
}
