// Navigation links, bookmarks, tables of contents and cross references:
// the pass over one document's anchors, titles and fields; the bookmark
// array's records and forms; tables of contents from the library's
// templates; cross references, titles and the sorted index.
#include "FrameWork/SGML/structure/html_linking.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Support/strings/xstring_word.h"

using namespace tmap;

namespace {

// The pool's form flag: its records hold pointers, not offsets.
constexpr uint32_t POOL_BOOKMARK_POINTERS = 0x40000000u;
// The byte size of the text buffers in these methods, terminator included, so a link's text keeps
// at most 4095 bytes.
constexpr int TEXT_SIZE = 4096;

// Tries the word at each position of the text. An empty text gives false even for an empty word.
bool contains_no_case(const char* text, const char* word) {
  for (; *text; ++text)
    if (sgml_ascii::starts_no_case(text, word)) return true;
  return false;
}

// A failed read and an empty attribute both come back as "", so callers can't tell a missing
// attribute from an empty one.
std::string parameter(sgml_element& element, uint32_t token) {
  char text[TEXT_SIZE] = {};
  if (element.get_parameter(token, text, sizeof text) < 0) return {};
  return text;
}

// The search goes on behind the inserted value, so a value that contains the name itself is not
// expanded again and the loop ends.
void replace_all(std::string* text, const std::string& name, const std::string& value) {
  for (size_t at = text->find(name); at != std::string::npos; at = text->find(name, at + value.size()))
    text->replace(at, name.size(), value);
}

// The first word of a text, or "".
std::string first_word(const char* text) {
  std::string word;
  while (*text == ' ') ++text;
  while (*text && *text != ' ') word += *text++;
  return word;
}

}  // namespace

// ---- Set-up ----

int html_linking::set_sgml_access(sgml_access* bundle) {
  // The pointer is stored as given. Passing null brings back the state that update_relative_links
  // refuses with ERROR_CONDITION.
  access = bundle;
  return 0;
}

int html_linking::is_setup_ok() {
  if (access && access->is_setup()) return 1;
  mb::internal("html_linking::setup_check", 1, -1);
  return 0;
}

// ---- The array ----

int html_linking::is_pointer_form(xStringPool* pool) { return pool && (pool->pool_flags & POOL_BOOKMARK_POINTERS) ? 1 : 0; }

// Gives null and a count of 0 for a null pool or one without an index, so callers can loop on the
// count. The pointer leads into the pool's index: get it again after an append, which may have
// grown the index.
html_bookmark_s* html_linking::records(xStringPool* pool, int* count) {
  if (count) *count = 0;
  if (!pool || !pool->index_is_initialized()) return nullptr;
  return static_cast<html_bookmark_s*>(pool->index_get_pointer(count));
}

// A field of 0 means "no text". Any other value is a pointer or an offset into the pool, and the
// pool's form flag decides which.
const char* html_linking::record_text(xStringPool* pool, uint64_t field) {
  if (!pool || field == 0) return nullptr;
  if (is_pointer_form(pool)) return reinterpret_cast<const char*>(static_cast<uintptr_t>(field));
  return pool->get_string_pointer(static_cast<int>(field));
}

// Turns the text offsets into pointers in place; fields of 0 stay 0. The pointers lead into the
// pool's own strings, so add no strings while this form holds. An empty array gives ERROR_EOD and
// keeps its form, and a second call changes nothing.
int html_linking::normalize_bookmark_array(xStringPool* pool) {
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  if (!r || count == 0) return ERROR_EOD;
  if (is_pointer_form(pool)) return 0;
  for (int i = 0; i < count; ++i)
    for (uint64_t* f : {&r[i].fn_target, &r[i].uri, &r[i].title, &r[i].text})
      if (*f) *f = reinterpret_cast<uintptr_t>(pool->get_string_pointer(static_cast<int>(*f)));
  // The flag changes after all fields have changed, since record_text reads every field of the
  // array by this one flag.
  pool->pool_flags |= POOL_BOOKMARK_POINTERS;
  return 0;
}

// The way back from normalize_bookmark_array: each pointer less the address of the pool's first
// byte is its offset again. With the pool at 0x1000, a pointer 0x1010 becomes 16. Needed before
// more records are appended.
int html_linking::dereference_bookmark_array(xStringPool* pool) {
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  if (!r || count == 0) return ERROR_EOD;
  if (!is_pointer_form(pool)) return 0;
  const char* base = pool->get_string_pointer(0);
  for (int i = 0; i < count; ++i)
    for (uint64_t* f : {&r[i].fn_target, &r[i].uri, &r[i].title, &r[i].text})
      if (*f) *f = static_cast<uint64_t>(reinterpret_cast<const char*>(static_cast<uintptr_t>(*f)) - base);
  pool->pool_flags &= ~POOL_BOOKMARK_POINTERS;
  return 0;
}

