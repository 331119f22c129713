// What the news files share inside the library: loading and filtering a
// feed, the last-check time and the news dialog's state as the threads see
// it.
#pragma once
#include <string>
#include <vector>

#include "Platform/win_types.h"

class rss_data;

// Removes the items outside the chosen categories and the expired ones.
int news_filter(rss_data* feed, const std::string& chosen, const SYSTEMTIME& now);
// Loads the feed at the address and filters it against the clock.
int news_load(const std::string& address, const std::string& chosen, rss_data* feed);
int news_last_check_set(const SYSTEMTIME* when);

// The news dialog (help_news_dialog.cpp).
bool news_dialog_open();
bool news_reader_running();
void news_dialog_shutdown();
// The marks of the news settings after row `changed` was switched: row 0
// ("All/None") gives its mark to every row; a category row gives its mark
// to its subcategory rows, and row 0 loses its mark.
int news_settings_change(std::vector<int>* marks, const std::vector<std::string>& rows, int changed);
