// The built-in e-mail templates: one HTML page each, a 7-inch table of five
// equal columns in 8pt Arial whose placeholders the record's HTML form fills.
#include "FrameWork/Collaboration/core/collab_resources.h"

#include <iterator>

namespace {

#define LABEL_CELL_STYLE "border-top: 1pt solid black; border-left: 1pt solid black"
#define LAST_CELL_STYLE "border-top: 1pt solid black; border-left: 1pt solid black; border-right: 1pt solid black"
#define LABEL "<p style=\"margin-top: 0; margin-bottom: 0; font-size: 8pt; font-weight: bold\">"
#define VALUE "<p style=\"margin-top: 0; margin-bottom: 0; margin-left: 4pt\">"
#define GREY "font-size: 7pt; font-weight: bold; color: rgb(153,153,153)"
#define NBSP7 "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
#define SPACER_ROW                                                                                           \
  "<tr style=\"font-size: 1pt; height: 1pt\"><td style=\"width: 20%\">&nbsp;</td><td style=\"width: 20%\">" \
  "&nbsp;</td><td style=\"width: 20%\">&nbsp;</td><td style=\"width: 20%\">&nbsp;</td>"                     \
  "<td style=\"width: 20%\">&nbsp;</td></tr>\r\n"
#define PAGE_START                                                                                          \
  "<html>\r\n<head>\r\n<title>Task Notification</title>\r\n</head>\r\n"                                    \
  "<body style=\"font-family: 'Times New Roman'; font-size: 11pt\">\r\n"                                   \
  "<table style=\"width: 7in; border-collapse: collapse; font-family: Arial; font-size: 8pt\" "            \
  "cellpadding=\"1\" cellspacing=\"0\">\r\n" SPACER_ROW
#define PAGE_END "</table>\r\n</body>\r\n</html>\r\n"

const char task_email[] =
    PAGE_START
    "<tr style=\"height: 24pt\"><td colspan=\"5\" style=\"background-color: black; color: silver; "
    "font-size: 11pt; font-weight: bold; text-align: center; border: 1pt solid black\">"
    "Task Status Change: {{change}} at {{date}}</td></tr>\r\n"
    "<tr><td colspan=\"3\" style=\"" LABEL_CELL_STYLE "\">" LABEL "Subject:</p>" VALUE "{{subject}}</p></td>"
    "<td style=\"" LABEL_CELL_STYLE "\">" LABEL "Status:</p>" VALUE "{{Status}}</p></td>"
    "<td style=\"" LAST_CELL_STYLE "\">" LABEL "Percent:</p>" VALUE "{{percent}}</p></td></tr>\r\n"
    "<tr><td colspan=\"3\" rowspan=\"2\" style=\"" LABEL_CELL_STYLE "\">" LABEL "{{project_title}}</p>"
    VALUE "{{project_file}}</p>" VALUE "{{project_name}}</p>" VALUE "{{project_description}}</p></td>"
    "<td style=\"" LABEL_CELL_STYLE "\">" LABEL "Priority:</p>" VALUE "{{priority}}</p></td>"
    "<td style=\"" LAST_CELL_STYLE "\">" LABEL "Category:</p>" VALUE "{{category}}</p></td></tr>\r\n"
    "<tr><td style=\"" LABEL_CELL_STYLE "\">" LABEL "Owner:</p>" VALUE "{{owner}}</p></td>"
    "<td style=\"" LAST_CELL_STYLE "\">" LABEL "Assigned:</p>" VALUE "{{assigned}}</p></td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"" LAST_CELL_STYLE "\">" LABEL "Description:</p>" VALUE
    "{{description}}</p></td></tr>\r\n"
    "<tr><td style=\"" LABEL_CELL_STYLE "\">" LABEL "Created:</p>" VALUE "{{date_created}}</p></td>"
    "<td style=\"" LABEL_CELL_STYLE "\">" LABEL "Started:</p>" VALUE "{{date_started}}</p></td>"
    "<td style=\"" LABEL_CELL_STYLE "\">" LABEL "Due:</p>" VALUE "{{date_due}}</p></td>"
    "<td style=\"" LABEL_CELL_STYLE "\">" LABEL "Completed:</p>" VALUE "{{date_completed}}</p></td>"
    "<td style=\"" LAST_CELL_STYLE "\">" LABEL "By:</p>" VALUE "{{completed_by}}</p></td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"" LAST_CELL_STYLE "\">" LABEL "Notes:</p>" VALUE "{{notes}}</p></td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"" LAST_CELL_STYLE "\">" LABEL "Other:</p>" VALUE "{{user_data}}</p></td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"" LAST_CELL_STYLE "\">" LABEL "Block Actions:</p>" VALUE
    "{{block}}</p></td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"" LAST_CELL_STYLE "; " GREY "\"><b>Task ID:</b> {{task_id}}" NBSP7
    "<b>Location:</b> {{location}}" NBSP7 "<b>Stamp:</b> {{stamp}}</td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"border: 1pt solid black; text-align: right; text-transform: capitalize; " GREY
    "\">{{app_name}}&nbsp;&nbsp;</td></tr>\r\n" PAGE_END;

const char notify_email[] =
    PAGE_START
    "<tr style=\"height: 24pt\"><td colspan=\"5\" style=\"background-color: navy; color: silver; "
    "font-size: 11pt; font-weight: bold; text-align: center; border: 1pt solid black\">"
    "Notification: {{change}}<BR />Completed at {{date}}</td></tr>\r\n"
    "<tr><td colspan=\"3\" style=\"border: 1pt solid black\">" LABEL "Subject:</p>" VALUE "{{subject}}</p></td>"
    "<td style=\"border: 1pt solid black\">" LABEL "Owner:</p>" VALUE "{{owner}}</p></td>"
    "<td style=\"border: 1pt solid black\">" LABEL "Created:</p>" VALUE "{{date_created}}</p></td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"border: 1pt solid black\">" LABEL "Detail:</p>" VALUE
    "{{notify_text}}</p></td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"border: 1pt solid black\">" LABEL "Other:</p>" VALUE
    "{{user_data}}</p></td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"border: 1pt solid black\">" LABEL "Additional Function Data:</p>" VALUE
    "{{function_message}}</p></td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"border: 1pt solid black; " GREY "\"><b>Notification ID:</b> {{notify_id}}" NBSP7
    "<b>Location:</b> {{location}}" NBSP7 "<b>Stamp:</b> {{stamp}}</td></tr>\r\n"
    "<tr><td colspan=\"5\" style=\"border: 1pt solid black; text-align: right; text-transform: capitalize; " GREY
    "\">{{app_name}}&nbsp;&nbsp;</td></tr>\r\n" PAGE_END;

const support::resource_entry_s resources[] = {
    {support::RESOURCE_TYPE_HTML, "TASK_EMAIL_01", task_email, sizeof task_email - 1},
    {support::RESOURCE_TYPE_HTML, "NOTIFY_EMAIL_01", notify_email, sizeof notify_email - 1},
};

}  // namespace

namespace collab_resources {

const support::resource_entry_s* find(const char* type, const char* name) {
  return support::find_resource_in(resources, static_cast<int>(std::size(resources)), type, name);
}

}  // namespace collab_resources