// Adds one record and copies its texts into the pool. A null pool counts as success, so the pass
// can update links without collecting bookmarks; index then keeps the caller's value. The count
// goes up as the last step, so a failure on the way leaves the array as long as it was.
int html_linking::append_record(xStringPool* pool, uint32_t type, const html_rel_ctrl_s* request, int x, int y,
                                const char* uri, const char* title, const char* text, int* index) {
  if (!pool) return 0;
  // Room in the index is made sure of first, because the record is written directly behind the
  // last used one below.
  if (const int rc = pool->index_test_and_realloc(64); rc < 0) return rc;
  html_bookmark_s record{};
  record.type = type;
  record.file_no = static_cast<int32_t>(request->file_no);
  record.s_x = x;
  record.s_y = y;
  // An end of -1 marks a record without a region. The pass fills in an end for closed titles.
  record.e_x = record.e_y = -1;
  // Stores a text and gives its offset. Null and empty texts get 0, the value record_text takes as
  // "no text".
  auto store = [pool](const char* t, uint64_t* field) -> int {
    *field = 0;
    if (!t || !*t) return 0;
    int offset = 0;
    if (const int rc = pool->put_string(t, -1, &offset); rc < 0) return rc;
    *field = static_cast<uint64_t>(offset);
    return 0;
  };
  if (const int rc = store(request->file, &record.fn_target); rc < 0) return rc;
  if (const int rc = store(uri, &record.uri); rc < 0) return rc;
  if (const int rc = store(title, &record.title); rc < 0) return rc;
  if (const int rc = store(text, &record.text); rc < 0) return rc;
  int used = 0;
  // The index pointer is fetched here, after the room check and the stored strings, so that it is
  // current when the record is written.
  auto* r = static_cast<html_bookmark_s*>(pool->index_get_pointer(&used));
  r[used] = record;
  if (index) *index = used;
  return pool->index_set_last_position(used + 1);
}

// ---- Bookmark names ----

int html_linking::get_bookmark_type(const char* name) {
  // Goes by the prefix alone, in exact case, so "tc_intro" has a type too although
  // is_auto_bookmark refuses it.
  if (!name) return ERROR_SOFT;
  if (std::strncmp(name, "tc_", 3) == 0) return 0x20000;
  if (std::strncmp(name, "ix_", 3) == 0) return 0x30000;
  return ERROR_SOFT;
}

// A generated name starts with "tc_" or "ix_" and ends in "_a". In the shortest one, "tc_a", both
// share the underscore, which is why the length has to be over 3.
int html_linking::is_auto_bookmark(const char* name) {
  if (!name) return 0;
  const size_t length = std::strlen(name);
  if (length <= 3 || (std::strncmp(name, "tc_", 3) != 0 && std::strncmp(name, "ix_", 3) != 0)) return 0;
  return length >= 2 && name[length - 2] == '_' && name[length - 1] == 'a' ? 1 : 0;
}

// Reads a decimal number at *position and moves the position behind it. Without a digit there, the
// result is ERROR_EOD and both outputs keep their values.
int html_linking::get_bookmark_param(const char* name, int* position, int* value) {
  if (!name || !position || !value) return ERROR_PARAMETER;
  int at = *position, digits = 0;
  long long number = 0;
  // Fourteen digits fit a long long, so the sum can't overflow; a number above 0x7FFFFFFF is then
  // cut to that value. Further digits stay unread at the new position.
  while (name[at] >= '0' && name[at] <= '9' && digits < 14) {
    number = number * 10 + (name[at++] - '0');
    ++digits;
  }
  if (digits == 0) return ERROR_EOD;
  *value = static_cast<int>(number > 0x7FFFFFFF ? 0x7FFFFFFF : number);
  *position = at;
  return 0;
}

// Splits a generated name into its numbers, with -1 for one that is absent. "tc_02_0004_a" gives
// level 2 and sequence 4. "tc_0004_a" gives sequence 4 and no level, as no digit follows the
// second underscore. "tc_a" gives neither.
int html_linking::get_bookmark_params(const char* name, int* level, int* sequence) {
  if (level) *level = -1;
  if (sequence) *sequence = -1;
  if (!name || std::strlen(name) < 4 || name[3] < '0' || name[3] > '9') return 0;
  int at = 3, first = -1, second = -1;
  get_bookmark_param(name, &at, &first);
  if (name[at] == '_') {
    int next = at + 1;
    if (get_bookmark_param(name, &next, &second) == 0) {
      if (level) *level = first;
      if (sequence) *sequence = second;
      return 0;
    }
  }
  // A single number is the sequence, which matches what create_auto_tc_bookmark writes when it has
  // no level.
  if (sequence) *sequence = first;
  return 0;
}

// Builds the name that get_bookmark_params reads back; a negative number is left out. Level 1 and
// sequence 7 give "tc_01_0007_a". The widths are minimums, so large numbers print in full, and out
// needs up to 27 bytes.
int html_linking::create_auto_tc_bookmark(int level, int sequence, char* out) {
  if (!out) return ERROR_PARAMETER;
  if (level < 0 && sequence < 0)
    std::strcpy(out, "tc_a");
  else if (level < 0)
    std::sprintf(out, "tc_%04d_a", sequence);
  else if (sequence < 0)
    std::sprintf(out, "tc_%02d_a", level);
  else
    std::sprintf(out, "tc_%02d_%04d_a", level, sequence);
  return 0;
}

