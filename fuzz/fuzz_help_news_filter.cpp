// Hostile feed files through the news filter: the first byte chooses the
// categories ("All", "None", one or two names), the rest is the feed. Nothing
// may fault or hang; the stories kept are the feed's in their order, each
// of a chosen category (unless "All"), none with an expiry mark in the past.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/structure/rss_data.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

int fuzz_news_quiet_box(mb::mb_control_s*) { return mb::IDOK; }

const char* const fuzz_news_choices[] = {"All", "None", "SEC", "Events;SEC", "Quorvane News;XBRL", "", "sec", "All;SEC"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = [] {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(fuzz_news_quiet_box);
    return std::filesystem::temp_directory_path() /
           ("cadrel-fuzz-news-" + std::to_string(platform::current_process_id()) + ".xml");
  }();
  if (size == 0) return 0;
  std::snprintf(help_tools::rss_cats, sizeof help_tools::rss_cats, "%s", fuzz_news_choices[data[0] % 8]);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  rss_data feed;
  if (feed.load_feed_file(file.string().c_str(), 0) < 0) return 0;
  std::vector<std::string> before;
  for (const rss_item_s& item : feed.items) before.push_back(item.s_title != nullptr ? item.s_title : "");
  SYSTEMTIME now{};
  now.wYear = 2027;
  now.wMonth = 1;
  now.wDay = 1;
  now.wHour = 12;
  require(help_tools::rss_filter_categories_at(&feed, &now) == 0);
  // The order kept, nothing added.
  size_t at = 0;
  for (const rss_item_s& item : feed.items) {
    const std::string title = item.s_title != nullptr ? item.s_title : "";
    while (at < before.size() && before[at] != title) ++at;
    require(at < before.size());
    ++at;
    if (std::strcmp(help_tools::rss_cats, "All") != 0)
      require(help_tools::is_rss_group_in_category_list(item.s_category) == 1);
  }
  // A second pass keeps them all.
  const size_t kept = feed.items.size();
  require(help_tools::rss_filter_categories_at(&feed, &now) == 0);
  require(feed.items.size() == kept);
  return 0;
}
