// The mailbox list file, its old forms, the message check at load, merging
// and pending entry files.
#include "Modules/EDGAR/access/mail_box.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/files/file_path.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_handle.h"
#include "Platform/file_image.h"
#include "Platform/large_pages.h"
#include "Platform/file_save.h"
#include "Platform/settings_storage.h"
#include "Platform/win_error.h"

namespace fs = std::filesystem;

namespace mail_box_detail {

// Clearing the whole field first leaves no remains of a longer old text behind the new one, which
// matters because entries go to disk as raw bytes. A null text blanks the field, and a text longer
// than size - 1 is cut, so the last byte is zero in either case.
void set_field(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (!text) return;
  size_t n = strnlen(text, size - 1);
  std::memcpy(field, text, n);
}

// The length is compared first, so the loop cannot run past the text. 0001234567-24-000123 passes,
// while the same number without its hyphens fails. Message and pending file names are built from
// numbers that passed here, which keeps path characters out of them.
bool is_accession_number(const char* text) {
  static const char form[] = "NNNNNNNNNN-YY-NNNNNN";
  if (!text || std::strlen(text) != sizeof form - 1) return false;
  for (size_t i = 0; form[i]; ++i) {
    if (form[i] == '-' ? text[i] != '-' : !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

namespace {

// A text of a fixed field of an old record (not always terminated).
void copy_old_field(char* field, size_t size, const unsigned char* from, size_t from_size) {
  // The scratch text is one stop for two needs: its zeroed tail ends an old field that fills its
  // full width, and set_field then cuts the text to the new field's size. It has to stay larger
  // than the widest old field, 512 bytes.
  char text[520] = {};
  std::memcpy(text, from, std::min(from_size, sizeof text - 1));
  set_field(field, size, text);
}

// Assembles the value from single bytes, so neither the alignment of p nor the byte order of the
// machine matters. It reads back what mailbox_u32 writes.
int32_t read_le32(const unsigned char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Days since 1 January 1970 in the Gregorian calendar, so that two dates can be subtracted across
// months and leap years. The year is counted from March, which puts the leap day at its end. For
// 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468
// gives 0.
int64_t days_from_civil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

// A raw copy from disk can fill a field to its last byte. This has to run on such entries before
// strcmp, strlen or strcasecmp sees them.
void terminate_texts(mail_entry_s* e) {
  e->form_type[sizeof e->form_type - 1] = 0;
  e->file[sizeof e->file - 1] = 0;
  e->date[sizeof e->date - 1] = 0;
  e->status[sizeof e->status - 1] = 0;
  e->accession[sizeof e->accession - 1] = 0;
  e->mode[sizeof e->mode - 1] = 0;
  e->cik[sizeof e->cik - 1] = 0;
  e->user[sizeof e->user - 1] = 0;
}

bool read_list_records(const unsigned char* data, size_t size, int version, std::vector<mail_entry_s>* out) {
  // Record size by form: 404 bytes for version 0, 688 for version 1, and the size of the structure
  // itself for the current one.
  const size_t record = version == 0 ? 404 : version == 1 ? 688 : sizeof(mail_entry_s);
  for (size_t at = 0; at < size; at += record) {
    // A remainder shorter than a record ends the reading with false; the records before it have
    // already been appended to out.
    if (size - at < record) return false;
    const unsigned char* r = data + at;
    mail_entry_s e{};
    if (version == 2) {
      // The current form is the memory image of mail_entry_s, so any change to that structure's
      // fields or their order changes the file format too.
      std::memcpy(&e, r, sizeof e);
      terminate_texts(&e);
    } else if (version == 1) {
      // The offsets are the running sums of the old widths: 32 + 512 = 544, + 21 = 565, + 32 =
      // 597, + 32 = 629, + 43 = 672. Fields that the old record lacks, such as cik and user, stay
      // blank from the initialization of e.
      copy_old_field(e.form_type, sizeof e.form_type, r, 32);
      copy_old_field(e.file, sizeof e.file, r + 32, 512);
      copy_old_field(e.date, sizeof e.date, r + 544, 21);
      copy_old_field(e.status, sizeof e.status, r + 565, 32);
      copy_old_field(e.accession, sizeof e.accession, r + 597, 32);
      copy_old_field(e.mode, sizeof e.mode, r + 629, 43);
      e.deleted = read_le32(r + 672);
      e.retain = read_le32(r + 676);
      e.has_message = read_le32(r + 680);
    } else {
      copy_old_field(e.form_type, sizeof e.form_type, r, 32);
      copy_old_field(e.file, sizeof e.file, r + 32, 260);
      copy_old_field(e.date, sizeof e.date, r + 292, 21);
      copy_old_field(e.status, sizeof e.status, r + 313, 32);
      copy_old_field(e.accession, sizeof e.accession, r + 345, 32);
      copy_old_field(e.mode, sizeof e.mode, r + 377, 23);
      // In the oldest form the three flags are single bytes behind the texts, not 32-bit values.
      e.deleted = r[400];
      e.retain = r[401];
      e.has_message = r[402];
    }
    out->push_back(e);
  }
  return true;
}

namespace {

// Up to `most` digits at *p into *value; false without one.
[[gnu::always_inline]] inline bool date_digits(const char** p, int most, int* value) {
  int n = 0;
  *value = 0;
  // The limit stops the run even when more digits follow: with most 2, "123-" gives 12 and leaves
  // p at the 3, so the caller's test for a hyphen fails.
  while (n < most && **p >= '0' && **p <= '9') {
    *value = *value * 10 + (**p - '0');
    ++*p;
    ++n;
  }
  return n > 0;
}

}  // namespace

// Reads "5-Mar-2024 14:07" into day 5, month 3, year 2024, 14:07. The date part is required and
// false is returned without it, leaving st untouched; the time is optional. The day is checked
// against 31 only, whatever the month.
bool read_entry_date(const char* date, SYSTEMTIME* st) {
  static const char months[] = "janfebmaraprmayjunjulaugsepoctnovdec";
  const char* p = date;
  while (*p == ' ') ++p;
  int day = 0, year = 0, hour = 0, minute = 0;
  if (!date_digits(&p, 2, &day) || *p++ != '-') return false;
  // The month's three letters, ASCII case folded, against the twelve names
  // (every entry's date is read when a list is opened: no locale calls).
  char month[3];
  for (int i = 0; i < 3; ++i) {
    const char c = p[i];
    // The terminating zero is no letter either, so a text that ends inside the month is refused
    // before p moves past its end.
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    // Setting bit 0x20 turns an ASCII capital into its small letter: M, 0x4D, becomes m, 0x6D.
    // This holds only for letters, hence the test before it.
    month[i] = static_cast<char>(c | 0x20);
  }
  p += 3;
  int m = 0;
  for (int i = 0; i < 12 && m == 0; ++i)
    if (months[3 * i] == month[0] && months[3 * i + 1] == month[1] && months[3 * i + 2] == month[2]) m = i + 1;
  if (m == 0 || *p++ != '-' || !date_digits(&p, 4, &year)) return false;
  if (day < 1 || day > 31 || year < 1900) return false;
  bool timed = *p == ' ';
  if (timed) {
    ++p;
    // The tests run left to right and stop at the first that fails, so p does not move on after a
    // missing part. An hour of 24 or a minute of 60 counts as no time at all.
    timed = date_digits(&p, 2, &hour) && *p++ == ':' && date_digits(&p, 2, &minute) && hour <= 23 && minute <= 59;
  }
  // A broken time does not spoil the date: the entry then counts as midnight of its day.
  if (!timed) hour = minute = 0;
  *st = SYSTEMTIME{};
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(day);
  st->wHour = static_cast<WORD>(hour);
  st->wMinute = static_cast<WORD>(minute);
  return true;
}

// Whole calendar days between the entry and now, without regard to the hours. The distance has no
// sign, so a date three days ahead also gives 3. A date that cannot be read gives -1, which
// callers have to tell apart from an age.
int entry_age_days(const char* date, const SYSTEMTIME& now) {
  SYSTEMTIME st;
  if (!read_entry_date(date, &st)) return -1;
  const int64_t then = days_from_civil(st.wYear, st.wMonth, st.wDay);
  const int64_t today = days_from_civil(now.wYear, now.wMonth, now.wDay);
  const int64_t age = today > then ? today - then : then - today;
  return static_cast<int>(std::min<int64_t>(age, 1 << 30));
}

}  // namespace mail_box_detail

using namespace mail_box_detail;

namespace {

bool mailbox_has_text(const char* field) { return field[0] != 0; }

// An empty folder gives the bare name, and a folder that already ends in a slash gets no second
// one.
std::string mailbox_joined(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Nanoseconds since 1970, or -1 when the file is missing or its time cannot be read. The value
// serves as a stamp to compare for equality.
int64_t mailbox_file_time(const std::string& path) {
  std::error_code ec;
  auto t = fs::last_write_time(path, ec);
  if (ec) return -1;
  const auto since_1970 = std::chrono::file_clock::to_sys(t).time_since_epoch();
  return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_1970).count());
}

int mailbox_system_error_text(char* out, size_t size) {
  // The error code is fetched before anything else, since later calls could replace it. The caller
  // likewise has to come here before it closes or deletes files.
  const DWORD code = win_error::get_last();
  const char* text = support::result_text::system_error_text(static_cast<int>(code));
  std::snprintf(out, size, "%s", text ? text : "");
  return static_cast<int>(code);
}

// Lowest byte first, whatever the machine: 2 is written as 02 00 00 00.
void mailbox_u32(std::string* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// How a holder opens the list: reading and writing, other readers allowed.
platform::file_open_request list_request() {
  platform::file_open_request request;
  request.read = true;
  request.write = true;
  request.share_read = true;
  // Refusing other writers is what makes the list belong to one holder. A second request of this
  // kind fails with sharing error 32, which open() turns into MAIL_BUSY or a read-only reading.
  request.share_write = false;
  return request;
}

}  // namespace

mail_box::~mail_box() {
  // An open list is closed without being saved; entries not yet written are given up.
  if (list_file_ != INVALID_HANDLE_VALUE) platform::file_close(list_file_);
  // A std::thread destroyed while still joinable ends the whole process, so the thread is let go
  // first.
  if (thread_handle.joinable()) thread_handle.detach();
}

// Works on the settings block directly and therefore holds its lock for both the test and the
// default. An empty setting is filled in with the "Mailboxes" folder of the application data and
// stays so for later calls. Trailing separators are dropped from the returned copy, except that a
// lone "/" is kept.
std::string mail_box::folder() {
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  auto_mutex hold(&edgar_prefs::preferences_lock());
  if (prefs.mailbox_path[0] == 0) {
    char base[EDGAR_PATH_SIZE] = {};
    file::get_application_data_path(base, 0);
    set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, mailbox_joined(base, "Mailboxes").c_str());
  }
  std::string path = prefs.mailbox_path;
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

std::string mail_box::list_path() const { return mailbox_joined(folder(), std::string(cik) + ".dat"); }
std::string mail_box::backlog_path() const {
  return mailbox_joined(folder(), "api backlog " + std::string(cik) + ".dat");
}

// On success as holder, the list file stays open and locked against other writers until save()
// closes it. If another program holds the list, the entries are loaded for reading and is_open
// stays 0. A 0 result alone therefore does not mean that changes can be saved; is_open tells that.
int mail_box::open(int fail_if_busy, int create, int quiet) {
  // Does not wait for another thread. The mutex is recursive, so a thread that already holds it
  // gets through and meets the is_open test below.
  std::unique_lock<std::recursive_mutex> held(lock, std::try_to_lock);
  if (!held.owns_lock()) return MAIL_BUSY;
  if (is_open) return 0;
  last_error[0] = 0;
  // The CIK names the list file: ten digits only.
  if (std::strlen(cik) != 10 || std::strspn(cik, "0123456789") != 10) {
    set_field(last_error, sizeof last_error, "Mailbox not set up.");
    return ERROR_PARAMETER;
  }
  const std::string box = folder();
  if (create) {
    std::error_code ec;
    fs::create_directories(box, ec);
  }
  const std::string path = list_path();
  const HINSTANCE strings = edgar_strings::instance();
  char reason[512] = {};
  bool created = false;

  platform::file_open_request request = list_request();
  HANDLE file = platform::file_open_shared(path.c_str(), request);
  read_only = 0;
  if (file == INVALID_HANDLE_VALUE) {
    // Error 32 is a sharing violation, which means another holder has the list; 2 and 3 mean that
    // the file or its folder is missing. Other codes are reported and returned.
    const DWORD error = win_error::get_last();
    if (error == 32) {
      if (fail_if_busy) {
        held.unlock();
        save();
        return MAIL_BUSY;
      }
      // The holder writes: a reader has to let it.
      platform::file_open_request reader;
      file = platform::file_open_shared(path.c_str(), reader);
      if (file == INVALID_HANDLE_VALUE) {
        mailbox_system_error_text(reason, sizeof reason);
        // With quiet at 1 a list that cannot be read either is just busy. With 0 the reason is
        // shown and ERROR_FILE_EXTERNAL returned; other values return that error without a
        // message.
        if (quiet == 1) return MAIL_BUSY;
        if (quiet == 0) mb::ok(strings, 6135, reason);
        return ERROR_FILE_EXTERNAL;
      }
      read_only = 1;
    } else if (error == 2 || error == 3) {
      // A missing list is no error for a caller that did not ask for one to be created: with
      // fail_if_busy at 0 it gets 0 while nothing is open.
      if (!create) return fail_if_busy ? ERROR_CANCEL : 0;
      if (mb::query_yes_no(strings, 6138, box.c_str()) != mb::IDYES) {
        set_field(last_error, sizeof last_error, "Mailbox not set up.");
        return ERROR_CANCEL;
      }
      request.create = true;
      file = platform::file_open_shared(path.c_str(), request);
      if (file == INVALID_HANDLE_VALUE) {
        mailbox_system_error_text(reason, sizeof reason);
        mb::ok(strings, 6135, reason);
        return ERROR_FILE_EXTERNAL;
      }
      created = true;
    } else {
      const int code = mailbox_system_error_text(reason, sizeof reason);
      if (!quiet) mb::ok(strings, 6135, reason);
      return code | ERROR_FILE_EXTERNAL;
    }
  }
  list_file_ = file;
  is_open = 1;
  entries.clear();
  // No list can have this many entries, so the next find_accession() rebuilds its index even if
  // the new list happens to be as long as the old one.
  sorted_count_ = static_cast<size_t>(-1);

  // The list is read whole: the current form straight into the entries,
  // an old one through a buffer that is converted.
  uint64_t size = 0;
  // Puts the box back to closed and empty, so that a half-read list can neither be used nor
  // written over the file by a later save(). The code passed in is handed back for the return
  // statement.
  auto fail_read = [&](const char* why, int code) {
    mb::ok(strings, 6136, path.c_str(), why);
    platform::file_close(list_file_);
    list_file_ = INVALID_HANDLE_VALUE;
    is_open = 0;
    entries.clear();
    return code;
  };
  auto fail_system = [&]() {
    const int code = mailbox_system_error_text(reason, sizeof reason);
    return fail_read(reason, code | ERROR_FILE_EXTERNAL);
  };
  if (!platform::file_size(file, &size)) return fail_system();
  unsigned char head[8] = {};
  // A file may be shorter than the head; only the bytes it has are read, and the rest of head
  // stays zero.
  const size_t head_size = static_cast<size_t>(std::min<uint64_t>(size, sizeof head));
  if (head_size && platform::file_read_at(file, head, head_size, 0) != static_cast<int64_t>(head_size)) {
    return fail_system();
  }
  // An empty file counts as the current form with no entries. A file that starts with the marker
  // carries its version in the next four bytes; a version above 2, or a file too short to hold
  // one, becomes 3 and is refused below. A file without the marker is the oldest form, with
  // records from byte 0.
  int version = 2;
  uint64_t start = 0;
  if (size >= 4 && read_le32(head) == static_cast<int32_t>(MAIL_LIST_MARKER)) {
    version = size < 8 || static_cast<uint32_t>(read_le32(head + 4)) > 2 ? 3 : read_le32(head + 4);
    start = 8;
  } else if (size > 0) {
    version = 0;
  }
  if (version > 2) return fail_read("Could not determine file version.", ERROR_FILE_EXTERNAL);
  const uint64_t record = version == 0 ? 404 : version == 1 ? 688 : sizeof(mail_entry_s);
  // Checked before any memory is reserved. An unmarked file of 808 bytes holds two records of 404;
  // one of 810 bytes is refused.
  const uint64_t body = size - start;
  // A list of more than ten million entries is no list of this library.
  if (body % record != 0 || body / record > 10000000) {
    return fail_read("The file ends inside an entry.", ERROR_FILE_EXTERNAL);
  }
  // An old list is converted only with the user's consent, because changed makes save() write it
  // in the current form. A reader is not asked, as it writes nothing back.
  if (version < 2 && !read_only) {
    if (mb::query_yes_no(strings, 6140) != mb::IDYES) {
      platform::file_close(list_file_);
      list_file_ = INVALID_HANDLE_VALUE;
      is_open = 0;
      return ERROR_CANCEL;
    }
    changed = 1;
  }
  show_status("Opening Mailbox...");
  // The message files of the folder, for the check of each entry read.
  std::vector<std::string> messages;
  std::error_code ec;
  for (fs::directory_iterator it(box, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".txt") == 0) messages.push_back(name);
  }
  // The order is needed by the binary search in check_messages(), which looks up one name per
  // entry checked.
  std::sort(messages.begin(), messages.end());
  const SYSTEMTIME now = mail_clock_now();
  // A list of a megabyte or more is copied straight from the file cache
  // (the file's image) rather than read into a buffer first.
  constexpr uint64_t MAIL_IMAGE_FROM = 1u << 20;
  static_assert(alignof(mail_entry_s) <= 4, "entries follow the 8-byte head at 444-byte steps");
  platform::file_image image;
  // At 444 bytes an entry, a megabyte is reached with 2362 entries. If the file cannot be mapped,
  // the branch below reads the same list in pieces.
  if (version == 2 && body >= MAIL_IMAGE_FROM && image.map(file, size)) {
    constexpr size_t MAIL_COPY_ENTRIES = 2048;
    // Room for the whole list is taken at once, so the inserts below do not move the entries away
    // from the memory just set up for large pages.
    entries.reserve(static_cast<size_t>(body / record));
    platform::prefer_large_pages(entries.data(), entries.capacity() * sizeof(mail_entry_s));
    const auto* from = reinterpret_cast<const mail_entry_s*>(image.data() + start);
    const size_t count = static_cast<size_t>(body / record);
    // A piece at a time, so that each is cut at its fields and checked
    // while in cache.
    for (size_t at = 0; at < count; at += MAIL_COPY_ENTRIES) {
      const size_t end = std::min(count, at + MAIL_COPY_ENTRIES);
      entries.insert(entries.end(), from + at, from + end);
      // The cut has to come before check_messages(), which compares the date, mode, status and
      // accession texts as strings.
      for (size_t i = at; i < end; ++i) terminate_texts(&entries[i]);
      check_messages(messages, now, at, end);
    }
    // Another program cut the file shorter while it was copied.
    if (image.cut()) return fail_read("The file ends inside an entry.", ERROR_FILE_EXTERNAL);
    image.unmap();
  } else if (version == 2) {
    // Read a piece at a time through a buffer that stays in the cache, and
    // appended from there: the entries' memory is written once, not
    // cleared first and then read into.
    constexpr size_t MAIL_READ_ENTRIES = 2048;
    std::vector<mail_entry_s> piece(MAIL_READ_ENTRIES);
    entries.reserve(static_cast<size_t>(body / record));
    // A list of many entries is filled front to back: large pages spare a
    // page fault every 4 KB.
    platform::prefer_large_pages(entries.data(), entries.capacity() * sizeof(mail_entry_s));
    for (uint64_t at = 0; at < body;) {
      // The body is a whole number of records, so at least one is left here and each turn moves
      // on. With 5000 entries the pieces are 2048, 2048 and 904.
      const uint64_t count = std::min<uint64_t>((body - at) / record, MAIL_READ_ENTRIES);
      const uint64_t bytes = count * record;
      if (platform::file_read_at(file, piece.data(), bytes, start + at) != static_cast<int64_t>(bytes)) {
        return fail_system();
      }
      for (size_t i = 0; i < count; ++i) terminate_texts(&piece[i]);
      entries.insert(entries.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count));
      check_messages(messages, now, entries.size() - static_cast<size_t>(count), entries.size());
      at += bytes;
    }
  } else {
    std::vector<unsigned char> bytes(static_cast<size_t>(body));
    if (body && platform::file_read_at(file, bytes.data(), body, start) != static_cast<int64_t>(body)) {
      return fail_system();
    }
    entries.reserve(bytes.size() / record);
    read_list_records(bytes.data(), bytes.size(), version, &entries);
    check_messages(messages, now, 0, entries.size());
  }
  list_time = mailbox_file_time(path);

  // A reader keeps the entries in memory but gives up the handle at once. With is_open at 0, a
  // later save() leaves the list file alone, and read_only stays 1 to mark the state.
  if (read_only) {
    platform::file_close(list_file_);
    list_file_ = INVALID_HANDLE_VALUE;
    is_open = 0;
    changed = 0;
  } else {
    load_backlog();
  }
  show_status("Ready");
  // A new list is still an empty file here. Marking it changed makes save() write at least the
  // 8-byte head.
  if (created) changed = 1;
  return 0;
}

// Sets has_message for the entries from first up to, but not including, end. It needs
// message_names sorted and the entries' texts terminated. Entries passed over keep the flag read
// from the list, which spares a look at the disk for each old one.
void mail_box::check_messages(const std::vector<std::string>& message_names, const SYSTEMTIME& now, size_t first,
                              size_t end) {
  for (size_t i = first; i < end; ++i) {
    mail_entry_s& e = entries[i];
    if (e.deleted) continue;
    const int age = entry_age_days(e.date, now);
    // Up to 2 days old, an entry is checked whatever its status; from 3 to 6 days only a suspended
    // one is; from 7 to 30 only a live one that is not suspended. An unreadable date gives -1,
    // passes all three tests and is checked.
    if (age > 30) continue;
    if (age >= 7 && (strcasecmp(e.mode, "live") != 0 || strcasecmp(e.status, "suspended") == 0)) continue;
    if (age >= 3 && age <= 6 && strcasecmp(e.status, "suspended") != 0) continue;
    // Only a well-formed accession number names a message file.
    const bool named = is_accession_number(e.accession);
    const std::string name = std::string(e.accession) + ".txt";
    int found = named && std::binary_search(message_names.begin(), message_names.end(), name);
    // The message may also lie beside the submitted file. This costs a disk access per entry, so
    // it is tried only after the folder's list had no match.
    if (!found && named && mailbox_has_text(e.file)) {
      std::error_code ec;
      found = fs::exists(fs::path(e.file).parent_path() / name, ec) ? 1 : 0;
    }
    e.has_message = found;
  }
}

void mail_box::load_backlog() {
  backlog.clear();
  std::string text;
  FILE* f = std::fopen(backlog_path().c_str(), "rb");
  if (!f) return;
  char line[64];
  bool inside_long_line = false;
  while (backlog.size() < 100000 && std::fgets(line, sizeof line, f)) {
    // A line longer than the buffer comes in pieces: none of them is a
    // number of the backlog, so the rest of that line is passed over.
    const bool ended = std::strchr(line, '\n') != nullptr;
    const bool piece = inside_long_line || (!ended && !std::feof(f));
    inside_long_line = !ended;
    if (piece) continue;
    // Cuts the line at the first CR or LF, so files with either line ending are accepted.
    line[strcspn(line, "\r\n")] = 0;
    if (is_accession_number(line)) backlog.push_back(line);
  }
  std::fclose(f);
  if (backlog.empty()) return;
  char year[8];
  std::snprintf(year, sizeof year, "-%02d-", mail_clock_now().wYear % 100);
  bool current = false;
  for (const std::string& a : backlog) current = current || a.find(year) != std::string::npos;
  // The backlog is kept or dropped as a whole: one number of the current year, such as one with
  // -24- in 2024, keeps older ones too. The hyphens around the two digits tie the match to the
  // year part of the number.
  if (!current) backlog.clear();
}

void mail_box::save_backlog() const {
  std::string text;
  for (const std::string& a : backlog) text += a + "\r\n";
  // Most saves of the list leave the backlog as it was: a file that already
  // holds these bytes is not written and flushed again.
  std::string on_disk;
  const std::string path = backlog_path();
  if (platform::read_whole_file(path.c_str(), &on_disk, text.size()) && on_disk == text) return;
  platform::save_whole_file(path.c_str(), text.data(), text.size());
}

// Writes the list if it changed, then closes it and gives up the hold on it; further changes need
// a new open(). It also returns 0 when it did nothing, as without a CIK, without the global
// mailbox flag or while hold_count is raised.
int mail_box::save() {
  if (!cik[0] || !(sec_man::qss_flags() & MAIL_FLAG_GLOBAL_MAILBOX) || hold_count.load() > 0) return 0;
  std::lock_guard<std::recursive_mutex> held(lock);
  if (is_open) {
    const std::string path = list_path();
    if (changed) {
      // The new list is written beside the old and renamed over it, so a
      // failed write leaves the old list whole; it holds the list's share
      // bytes before it takes the name, so other holders stay locked out.
      const bool delete_messages = (sec_man::qss_flags() & MAIL_FLAG_DELETE_REMOVED) != 0;
      std::string head;
      mailbox_u32(&head, MAIL_LIST_MARKER);
      mailbox_u32(&head, MAIL_LIST_VERSION);
      platform::file_save out;
      bool written = out.begin(path.c_str()) && out.hold_share(list_request()) && out.write(head.data(), head.size());
      std::vector<std::string> dropped;
      size_t run = 0;
      // Kept entries are written in unbroken runs rather than one by one, and the extra turn at i
      // == size writes the last run. With five entries and number 2 dropped, entries 0 and 1 go
      // out at i = 2, run becomes 3, and entries 3 and 4 go out at i = 5.
      for (size_t i = 0; written && i <= entries.size(); ++i) {
        // Only an entry that is deleted and not retained leaves the file; a retained one is
        // written with its deleted flag set.
        const bool drop = i < entries.size() && entries[i].deleted && !entries[i].retain;
        if (i == entries.size() || drop) {
          if (i > run) written = out.write(&entries[run], (i - run) * sizeof(mail_entry_s));
          run = i + 1;
          if (drop) dropped.push_back(entries[i].accession);
        }
      }
      HANDLE fresh = written ? out.commit_keeping_open() : INVALID_HANDLE_VALUE;
      if (fresh == INVALID_HANDLE_VALUE) {
        char reason[512];
        // The reason is read before abandon() and the message box, which could replace the last
        // error.
        const int code = mailbox_system_error_text(reason, sizeof reason);
        out.abandon();
        mb::ok(edgar_strings::instance(), 6139, path.c_str(), reason);
        platform::file_close(list_file_);
        list_file_ = INVALID_HANDLE_VALUE;
        is_open = 0;
        return code | ERROR_WINDOWS_API;
      }
      // The old list's storage is given back off this thread.
      platform::file_close_apart(list_file_);
      list_file_ = fresh;
      // Message files go only once the new list has taken its name, so a failed write cannot leave
      // entries whose messages are already gone.
      if (delete_messages) {
        for (const std::string& accession : dropped) {
          if (is_accession_number(accession.c_str())) {
            platform::file_delete(mailbox_joined(folder(), accession + ".txt").c_str());
          }
        }
      }
    }
    platform::file_close(list_file_);
    list_file_ = INVALID_HANDLE_VALUE;
    // Taken after the writing and closing, so that is_changed() does not report this program's own
    // save as a change.
    list_time = mailbox_file_time(path);
    save_backlog();
  }
  is_open = 0;
  read_only = 0;
  changed = 0;
  return 0;
}

// Tells whether the list on disk differs from the one last loaded or saved here. While the list is
// held the answer is 0, since other writers are shut out. A file that is missing or cannot be read
// counts as changed.
int mail_box::is_changed() {
  if (is_open) return 0;
  const int64_t now = mailbox_file_time(list_path());
  return (now < 0 || now != list_time) ? 1 : 0;
}

// Looks the number up in an index of positions sorted by accession, leaving the entries in their
// own order. Returns the position in entries, or ERROR_EOD without a match. Among duplicates the
// earliest entry wins, because the sort is stable and lower_bound stops at the first.
int mail_box::find_accession(const char* accession) {
  std::lock_guard<std::recursive_mutex> held(lock);
  // The index is rebuilt only when the number of entries has changed. Code that reorders entries
  // or alters an accession without changing the count has to reset sorted_count_ as open() does.
  if (sorted_count_ != entries.size()) {
    sorted_.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) sorted_[i] = static_cast<int>(i);
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [&](int a, int b) { return std::strcmp(entries[a].accession, entries[b].accession) < 0; });
    sorted_count_ = entries.size();
  }
  set_field(search_key, sizeof search_key, accession);
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), search_key,
                             [&](int i, const char* key) { return std::strcmp(entries[i].accession, key) < 0; });
  if (it == sorted_.end() || std::strcmp(entries[*it].accession, search_key) != 0) return ERROR_EOD;
  return *it;
}