// The index form has no level: sequence 7 gives "ix_0007_a". The level of an index entry comes
// from the bars in its title.
int html_linking::create_auto_ix_bookmark(int sequence, char* out) {
  if (!out) return ERROR_PARAMETER;
  if (sequence < 0)
    std::strcpy(out, "ix_a");
  else
    std::sprintf(out, "ix_%04d_a", sequence);
  return 0;
}

// Rewrites older anchor forms in the current element to a plain "tc_a" or "ix_a" name, which the
// pass then numbers. Returns 1 if it changed the element. The document itself is not written here,
// so the caller has to put the tag back.
int html_linking::fix_legacy_stuff(char* name) {
  sgml_element& element = access->element;
  const std::string rel = parameter(element, HA_REL);
  const std::string id = parameter(element, HA_ID);
  // This form doesn't fill in name, so the pass reads HA_NAME from the element again if its own
  // copy is still empty.
  if (equal_no_case(rel.c_str(), "TOCREF")) {
    remove_parameter(&element.data, HA_REL);
    element.put_parameter(HA_NAME, "tc_a");
    remove_parameter(&element.data, HA_ID);
    return 1;
  }
  if (std::strncmp(id.c_str(), "TOC_", 4) == 0) {
    remove_parameter(&element.data, HA_REL);
    element.put_parameter(HA_NAME, "tc_a");
    remove_parameter(&element.data, HA_ID);
    if (name) std::strcpy(name, "tc_a");
    return 1;
  }
  // REL stays on the element here. With the ID gone, the rewritten tag doesn't match this test a
  // second time.
  if (equal_no_case(rel.c_str(), "BOOKMARK") && std::strncmp(id.c_str(), "BM", 2) == 0) {
    element.put_parameter(HA_NAME, "ix_a");
    remove_parameter(&element.data, HA_ID);
    if (name) std::strcpy(name, "ix_a");
    return 1;
  }
  return 0;
}

// Collects the text that follows the parser's position, with white space between words folded to
// one blank, and returns its length. It moves the parser and overwrites the item buffer and the
// current element, so the caller has to go back to its tag afterwards.
int html_linking::get_link_text(char* out, int size) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  sgml_parse& parse = access->parse;
  char* buffer = access->get_item_buffer();
  const int buffer_size = access->get_item_buffer_size();
  std::string text;
  bool pending = false;
  int rc = 0;
  while ((rc = parse.next_item(buffer, buffer_size)) == 0) {
    if (parse.item_type == SPI_TYPE_SPACE) {
      pending = true;
      continue;
    }
    if (parse.item_type == SPI_TYPE_TAG) {
      const uint32_t token = access->element.data.element;
      // A block or table tag ends the text, so that an unclosed anchor doesn't swallow the next
      // paragraph.
      if (sgml_code::is_block_element(token) || is_table_structure(token)) break;
      // An end tag before any text doesn't stop the walk. For an empty anchor in front of a
      // heading's words, the words behind the anchor become its text.
      if (token == closing(HT_A) && !text.empty()) break;
      continue;
    }
    // A blank is added when more text comes, so the result has none from white space at its start
    // or end.
    if (pending && !text.empty()) text += ' ';
    pending = false;
    text += buffer;
    if (static_cast<int>(text.size()) >= size - 1) break;
  }
  // The last piece is added whole and may go past the buffer; the cut leaves room for the
  // terminator.
  if (static_cast<int>(text.size()) >= size) text.resize(static_cast<size_t>(size - 1));
  std::strcpy(out, text.c_str());
  return static_cast<int>(text.size());
}

// ---- The pass ----

