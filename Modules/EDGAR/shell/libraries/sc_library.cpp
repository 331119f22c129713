/*
 * Keeps trusts, series and classes in three tables in memory and moves them to and from one binary
 * data file. open reads the whole file and hands it to load_records, which checks the counts,
 * decodes the protected fields and sorts each table. close passes save_records to close_library as
 * a callback that builds the new file image. Entries marked deleted stay in their tables;
 * find_series, find_class and save_records pass over them. class_order holds indexes into classes,
 * so sort_classes has to run again after that table changes.
 */
#include "Modules/EDGAR/shell/libraries/sc_library.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <strings.h>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_handle.h"

namespace {

constexpr char SC_EARLY_END[] = "Unexpected end of file found.";

// strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1. Case matters in
// this order: "Zeta" comes before "alpha".
int sc_compare_text(const char* a, const char* b) {
  const int r = std::strcmp(a, b);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int32_t sc_read_count(const std::string& bytes, size_t at) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Every text field of a record read from a file ends inside its field.
void sc_end_texts(sc_trust_s* t) { t->name[sizeof t->name - 1] = 0; }
void sc_end_texts(sc_series_s* s) {
  s->trust_name[sizeof s->trust_name - 1] = 0;
  s->name[sizeof s->name - 1] = 0;
  s->id[sizeof s->id - 1] = 0;
  s->fye[sizeof s->fye - 1] = 0;
}
void sc_end_texts(sc_class_s* c) {
  c->series_id[sizeof c->series_id - 1] = 0;
  c->name[sizeof c->name - 1] = 0;
  c->id[sizeof c->id - 1] = 0;
  c->ticker[sizeof c->ticker - 1] = 0;
}

// A protected field of the file (64 bytes, then the encoded length)
// decoded in place into clear text; a length that does not decode leaves
// the field empty.
void sc_decode_field(char* field, const _hash_key& key) {
  const int stored = static_cast<unsigned char>(field[sc_records::PROTECTED_ROOM]);
  int length = stored;
  if (stored <= 0 || stored > static_cast<int>(sc_records::PROTECTED_ROOM) ||
      pass_hash::decode(field, &length, nullptr, &key) < 0)
    length = 0;
  // Clears everything after the text, including the length byte, which serves as the terminator of
  // a full field. With a length of 10, bytes 10 to 64 are zeroed.
  std::memset(field + length, 0, sc_records::PROTECTED_ROOM + 1 - static_cast<size_t>(length));
}

// The reverse for the file: the clear text (cut to what fits) encoded over
// the field, its length in the byte after the room.
void sc_encode_field(char* field, const _hash_key& key) {
  // The text moves to a local buffer because the encoder writes its result over the same field.
  char clear[sc_records::PROTECTED_ROOM + 1] = {};
  const size_t n = strnlen(field, sc_records::PROTECTED_TEXT_LIMIT);
  std::memcpy(clear, field, n);
  std::memset(field, 0, sc_records::PROTECTED_ROOM + 1);
  int length = static_cast<int>(n);
  if (pass_hash::encode(clear, &length, field, &key) < 0) length = 0;
  field[sc_records::PROTECTED_ROOM] = static_cast<char>(length);
  library_control::wipe(clear, sizeof clear);
}

}  // namespace

// size must be at least 1, since size - 1 would wrap around at 0. The tail is zero-filled because
// records are written to the file byte for byte. A six-byte field given "December" keeps "Decem".
void sc_records::set_text(char* field, size_t size, const std::string& text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
}

sc_library::sc_library() = default;

sc_library& sc_library::module_library() {
  static sc_library the_library;
  return the_library;
}

// Saving reads the tables, so close has to run here, while they still exist.
sc_library::~sc_library() { sc_library::close(); }

// class_order goes too, as its indexes would point past the emptied table. modified is not
// touched, so a caller that wants the empty tables saved has to set it.
void sc_library::clear() {
  classes.clear();
  trusts.clear();
  series.clear();
  class_order[0].clear();
  class_order[1].clear();
}

int sc_library::clear_library() {
  silent = auto_convert = 1;
  int code = open(1, 1);
  if (code >= 0) {
    clear();
    modified = 1;
    code = close();
  }
  silent = auto_convert = 0;
  return code;
}

int sc_library::import_library(const char* csv) {
  silent = auto_convert = 1;
  int code = open(1, 1);
  if (code >= 0) {
    code = import_csv(csv != nullptr ? csv : "", nullptr, 0, 1);
    if (code < 0) {
      modified = 0;  // the file stays as it was
      close();
    } else {
      modified = 1;
      code = close();
    }
  }
  silent = auto_convert = 0;
  return code;
}

// Both marks are dropped before close, so that tables which could not be read are not written over
// the file. The given code is returned, whatever close reports.
int sc_library::fail_load(const char* text, int code) {
  mb::ok(edgar_strings::instance(), 6098, DATA_NAME, text);
  modified = 0;
  header_dirty = 0;
  close();
  return code;
}

int sc_library::open(int access, int silent_arg) {
  const bool was_open = is_open != 0;
  if (const int code = library::open(access, silent_arg); code < 0) return code;
  // A second open keeps the tables in memory, with any unsaved edits, instead of reading the file
  // over them.
  if (was_open && data_file != INVALID_HANDLE_VALUE) return 0;
  if (created && data_file != INVALID_HANDLE_VALUE) return 0;  // a new library: nothing to read
  clear();
  const std::string path = data_path(DATA_NAME);
  uint32_t error = 0;
  if (open_data_file(path, access != 0, true, &error) < 0) {
    mb::ok(edgar_strings::instance(), 6095, library_messages::error_text(error).c_str());
    modified = header_dirty = 0;
    close();
    return ERROR_FILE_EXTERNAL;
  }
  std::string bytes;
  if (read_data_file(&bytes, &error) < 0)
    return fail_load(library_messages::error_text(error).c_str(), ERROR_FILE_EXTERNAL);
  const int code = load_records(bytes, sc_version(), header.key());
  library_control::wipe(bytes.data(), bytes.size());
  if (code == ERROR_EOD) return fail_load(SC_EARLY_END, code);
  if (code < 0) {
    modified = header_dirty = 0;
    close();
    return code;
  }
  return finish_open(path, access);
}

int sc_library::load_records(const std::string& bytes, int format, const _hash_key& key) {
  clear();
  // An empty file is a valid library with no entries, whereas 1 to 11 bytes cannot hold the three
  // counts.
  if (bytes.empty()) return 0;
  if (bytes.size() < sc_records::HEADER_SIZE) return ERROR_EOD;
  const int32_t counts[3] = {sc_read_count(bytes, 0), sc_read_count(bytes, 4), sc_read_count(bytes, 8)};
  const size_t series_size = sc_records::series_size(format);
  // The counts are checked against the file before anything is allocated:
  // a file cannot promise more records than it holds.
  if (counts[0] < 0 || counts[1] < 0 || counts[2] < 0) return ERROR_EOD;
  // The products are taken in 64 bits so that large counts cannot wrap to a small total. Counts of
  // 1, 2 and 3 need 12 + 392 + 960 + 648 = 2012 bytes in format 7 and 1908 before it. Extra bytes
  // after the records are ignored.
  const uint64_t needed = sc_records::HEADER_SIZE + uint64_t(counts[0]) * sc_records::TRUST_SIZE +
                          uint64_t(counts[1]) * series_size + uint64_t(counts[2]) * sc_records::CLASS_SIZE;
  if (needed > bytes.size()) return ERROR_EOD;
  try {
    trusts.resize(static_cast<size_t>(counts[0]));
    series.resize(static_cast<size_t>(counts[1]));
    classes.resize(static_cast<size_t>(counts[2]));
  } catch (const std::bad_alloc&) {
    clear();
    return ERROR_MEMORY;
  }
  const char* at = bytes.data() + sc_records::HEADER_SIZE;
  for (sc_trust_s& t : trusts) {
    std::memcpy(&t, at, sc_records::TRUST_SIZE);
    at += sc_records::TRUST_SIZE;
    sc_decode_field(t.ccc, key);
    sc_decode_field(t.cik, key);
    t.padding[0] = t.padding[1] = 0;
    sc_end_texts(&t);
  }
  for (sc_series_s& s : series) {
    if (series_size == sc_records::SERIES_SIZE) {
      std::memcpy(&s, at, sc_records::SERIES_SIZE);
    } else {
      // An older record is the first 428 bytes of the present one and ends exactly where sros
      // begins. The slots become -1, an empty list, because 0 would be read as an index.
      std::memset(&s, 0, sizeof s);
      std::memcpy(&s, at, sc_records::OLD_SERIES_SIZE);
      std::fill(std::begin(s.sros), std::end(s.sros), -1);
    }
    at += series_size;
    sc_end_texts(&s);
  }
  for (sc_class_s& c : classes) {
    std::memcpy(&c, at, sc_records::CLASS_SIZE);
    at += sc_records::CLASS_SIZE;
    sc_end_texts(&c);
  }
  // The comparisons use strcmp, so sorting has to wait until the texts are terminated. Afterwards
  // the series of a trust lie together, as do the classes of a series.
  std::sort(trusts.begin(), trusts.end(), [](const sc_trust_s& a, const sc_trust_s& b) { return trust_comp(a, b) < 0; });
  std::sort(series.begin(), series.end(), [](const sc_series_s& a, const sc_series_s& b) { return series_comp(a, b) < 0; });
  std::sort(classes.begin(), classes.end(), [](const sc_class_s& a, const sc_class_s& b) { return classes_comp(a, b) < 0; });
  return 0;
}

// Each record is judged by its own deleted mark alone: marking a series does not leave out its
// classes. The tables are not changed, so deleted entries remain in memory.
int sc_library::save_records(std::string* bytes, const _hash_key& key) const {
  bytes->clear();
  int32_t counts[3] = {0, 0, 0};
  for (const sc_trust_s& t : trusts) counts[0] += t.deleted ? 0 : 1;
  for (const sc_series_s& s : series) counts[1] += s.deleted ? 0 : 1;
  for (const sc_class_s& c : classes) counts[2] += c.deleted ? 0 : 1;
  try {
    bytes->reserve(sc_records::HEADER_SIZE + size_t(counts[0]) * sc_records::TRUST_SIZE +
                   size_t(counts[1]) * sc_records::SERIES_SIZE + size_t(counts[2]) * sc_records::CLASS_SIZE);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  bytes->append(reinterpret_cast<const char*>(counts), sizeof counts);
  for (const sc_trust_s& t : trusts) {
    if (t.deleted) continue;
    // Encoding overwrites the fields, so it is done on a copy and the table keeps its clear text.
    sc_trust_s copy = t;
    copy.deleted = 0;
    copy.padding[0] = copy.padding[1] = 0;
    sc_encode_field(copy.cik, key);
    sc_encode_field(copy.ccc, key);
    bytes->append(reinterpret_cast<const char*>(&copy), sizeof copy);
    library_control::wipe(&copy, sizeof copy);
  }
  for (const sc_series_s& s : series)
    if (!s.deleted) bytes->append(reinterpret_cast<const char*>(&s), sizeof s);
  // The whole record is written, so the ticks in selected reach the file too.
  for (const sc_class_s& c : classes)
    if (!c.deleted) bytes->append(reinterpret_cast<const char*>(&c), sizeof c);
  return 0;
}

int sc_library::create(char* control_path_arg) {
  if (const int code = library::create(control_path_arg); code < 0) return code;
  if (const int code = create_data_file(DATA_NAME, true); code < 0) return code;
  clear();
  return 0;
}

int sc_library::close() {
  return close_library(DATA_NAME, library_control::AT_SC_VERSION, "sc_library::close", true,
                       [this](std::string* bytes, bool*) { return save_records(bytes, header.key()); });
}

// Scans from the front because the table's sort is case-sensitive and this match is not. The index
// holds only until the table is reordered or reloaded. id must not be null.
int sc_library::find_series(const char* id) const {
  for (size_t i = 0; i < series.size(); ++i)
    if (!series[i].deleted && strcasecmp(series[i].id, id) == 0) return static_cast<int>(i);
  return -1;
}

int sc_library::find_class(const char* id) const {
  for (size_t i = 0; i < classes.size(); ++i)
    if (!classes[i].deleted && strcasecmp(classes[i].id, id) == 0) return static_cast<int>(i);
  return -1;
}

int sc_library::get_sc_list(char* buffer, size_t size) const {
  if (buffer == nullptr || size == 0) return ERROR_OVERFLOW;
  buffer[0] = 0;
  size_t used = 0;
  std::string line;
  for (const sc_class_s& c : classes) {
    if (!c.selected) continue;
    const char* series_name = "";
    for (const sc_series_s& s : series)
      if (std::strcmp(s.id, c.series_id) == 0) {
        series_name = s.name;
        break;
      }
    line.clear();
    for (const char* field : {series_name, static_cast<const char*>(c.series_id), static_cast<const char*>(c.name)}) {
      line += '"';
      line += field;
      line += "\",";
    }
    line += '"';
    line += c.id;
    line += "\"\r\n";
    // The equal sign leaves room for the terminator: with size 100 and 60 bytes used, a line of 39
    // fits and one of 40 does not.
    if (used + line.size() >= size) return ERROR_OVERFLOW;
    std::memcpy(buffer + used, line.data(), line.size() + 1);
    used += line.size();
  }
  return 0;
}

// Sorts lists of indexes instead of the records, so indexes into classes held elsewhere, such as
// tree tags, stay valid.
int sc_library::sort_classes() {
  try {
    for (std::vector<int32_t>& order : class_order) {
      order.resize(classes.size());
      std::iota(order.begin(), order.end(), 0);
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  std::sort(class_order[0].begin(), class_order[0].end(),
            [this](int32_t a, int32_t b) { return class_sort(this, a, b) < 0; });
  return 0;
}

int sc_library::trust_comp(const sc_trust_s& a, const sc_trust_s& b) { return sc_compare_text(a.name, b.name); }

int sc_library::series_comp(const sc_series_s& a, const sc_series_s& b) {
  const int r = sc_compare_text(a.trust_name, b.trust_name);
  return r != 0 ? r : sc_compare_text(a.id, b.id);
}

int sc_library::classes_comp(const sc_class_s& a, const sc_class_s& b) {
  const int r = sc_compare_text(a.series_id, b.series_id);
  return r != 0 ? r : sc_compare_text(a.id, b.id);
}

// Classes of one series are ordered by class name, then class ID. Otherwise the series names
// decide: class "Z" of series "Alpha" comes before class "A" of series "Beta". a and b must be
// valid indexes into classes.
int sc_library::class_sort(const sc_library* lib, int32_t a, int32_t b) {
  if (lib == nullptr) return 0;
  const sc_class_s& ca = lib->classes[static_cast<size_t>(a)];
  const sc_class_s& cb = lib->classes[static_cast<size_t>(b)];
  auto by_class = [&] {
    const int r = sc_compare_text(ca.name, cb.name);
    return r != 0 ? r : sc_compare_text(ca.id, cb.id);
  };
  if (std::strcmp(ca.series_id, cb.series_id) == 0) return by_class();
  const sc_series_s* sa = nullptr;
  const sc_series_s* sb = nullptr;
  for (const sc_series_s& s : lib->series) {
    if (sa == nullptr && std::strcmp(s.id, ca.series_id) == 0) sa = &s;
    if (sb == nullptr && std::strcmp(s.id, cb.series_id) == 0) sb = &s;
    if (sa != nullptr && sb != nullptr) break;
  }
  if (sa == nullptr || sb == nullptr) return by_class();
  const int r = sc_compare_text(sa->name, sb->name);
  return r != 0 ? r : sc_compare_text(sa->id, sb->id);
}
