// The schedule of a queued filing: the dialog over a local date and time,
// its Eastern-time display, and the checks of EDGAR's hours and deadlines
// that the chosen time must pass.
#include "Modules/EDGAR/access/submit_schedule_page.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_dialogs.h"
#include "Modules/EDGAR/access/qss_messages.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/time_zone.h"
#include "Platform/win/controls.h"

namespace qss_schedule {
namespace {

// The fallback when set_eastern_zone_name is given null. The name in eastern_zone is looked up at
// each conversion, so a change takes effect with the next one.
constexpr const char* NEW_YORK = "America/New_York";
std::string eastern_zone = NEW_YORK;

// Whole seconds since 1970, the unit of the zone offsets; a fraction of a second is dropped. False
// when the calendar fields do not form a valid date.
bool to_unix(const SYSTEMTIME& time, int64_t* seconds) {
  FILETIME ft;
  if (date::systemtime_to_filetime(&time, &ft) < 0) return false;
  *seconds = static_cast<int64_t>((date::file_time_to_qword(ft) - date::unix_epoch_ticks) / date::ticks_per_second);
  return true;
}

// The way back from to_unix. eastern_from_utc passes seconds already moved by the zone's offset,
// so the fields it gets are a wall clock and no longer UTC.
bool from_unix(int64_t seconds, SYSTEMTIME* time) {
  FILETIME ft;
  date::qword_to_file_time(date::unix_epoch_ticks + static_cast<uint64_t>(seconds) * date::ticks_per_second, &ft);
  return date::filetime_to_systemtime(&ft, time) >= 0;
}

int minutes_of(const SYSTEMTIME& time) { return time.wHour * 60 + time.wMinute; }

}  // namespace

void set_eastern_zone_name(const char* name) { eastern_zone = name != nullptr ? name : NEW_YORK; }

// Biases are minutes to add to local time to reach UTC: 300 in winter (UTC-5), and 300 - 60 = 240
// in summer (UTC-4). The memset matters twice: it terminates the two names, whose loops stop
// before the zero, and it leaves wYear and wDayOfWeek at 0. With a zero year, wDay means "which
// Sunday of the month" instead of a day number.
void builtin_eastern_zone(TIME_ZONE_INFORMATION* tzi) {
  std::memset(tzi, 0, sizeof *tzi);
  tzi->Bias = 300;
  const char* standard = "Eastern Standard Time";
  const char* daylight = "Eastern Daylight Time";
  for (int i = 0; standard[i] != 0; ++i) tzi->StandardName[i] = static_cast<wchar16>(standard[i]);
  for (int i = 0; daylight[i] != 0; ++i) tzi->DaylightName[i] = static_cast<wchar16>(daylight[i]);
  tzi->StandardBias = 0;
  tzi->DaylightBias = -60;
  tzi->StandardDate.wMonth = 11;  // first Sunday of November, 02:00
  tzi->StandardDate.wDay = 1;
  tzi->StandardDate.wHour = 2;
  tzi->DaylightDate.wMonth = 3;  // second Sunday of March, 02:00
  tzi->DaylightDate.wDay = 2;
  tzi->DaylightDate.wHour = 2;
}

// Three steps, each used when the one before fails: the tzdata zone, the built-in rules, and last
// the UTC time unchanged, so `eastern` is filled in any case. For example 13:30 UTC in July has
// the offset -14400 seconds and becomes 09:30.
void eastern_from_utc(const SYSTEMTIME& utc, SYSTEMTIME* eastern) {
  std::shared_ptr<const platform::time_zone> zone;
  int64_t seconds = 0;
  if (platform::load_time_zone(eastern_zone.c_str(), &zone) == 0 && zone && to_unix(utc, &seconds) &&
      from_unix(seconds + platform::time_zone_offset_at(*zone, seconds).utc_offset, eastern))
    return;
  TIME_ZONE_INFORMATION tzi;
  builtin_eastern_zone(&tzi);
  if (!date::system_time_to_tz_specific_local_time(&tzi, &utc, eastern)) *eastern = utc;
}

// The first matching question wins, so a weekend or night time gives 6206 whatever the form type.
// The caller must supply a correct wDayOfWeek, as it is not worked out from the date here.
int time_question(const SYSTEMTIME& eastern, int allowed_after_cob) {
  const int minutes = minutes_of(eastern);
  const bool weekend = eastern.wDayOfWeek == 0 || eastern.wDayOfWeek == 6;
  // Hours 6 to 21 pass, that is 06:00 to 21:59 on Monday to Friday; 22:00 is already outside.
  if (eastern.wHour < 6 || eastern.wHour > 21 || weekend) return 6206;
  // 17:30 is minute 1050. A form that may be filed after the close skips this test and the next,
  // so 18:00 gives 6207 for an ordinary form and 0 for such a form.
  if (!allowed_after_cob && minutes >= 17 * 60 + 30) return 6207;
  if (!allowed_after_cob && minutes >= 17 * 60 + 25 && minutes <= 17 * 60 + 29) return 6208;
  // The late deadline of the after-close forms: the last ten minutes before 22:00, where line one
  // of the checks takes over with 6206.
  if (allowed_after_cob && minutes >= 21 * 60 + 50 && minutes <= 21 * 60 + 59) return 6208;
  return 0;
}

const char* question_text(int question) {
  switch (question) {
    case 6206: return qss_messages::outside_hours;
    case 6207: return qss_messages::after_close;
    case 6208: return qss_messages::near_deadline;
    default: return "";
  }
}

// Writes `hour` and `minute` only on success. "9:07 PM" gives 21 and 7, and "21:07" gives the same
// without a suffix.
bool parse_time_of_day(const char* text, int* hour, int* minute) {
  if (text == nullptr) return false;
  while (*text == ' ') ++text;
  int h = 0, m = 0, used = 0;
  // Each number takes at most two characters, and a sign counts as one, so "-1" can be read and
  // has to be refused here. A third digit, as in "9:300", stays in `rest` and is refused below.
  if (std::sscanf(text, "%2d:%2d%n", &h, &m, &used) != 2 || m < 0 || m > 59 || h < 0) return false;
  const char* rest = text + used;
  while (*rest == ' ') ++rest;
  const bool pm = (rest[0] == 'P' || rest[0] == 'p') && (rest[1] == 'M' || rest[1] == 'm');
  const bool am = (rest[0] == 'A' || rest[0] == 'a') && (rest[1] == 'M' || rest[1] == 'm');
  if (am || pm) {
    // With a suffix only 1 to 12 is a valid hour, so "13:00 PM" and "0:30 AM" fail. Noon and
    // midnight come out right through the remainder: 12 AM is 12 % 12 = 0, and 12 PM is 0 + 12 =
    // 12.
    if (h < 1 || h > 12) return false;
    rest += 2;
    while (*rest == ' ') ++rest;
    if (*rest != 0) return false;
    *hour = h % 12 + (pm ? 12 : 0);
  } else {
    if (*rest != 0 || h > 23) return false;
    *hour = h;
  }
  *minute = m;
  return true;
}

}  // namespace qss_schedule