int html_linking::update_relative_links(html_rel_ctrl_s* request) {
  // The pass walks the whole document once. Fields, titles, named anchors and xref links become
  // records; generated names are renumbered and navigation links get their targets. A changed tag
  // is written back at once and the parser is set behind it, so positions recorded later already
  // count the change.
  if (!access) {
    mb::internal("html_linking::setup_check", 1, -1);
    return ERROR_CONDITION;
  }
  if (!request) return ERROR_PARAMETER;
  xStringPool* pool = request->bookmarks;
  if (pool) {
    // New records carry offsets, and one flag covers the whole array, so an array in pointer form
    // can't take them. dereference_bookmark_array has to run first.
    if (is_pointer_form(pool)) {
      mb::internal("html_linking::update_relative_links", 1, -1);
      return ERROR_CONDITION;
    }
    if (!pool->index_is_initialized())
      if (const int rc = pool->index_initialize(sizeof(html_bookmark_s), 64); rc < 0) return rc;
    // The filler takes offset 0 of an empty pool. Without it the first real text would get offset
    // 0 and read as "no text".
    if (pool->get_pool_size() == 0) pool->put_string("--", -1, static_cast<int*>(nullptr));
    // With a file name given, the file's own record comes before its other records.
    // find_bookmark_file_entry can then find a file that has no bookmarks at all.
    if (request->file && *request->file)
      if (const int rc = append_record(pool, HL_FILE << 16, request, 0, 0, nullptr, nullptr, nullptr, nullptr); rc < 0)
        return rc;
  }
  sgml_parse& parse = access->parse;
  sgml_element& element = access->element;
  mapped_data* document = parse.get_mapped_data();
  if (!document) return ERROR_CONDITION;
  if (const int rc = parse.set_data_range(0, 0, -1, -1); rc < 0) return rc;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  std::vector<char> link_text(TEXT_SIZE);
  int rc = 0;
  while ((rc = parse.next_item(buffer, size)) == 0) {
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = element.data.element;
    // The tag's region is kept now, because the title and anchor branches read further items,
    // which move the parser's positions.
    const int sx = parse.item_start_x, sy = parse.item_start_y, ex = parse.item_end_x, ey = parse.item_end_y;
    if (token == HT_COMMENT) {
      const char* field = std::strstr(buffer + 1, "Field:");
      if (!field) continue;
      const char* name = field + 6;
      while (*name == ' ') ++name;
      uint32_t kind = 0;
      if (contains_no_case(buffer, "Auto-TOC")) kind = HL_AUTO_TOC;
      else if (contains_no_case(buffer, "Auto-Index")) kind = HL_AUTO_INDEX;
      // A name that starts with '/' closes a field. It gets no record, so a field is listed once,
      // at its start.
      if (kind && *name != '/')
        if (const int a = append_record(pool, kind << 16, request, sx, sy, nullptr, nullptr, nullptr, nullptr); a < 0)
          return a;
      continue;
    }
    if (token == HT_TITLE) {
      // The title's text up to its end tag; without one the walk goes on.
      std::string title;
      int tx = -1, ty = -1, end_x = -1, end_y = -1;
      bool pending = false, closed = false;
      while (parse.next_item(buffer, size) == 0) {
        if (parse.item_type == SPI_TYPE_TAG) {
          if (element.data.element == closing(HT_TITLE)) {
            end_x = parse.item_start_x;
            end_y = parse.item_start_y;
            closed = true;
          }
          break;
        }
        if (parse.item_type == SPI_TYPE_SPACE) {
          // Space ahead of the first word is dropped; later space becomes a single blank.
          pending = !title.empty();
          continue;
        }
        // The region starts at the first word, not at the end of the tag.
        if (tx < 0) {
          tx = parse.item_start_x;
          ty = parse.item_start_y;
        }
        if (pending) title += ' ';
        pending = false;
        title += buffer;
        if (title.size() > static_cast<size_t>(TEXT_SIZE)) title.resize(TEXT_SIZE);
      }
      if (closed) {
        // An empty title gets a region of no length right before its end tag, so
        // update_document_title can still insert text there.
        if (tx < 0) {
          tx = end_x;
          ty = end_y;
        }
        int index = -1;
        if (const int a = append_record(pool, HL_TITLE << 16, request, tx, ty, nullptr, nullptr, title.c_str(), &index);
            a < 0)
          return a;
        if (pool && index >= 0) {
          // The array is fetched again, as the append may have moved it.
          html_bookmark_s* r = records(pool, nullptr);
          // The region ends where the end tag starts, so a new title replaces the old text and
          // leaves both tags.
          r[index].e_x = end_x;
          r[index].e_y = end_y;
        }
      } else {
        // Without an end tag the walk goes back behind the title's start tag, so the items read on
        // the way are handled as usual.
        parse.set_data_range(ex, ey, -1, -1);
      }
      continue;
    }
    if (token != HT_A) continue;
    element.normalize_to_css(0);
    bool changed = false;
    char name[TEXT_SIZE] = {};
    element.get_parameter(HA_NAME, name, sizeof name);
    if (fix_legacy_stuff(name)) changed = true;
    if (!name[0]) element.get_parameter(HA_NAME, name, sizeof name);
    if (name[0]) {
      // The text is needed before the name, since a contents level may come from its section
      // number.
      get_link_text(link_text.data(), TEXT_SIZE);
      // Back to the anchor: the tag is read again there.
      if (parse.get_tag_at_position(sx, sy, buffer, size) != 0 || element.data.element != HT_A) {
        mb::internal("html_linking::update_relative_links", 2, -1);
        return ERROR_CONDITION;
      }
      element.normalize_to_css(0);
      // The tag was read from the document again, where it still has its old form, so the rewrite
      // is repeated. Null keeps name as it is.
      if (changed) fix_legacy_stuff(nullptr);
      // The count of records is the index the new record will get. It becomes the sequence in the
      // name, which ties a generated name to its place in the array.
      int used = 0;
      if (pool) pool->index_get_pointer(&used);
      const std::string title = parameter(element, HA_TITLE);
      uint32_t kind = HL_BOOKMARK;
      int level = 0;
      if (is_auto_bookmark(name) && name[0] == 't') {
        kind = HL_TOC;
        int seq = -1;
        get_bookmark_params(name, &level, &seq);
        // A name such as "tc_a" carries no level. It is taken from the section number that starts
        // the link's text, or is 0 if there is none.
        if (level < 0) {
          int depth = 0;
          const std::string word = first_word(link_text.data());
          level = (!word.empty() && xString::is_section_number(word.c_str(), &depth) > 0) ? depth : 0;
        }
        // The name is built anew in every pass. Level 2 with five records in the array gives
        // "tc_02_0005_a", whatever number the anchor had before.
        create_auto_tc_bookmark(level, used, name);
        element.put_parameter(HA_NAME, name);
        changed = true;
      } else if (is_auto_bookmark(name) && name[0] == 'i') {
        kind = HL_INDEX;
        create_auto_ix_bookmark(used, name);
        element.put_parameter(HA_NAME, name);
        // Bars part the levels of an index title: "Loans|Secured|Auto" has two and so level 2.
        level = static_cast<int>(std::count(title.begin(), title.end(), '|'));
        if (level > 15) level = 15;
        changed = true;
      }
      // The kind goes into the bits from 16 up and the level into the low four bits, where
      // build_toc and the look-ups read them. A level outside 1 to 14 is stored as 0.
      const uint32_t type = (kind << 16) | (level >= 1 && level <= 14 ? static_cast<uint32_t>(level) : 0u);
      if (const int a = append_record(pool, type, request, sx, sy, name, title.c_str(), link_text.data(), nullptr); a < 0)
        return a;
    } else {
      // An anchor without a name may be a navigation link, known by its REL. It gets a record if
      // it is an xref.
      const std::string rel = parameter(element, HA_REL);
      struct target_s {
        const char* rel;
        const char* target;
      };
      const target_s targets[] = {{"appendix", request->appendix}, {"chapter", request->chapter},
                                  {"contents", request->contents}, {"index", request->index},
                                  {"next", request->next},         {"prev", request->prev},
                                  {"previous", request->prev},     {"section", request->section},
                                  {"subsection", request->subsection}};
      for (const target_s& t : targets)
        if (!rel.empty() && equal_no_case(rel.c_str(), t.rel)) {
          // With a target the link is shown and led there; without one it is hidden. HP_DISPLAY is
          // removed in both cases, so a link that one pass hid shows again once a later pass has a
          // target for it.
          if (t.target && *t.target) {
            remove_parameter(&element.data, HP_DISPLAY);
            element.put_parameter(HA_HREF, t.target);
          } else {
            remove_parameter(&element.data, HP_DISPLAY);
            element.put_parameter(HP_DISPLAY, "none");
          }
          changed = true;
          break;
        }
      if (equal_no_case(rel.c_str(), "xref")) {
        const std::string href = parameter(element, HA_HREF);
        // The record keeps the link as it stands. update_cross_reference takes this record's index
        // and works from its position.
        if (const int a = append_record(pool, HL_XREF << 16, request, sx, sy, href.c_str(), nullptr, nullptr, nullptr);
            a < 0)
          return a;
      }
    }
    if (changed) {
      std::vector<char> tag(0x10000);
      if (element.element_to_string(tag.data(), static_cast<int>(tag.size())) < 0) continue;
      md_segment_s segment{};
      // The region read at the start still fits, as nothing has been written since this tag was
      // found.
      segment.region = {sx, sy, ex, ey};
      segment.text = tag.data();
      if (const int w = document->write_segment(&segment); w < 0) return w;
      // The new tag may be longer or shorter than the old one, so the walk goes on from the end
      // that the write reports.
      parse.set_data_range(segment.end_column_after, segment.end_line_after, -1, -1);
    } else {
      // The link's text may have been read ahead; going back behind the tag lets the tags inside
      // the link be seen as well.
      parse.set_data_range(ex, ey, -1, -1);
    }
  }
  // The walk ends on a nonzero code even when all went well. Codes from 0xC0000000 up count as
  // failures, and the others as the end of the document.
  if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
  return 0;
}