namespace {

// Copies a field of the new entry when it is set and differs.
bool mailbox_take(char* stored, size_t size, const char* incoming) {
  // A blank incoming field means unknown, not empty, so it never erases what is stored. The result
  // tells the caller whether the list needs saving.
  if (!incoming[0] || std::strncmp(stored, incoming, size) == 0) return false;
  set_field(stored, size, incoming);
  return true;
}

mail_entry_s mailbox_fresh_entry() {
  mail_entry_s e{};
  e.retain = 1;
  return e;
}

}  // namespace

// Updates the entry with the same accession number, or appends one, and returns its position. Only
// fields that are set and differ are copied, so merging the same data twice does not mark the list
// changed again.
int mail_box::merge_entry(const mail_entry_s& in) {
  std::lock_guard<std::recursive_mutex> held(lock);
  size_t index = 0;
  while (index < entries.size() && std::strcmp(entries[index].accession, in.accession) != 0) ++index;
  if (index == entries.size()) {
    entries.push_back(mailbox_fresh_entry());
    changed = 1;
  }
  mail_entry_s& e = entries[index];
  bool moved = false;
  moved |= mailbox_take(e.accession, sizeof e.accession, in.accession);
  moved |= mailbox_take(e.cik, sizeof e.cik, in.cik);
  moved |= mailbox_take(e.date, sizeof e.date, in.date);
  moved |= mailbox_take(e.file, sizeof e.file, in.file);
  // "XBRL Truncated" is final: a later status from the merge does not replace it.
  if (std::strcmp(e.status, "XBRL Truncated") != 0) moved |= mailbox_take(e.status, sizeof e.status, in.status);
  // An incoming form type of UNKNOWN tells nothing and must not overwrite a known one.
  if (strcasecmp(in.form_type, "UNKNOWN") != 0) moved |= mailbox_take(e.form_type, sizeof e.form_type, in.form_type);
  moved |= mailbox_take(e.mode, sizeof e.mode, in.mode);
  moved |= mailbox_take(e.user, sizeof e.user, in.user);
  if (moved) changed = 1;
  return static_cast<int>(index);
}

