// Places: group order, headers and spacers, names and paths, finding by
// path, sorting a region, and the mount table that stands for drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/mounts.h"

namespace {

// Checks how folder fills, orders and names its places, and how mount table lines become volumes.
// place_of builds zeroed records, cutting texts that are too long, and two subclasses of folder
// pass them to load_add_place from overridden loaders, so load_places runs on known content. The
// tests read the list back by index with get_place_name or by path with find_place. Two tests use
// the plain folder instead and see the machine's real mounts or the cloud connections registered
// in the process. The last one reads a list while a second thread fills it.
folder_place_s place_of(uint32_t kind, uint32_t type, const char* name, const char* detail, const char* path) {
  folder_place_s place{};
  place.kind = kind;
  place.file_type = type;
  std::snprintf(place.place_name, sizeof(place.place_name), "%s", name);
  std::snprintf(place.detail, sizeof(place.detail), "%s", detail);
  std::snprintf(place.path, sizeof(place.path), "%s", path);
  return place;
}

// A listing whose loaders give fixed places, so that the order and the
// headers do not depend on the machine.
class fixed_places : public folder {
 public:
  // Read while load_places runs, so it must be set before that call.
  bool with_cloud = false;
  std::vector<std::string> sorted_names;

 protected:
  int load_drives() override {
    // The listing shows the name with the detail in brackets, "Local Disk (/)", while find_place
    // compares the path, which ends in a slash.
    folder_place_s disk = place_of(0x103, 0x8007, "Local Disk", "/", "/");
    folder_place_s data = place_of(0x103, 0x8007, "data", "/data", "/data/");
    load_add_place(&disk);
    return load_add_place(&data);
  }
  int load_vfc() override {
    // An empty group succeeds with 0, and load_places then shows no header for it.
    if (!with_cloud) return 0;
    // A connection without a display name is shown by its path.
    folder_place_s cloud = place_of(11, 0x8006, "", "", "vfc://store/");
    return load_add_place(&cloud);
  }
  int load_ts_shares(void*) override {
    // Earlier groups may already be in the list. Sorting from this index on puts "Client C" before
    // "Client D" and leaves those groups where they are.
    int first = place_count();
    for (const char* name : {"Client D", "Client C"}) {
      folder_place_s share = place_of(7, 0x800B, name, "", "\\\\tsclient\\x\\");
      load_add_place(&share);
    }
    return load_sort_region(first, place_count());
  }
};

std::vector<std::string> place_names(folder& listing) {
  std::vector<std::string> names;
  char text[1024];
  for (int i = 0; i < listing.place_count(); ++i) {
    // Headers and spacers are rows too, so they appear in the result, a spacer as an empty text.
    listing.get_place_name(i, text);
    names.push_back(text);
  }
  return names;
}

TEST(Places, GroupsHeadersAndSpacers) {
  box_counter boxes;  // the settings file has no name in tests
  struct row {
    bool cloud;
    uint32_t flags;
    std::vector<std::string> expected;
  };
  // Groups come as cloud, drives, shares. Headers need the GROUP flag, and a spacer stands only
  // between two groups, never before the first.
  const row rows[] = {
      {true, 0, {"vfc://store/", "Local Disk (/)", "data (/data)", "Client C", "Client D"}},
      {false,
       FOLDER_LOAD_PLACES_GROUP,
       {"Computer", "Local Disk (/)", "data (/data)", "Redirected", "Client C", "Client D"}},
      {false,
       FOLDER_LOAD_PLACES_GROUP | FOLDER_LOAD_PLACES_SPACER,
       {"Computer", "Local Disk (/)", "data (/data)", "", "Redirected", "Client C", "Client D"}},
      {true,
       FOLDER_LOAD_PLACES_GROUP,
       {"File Cloud", "vfc://store/", "Computer", "Local Disk (/)", "data (/data)", "Redirected", "Client C",
        "Client D"}},
  };
  for (const row& r : rows) {
    fixed_places listing;
    listing.with_cloud = r.cloud;
    EXPECT_EQ(listing.load_places(r.flags, nullptr), 0);
    EXPECT_EQ(place_names(listing), r.expected) << r.flags;
  }
  fixed_places only_network;
  // The letters choose the groups to load. V is the cloud group, which is empty here, so no drives
  // or shares appear.
  EXPECT_EQ(only_network.load_places(FOLDER_LOAD_PLACES_GROUP | FOLDER_LOAD_PLACES_SPACER, "NV"), 0);
  EXPECT_EQ(only_network.place_count(), 0);  // no header or spacer left behind
}

TEST(Places, FindAndNames) {
  box_counter boxes;
  fixed_places listing;
  ASSERT_EQ(listing.load_places(0, "C"), 0);
  // The path is compared without case. The second argument is the index to start from, so starting
  // at 2, behind the last place, finds nothing.
  EXPECT_EQ(listing.find_place("/DATA/", 0), 1);
  EXPECT_EQ(listing.find_place("/data/", 2), ERROR_EOD);
  EXPECT_EQ(listing.find_place("/nowhere/", 0), ERROR_EOD);
  // Filled beforehand to show that a failed get_place_name empties the text.
  char text[256] = "junk";
  EXPECT_EQ(listing.get_place_name(2, text), ERROR_SOFT);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(listing.get_place_name(-1, text), ERROR_SOFT);
  listing.stop_state = 2;
  EXPECT_EQ(listing.load_places(FOLDER_LOAD_PLACES_GROUP, "CC"), 0);
  // load_places appends: 2 places from the first call plus a header and 2 drives make 5. A second
  // "C" group would have made it more.
  EXPECT_EQ(listing.place_count(), 5);  // the first group ran, then the fill stopped
}

TEST(Places, MountedVolumesStandForDrives) {
  box_counter boxes;
  folder listing;
  ASSERT_EQ(listing.load_places(0, "C"), 0);
  int root = listing.find_place("/", 0);
  ASSERT_GE(root, 0);
  folder_place_s place;
  ASSERT_TRUE(listing.get_place(root, &place));
  EXPECT_EQ(place.kind, 0x103u);
  EXPECT_STREQ(place.place_name, "Local Disk");
  // Not every mount is a place: /proc holds no volume a user would browse.
  EXPECT_EQ(listing.find_place("/proc/", 0), ERROR_EOD);

  folder network;
  EXPECT_EQ(network.append_share_list("\\\\server"), ERROR_FUNCTION_NOT_SUPPORTED);
}

// Each cloud connection is a place at its root, named by its display name or,
// without one, by its path.
TEST(Places, CloudConnectionsAreTheirRoots) {
  box_counter boxes;
  // The result is the slot the connection got, 0 and then 1, so no other connection may be
  // registered when this test starts.
  ASSERT_EQ(file_cloud::connection_add_from_parameters("CloudName: Archive; DisplayName: Reports", "Test"), 0);
  ASSERT_EQ(file_cloud::connection_add_from_parameters("CloudName: store; Scheme: afc", "Test"), 1);
  folder listing;
  EXPECT_EQ(listing.load_places(FOLDER_LOAD_PLACES_GROUP, "V"), 0);
  EXPECT_EQ(place_names(listing), (std::vector<std::string>{"File Cloud", "Reports", "afc://store/"}));
  folder_place_s place;
  ASSERT_TRUE(listing.get_place(1, &place));
  EXPECT_EQ(place.kind, 11u);
  EXPECT_EQ(place.file_type, 0x8006u);
  EXPECT_STREQ(place.path, "vfc://Archive/");
  EXPECT_STREQ(place.detail, "");
  // Index 1, because the header is row 0. The stored path has the default scheme "vfc", as the
  // parameters named none.
  EXPECT_EQ(listing.find_place("VFC://archive/", 0), 1);
  // Connections outlive the listing and are shared by all of them. They are released here so that
  // the next listing, and later tests, find none.
  for (int n = 0; n < file_cloud::MAX_CONNECTIONS; ++n) file_cloud::connection_release(n);

  folder none;
  EXPECT_EQ(none.load_places(FOLDER_LOAD_PLACES_GROUP, "V"), 0);
  EXPECT_EQ(none.place_count(), 0);
}

TEST(Places, MountTableLines) {
  // The number of fields before the lone "-" varies: one, none and two here. The file system type
  // must therefore be found from the dash, not by a fixed position.
  const std::string text =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "23 22 0:5 / /proc rw - proc proc rw\n"
      "24 22 0:6 / /mnt/my\\040disk rw master:3 shared:4 - vfat /dev/sdb1 rw\n"
      "garbage line\n"
      "25 22 0:7 / /srv/share rw - cifs //server/docs rw\n";
  std::vector<platform::mounted_volume> volumes = platform::parse_mountinfo(text);
  // The garbage line is skipped without ending the parse, so the cifs line becomes index 3. The
  // proc line is kept at this level.
  ASSERT_EQ(volumes.size(), 4u);
  EXPECT_EQ(volumes[0].mount_point, "/");
  EXPECT_EQ(volumes[0].fs_type, "ext4");
  // "\040" is the table's octal escape for a space.
  EXPECT_EQ(volumes[2].mount_point, "/mnt/my disk");
  EXPECT_EQ(volumes[2].source, "/dev/sdb1");
  EXPECT_EQ(volumes[3].fs_type, "cifs");
  EXPECT_EQ(volumes[3].source, "//server/docs");
}

}  // namespace

