// The conversion list: its built-in entries, the look-ups by name and by
// formats, the format tables' questions, the typing of a file to import and
// the recent choices of the selection dialog.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Translate/exchange/conversion_tables.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_strings.h"

using translate_tables::built_in_conversions;

namespace {

// The table is 280 KiB: filled at first use when a start-up asks for that,
// so that a program that converts nothing never touches its pages.
xlcl_entry_s conversion_table[XLCL_ENTRY_COUNT];
// True while a fill is owed. The release store that clears it pairs with the acquire load in
// ready_entries, so a thread that reads false after a fill also sees the filled rows. With neither
// start-up call made it is false over an all-zero table, and the look-ups find nothing.
std::atomic<bool> conversion_table_pending{false};

// Callers hold list_lock. The wipe comes first because a row with an empty name ends the scans, so
// the rows behind the built-in ones must be blank. Edits made to the table since an earlier fill
// are lost, and texts too long for their field are cut.
void fill_conversion_table() {
  std::memset(conversion_table, 0, sizeof conversion_table);
  int index = 0;
  for (const auto& built_in : built_in_conversions) {
    xlcl_entry_s& entry = conversion_table[index++];
    entry.code = built_in.code;
    std::snprintf(entry.name, sizeof entry.name, "%s", built_in.name);
    entry.source_format = built_in.source_format;
    entry.destination_format = built_in.destination_format;
    entry.temp_destination = built_in.temp_destination;
    std::snprintf(entry.description, sizeof entry.description, "%s", built_in.description);
  }
}

// The flag is read again under the lock because another thread may have filled the table while
// this one waited. The look-ups call this with list_lock already held, which works only because
// that mutex is recursive.
xlcl_entry_s* ready_entries() {
  if (conversion_table_pending.load(std::memory_order_acquire)) {
    std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
    if (conversion_table_pending.load(std::memory_order_relaxed)) {
      fill_conversion_table();
      conversion_table_pending.store(false, std::memory_order_release);
    }
  }
  return conversion_table;
}

struct recent_choice_s {
  uint32_t source;
  uint32_t destination;
  int32_t view;
};
// A source of 0 marks a free slot, so the zeroed static array starts out with every slot free.
recent_choice_s recent_choices[XL_RECENT_CHOICES];

// An empty name ends the list. The placeholder in row 0 has a name, so scans pass over it instead
// of stopping there.
bool entry_in_use(const xlcl_entry_s& entry) { return entry.name[0] != 0; }
// A disabled entry is skipped by the searches but keeps its row, so the indexes of the other
// entries do not shift.
bool entry_enabled(const xlcl_entry_s& entry) { return !(entry.code & XLCL_DISABLED); }

// Views 95 to 99 of the format table are shown as "none".
constexpr int XL_VIEW_SHOWN_LIMIT = 6;

}  // namespace

// The function-local static is built at the first call, so it is ready even when another static
// object's constructor asks for it.
std::recursive_mutex& translate::list_lock() {
  static std::recursive_mutex lock;
  return lock;
}

// The pointer leads to the live table and no lock is held on return; a caller that walks or edits
// the rows while other threads run takes list_lock itself.
xlcl_entry_s* translate::conversion_list() { return ready_entries(); }

const char* translate::view_name(int view) {
  static const char* const names[] = {"!!Unknown!!", "TextView", "CodeView", "PageView", "DataView", "Special"};
  return view > 0 && view < static_cast<int>(sizeof names / sizeof names[0]) ? names[view] : names[0];
}

// Fills at once, whatever the table holds, and clears the flag so that the next look-up does not
// fill it again.
int translate::initialize_conversion_list() {
  std::lock_guard<std::recursive_mutex> hold(list_lock());
  fill_conversion_table();
  conversion_table_pending.store(false, std::memory_order_release);
  return 0;
}

void translate::initialize_conversion_list_on_first_use() {
  std::lock_guard<std::recursive_mutex> hold(list_lock());
  if (!conversion_table[0].script_file[0]) conversion_table_pending.store(true, std::memory_order_release);
}

// Gathers row indexes in table order and ends them with 0, which can serve as the end mark because
// row 0 is the placeholder. With the built-in rows, FT_CSV gives 1, 2, 3, 0.
int translate::get_format_translation(translate_select_s* select) {
  if (!select) return ERROR_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(list_lock());
  int found = 0;
  for (int i = 0; i < XLCL_ENTRY_COUNT && entry_in_use(ready_entries()[i]); ++i) {
    const xlcl_entry_s& entry = ready_entries()[i];
    if (!entry_enabled(entry) || entry.source_format != select->source_format) continue;
    // The last slot is kept for the ending 0; further matches are dropped and the call still
    // returns 0.
    if (found == XL_CANDIDATE_SLOTS - 1) break;
    select->candidates[found++] = i;
  }
  select->candidates[found] = 0;
  return 0;
}

