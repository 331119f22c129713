// Lists the channels and items of each feed named on the command line for
// the peer check, one tab-separated line per record.  With -s first (for the
// benchmark) it prints only the counts.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/structure/rss_data.h"
#include "Platform/user_interface.h"

namespace {
void field(const char* text) {
  std::putchar('\t');
  for (const char* p = text; *p; ++p) {
    if (*p == '\t' || *p == '\n' || *p == '\r') std::putchar(' ');
    else std::putchar(*p);
  }
}
}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  bool summary = argc > 1 && std::strcmp(argv[1], "-s") == 0;
  for (int a = summary ? 2 : 1; a < argc; ++a) {
    rss_data feed;
    int result = feed.load_feed_file(argv[a], 0);
    if (summary) {
      std::printf("%s\t%d\t%zu channels\t%zu items\n", argv[a], result, feed.channels.size(), feed.items.size());
      continue;
    }
    std::printf("FEED\t%s\t%d\t%d\t%d\t%zu\t%zu\t%zu\n", argv[a], result, feed.rss_flag, feed.feed_flag,
                feed.channels.size(), feed.items.size(), feed.extended.size());
    for (const rss_channel_s& c : feed.channels) {
      std::printf("CHANNEL");
      field(c.s_title);
      field(c.s_link);
      std::printf("\n");
    }
    for (const rss_item_s& i : feed.items) {
      std::printf("ITEM\t%d", i.channel);
      field(i.s_title);
      field(i.s_link);
      field(i.s_guid);
      field(i.s_description);
      std::printf("\n");
    }
  }
  return 0;
}