namespace {

// A browsing thread fills the list while the owner reads it.
class many_places : public folder {
 protected:
  int load_drives() override {
    for (int i = 0; i < 2000; ++i) {
      std::string name = "place " + std::to_string(i);
      folder_place_s place = place_of(0x103, 0x8007, name.c_str(), "", ("/p" + std::to_string(i) + "/").c_str());
      int result = load_add_place(&place);
      // Ends the fill at the first failure; the final count would then fall short of 2000.
      if (result < 0) return result;
    }
    return 0;
  }
};

TEST(Places, ReadWhileAnotherThreadFills) {
  box_counter boxes;
  many_places listing;
  std::atomic<bool> done{false};
  std::thread filler([&] {
    listing.load_places(0, "C");
    done = true;
  });
  int reads = 0;
  bool names_whole = true;
  // The second condition gives at least one read even if the filler finishes before this loop
  // starts.
  while (!done || reads == 0) {
    int count = listing.place_count();
    char text[256];
    // Looks at the three newest rows, the ones nearest to where the other thread is adding.
    for (int i = std::max(0, count - 3); i < count; ++i) {
      // A failed read is passed over, but a name that is returned must be complete and belong to
      // its index.
      if (listing.get_place_name(i, text) == 0) names_whole &= std::string(text) == "place " + std::to_string(i);
      ++reads;
    }
    listing.find_place("/p1/", 0);
  }
  // The final count and search are exact only once the filler has ended.
  filler.join();
  EXPECT_TRUE(names_whole);
  EXPECT_EQ(listing.place_count(), 2000);
  EXPECT_EQ(listing.find_place("/P1999/", 0), 1999);
}

}  // namespace