// A listed format can have view 0 as well, as FT_WORD does, so only the return value tells it from
// an unlisted one.
int translate::get_format_view(uint32_t format, int* view) {
  for (const auto* row = translate_tables::format_views; row->format; ++row)
    if (row->format == format) {
      if (view) *view = row->view;
      return 0;
    }
  if (view) *view = 0;
  return ERROR_EOD;
}

int translate::check_format_and_view(uint32_t format, int view) {
  for (const auto* row = translate_tables::allowed_views; row->format; ++row)
    if (row->format == format && row->view == view) return 0;
  return ERROR_EOD;
}

// As with the other look-ups, 0 means yes: testing the result as a boolean would turn the answer
// round.
int translate::set_has_options(uint32_t source, uint32_t destination) {
  for (const auto* row = translate_tables::option_pairs; row->source; ++row)
    if (row->source == source && row->destination == destination) return 0;
  return ERROR_EOD;
}

// The match is exact and the first one wins. "EMFtoHTML" stands in rows 8 and 9, so the name finds
// 8, the FT_META row.
int translate::xlcl_find_by_name(const char* name) {
  if (!name) return ERROR_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(list_lock());
  for (int i = 0; i < XLCL_ENTRY_COUNT && entry_in_use(ready_entries()[i]); ++i)
    if (entry_enabled(ready_entries()[i]) && std::strcmp(ready_entries()[i].name, name) == 0) return i;
  return ERROR_EOD;
}

// Table order decides between equal pairs: FT_HTML to FT_HTML gives row 10, HTMLtoHTML, while row
// 11, HTMLtoTidy, is reached by name.
int translate::xlcl_find_by_format(uint32_t source, uint32_t destination) {
  std::lock_guard<std::recursive_mutex> hold(list_lock());
  for (int i = 0; i < XLCL_ENTRY_COUNT && entry_in_use(ready_entries()[i]); ++i) {
    const xlcl_entry_s& entry = ready_entries()[i];
    if (entry_enabled(entry) && entry.source_format == source && entry.destination_format == destination) return i;
  }
  return ERROR_EOD;
}

int translate::check_for_non_import_type(uint32_t format, int quiet) {
  {
    // The inner block frees the lock before a message box can open, so other threads are not held
    // up while the user reads. Disabled entries count here too.
    std::lock_guard<std::recursive_mutex> hold(list_lock());
    for (int i = 0; i < XLCL_ENTRY_COUNT && entry_in_use(ready_entries()[i]); ++i)
      if (ready_entries()[i].source_format == format) return 0;
  }
  for (const auto* row = translate_tables::non_import_formats; row->format; ++row) {
    if (row->format != format) continue;
    if (!quiet) {
      translate_strings::register_tables();
      mb::ok(translate_strings::module(), row->message);
    }
    return ERROR_CANCEL;
  }
  return 0;
}

int translate::import_test(const char* file, uint32_t* format, const uint32_t* accepted, file_data_s* data) {
  if (!file || !format) return ERROR_PARAMETER;
  if (*format == 0) *format = static_cast<uint32_t>(file_types::get_file_type_by_extension(file));
  // The content is examined only when neither the caller nor the extension settled the type, or
  // when it is FT_BAK; otherwise data stays untouched.
  if (*format == 0 || *format == FT_BAK) {
    file_data_s local{};
    const int detected = file_types::get_file_type(file, data ? data : &local);
    if (detected < 0) return detected;
    *format = static_cast<uint32_t>(detected);
  }
  if (accepted)
    for (int i = 0; accepted[i]; ++i)
      if (accepted[i] == (*format & 0xFFFFu)) return i;
  return 0x20000000;
}

int translate::find_recent_choice(uint32_t source, uint32_t* destination, int* view) {
  std::lock_guard<std::recursive_mutex> hold(list_lock());
  // The test for 0 keeps a request for source 0 from matching a free slot.
  for (const recent_choice_s& choice : recent_choices)
    if (choice.source != 0 && choice.source == source) {
      if (destination) *destination = choice.destination;
      if (view) *view = choice.view;
      return 0;
    }
  return ERROR_EOD;
}

int translate::remember_choice(uint32_t source, uint32_t destination, int view) {
  std::lock_guard<std::recursive_mutex> hold(list_lock());
  recent_choice_s* slot = nullptr;
  // An existing slot for the source is looked for before a free one, so a source never takes up
  // two slots.
  for (recent_choice_s& choice : recent_choices)
    if (choice.source == source) {
      slot = &choice;
      break;
    }
  if (!slot)
    for (recent_choice_s& choice : recent_choices)
      if (choice.source == 0) {
        slot = &choice;
        break;
      }
  // All sixteen hold other formats: nothing is remembered.
  if (!slot) return ERROR_OVERFLOW;
  *slot = {source, destination, view};
  return 0;
}

void translate::forget_recent_choices() {
  std::lock_guard<std::recursive_mutex> hold(list_lock());
  std::memset(recent_choices, 0, sizeof recent_choices);
}

// The default view of a destination format as the dialog shows it.
int translate_shown_default_view(uint32_t format) {
  int view = 0;
  translate::get_format_view(format, &view);
  return view >= XL_VIEW_SHOWN_LIMIT ? 0 : view;
}