namespace {

constexpr int FORM_TYPE = 101, CIK = 102, LOCAL_ZONE = 105, EASTERN_ZONE = 106;
constexpr int LIVE = 301, TEST = 302, DATE_PICKER = 401, TIME_COMBO = 402, EASTERN_DATE = 501, EASTERN_TIME = 502;
constexpr const char* BAD_TIME = "|X||Enter the time as hours and minutes, such as \"9:30 AM\".";

std::string narrow(const wchar16* text) {
  std::string out;
  // The zone names are arrays of 32 characters, so the loop is bounded by that as well as by the
  // zero. Characters outside ASCII become '?'.
  for (int i = 0; i < 32 && text[i] != 0; ++i) out.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
  return out;
}

bool same_text_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string twelve_hour(const SYSTEMTIME& time) {
  char text[32];
  // Hours 0 and 12 both show as 12: 00:05 is "12:05 AM" and 13:05 is "01:05 PM". The text goes
  // into the time combo, so its form must stay one that parse_time_of_day accepts.
  const int hour = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
  std::snprintf(text, sizeof text, "%02d:%02u %s", hour, time.wMinute % 60u, time.wHour < 12 ? "AM" : "PM");
  return text;
}

// Seconds-exact comparison of two UTC times.
bool is_later(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  FILETIME fa, fb;
  // A time that cannot be converted counts as not later, which validate treats like a time in the
  // past.
  if (date::systemtime_to_filetime(&a, &fa) < 0 || date::systemtime_to_filetime(&b, &fb) < 0) return false;
  return date::file_time_to_qword(fa) > date::file_time_to_qword(fb);
}

}  // namespace

// Both pointers are kept as they are, not copied, so the strings must outlive the dialog.
subschedule_dialog::subschedule_dialog(const char* form, const char* filer_cik) : form_type(form), cik(filer_cik) {
  std::snprintf(template_name, sizeof template_name, "%s", "SubmitScheduleDlg");
  module = sec_man::qss_dialog_module();
}