// ---- Tables of contents ----

int html_linking::build_toc_load_template(html_toc_template_s* templates, const char*) {
  // Loads strings 3100 to 3110; the template name has no effect. Text 0 opens the table, text 1
  // closes it, and texts 2 to 10 are the rows for levels 0 to 8.
  if (!templates) return ERROR_PARAMETER;
  for (int i = 0; i < 11; ++i) {
    const char* text = sgml_strings::load(3100 + i);
    if (!text) {
      mb::internal("html_linking::build_toc_load_template", 1, -1);
      return ERROR_CONDITION;
    }
    templates->text[i] = text;
  }
  return 0;
}

int html_linking::build_toc_get_template(const html_toc_template_s* templates, int index, std::string* out) {
  if (!templates || !out || index < 0 || index > 10) {
    mb::internal("html_linking::build_toc_get_template", 1, -1);
    return ERROR_CONDITION;
  }
  *out = templates->text[index];
  return 0;
}

int html_linking::build_toc(html_toc_build_s* request) {
  // Turns the contents bookmarks into one table, in array order. The table is built aside and
  // appended in one go at the end, so a failure before that leaves the output pool as it was.
  if (!request || !xStringPool::is_valid_class(request->bookmarks) || !xStringPool::is_valid_class(request->out))
    return ERROR_PARAMETER;
  xStringPool* pool = request->bookmarks;
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  // An array without records is a parameter error, while an array in which no entry passes the
  // tests gives 0 and no output.
  if (!r || count == 0) return ERROR_PARAMETER;
  html_toc_template_s templates;
  if (const int rc = build_toc_load_template(&templates, request->template_name); rc < 0) return rc;
  // Options: "Links" and "Class".
  bool no_bookmarks = false;
  std::string css_class;
  {
    // Options are "Key: Value" pairs parted by semicolons. "Links: NoBookmarks; Class: Toc" leaves
    // out the fragments and sets the class "Toc". Unknown keys and pairs without a colon are
    // passed over.
    std::string options = request->options;
    size_t at = 0;
    while (at < options.size()) {
      size_t end = options.find(';', at);
      if (end == std::string::npos) end = options.size();
      const std::string pair = options.substr(at, end - at);
      const size_t colon = pair.find(':');
      if (colon != std::string::npos) {
        std::string key = pair.substr(0, colon), value = pair.substr(colon + 1);
        auto trim = [](std::string* s) {
          while (!s->empty() && s->front() == ' ') s->erase(s->begin());
          while (!s->empty() && s->back() == ' ') s->pop_back();
        };
        trim(&key);
        trim(&value);
        if (equal_no_case(key.c_str(), "Links")) no_bookmarks = equal_no_case(value.c_str(), "NoBookmarks");
        if (equal_no_case(key.c_str(), "Class")) css_class = value.substr(0, 63);
      }
      at = end + 1;
    }
  }
  // A list that starts with -1, or with two zeros as in a zeroed request, means every level. To
  // get level 0 alone, the list has to be 0, -1.
  const bool all_levels = request->levels[0] == -1 || (request->levels[0] == 0 && request->levels[1] == 0);
  auto level_wanted = [&](int level) {
    if (all_levels) return true;
    for (int i = 0; i < 8 && request->levels[i] != -1; ++i)
      if (request->levels[i] == level) return true;
    return false;
  };
  std::string rows;
  // The links are built in an element of their own, so the bundle's current element is left alone.
  sgml_element anchor;
  if (access) anchor.set_dtd(access->get_dtd());
  for (int i = 0; i < count; ++i) {
    const html_bookmark_s& b = r[i];
    if (((b.type >> 16) & 0xFF) != HL_TOC) continue;
    const char* uri = record_text(pool, b.uri);
    if (!uri || !*uri) continue;
    const char* title = record_text(pool, b.title);
    const char* text = record_text(pool, b.text);
    // The filter looks at the title if there is one and else at the text.
    const char* match = title && *title ? title : (text ? text : "");
    if (request->filter && *request->filter) {
      std::string patterns = request->filter;
      // Commas and semicolons both part the patterns, so a pattern can't hold a comma of its own.
      std::replace(patterns.begin(), patterns.end(), ',', ';');
      if (!xString::is_wild_list_match(match, patterns.c_str())) continue;
    }
    const int level = static_cast<int>(b.type & 0xF);
    if (!level_wanted(level)) continue;
    const char* file = record_text(pool, b.fn_target);
    std::string href;
    // A link within the current file has just the fragment; one to another file starts with that
    // file's name.
    if (file && std::strcmp(file, request->current_file) != 0) href = file;
    if (!no_bookmarks) href += std::string("#") + uri;
    anchor.clear_element(HT_A);
    anchor.put_parameter(HA_HREF, href.c_str());
    char tag[TEXT_SIZE] = {};
    anchor.element_to_string(tag, sizeof tag);
    // The visible text is the title unless it holds a '~', then the link's own text, then
    // "(link)". A title with '~' still counts for the filter.
    std::string link = tag;
    if (title && *title && !std::strchr(title, '~'))
      link += title;
    else if (text && *text)
      link += text;
    else
      link += "(link)";
    link += "</A>";
    // Rows exist for levels 0 to 8, while the pass can record up to 14. A deeper entry that passes
    // the filter and the level list stops the whole build.
    if (level > 8) {
      mb::internal("html_linking::build_toc_get_template", 1, -1);
      return ERROR_CONDITION;
    }
    std::string row;
    // Row templates start at 2, so level 3 uses text 5.
    if (const int rc = build_toc_get_template(&templates, 2 + level, &row); rc < 0) return rc;
    replace_all(&row, "{Link}", link);
    replace_all(&row, "{PageNo}", b.page_no);
    // Class "Toc" gives " CLASS='TocLevel2'" at level 2 and " CLASS='Toc'" at level 0. Without a
    // class the placeholder just goes away.
    const std::string row_class = css_class.empty() ? std::string()
                                                    : " CLASS='" + css_class +
                                                          (level > 0 ? "Level" + std::to_string(level) : "") + "'";
    replace_all(&row, "{RowClass}", row_class);
    replace_all(&row, "{CellLinkClass}", row_class);
    rows += row;
  }
  if (rows.empty()) return 0;
  std::string table = templates.text[0];
  replace_all(&table, "{TableClass}", css_class.empty() ? "" : " CLASS='" + css_class + "'");
  replace_all(&table, "{TableStyle}", request->table_style[0] ? std::string(" STYLE='") + request->table_style + "'" : "");
  table += rows + templates.text[1];
  return request->out->append_string(table.c_str(), static_cast<int>(table.size())) < 0 ? ERROR_MEMORY : 0;
}