int mail_box::add_pending_entry(const mail_entry_s& in) {
  std::lock_guard<std::recursive_mutex> held(lock);
  const SYSTEMTIME now = mail_clock_now();
  const int new_age = entry_age_days(in.date, now);
  // Searches from the newest entry backwards, as a pending entry is most likely among the last
  // ones added.
  for (size_t back = 0; back < entries.size(); ++back) {
    mail_entry_s& e = entries[entries.size() - 1 - back];
    if (std::strcmp(e.accession, in.accession) == 0) {
      // Unlike merge_entry(), these three are replaced even by blank values; status, date, form
      // type and mode stay as the list has them.
      set_field(e.cik, sizeof e.cik, in.cik);
      set_field(e.file, sizeof e.file, in.file);
      set_field(e.user, sizeof e.user, in.user);
      changed = 1;
      return static_cast<int>(entries.size() - 1 - back);
    }
    // The last 20 entries are compared whatever their dates. After that, the search ends at an
    // entry more than two days older than the new one: with a new age of 1, an entry of age 3 is
    // passed and one of age 4 ends it. Unreadable dates never end the search.
    if (back >= 20) {
      const int age = entry_age_days(e.date, now);
      if (age >= 0 && new_age >= 0 && age - new_age > 2) break;
    }
  }
  mail_entry_s e = mailbox_fresh_entry();
  set_field(e.form_type, sizeof e.form_type, in.form_type);
  set_field(e.file, sizeof e.file, in.file);
  set_field(e.date, sizeof e.date, in.date);
  set_field(e.status, sizeof e.status, in.status);
  set_field(e.accession, sizeof e.accession, in.accession);
  set_field(e.mode, sizeof e.mode, in.mode);
  set_field(e.cik, sizeof e.cik, in.cik);
  set_field(e.user, sizeof e.user, in.user);
  entries.push_back(e);
  changed = 1;
  return static_cast<int>(entries.size() - 1);
}

