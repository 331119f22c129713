// The spelling lists: loading the word files, the phonetic index, look-ups
// (a hash table of each list in byte order, else a binary search) and the
// user's custom word list.
#include "FrameWork/Support/strings/dictionary.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/strings/phonetic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "Platform/file_save.h"

xStringPool dictionary::m_pool("dictionary");
xStringPool dictionary::a_pool("dictionary");
xStringPool dictionary::h_pool("dictionary");
xStringPool dictionary::nb_pool("dictionary");
xStringPool dictionary::co_pool("dictionary");
xStringPool dictionary::c_pool("dictionary");
xStringPool dictionary::ph_pool("dictionary");
int dictionary::bLoaded = 0;
mutex dictionary::mLoaded;
mutex dictionary::mAdding;

namespace {

constexpr int LINE_SIZE = 4096;
constexpr const char* CUSTOM_FILE = "us-cus.dic";

// Set once a missing program list has been reported in this process.
std::atomic<bool> dictionary_missing_reported{false};

struct word_file {
  const char* name;
  xStringPool* list;
  int code;
};

// The program-folder lists in the order they load (their steps 1 to 5).
const word_file program_files[] = {
    {"us-spl.dic", &dictionary::m_pool, 1}, {"us-abb.dic", &dictionary::a_pool, -1},
    {"us-hyp.dic", &dictionary::h_pool, 2}, {"us-nb.dic", &dictionary::nb_pool, -1},
    {"us-com.dic", &dictionary::co_pool, -1},
};

std::string custom_file_name() {
  char folder[APP_PATH_SIZE];
  if (file::get_application_data_path(folder, 0) < 0) return std::string();
  return std::string(folder) + CUSTOM_FILE;
}

// The length of an entry's word part: up to its first '|' or its end.
size_t word_part(const char* entry) { return std::strcspn(entry, "|"); }

void copy_info(const char* entry, char* info) {
  if (!info) return;
  const char* bar = std::strchr(entry, '|');
  if (!bar) return;
  size_t length = strnlen(bar + 1, dictionary::INFO_SIZE - 1);
  std::memcpy(info, bar + 1, length);
  info[length] = 0;
}

// Bumped whenever a list is filled, emptied or rebuilt, so that the word
// sets below are made again before their next use.
std::atomic<uint32_t> dictionary_generation{1};

// The word parts of a list in a hash table, for the look-ups that only ask
// whether a word is there. Made from a list in byte order only: on such a
// list the table answers as the binary search does; any other list is
// searched as it stands. Each table is guarded by its list's lock.
struct dictionary_word_set {
  uint32_t generation = 0;
  const char* data = nullptr;
  int size = -1;
  bool usable = false;
  // Open addressing, at most half full: a slot holds the high half of its
  // word's hash and the entry's offset plus 1 (0: an empty slot).
  std::vector<uint64_t> slots;
  uint64_t mask = 0;
};

uint64_t dictionary_hash(const char* text, size_t length) {
  uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
  for (size_t i = 0; i < length; ++i) {
    hash ^= static_cast<unsigned char>(text[i]);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

dictionary_word_set* word_set_of(const xStringPool* list) {
  static dictionary_word_set sets[6];
  const xStringPool* const lists[6] = {&dictionary::m_pool,  &dictionary::a_pool, &dictionary::h_pool,
                                       &dictionary::nb_pool, &dictionary::co_pool, &dictionary::c_pool};
  for (int i = 0; i < 6; ++i)
    if (lists[i] == list) return &sets[i];
  return nullptr;
}

// Makes the table again when its list changed since (the list's lock held).
void refresh_word_set(dictionary_word_set* set, const char* data, int size) {
  const uint32_t generation = dictionary_generation.load();
  if (set->generation == generation && set->data == data && set->size == size) return;
  set->generation = generation;
  set->data = data;
  set->size = size;
  set->usable = true;
  std::vector<int> offsets;
  const char* previous = nullptr;
  for (int at = 0; data && at <= size;) {
    const size_t length = strnlen(data + at, static_cast<size_t>(size - at));
    if (length) {
      if (previous && dictionary::compare_strings(static_cast<const void*>(previous),
                                                  static_cast<const void*>(data + at)) > 0) {
        set->usable = false;
        break;
      }
      offsets.push_back(at);
      previous = data + at;
    }
    at += static_cast<int>(length) + 1;
  }
  size_t capacity = 16;
  while (set->usable && capacity < 2 * offsets.size()) capacity *= 2;
  set->slots.assign(set->usable ? capacity : 0, 0);
  set->mask = capacity - 1;
  if (!set->usable) return;
  for (int offset : offsets) {
    const uint64_t hash = dictionary_hash(data + offset, word_part(data + offset));
    uint64_t slot = hash & set->mask;
    while (set->slots[slot] != 0) slot = (slot + 1) & set->mask;
    set->slots[slot] = (hash & 0xFFFFFFFF00000000ull) | (static_cast<uint64_t>(offset) + 1);
  }
}

// Whether a usable table holds the word (its list's lock held).
bool word_set_holds(const dictionary_word_set* set, const char* word) {
  const size_t length = std::strlen(word);
  const uint64_t hash = dictionary_hash(word, length);
  for (uint64_t slot = hash & set->mask;; slot = (slot + 1) & set->mask) {
    const uint64_t value = set->slots[slot];
    if (value == 0) return false;
    if ((value ^ hash) >> 32 != 0) continue;
    // The entry is ended by its NUL, so the comparison stops inside it.
    const char* entry = set->data + ((value & 0xFFFFFFFFull) - 1);
    size_t i = 0;
    while (i < length && entry[i] == word[i]) ++i;
    if (i == length && (entry[i] == 0 || entry[i] == '|')) return true;
  }
}

// Every entry of a list, in order.
std::vector<std::string> list_entries(xStringPool* list) {
  std::vector<std::string> entries;
  list->mutex_lock();
  int size = list->get_pool_size();
  const char* data = size > 0 ? list->get_string_pointer(0) : nullptr;
  for (int at = 0; data && at <= size;) {
    size_t length = strnlen(data + at, static_cast<size_t>(size - at));
    if (length) entries.emplace_back(data + at, length);
    at += static_cast<int>(length) + 1;
  }
  list->mutex_unlock();
  return entries;
}

}  // namespace

// ---- Comparisons ----

int dictionary::compare_strings(const char* entry, const char* word) {
  const auto* a = reinterpret_cast<const unsigned char*>(entry);
  const auto* b = reinterpret_cast<const unsigned char*>(word);
  for (;; a++, b++) {
    unsigned ca = (*a == '|') ? 0 : *a;
    unsigned cb = *b;
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int dictionary::compare_strings(const void* key, const void* record) {
  const auto* a = static_cast<const unsigned char*>(key);
  const auto* b = static_cast<const unsigned char*>(record);
  for (;; a++, b++) {
    unsigned ca = (*a == '|') ? 0 : *a;
    unsigned cb = (*b == '|') ? 0 : *b;
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int dictionary::strcmp_v(const void* first, const void* second) {
  return std::memcmp(first, second, RECORD_SIZE);
}

// ---- Loading ----

int dictionary::add_phonetic_records(xStringPool* list, int code) {
  doublemetaphone keys;
  std::vector<std::string> entries;
  list->mutex_lock();
  int size = list->get_pool_size();
  const char* data = size > 0 ? list->get_string_pointer(0) : nullptr;
  int result = 0;
  for (int at = 0; data && at <= size && result >= 0;) {
    size_t length = strnlen(data + at, static_cast<size_t>(size - at));
    if (length) {
      std::string word(data + at, word_part(data + at));
      keys.compute(word.c_str());
      char record[RECORD_SIZE];
      std::snprintf(record, sizeof record, "%.4s|%d|%08X", keys.get_primary(), code, at);
      result = ph_pool.put_string(record, RECORD_SIZE - 1);
      if (result >= 0 && keys.has_alternate()) {
        std::snprintf(record, sizeof record, "%.4s|%d|%08X", keys.get_alternate(), code, at);
        result = ph_pool.put_string(record, RECORD_SIZE - 1);
      }
    }
    at += static_cast<int>(length) + 1;
  }
  list->mutex_unlock();
  return result < 0 ? result : 0;
}

void dictionary::sort_phonetic_index() {
  ph_pool.mutex_lock();
  int size = ph_pool.get_pool_size();
  if (size > 0) {
    char* data = ph_pool.get_string_pointer(0);
    std::qsort(data, static_cast<size_t>(size + 1) / RECORD_SIZE, RECORD_SIZE, strcmp_v);
  }
  ph_pool.mutex_unlock();
}

int dictionary::load(xStringPool* text, xStringPool* list, int code) {
  if (!text || !list) return ERROR_PARAMETER;
  list->destroy_pool();
  char line[LINE_SIZE];
  text->set_max_read_size(LINE_SIZE);
  text->read_line_set_position(0);
  for (;;) {
    int length = 0;
    int result = text->read_line(line, &length);
    if (result == ERROR_EOD) break;
    if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
    if (result == xStringPool::READ_LINE_FULL) {
      // An entry longer than any word: drop it with the rest of its line.
      while (text->read_line(line, &length) == xStringPool::READ_LINE_FULL) {
      }
      continue;
    }
    if (length == 0) break;  // the first empty line ends the list
    if (line[0] == ';' || line[0] == ' ') continue;
    result = list->put_string(line, length);
    if (result < 0) return result;
  }
  dictionary_generation++;
  if (code == -1) return 0;
  int result = add_phonetic_records(list, code);
  if (result < 0) return result;
  sort_phonetic_index();
  return 0;
}

int dictionary::load() {
  for (xStringPool* list : {&m_pool, &a_pool, &h_pool, &nb_pool, &co_pool, &c_pool, &ph_pool}) list->destroy_pool();
  dictionary_generation++;
  std::string folder = support::program_folder();
  int step = 1;
  for (const word_file& entry : program_files) {
    xStringPool scratch("dictionary");
    int result = scratch.append_from_file((folder + entry.name).c_str());
    if (result < 0) {
      // A list that is not installed is said once in plain words: every
      // look-up tries the load again, and an internal-error report for
      // each would repeat the same news for every word.
      const int reason = result & 0xFFFF;
      if (reason == 2 || reason == 3) {
        if (!dictionary_missing_reported.exchange(true)) {
          const std::string text = "The spelling dictionary " + folder + entry.name +
                                   " is missing; words are not looked up until it is installed.";
          mb::ok(text.c_str(), "X");
        }
      } else {
        mb::internal("dictionary::load", step, result);
      }
      return ERROR_FILE_INTERNAL;
    }
    result = load(&scratch, entry.list, entry.code);
    if (result < 0) return result;
    step++;
  }
  bLoaded = 1;
  return load_custom();
}

int dictionary::load_custom() {
  std::string name = custom_file_name();
  xStringPool scratch("dictionary");
  int result = name.empty() ? (ERROR_FILE_EXTERNAL | 3) : scratch.append_from_file(name.c_str());
  if (result < 0) {
    if ((result & 0xFFFF) == 2) return 0;  // no custom words yet
    mb::internal("dictionary::load", 6, result);
    return result;
  }
  return load(&scratch, &c_pool, -1);
}

int dictionary::ensure_loaded() {
  auto_mutex hold(&mLoaded);
  return bLoaded ? 0 : load();
}

int dictionary::cleanup() {
  auto_mutex hold(&mLoaded);
  dictionary_missing_reported = false;
  if (bLoaded) {
    for (xStringPool* list : {&m_pool, &a_pool, &h_pool, &nb_pool, &co_pool, &c_pool, &ph_pool})
      list->destroy_pool();
    dictionary_generation++;
    bLoaded = 0;
  }
  return 0;
}

// ---- Look-ups ----

int dictionary::search_pool(xStringPool* list, const char* word, char* info, int* insert_at) {
  if (info) *info = 0;
  if (insert_at) *insert_at = 0;
  if (!list || !word) return 0;
  list->mutex_lock();
  int size = list->get_pool_size();
  const char* data = size > 0 ? list->get_string_pointer(0) : nullptr;
  int low = 0, high = data ? size + 1 : 0;  // entries start inside [low, high)
  int found = 0;
  while (low < high) {
    int start = low + (high - low) / 2;
    while (start > low && data[start - 1] != 0) start--;
    int end = start + static_cast<int>(strnlen(data + start, static_cast<size_t>(size - start)));
    int order = compare_strings(data + start, word);
    if (order == 0) {
      copy_info(data + start, info);
      low = start;
      found = 1;
      break;
    }
    if (order < 0)
      low = end + 1;
    else
      high = start;
  }
  list->mutex_unlock();
  if (insert_at) *insert_at = std::min(low, std::max(size, 0));
  return found;
}

// Whether a word is in a loaded list: by its word set when the list is in
// byte order, else by the binary search.
static int dictionary_holds(xStringPool* list, const char* word, char* info) {
  if (info || !word) return dictionary::search_pool(list, word, info, nullptr);
  list->mutex_lock();
  dictionary_word_set* set = word_set_of(list);
  int found = -1;
  if (set) {
    const int size = list->get_pool_size();
    refresh_word_set(set, size > 0 ? list->get_string_pointer(0) : nullptr, size);
    if (set->usable) found = word_set_holds(set, word) ? 1 : 0;
  }
  list->mutex_unlock();
  return found >= 0 ? found : dictionary::search_pool(list, word, nullptr, nullptr);
}

int dictionary::is_string_in(xStringPool* list, const char* word, char* info) {
  if (info) *info = 0;
  int result = ensure_loaded();
  if (result < 0) return result;
  return dictionary_holds(list, word, info);
}

int dictionary::is_string_in_main(const char* word, char* info) { return is_string_in(&m_pool, word, info); }
int dictionary::is_string_in_abbr(const char* word, char* info) { return is_string_in(&a_pool, word, info); }
int dictionary::is_string_in_hyphen(const char* word, char* info) { return is_string_in(&h_pool, word, info); }
int dictionary::is_string_in_non_break(const char* word, char* info) { return is_string_in(&nb_pool, word, info); }
int dictionary::is_string_in_custom(const char* word, char* info) { return is_string_in(&c_pool, word, info); }
int dictionary::is_string_in_common(const char* word, char* info) { return is_string_in(&co_pool, word, info); }

int dictionary::is_string_in_dictionaries(const char* word, char* info) {
  if (info) *info = 0;
  int result = ensure_loaded();
  if (result < 0) return result;
  for (xStringPool* list : {&m_pool, &a_pool, &h_pool, &c_pool}) {
    result = dictionary_holds(list, word, info);
    if (result != 0) return result;
  }
  return 0;
}

// ---- The custom list ----

int dictionary::write_custom_file() {
  std::string name = custom_file_name();
  int result = ERROR_FILE_EXTERNAL | 3;
  platform::file_save save;
  // The whole list goes to a new file that replaces the old one only once written.
  HANDLE handle = name.empty() ? INVALID_HANDLE_VALUE : file::begin_save(name.c_str(), &save, &result);
  if (handle == INVALID_HANDLE_VALUE) {
    char text[support::WINDOWS_ERROR_TEXT_SIZE];
    support::translate_windows_error(result, text, 0);
    mb::ok(nullptr, 7045, text);
    return result;
  }
  std::string contents;
  for (const std::string& entry : list_entries(&c_pool)) contents += entry + "\r\n";
  result = contents.empty() ? 0 : file::write(handle, contents.data(), static_cast<int>(contents.size()));
  if (result != 0) return result < 0 ? result : ERROR_FILE_IO;
  return file::commit_save(&save);
}

int dictionary::add_to_cust(const char* word) {
  if (!word || !*word || std::strpbrk(word, "\r\n|")) return ERROR_PARAMETER;
  int found = is_string_in_custom(word, nullptr);
  if (found != 0) return found < 0 ? found : 0;
  auto_mutex hold(&mAdding);
  int result = ensure_loaded();
  if (result < 0) return result;
  int insert_at = 0;
  if (search_pool(&c_pool, word, nullptr, &insert_at)) return 0;
  // Rebuild the list with the word in its place, so it stays in byte order.
  std::vector<std::string> entries = list_entries(&c_pool);
  auto place = std::lower_bound(entries.begin(), entries.end(), std::string(word),
                                [](const std::string& a, const std::string& b) {
                                  return compare_strings(a.c_str(), b.c_str()) < 0;
                                });
  entries.insert(place, word);
  c_pool.mutex_lock();
  c_pool.destroy_pool();
  for (const std::string& entry : entries) c_pool.put_string(entry.c_str(), static_cast<int>(entry.size()));
  dictionary_generation++;
  c_pool.mutex_unlock();
  result = write_custom_file();
  return result < 0 ? result : 0;
}
