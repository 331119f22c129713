// The project's notices to the user: information items of the project file
// named after an event (opening, publishing, filing, proofing, printing)
// shown one dialog each, as HTML or as a title and a message.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/ui/custom_control_messages.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"

namespace {

// Shows the notices stored in a project as modal dialogs, one after another. notify_user picks a
// row of the kinds table, walks the project's other_properties pool and builds one pv_notify_page
// for each item whose name matches and whose data is not empty. The page settles its template and
// texts while it is constructed, and load puts them into the controls once the dialog asks for
// them. A negative answer from a dialog ends the walk and is handed to the caller.
struct pv_notify_kind_s {
  const char* item_name;
  const char* caption;
};

// The position is the kind passed to notify_user: kind 3 is NotifyUserProjectFileLive. A row added
// anywhere but at the end renumbers those after it.
constexpr pv_notify_kind_s PV_NOTIFY_KINDS[] = {
    {"NotifyUserProjectOpen", "Open Project Message"},
    {"NotifyUserProjectPublish", "Publish Project Message"},
    {"NotifyUserProjectFile", "File Project Message"},
    {"NotifyUserProjectFileLive", "File Live Project Message"},
    {"NotifyUserProjectProof", "Proof Project Message"},
    {"NotifyUserProjectPrint", "Print Project Message"},
};

constexpr int PV_NOTIFY_TITLE = 202;
constexpr int PV_NOTIFY_MESSAGE = 204;
constexpr size_t PV_NOTIFY_DATA_LIMIT = 0xFFFFF;
constexpr int PV_NOTIFY_TITLE_SIZE = 256;

// One notice: an HTML page, or a CSV record of a title and a message.
class pv_notify_page : public dialog_page {
 public:
  // The data must be non-null, since its first character is read at once. A leading '<' selects
  // HTML; any other text is read as a CSV record. The texts are copied into the page's own
  // strings.
  explicit pv_notify_page(const char* data) {
    module = project::instance();
    if (data[0] == '<') {
      html_ = data;
      std::snprintf(template_name, sizeof template_name, "%s", "NotifyUser01Dlg");
      return;
    }
    csvString record;
    record.set_record(data);
    char title[PV_NOTIFY_TITLE_SIZE] = "";
    record.get_field(title, sizeof title);
    title_ = title;
    if (!record.is_last_field()) {
      // Sized for the whole record, so the message field has room. Assigning through c_str()
      // afterwards drops the unused zeros behind the text.
      std::string message(std::strlen(data) + 1, '\0');
      record.get_field(message.data(), static_cast<int>(message.size()));
      message_ = message.c_str();
    }
    std::snprintf(template_name, sizeof template_name, "%s", title_.empty() ? "NotifyUser03Dlg" : "NotifyUser02Dlg");
  }
  int load() override {
    if (!html_.empty()) {
      pv_ctrl::set_render_width(hw_page, PV_NOTIFY_MESSAGE, 0);
      pv_ctrl::set_text(hw_page, PV_NOTIFY_MESSAGE, html_.c_str());
      return 1;
    }
    if (!title_.empty()) tc_set(PV_NOTIFY_TITLE, title_.c_str());
    tc_set(PV_NOTIFY_MESSAGE, message_.c_str());
    return 1;
  }

 private:
  std::string html_, title_, message_;
};

}  // namespace

int project_view::notify_user(int kind, const char*) {
  if (kind < 0 || kind >= static_cast<int>(std::size(PV_NOTIFY_KINDS))) {
    mb::internal("project_view::notify_user", 1, kind);
    return 0;
  }
  if (project == nullptr || !project->other_properties.is_pool_allocated()) return 0;
  const pv_notify_kind_s& wanted = PV_NOTIFY_KINDS[kind];
  xStringPool& items = project->other_properties;
  for (int record = 0; record < items.index_memory.used; ++record) {
    const char* name = items.item_get_name(record);
    if (name == nullptr) continue;
    // "NotifyUserProjectOpen-2" counts as "NotifyUserProjectOpen".
    const char* hyphen = std::strchr(name, '-');
    const size_t length = hyphen != nullptr ? static_cast<size_t>(hyphen - name) : std::strlen(name);
    // Comparing lengths first keeps a longer name from matching by its prefix:
    // "NotifyUserProjectFileLive" has 25 characters, "NotifyUserProjectFile" 21.
    if (length != std::strlen(wanted.item_name) || std::strncmp(name, wanted.item_name, length) != 0) continue;
    const char* stored = items.item_get_data(record);
    if (stored == nullptr || stored[0] == 0) continue;
    std::string data(stored, strnlen(stored, PV_NOTIFY_DATA_LIMIT));
    ::dialog notice;
    notice.hinstance = project::instance();
    notice.mode = ::dialog::MODAL;
    std::snprintf(notice.caption, sizeof notice.caption, "%s", wanted.caption);
    notice.pages[0] = new pv_notify_page(data.c_str());
    if (const int answer = notice.open(); answer < 0) return answer;
  }
  return 0;
}