namespace {

std::string mailbox_settings_cik() {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  return edgar_prefs::preferences().cik;
}

// The CIK of a pending file's name: 10 digits, or nothing (it names no file).
bool mailbox_is_cik(const std::string& cik) {
  return cik.size() == 10 && std::all_of(cik.begin(), cik.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Leaves the entry in a file of its own in the "Pending" folder, without touching the list or
// needing its lock; process_pending() adds it later. Both parts of the file name are checked
// first, as they come from settings and entry texts.
int mail_box::write_pending(const mail_entry_s& entry) {
  const std::string cik_text = mailbox_settings_cik();
  if (!mailbox_is_cik(cik_text) || !is_accession_number(entry.accession)) return ERROR_PARAMETER;
  const std::string pending = mailbox_joined(folder(), "Pending");
  std::error_code ec;
  fs::create_directories(pending, ec);
  std::string bytes;
  mailbox_u32(&bytes, MAIL_PENDING_MARKER);
  mailbox_u32(&bytes, MAIL_LIST_VERSION);
  bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  const std::string path = mailbox_joined(pending, cik_text + " - " + entry.accession + ".bin");
  if (!platform::save_whole_file(path.c_str(), bytes.data(), bytes.size())) {
    return static_cast<int>(win_error::get_last()) | ERROR_FILE_EXTERNAL;
  }
  return 0;
}

// Adds the waiting entries of the CIK in the settings to the list in memory. They reach the list
// file through a save() made while the list is held open. Files that are unreadable, of the wrong
// size or malformed are passed over and left in place.
int mail_box::process_pending() {
  const std::string cik_text = mailbox_settings_cik();
  const std::string pending = mailbox_joined(folder(), "Pending");
  std::error_code ec;
  fs::create_directories(pending, ec);
  const std::string prefix = cik_text + " - ";
  std::vector<std::string> names;
  for (fs::directory_iterator it(pending, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length test keeps the prefix and the extension from overlapping and demands at least one
    // character between them.
    if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
        strcasecmp(name.c_str() + name.size() - 4, ".bin") == 0) {
      names.push_back(name);
    }
  }
  // A directory is listed in no fixed order; sorting makes the entries join the list by accession
  // number.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = mailbox_joined(pending, name);
    HANDLE f = platform::file_open(path.c_str(), false);
    if (f == INVALID_HANDLE_VALUE) continue;
    unsigned char bytes[8 + sizeof(mail_entry_s)];
    const int64_t got = platform::file_read(f, bytes, sizeof bytes);
    platform::file_close(f);
    // A file shorter than the head and one entry, perhaps still being written, is left for a later
    // call.
    if (got != static_cast<int64_t>(sizeof bytes)) continue;
    const uint32_t marker = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    const uint32_t version = static_cast<uint32_t>(bytes[4]) | static_cast<uint32_t>(bytes[5]) << 8 |
                             static_cast<uint32_t>(bytes[6]) << 16 | static_cast<uint32_t>(bytes[7]) << 24;
    if (marker != MAIL_PENDING_MARKER || version > 2) continue;
    std::vector<mail_entry_s> one;
    // Going through the list reader ends the texts, which the accession test below relies on.
    // Exactly one record is passed in, so one[0] exists.
    read_list_records(bytes + 8, sizeof(mail_entry_s), 2, &one);
    if (!is_accession_number(one[0].accession)) continue;
    if (add_pending_entry(one[0]) >= 0) platform::file_delete(path.c_str());
  }
  return 0;
}

// Marks the entries deleted and saves at once. Positions outside the list are ignored.
// ERROR_CANCEL means that another thread is using the box and nothing was marked.
int mail_box::delete_entries(const std::vector<int>& indexes) {
  std::unique_lock<std::recursive_mutex> held(lock, std::try_to_lock);
  if (!held.owns_lock()) return ERROR_CANCEL;
  hold_count.fetch_add(1);
  for (int i : indexes) {
    if (i >= 0 && static_cast<size_t>(i) < entries.size()) entries[i].deleted = 1;
  }
  changed = 1;
  // The count has to be back down before save() is called, which otherwise returns 0 without
  // writing.
  hold_count.fetch_sub(1);
  held.unlock();
  return save();
}

// Created on first use and never destroyed, so the destructor does not run at exit and code still
// running then can go on using the box. A list left open is not saved by this; save() has to be
// called.
mail_box& the_mail_box() {
  static mail_box* const box = new mail_box;
  return *box;
}
