// The folder list's query as a dialog: the "FolderClass01Dlg" page lists a
// folder listing's selected files, or its failed ones with their errors, for
// the user to accept or cancel.
#pragma once
#include <cstdint>

class folder;

namespace folder_query_page {

// Makes the page the folder list's query (folder::set_query_runner).
void install();
// The query: 0 when accepted, ERROR_CANCEL, or the dialog's failure.
int run(folder* list, uint32_t flags, uint32_t mask);

}  // namespace folder_query_page
