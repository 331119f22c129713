// Spelling suggestions: common misspellings, "&" and number spacing,
// abbreviations, and candidates by phonetic key within an edit distance.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/strings/phonetic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

// Builds the suggestions for a word by trying its sources in a fixed order and stopping at the
// first that answers, so matching by sound runs only when the cheaper checks find nothing. That
// last step searches the sorted phonetic index, follows each record to its stored word, then
// filters the words by edit distance and first letter. Results go through a list_writer, which
// keeps the caller's buffer a complete list string after each addition. The look-ups load the word
// lists on first use, so a load error can be returned from here.
constexpr int CANDIDATE_SIZE = 1024;

// Writes a list string (entries separated by NUL, ended by an empty entry)
// into a caller's buffer, refusing an entry that would not leave room.
class list_writer {
 public:
  list_writer(char* buffer, int size) : buffer(buffer), size(size) { end(); }
  bool add(const std::string& entry) {
    // The 4 covers the entry's NUL, the two that end the list and a spare byte. With size 20 and
    // used 0, 15 characters pass (19 < 20) and 16 are refused; a refusal leaves the list as it
    // was.
    if (used + static_cast<int64_t>(entry.size()) + 4 >= size) return false;
    std::memcpy(buffer + used, entry.c_str(), entry.size() + 1);
    used += static_cast<int>(entry.size()) + 1;
    end();
    return true;
  }
  // Adds what fits of an entry; false when it had to be cut.
  bool add_cut(const std::string& entry) {
    int room = size - used - 4;
    if (room <= 0) return false;
    if (static_cast<int>(entry.size()) <= room) return add(entry);
    add(entry.substr(0, static_cast<size_t>(room - 1)));
    return false;
  }

 private:
  void end() {
    // Written after each entry and once at the start, so the buffer reads as an empty list before
    // the first add. The next entry overwrites both NULs.
    if (size >= 2) buffer[used] = buffer[used + 1] = 0;
    else if (size == 1) buffer[0] = 0;
  }
  char* buffer;
  int size;
  int used = 0;
};

// strchr also finds the terminator, so NUL must be ruled out first.
bool is_ascii_vowel(char c) { return c && std::strchr("AEIOUaeiou", c) != nullptr; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

// The comma-separated corrections of a common misspelling.
std::vector<std::string> split_corrections(const char* text) {
  std::vector<std::string> fields;
  const char* p = text;
  while (*p) {
    while (*p == ' ' || *p == '\t') p++;
    std::string field;
    if (*p == '"') {
      for (p++; *p; p++) {
        // Inside quotes a comma does not split, and a doubled quote stands for one: "say ""hi"",
        // Bob" is the single field say "hi", Bob.
        if (*p == '"' && p[1] == '"') {
          field += '"';
          p++;
        } else if (*p == '"') {
          p++;
          break;
        } else {
          field += *p;
        }
      }
      while (*p && *p != ',') p++;
    } else {
      while (*p && *p != ',') field += *p++;
    }
    fields.push_back(field);
    if (*p == ',') p++;
  }
  return fields;
}

std::string spaced_ampersands(const char* word) {
  std::string out;
  for (const char* p = word; *p; p++) out += (*p == '&') ? std::string(" & ") : std::string(1, *p);
  if (!out.empty() && out[0] == ' ') out.erase(0, 1);
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r' || out.back() == '\n'))
    out.pop_back();
  return out;
}

// A list string's entries, up to its first empty entry.
std::vector<std::string> list_string_entries(const char* list, int size) {
  std::vector<std::string> entries;
  for (int at = 0; at < size && list[at];) {
    size_t length = strnlen(list + at, static_cast<size_t>(size - at));
    entries.emplace_back(list + at, std::min<size_t>(length, CANDIDATE_SIZE - 1));
    // Steps by the full length even where the copy was cut to 1023 characters, so the next read
    // starts at an entry.
    at += static_cast<int>(length) + 1;
  }
  return entries;
}

bool offered(const std::string& word, std::string candidate) {
  if (word.empty() || candidate.empty()) return false;
  char w = word[0], c = candidate[0];
  if (c == w) return true;
  // One leading vowel may stand for another, except when the word's second letter is n: "ecross"
  // can offer "across", but "ander" cannot offer "under".
  if (is_ascii_vowel(c) && is_ascii_vowel(w) && (word.size() < 2 || word[1] != 'n')) return true;
  return (c == 'c' && w == 'k') || (c == 'k' && w == 'c');
}

// 5: the words that sound alike, within the distance, kept in their order.
int suggest_by_sound(const char* word, list_writer& out, int max_distance) {
  std::vector<char> found(dictionary::INFO_SIZE);
  int result = dictionary::find_phonetic_matches(word, found.data(), static_cast<int>(found.size()));
  // On overflow the buffer still holds the whole entries that fitted, and those are used.
  if (result < 0 && result != ERROR_OVERFLOW) return result;
  auto distance = std::make_unique<levendistance>();
  std::string text(word);
  for (std::string candidate : list_string_entries(found.data(), static_cast<int>(found.size()))) {
    int apart = distance->compute(text.c_str(), candidate.c_str());
    // Must come before the distance check: an error code is negative as an int and would pass as a
    // very small distance.
    if (static_cast<uint32_t>(apart) >= 0xC0000000u) return apart;
    if (apart > max_distance) continue;
    // Raised before offered compares first letters, so a capitalised word still matches a
    // lower-case entry, and the suggestion keeps the capital.
    if (is_upper(text[0])) candidate[0] = to_upper(candidate[0]);
    if (!offered(text, candidate)) continue;
    if (!out.add(candidate)) return ERROR_OVERFLOW;
  }
  return 0;
}

}  // namespace