// ---- Look-ups ----

int html_linking::find_bookmark_tc_entry(xStringPool* pool, const char* file, const char* name) {
  // Finds the first contents entry of a file that has a name. An empty or null name takes any
  // entry, and a null file matches nothing.
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  for (int i = 0; r && i < count; ++i) {
    if (((r[i].type >> 16) & 0xFF) != HL_TOC) continue;
    const char* target = record_text(pool, r[i].fn_target);
    const char* uri = record_text(pool, r[i].uri);
    if (!target || !file || std::strcmp(target, file) != 0 || !uri || !*uri) continue;
    if (name && *name && std::strcmp(uri, name) != 0) continue;
    return i;
  }
  return ERROR_EOD;
}

// Looks from the given record onwards and stops at the first one with another file number, so the
// records of one file have to lie together.
int html_linking::find_bookmark_tc_entry(xStringPool* pool, int index) {
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  if (!r || index < 0 || index >= count) return ERROR_EOD;
  const int file_no = r[index].file_no;
  for (int i = index; i < count && r[i].file_no == file_no; ++i)
    if (((r[i].type >> 16) & 0xFF) == HL_TOC) return i;
  return ERROR_EOD;
}

// Any kind of record will do, since the question is just whether the file is in the array.
int html_linking::find_bookmark_file_entry(xStringPool* pool, const char* file) {
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  for (int i = 0; r && file && i < count; ++i) {
    const char* target = record_text(pool, r[i].fn_target);
    if (target && std::strcmp(target, file) == 0) return i;
  }
  return ERROR_EOD;
}

