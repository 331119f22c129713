// The open-file cache with a fake download: one copy and one handle shared
// by all opens of an address, reference counts, flushing and deletion of
// the copies with their temporary-file registrations.
#include "FrameWork/Support/files/file_cache.h"

#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/file_handle.h"

namespace {

// What the fake download saw and made.
struct download_log {
  int calls = 0;
  int last_no_cache = -1;
  int fail_with = 0;
} downloads;

// Writes "<url> #<n>" into a new registered temporary file, as the HTTP
// download does.
int fake_download(const char* url, char* name_out, int no_cache) {
  downloads.calls++;
  downloads.last_no_cache = no_cache;
  if (downloads.fail_with) return downloads.fail_with;
  std::string name = file::tfm_name_stem() + std::to_string(downloads.calls) + ".tmp";
  file_table_test_folder::put(name, std::string(url) + " #" + std::to_string(downloads.calls));
  int result = file::tfm_add_entry(name.c_str(), "HTTP");
  if (result < 0) return result;
  std::snprintf(name_out, 4096, "%s", name.c_str());
  return 0;
}

std::string read_all(HANDLE handle) {
  char buffer[256];
  int64_t count = platform::file_read(handle, buffer, sizeof buffer);
  return count < 0 ? std::string("(error)") : std::string(buffer, static_cast<size_t>(count));
}

std::string cache_name(HANDLE handle) {
  char name[4096];
  return file::icm_handle_to_cache_name(handle, name) >= 0 ? std::string(name) : std::string();
}

int references(HANDLE handle) {
  int count = -1;
  file::icm_get_entry_state(file::icm_find_handle(handle), &count, nullptr);
  return count;
}

constexpr const char* PAGE = "http://example.test/page.htm";
constexpr const char* OTHER = "https://example.test/other.htm";

class OpenFileCache : public ::testing::Test {
 protected:
  OpenFileCache() {
    downloads = download_log{};
    file::icm_set_downloader(&fake_download);
  }
  file_table_test_folder folder;
};

TEST_F(OpenFileCache, TwoOpensShareOneDownloadAndHandle) {
  int result = -1;
  HANDLE first = file::icm_open_url(PAGE, 0, &result);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(downloads.last_no_cache, 0);
  EXPECT_EQ(read_all(first), std::string(PAGE) + " #1");

  HANDLE second = file::icm_open_url(PAGE, 0, &result);
  EXPECT_EQ(second, first);
  EXPECT_EQ(downloads.calls, 1);
  EXPECT_EQ(references(first), 2);
  EXPECT_EQ(read_all(second), std::string(PAGE) + " #1");  // back at position 0

  char source[4096];
  EXPECT_EQ(file::icm_handle_to_source_name(first, source), 0);
  EXPECT_STREQ(source, PAGE);
  std::string copy = cache_name(first);
  EXPECT_EQ(copy.rfind(file::tfm_name_stem(), 0), 0u);

  EXPECT_EQ(file::icm_release_handle(first), 0);
  EXPECT_EQ(file::icm_release_handle(first), 0);
  EXPECT_EQ(references(first), 0);
  EXPECT_TRUE(folder.exists(copy));  // kept, handle open, for the next open

  EXPECT_EQ(file::icm_open_url(PAGE, 0), first);
  EXPECT_EQ(file::icm_release_handle(first), 0);
  EXPECT_EQ(downloads.calls, 1);

  EXPECT_EQ(file::icm_flush(), 0);
  EXPECT_FALSE(folder.exists(copy));
  EXPECT_EQ(file::tfm_find_file(copy.c_str()), ERROR_EOD);
  EXPECT_EQ(file::icm_find_handle(first), ERROR_EOD);
}

TEST_F(OpenFileCache, NoHttpCacheRemovesTheCopyAtTheLastClose) {
  HANDLE handle = file::icm_open_url(PAGE, file::FO_NO_HTTP_CACHE);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(downloads.last_no_cache, 1);
  EXPECT_EQ(file::icm_open_url(PAGE, file::FO_NO_HTTP_CACHE), handle);
  std::string copy = cache_name(handle);
  EXPECT_EQ(file::icm_release_handle(handle), 0);
  EXPECT_TRUE(folder.exists(copy));
  EXPECT_EQ(file::icm_release_handle(handle), 0);
  EXPECT_FALSE(folder.exists(copy));
  EXPECT_EQ(file::icm_find_file(PAGE), ERROR_EOD);
  EXPECT_EQ(file::tfm_find_file(copy.c_str()), ERROR_EOD);
  EXPECT_EQ(file::icm_release_handle(handle), ERROR_EOD);  // no longer the cache's
}

TEST_F(OpenFileCache, FlushFileKeepsPresentUsersAndDownloadsAfresh) {
  HANDLE held = file::icm_open_url(PAGE, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(file::icm_flush_file(PAGE), 0);
  EXPECT_EQ(file::icm_find_file(PAGE), ERROR_EOD);
  EXPECT_EQ(read_all(held), std::string(PAGE) + " #1");

  HANDLE fresh = file::icm_open_url(PAGE, 0);
  ASSERT_NE(fresh, INVALID_HANDLE_VALUE);
  EXPECT_NE(fresh, held);
  EXPECT_EQ(downloads.calls, 2);
  EXPECT_EQ(read_all(fresh), std::string(PAGE) + " #2");

  std::string old_copy = cache_name(held);
  std::string new_copy = cache_name(fresh);
  EXPECT_EQ(file::icm_release_handle(held), 0);
  EXPECT_EQ(file::icm_release_handle(fresh), 0);
  EXPECT_EQ(file::icm_flush(), 0);
  EXPECT_FALSE(folder.exists(old_copy));
  EXPECT_FALSE(folder.exists(new_copy));
}

TEST_F(OpenFileCache, FlushWaitsForHeldEntries) {
  HANDLE held = file::icm_open_url(PAGE, 0);
  HANDLE idle = file::icm_open_url(OTHER, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_NE(idle, INVALID_HANDLE_VALUE);
  std::string held_copy = cache_name(held);
  std::string idle_copy = cache_name(idle);
  EXPECT_EQ(file::icm_release_handle(idle), 0);

  EXPECT_EQ(file::icm_flush(), 0);
  EXPECT_FALSE(folder.exists(idle_copy));
  EXPECT_TRUE(folder.exists(held_copy));
  EXPECT_EQ(read_all(held), std::string(PAGE) + " #1");
  EXPECT_EQ(file::icm_find_file(PAGE), ERROR_EOD);

  // The waiting entry may not be taken again, only released.
  box_counter boxes;
  int index = file::icm_find_handle(held);
  EXPECT_EQ(file::icm_increment(index), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);

  EXPECT_EQ(file::icm_release_handle(held), 0);
  EXPECT_FALSE(folder.exists(held_copy));
  EXPECT_EQ(file::icm_find_handle(held), ERROR_EOD);

  // The emptied table starts over and works as before.
  HANDLE again = file::icm_open_url(PAGE, 0);
  ASSERT_NE(again, INVALID_HANDLE_VALUE);
  EXPECT_EQ(downloads.calls, 3);
  EXPECT_EQ(file::icm_find_file(PAGE), file::icm_find_handle(again));
}

TEST_F(OpenFileCache, CallsBeforeTheFirstOpen) {
  box_counter boxes;
  char name[4096] = "x";
  EXPECT_EQ(file::icm_find_file(PAGE), ERROR_EOD);
  EXPECT_EQ(file::icm_find_handle(reinterpret_cast<HANDLE>(3)), ERROR_EOD);
  EXPECT_EQ(file::icm_handle_to_cache_name(reinterpret_cast<HANDLE>(3), name), ERROR_EOD);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(file::icm_get_file_handle(0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(file::icm_flush_file(PAGE), ERROR_EOD);
  EXPECT_EQ(file::icm_flush(), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(file::icm_increment(0), ERROR_CONDITION);
  EXPECT_EQ(file::icm_decrement(0), ERROR_CONDITION);
  EXPECT_EQ(file::icm_delete_entry(0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 3u);
  EXPECT_EQ(file::icm_destroy(), ERROR_EOD);
}

TEST_F(OpenFileCache, IndexAndCountErrors) {
  HANDLE handle = file::icm_open_url(PAGE, 0);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  int index = file::icm_find_handle(handle);
  ASSERT_EQ(index, 0);
  box_counter boxes;
  for (int bad : {-1, 1, 100}) {
    EXPECT_EQ(file::icm_increment(bad), ERROR_PARAMETER) << bad;
    EXPECT_EQ(file::icm_decrement(bad), ERROR_PARAMETER) << bad;
    EXPECT_EQ(file::icm_delete_entry(bad), ERROR_PARAMETER) << bad;
    EXPECT_EQ(file::icm_get_file_handle(bad), INVALID_HANDLE_VALUE) << bad;
  }
  EXPECT_EQ(boxes.count(), 9u);
  EXPECT_EQ(file::icm_decrement(index), 0);
  EXPECT_EQ(file::icm_decrement(index), ERROR_CONDITION);  // the count is already 0
  EXPECT_EQ(boxes.count(), 10u);
  EXPECT_EQ(file::icm_get_file_handle(index), handle);
}

TEST_F(OpenFileCache, FailedDownloadLeavesNoEntry) {
  downloads.fail_with = ERROR_FILE | ERROR_CT_WINDOWS | 12029;
  int result = 0;
  EXPECT_EQ(file::icm_open_url(PAGE, 0, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, ERROR_FILE | ERROR_CT_WINDOWS | 12029);
  EXPECT_EQ(file::icm_find_file(PAGE), ERROR_EOD);
  // The built-in download is tested with the HTTP client and a local server.
}

TEST_F(OpenFileCache, DestroyRemovesEveryCopy) {
  HANDLE held = file::icm_open_url(PAGE, 0);
  HANDLE idle = file::icm_open_url(OTHER, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string held_copy = cache_name(held);
  std::string idle_copy = cache_name(idle);
  EXPECT_EQ(file::icm_release_handle(idle), 0);
  EXPECT_EQ(file::icm_destroy(), 0);
  EXPECT_FALSE(folder.exists(held_copy));
  EXPECT_FALSE(folder.exists(idle_copy));
  EXPECT_EQ(file::tfm_find_file(held_copy.c_str()), ERROR_EOD);
  EXPECT_EQ(file::icm_destroy(), ERROR_EOD);
}

}  // namespace

namespace {

// The base library's unload removes the cached copies and then the
// temporary files still entered.
TEST_F(OpenFileCache, UnloadReleasesBothTables) {
  HANDLE held = file::icm_open_url(PAGE, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string copy = cache_name(held);
  std::string loose = file::tfm_name_stem() + "loose.tmp";
  folder.put(loose, "x");
  ASSERT_EQ(file::tfm_add_entry(loose.c_str(), "test"), 0);

  EXPECT_EQ(support::unwind_module(), 0);
  EXPECT_FALSE(folder.exists(copy));
  EXPECT_FALSE(folder.exists(loose));
  EXPECT_EQ(file::icm_destroy(), ERROR_EOD);
  EXPECT_EQ(file::tfm_destroy(), ERROR_EOD);
}

}  // namespace
