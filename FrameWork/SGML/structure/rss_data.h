// rss_data: an RSS 2.0 or Atom feed loaded into three flat tables
// (channels, items and the elements the feed vocabulary does not declare),
// every text held in one pool.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class mapped_data;
class sgml_access;

struct rss_channel_s {
  char* s_build_date;
  char* s_copyright;
  char* s_description;
  char* s_generator;
  char* s_image;
  char* s_language;
  char* s_link;
  char* s_managing_edit;
  char* s_pub_date;
  char* s_title;
  char* s_webmaster;
};

struct rss_item_s {
  int32_t channel;
  char* s_category;
  char* s_description;
  char* s_encoded;
  char* s_guid;
  char* s_link;
  char* s_pub_date;
  char* s_subtitle;
  char* s_title;
  char* s_author;
};

struct rss_extended_s {
  int32_t c_x;
  int32_t i_x;
  int32_t p_x;
  char* s_tag;
  char* s_data;
};

// Extended elements nested deeper than this get no record.
constexpr int RSS_EXTENDED_DEPTH_LIMIT = 64;

class rss_data {
 public:
  rss_data();
  ~rss_data() = default;
  rss_data(const rss_data&) = delete;
  rss_data& operator=(const rss_data&) = delete;

  int load_feed_file(const char* path, int append);
  int load_feed_file(mapped_data* doc, int append);
  int rss_dump();
  int put_field(const char* text, char** field);
  int pool_add_string(const char* text, int length, char** out);

  uint32_t self_size;
  std::vector<rss_channel_s> channels;
  std::vector<rss_item_s> items;
  std::vector<rss_extended_s> extended;
  int rss_flag = 0;
  int feed_flag = 0;
  int declaration_flag = 0;
  std::string message;

 private:
  void initialize(int keep);
  void pool_dereference_pointers();
  void pool_rereference_pointers();
  int load_field(sgml_access* access, char** field);
  int load_extended(sgml_access* access, int channel, int item, int parent, int depth);
  int collect_text(sgml_access* access, const std::string& name, std::string* text, bool always_single_space,
                   int channel, int item, int record, int depth);
  // The entries of an Atom feed, items of the channel appended after them.
  int read_atom(sgml_access* access);
  // A feed-level element of an Atom feed into its channel record.
  int read_atom_channel_field(sgml_access* access, rss_channel_s* channel);
  int read_rss(sgml_access* access);

  std::vector<char> pool;
  bool offsets = false;
};
