// What the report's files share inside the folder: the main dialog.
#pragma once

class error_report;

// "Report Error Information" over the report's fields and files: 0 after
// Send, else the dialog's result.
int error_report_dialog(error_report* report);
