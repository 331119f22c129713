// Scheduling a queued filing for a later time: the dialog that takes a
// local date and time and shows it in US Eastern time, and the checks of
// EDGAR's hours and deadlines (Eastern time, from tzdata's America/New_York).
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Dialog/controls/time_combo_dlg.h"
#include "Platform/win_types.h"

namespace qss_schedule {

// Eastern time of a UTC time: through the zone "America/New_York" (or the
// zone set for tests), else through the built-in description.
void eastern_from_utc(const SYSTEMTIME& utc, SYSTEMTIME* eastern);
// The built-in Eastern description: bias 300, daylight from the second
// Sunday of March 02:00, standard from the first Sunday of November 02:00.
void builtin_eastern_zone(TIME_ZONE_INFORMATION* tzi);
// For tests: the zone read in place of America/New_York (null: that one);
// a name that cannot be loaded stands for missing tzdata.
void set_eastern_zone_name(const char* name);

// The question an Eastern time asks before it is accepted: 6206 outside
// EDGAR's hours, 6207 after close of business, 6208 near a deadline, or 0.
int time_question(const SYSTEMTIME& eastern, int allowed_after_cob);
// The text of such a question.
const char* question_text(int question);

// A time of day typed or picked in the combo ("9:07 PM", "09:07 PM",
// "21:07"); false for anything else.
bool parse_time_of_day(const char* text, int* hour, int* minute);

}  // namespace qss_schedule

// "SubmitScheduleDlg": LIVE or TEST and the time after which to file.
class subschedule_dialog : public time_combo_dlg {
 public:
  subschedule_dialog(const char* form_type, const char* cik);

  int load() override;
  int validate() override;
  int action() override;
  int notify() override;

  const char* form_type;
  const char* cik;
  int32_t live = 0;
  SYSTEMTIME chosen_utc{};
  TIME_ZONE_INFORMATION eastern{};

 private:
  void update_eastern(bool from_selection);
  bool local_choice(bool from_selection, SYSTEMTIME* local, int* verdict);
};

namespace sec_man {

// Runs the schedule dialog: 0 with the choice, or its negative result.
int run_schedule_dialog(const char* form_type, const char* cik, int* live, SYSTEMTIME* utc);

}  // namespace sec_man