int dictionary::expand_numbers(const char* word, char* out, int size) {
  if (!word || !out || size < 1) return ERROR_PARAMETER;
  std::string text;
  bool in_run = false;
  for (size_t i = 0; word[i]; i++) {
    char c = word[i];
    if (c >= '0' && c <= '9') {
      // A run gets a space in front unless it starts the word or follows a dollar sign or hyphen:
      // "abc12" becomes "abc 12", while "$5" stays as it is.
      if (!in_run && i > 0 && word[i - 1] != '$' && word[i - 1] != '-') text += ' ';
      in_run = true;
    } else if (in_run && (c == ',' || c == '.')) {
      // a separator inside the number continues its run
    } else {
      // The first other character ends the run, so "1,000kg" becomes "1,000 kg".
      if (in_run) text += ' ';
      in_run = false;
    }
    text += c;
  }
  if (static_cast<int>(text.size()) >= size) return ERROR_OVERFLOW;
  std::memcpy(out, text.c_str(), text.size() + 1);
  // ERROR_EOD means nothing changed; out is filled in that case too. Callers take 0 as the sign
  // that the expansion is worth offering.
  return text == word ? ERROR_EOD : 0;
}

int dictionary::find_phonetic_matches(const char* word, char* list, int size) {
  if (!word || !list || size < 2) return ERROR_PARAMETER;
  // Made before the load, so a failed load still leaves the caller an empty list.
  list_writer out(list, size);
  int result = ensure_loaded();
  if (result < 0) return result;
  doublemetaphone keys(word), entry_keys;
  std::vector<std::string> matches, near;
  ph_pool.mutex_lock();
  int index_size = ph_pool.get_pool_size();
  const char* records = index_size > 0 ? ph_pool.get_string_pointer(0) : nullptr;
  // Records are 16 bytes with their NUL. The pool size leaves out the last NUL, so two records
  // give 31 and (31 + 1) / 16 = 2.
  int count = records ? (index_size + 1) / RECORD_SIZE : 0;
  for (const char* key : {keys.get_primary(), keys.has_alternate() ? keys.get_alternate() : nullptr}) {
    if (!key) continue;
    char wanted[5];
    std::memcpy(wanted, key, 4);
    wanted[4] = 0;
    // The first record with the key, then every record that shares it.
    int low = 0, high = count;
    while (low < high) {
      int mid = (low + high) / 2;
      // Relies on sort_phonetic_index having put the records in byte order, which keeps equal keys
      // side by side.
      if (std::memcmp(records + mid * RECORD_SIZE, wanted, 4) < 0)
        low = mid + 1;
      else
        high = mid;
    }
    for (int i = low; i < count && std::memcmp(records + i * RECORD_SIZE, wanted, 4) == 0; i++) {
      const char* record = records + i * RECORD_SIZE;
      // A record is four key characters, a bar, the list code, a bar and eight hex digits. The
      // code is therefore at 5 and the offset at 7: "1|0000002A" means offset 42 in m_pool. Only
      // codes 1 and 2 are ever indexed by the program's load.
      xStringPool* source = record[5] == '2' ? &h_pool : &m_pool;
      int offset = static_cast<int>(std::strtoul(record + 7, nullptr, 16));
      if (offset < 0 || offset > source->get_pool_size()) continue;
      const char* stored = source->get_string_pointer(offset);
      if (!stored) continue;
      entry_keys.compute(stored);
      std::string entry(stored, std::strcspn(stored, "|"));
      // The index holds just four characters of a key, so both keys are worked out again and
      // compared at full size. Entries that agree only in the index go to near.
      bool full = std::memcmp(entry_keys.primary, keys.primary, doublemetaphone::KEY_SIZE) == 0 &&
                  std::memcmp(entry_keys.alternate, keys.alternate, doublemetaphone::KEY_SIZE) == 0;
      auto& target = full ? matches : near;
      // A word can be reached through its primary and its alternate key, or from both lists; it is
      // kept once, at its first place.
      if (std::find(target.begin(), target.end(), entry) == target.end()) target.push_back(entry);
    }
  }
  ph_pool.mutex_unlock();
  // Near matches are used only when no entry agrees in full.
  for (const std::string& entry : matches.empty() ? near : matches)
    if (!out.add(entry)) return ERROR_OVERFLOW;
  return 0;
}

int dictionary::suggest_words(const char* word, char* list, int size, int max_distance) {
  if (!word || !list || size < 2) return ERROR_PARAMETER;
  list_writer out(list, size);
  std::string info(INFO_SIZE, '\0');
  // 1: a common misspelling lists its corrections.
  int result = is_string_in_common(word, info.data());
  if (result < 0) return result;
  if (result == 1) {
    // info is longer than its text; c_str() makes the split stop at the NUL.
    for (const std::string& field : split_corrections(info.c_str()))
      if (!out.add_cut(field)) break;
    return 0;
  }
  // 2: "&" between words.
  if (std::strchr(word, '&')) {
    out.add(spaced_ampersands(word));
    return 0;
  }
  // 3: numbers run into letters.
  std::string expanded(std::strlen(word) * 2 + 2, '\0');
  // Each character brings at most one extra space, so twice the length plus the terminator is
  // enough.
  if (expand_numbers(word, expanded.data(), static_cast<int>(expanded.size())) == 0) {
    // Passed as a C string so that the unused tail of the buffer does not become part of the
    // entry.
    out.add(expanded.c_str());
    return 0;
  }
  // 4: an abbreviation written in lower case.
  std::string capped(std::strlen(word) + 1, '\0');
  xString::initial_caps(word, capped.data());
  result = is_string_in_abbr(capped.c_str(), nullptr);
  if (result < 0) return result;
  if (result == 1) {
    out.add(capped.c_str());
    return 0;
  }
  return suggest_by_sound(word, out, max_distance);
}
