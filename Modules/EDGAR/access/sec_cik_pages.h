// What the CIK checks and the company database's reader share: small text
// steps, the cells of the database's pages and the page request.
#pragma once
#include <cstddef>
#include <string>

class http;
class progress;
class xStringPool;

namespace cikl_page {

void cikl_copy(char* out, size_t size, const std::string& text);
// The position of `needle` in `text` from `from` without regard to case.
size_t cikl_find_nocase(const std::string& text, const char* needle, size_t from = 0);
// Entities decoded.
std::string cikl_decode(const std::string& text);
// Text of markup without its tags.
std::string cikl_strip_tags(const std::string& text);

// One td element: its class attribute and its inner markup; the scan goes
// on after its end tag (nested cells stay inside).
struct cikl_cell {
  std::string cls;
  std::string inner;
  bool has_class = false;
};
// The next td at or after `at`; false when there is none. `at` moves past
// the cell.
bool cikl_next_cell(const std::string& page, size_t& at, cikl_cell* cell);
bool cikl_class_is(const cikl_cell& cell, const char* name);
std::string cikl_cell_text(const cikl_cell& cell, size_t limit);

// GET of a path and query on an HTTPS host ("host[:port]"); 0 with the
// body, else the HTTP layer's code (the status stays on the connection).
int cikl_get_page(http& conn, const char* host, const char* path, const char* query, xStringPool* pool,
                  ::progress* window);
std::string cikl_pool_text(xStringPool& pool);

}  // namespace cikl_page