// ---- Cross references and titles ----

int html_linking::update_cross_reference(xStringPool* pool, int index, const html_xref_options_s* options) {
  // Replaces the text of an xref link with the text of the bookmark it points to. The low digit of
  // an ERROR_SOFT result tells the reason: 1 no link there, 3 unknown file, 4 or 5 no target, 6
  // target without text, 7 no end tag.
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  if (!r || index <= 0 || index >= count) {
    mb::internal("html_linking::update_cross_reference", 1, -1);
    return ERROR_CONDITION;
  }
  if (!access) return ERROR_CONDITION;
  const html_xref_options_s none{};
  if (!options) options = &none;
  sgml_parse& parse = access->parse;
  sgml_element& element = access->element;
  mapped_data* document = parse.get_mapped_data();
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  parse.set_data_range(0, 0, -1, -1);
  // The recorded position has to fit the document as it is now, so the pass must have run on its
  // present text.
  if (parse.get_tag_at_position(r[index].s_x, r[index].s_y, buffer, size) != 0 || element.data.element != HT_A)
    return ERROR_SOFT | 1;
  std::string href = parameter(element, HA_HREF);
  if (href.empty()) return ERROR_SOFT | 1;
  const int sx = parse.item_start_x, sy = parse.item_start_y, ex = parse.item_end_x, ey = parse.item_end_y;
  // The two calls below work on a writable copy of the link, with spare room behind it.
  std::vector<char> work(href.begin(), href.end());
  work.resize(href.size() + TEXT_SIZE, 0);
  char fragment[TEXT_SIZE] = {};
  // The fragment is taken before it is clipped off: "b.htm#intro" gives the name "intro" and the
  // file "b.htm".
  file::get_id_reference(work.data(), fragment, sizeof fragment);
  file::clip_id_reference(work.data());
  const std::string file_part = work.data();
  int target = -1;
  // Generated names change from pass to pass, so one in a link is not looked up. The link goes to
  // the file's first contents entry and is rewritten to that entry's present name. Any fragment
  // over three characters that ends in "_a" is treated the same way.
  if (is_auto_bookmark(fragment) || (std::strlen(fragment) > 3 && std::strcmp(fragment + std::strlen(fragment) - 2, "_a") == 0)) {
    target = find_bookmark_tc_entry(pool, file_part.c_str(), nullptr);
    if (target < 0) return ERROR_SOFT | 4;
    const std::string rewritten = file_part + "#" + record_text(pool, r[target].uri);
    element.put_parameter(HA_HREF, rewritten.c_str());
    std::vector<char> tag(0x10000);
    element.element_to_string(tag.data(), static_cast<int>(tag.size()));
    md_segment_s segment{};
    segment.region = {sx, sy, ex, ey};
    segment.text = tag.data();
    if (const int w = document->write_segment(&segment); w < 0) return w;
    r = records(pool, &count);
  } else {
    // Other names are looked up exactly; the file is tested first so that an unknown file and an
    // unknown name give different results.
    if (find_bookmark_file_entry(pool, file_part.c_str()) < 0) return ERROR_SOFT | 3;
    target = find_bookmark_tc_entry(pool, file_part.c_str(), fragment);
    if (target < 0) return ERROR_SOFT | 5;
  }
  const char* text = record_text(pool, r[target].text);
  if (!text || !*text) return ERROR_SOFT | 6;
  // The reference's own text, between its tag and its end tag.
  parse.set_data_range(0, 0, -1, -1);
  // The tag is read again because the rewrite may have changed its length; its start is still the
  // same.
  if (parse.get_tag_at_position(sx, sy, buffer, size) != 0) return ERROR_SOFT | 1;
  const int after_x = parse.item_end_x, after_y = parse.item_end_y;
  edit_area_s last{};
  if (parse.find_closing_element(after_x, after_y, HT_A, nullptr, &last) != 0) return ERROR_SOFT | 7;
  int levels = 0;
  const std::string word = first_word(text);
  // The text's first word picks the prefix: one for numbered sections, another for all other
  // targets.
  const bool section = !word.empty() && xString::is_section_number(word.c_str(), &levels) > 0;
  const std::string replacement = std::string(section ? options->section_prefix : options->plain_prefix) + text;
  md_segment_s segment{};
  // Everything between the start tag and the end tag is replaced, markup inside the link included.
  segment.region = {after_x, after_y, parse.item_start_x, parse.item_start_y};
  segment.text = const_cast<char*>(replacement.c_str());
  return document->write_segment(&segment) < 0 ? ERROR_CONDITION : 0;
}