int subschedule_dialog::load() {
  TIME_ZONE_INFORMATION from_zone{};
  if (date::get_time_zone_information("America/New_York", &from_zone) == 0) eastern = from_zone;
  else qss_schedule::builtin_eastern_zone(&eastern);
  tc_set(FORM_TYPE, form_type != nullptr ? form_type : "");
  tc_set(CIK, cik != nullptr && cik[0] != 0 ? cik : "Not available");
  // The local time one hour from now.
  SYSTEMTIME now{}, local{};
  sec_man::qss_now_utc(&now);
  FILETIME ft;
  if (date::systemtime_to_filetime(&now, &ft) >= 0) {
    // The hour is added to the tick count and not to wHour, so the date rolls over too: 23:30
    // becomes 00:30 on the next day, in the picker as well as the combo.
    date::qword_to_file_time(date::file_time_to_qword(ft) + date::ticks_per_hour, &ft);
    date::filetime_to_systemtime(&ft, &now);
  }
  if (date::utc_to_local_time(&now, &local) < 0) local = now;
  dtc_set_value(DATE_PICKER, &local);
  cb_set_edit_text(TIME_COMBO, twelve_hour(local).c_str());
  TIME_ZONE_INFORMATION here{};
  const int zone_state = date::get_time_zone_information(&here);
  if (zone_state < 0) {
    tc_set(LOCAL_ZONE, "Local Time");
  } else {
    // State 2 means daylight time is in force at the moment, so the label shows the name that
    // applies today.
    const std::string name = narrow(zone_state == 2 ? here.DaylightName : here.StandardName);
    tc_set(LOCAL_ZONE, name.c_str());
    // Standard names are compared because they do not change with the season. On a machine in the
    // Eastern zone both labels then carry the same name.
    if (same_text_ignoring_case(narrow(here.StandardName), narrow(eastern.StandardName)))
      tc_set(EASTERN_ZONE, name.c_str());
  }
  update_eastern(false);
  add_combo(TIME_COMBO);
  return 1;
}

// The date of the picker with the combo's time, as local time; false (and
// the control to focus) when either cannot be read.
bool subschedule_dialog::local_choice(bool from_selection, SYSTEMTIME* local, int* verdict) {
  SYSTEMTIME day{};
  if (dtc_get_value(DATE_PICKER, &day) != win::GDT_VALID) {
    *verdict = 0;
    return false;
  }
  char text[64] = {};
  // At a selection change the edit field still holds the previous text, so the new choice has to
  // come from the list. The edit text is used when the list gives nothing.
  if (from_selection) cb_get_lb_current_selection(TIME_COMBO, text);
  if (text[0] == 0) cb_get_edit_text(TIME_COMBO, text, sizeof text);
  int hour = 0, minute = 0;
  if (!qss_schedule::parse_time_of_day(text, &hour, &minute)) {
    *verdict = TIME_COMBO;
    return false;
  }
  *local = day;
  local->wHour = static_cast<WORD>(hour);
  local->wMinute = static_cast<WORD>(minute);
  // The picker's value carries seconds of its own; clearing them makes the choice start exactly on
  // the minute.
  local->wSecond = 0;
  local->wMilliseconds = 0;
  return true;
}

void subschedule_dialog::update_eastern(bool from_selection) {
  SYSTEMTIME local{}, utc{}, east{};
  int verdict = 0;
  // Both fields are blanked while the input cannot be read, as after typing only "9:", so no
  // Eastern time of an earlier choice stays on show.
  if (!local_choice(from_selection, &local, &verdict) || date::local_to_utc_time(&local, &utc) < 0) {
    tc_set(EASTERN_DATE, "");
    tc_set(EASTERN_TIME, "");
    return;
  }
  qss_schedule::eastern_from_utc(utc, &east);
  char text[64];
  std::snprintf(text, sizeof text, " %u/%u/%04u", east.wMonth % 100u, east.wDay % 100u, east.wYear % 10000u);
  tc_set(EASTERN_DATE, text);
  tc_set(EASTERN_TIME, (" " + twelve_hour(east)).c_str());
}

int subschedule_dialog::action() {
  if (c_id == TIME_COMBO && (c_ac == win::CBN_SELCHANGE || c_ac == win::CBN_EDITCHANGE))
    update_eastern(c_ac == win::CBN_SELCHANGE);
  return 0;
}