int html_linking::update_document_title(xStringPool* pool, int index) {
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  // Puts the text of the file's first contents entry, from the given record on, into the
  // document's title. The index has to be that of a title record, since the pass gives an end
  // position to no other kind.
  if (!r || count == 0) return ERROR_EOD;
  if (index < 1 || index >= count) {
    mb::internal("html_linking::update_document_title", 1, -1);
    return ERROR_CONDITION;
  }
  const int found = find_bookmark_tc_entry(pool, index);
  if (found < 0) return ERROR_SOFT | 1;
  const char* text = record_text(pool, r[found].text);
  if (!text || !*text || !access) return ERROR_SOFT | 1;
  // The bookmark's text is document markup, so it is turned into plain characters before it is
  // written.
  std::vector<char> plain(std::strlen(text) + 16, 0);
  access->element.pcdata_to_ascii_string(text, plain.data(), static_cast<int>(plain.size()));
  md_segment_s segment{};
  segment.region = {r[index].s_x, r[index].s_y, r[index].e_x, r[index].e_y};
  segment.text = plain.data();
  mapped_data* document = access->parse.get_mapped_data();
  return document && document->write_segment(&segment) >= 0 ? 0 : ERROR_CONDITION;
}

// ---- The index ----

bool html_linking::index_title_less(const char* a, const char* b) {
  // Orders titles without regard to ASCII case, with '|' below every other character so that
  // sub-entries follow their heading directly. "Loan|Auto" comes before "Loan Officer", although a
  // blank has the lower code. Equal titles give false, as a sort needs.
  for (;; ++a, ++b) {
    if (!*a || !*b) return !*a && *b;  // a title before the longer ones it begins
    char ca = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
    char cb = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
    if (ca == cb) continue;
    if (ca == '|') return true;
    if (cb == '|') return false;
    // Compared as unsigned, so bytes above 0x7F come after the ASCII letters.
    return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
}

// Sorts record numbers, not records, so the array keeps its order and the indexes in use elsewhere
// stay right. Entries without a title are left out. With nothing to sort, the result is ERROR_EOD
// and the old order is gone.
int html_linking::create_index_index(xStringPool* pool) {
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  index_order.clear();
  for (int i = 0; r && i < count; ++i) {
    const char* title = record_text(pool, r[i].title);
    if (((r[i].type >> 16) & 0xFF) == HL_INDEX && title && *title) index_order.push_back(i);
  }
  if (index_order.empty()) return ERROR_EOD;
  // The stable sort keeps entries with the same title in the order of the array.
  std::stable_sort(index_order.begin(), index_order.end(), [pool, r](int a, int b) {
    return index_title_less(record_text(pool, r[a].title), record_text(pool, r[b].title));
  });
  return 0;
}

// ---- Listings ----

int html_linking::dump_bookmarks(xStringPool* pool) {
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  support::adm_printf(
      "Index --Position-- --type-- -PageNo- ------------fnTarget------------  --------------uri---------------  "
      "-------------title--------------  --------------text-------------- ");
  // Gives a copy cut to the column's width, with "" for a missing text. The copies live until the
  // print call is done, so their c_str() pointers hold that long.
  auto cut = [pool](uint64_t field, size_t n) {
    const char* t = record_text(pool, field);
    std::string s = t ? t : "";
    return s.substr(0, n);
  };
  for (int i = 0; r && i < count; ++i)
    support::adm_printf("%5d %3d  %3d %3d %08X %-8s : %-32s: %-32s: %-32s: %s", i, r[i].file_no, r[i].s_y, r[i].s_x,
                        r[i].type, r[i].page_no, cut(r[i].fn_target, 32).c_str(), cut(r[i].uri, 32).c_str(),
                        cut(r[i].title, 32).c_str(), cut(r[i].text, 128).c_str());
  return 0;
}

int html_linking::dump_index(xStringPool* pool) {
  int count = 0;
  html_bookmark_s* r = records(pool, &count);
  // Follows the order left by create_index_index, which has to have run on this same array; before
  // that, nothing is listed.
  for (size_t rank = 0; r && rank < index_order.size(); ++rank) {
    const html_bookmark_s& b = r[index_order[rank]];
    const char* title = record_text(pool, b.title);
    support::adm_printf("%3d %03d %08X - %3d %4d:%4d  %s", static_cast<int>(rank), index_order[rank], b.type,
                        b.file_no, b.s_y, b.s_x, title ? title : "");
  }
  return 0;
}