int subschedule_dialog::notify() {
  // Notification codes of this kind are negative numbers held as unsigned, hence the cast before
  // the comparison.
  if (c_id == DATE_PICKER && static_cast<UINT>(c_ac) == win::DTN_DATETIMECHANGE) update_eastern(false);
  return 0;
}

// Returns 0 to accept, or the control that gets the focus. `live` and `chosen_utc` are set only on
// the accepting paths, so a refused attempt leaves them as they were.
int subschedule_dialog::validate() {
  // 1.
  int chosen_live;
  if (bc_get(LIVE)) chosen_live = 1;
  else if (bc_get(TEST)) chosen_live = 0;
  else {
    sec_man::qss_prompt(qss_messages::pick_live_or_test, 0);
    return LIVE;
  }
  // 2.
  SYSTEMTIME local{}, utc{}, now{};
  int verdict = 0;
  if (!local_choice(false, &local, &verdict)) {
    // Without a date the combo's time is ignored, and neither the past-time check nor the question
    // about EDGAR's hours is reached.
    if (verdict == 0) {  // no date: as soon as possible
      live = chosen_live;
      sec_man::qss_now_utc(&chosen_utc);
      return 0;
    }
    sec_man::qss_prompt(BAD_TIME, 0);
    return verdict;
  }
  if (date::local_to_utc_time(&local, &utc) < 0) {
    sec_man::qss_prompt(BAD_TIME, 0);
    return TIME_COMBO;
  }
  sec_man::qss_now_utc(&now);
  // The choice has no seconds, so the current minute already counts as past: at 14:30:20 a choice
  // of 14:30 means 14:30:00.
  if (!is_later(utc, now)) {
    int allow_past;
    {
      // The setting is copied out so that the lock is free again before a message box waits for
      // the user.
      auto_mutex hold(&edgar_prefs::preferences_lock());
      allow_past = edgar_prefs::preferences().qss_allow_past;
    }
    if (!allow_past) {
      sec_man::qss_prompt(qss_messages::past_refused, 0);
      return TIME_COMBO;
    }
    if (sec_man::qss_prompt(qss_messages::past_allowed, 2) != mb::IDYES) return TIME_COMBO;
  }
  // 3.
  SYSTEMTIME east{};
  qss_schedule::eastern_from_utc(utc, &east);
  const int after_cob = form_type != nullptr && qvxedgar_man::instance().is_form_allowed_after_cob(form_type) ? 1 : 0;
  const int question = qss_schedule::time_question(east, after_cob);
  // Reached also after a Yes to a past time, so one attempt can ask two questions. Declining
  // either returns to the time combo.
  if (question != 0 && sec_man::qss_prompt(qss_schedule::question_text(question), 2) != mb::IDYES) return TIME_COMBO;
  live = chosen_live;
  chosen_utc = utc;
  return 0;
}

namespace sec_man {

int run_schedule_dialog(const char* form_type, const char* cik, int* live, SYSTEMTIME* utc) {
  subschedule_dialog page(form_type, cik);
  ::dialog box;
  box.hinstance = qss_dialog_module();
  box.mode = ::dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", "Schedule Filing");
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  // `live` and `utc` are left untouched when the dialog fails or is cancelled.
  if (result < 0) return result;
  *live = page.live;
  *utc = page.chosen_utc;
  return 0;
}

// The request is written only in the last step, after the questions are answered; an earlier
// return leaves it unscheduled.
int submit_file_delay_prompt(qvxedgar_submit_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  // 1.
  int live = 0;
  SYSTEMTIME utc{};
  if (const int chosen = run_schedule_dialog(request->form_type, request->primary_cik, &live, &utc); chosen < 0)
    return chosen;
  // 2.
  if (live) {
    // A LIVE filing goes through the warning in any case, while a TEST filing is confirmed only
    // when bit 0x2 of the flags is set.
    const int warned = run_live_warning_qss(request->form_type, request->primary_cik, request->filer_text, nullptr);
    if (warned < 0) return warned;
  } else if (qss_flags() & 0x2) {
    char text[2400];
    std::snprintf(text, sizeof text, qss_messages::confirm_scheduled_test, request->form_type,
                  request->primary_cik[0] != 0 ? request->primary_cik : "Not available");
    if (qss_prompt(text, 2) != mb::IDYES) return ERROR_CANCEL;
  }
  // 3.
  request->scheduled = 1;
  request->live = live;
  request->scheduled_time = utc;
  return 0;
}

}  // namespace sec_man
