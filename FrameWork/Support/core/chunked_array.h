// A growing array of plain records held in chunks of a fixed count: records
// never move as it grows, so adding one never copies the others. A log adds
// thousands of its 800-byte entries in one search; in one block each growth
// copied every entry held so far.
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

template <typename T, size_t Chunk>
class chunked_array {
  static_assert(std::is_trivially_copyable_v<T> && Chunk > 0, "plain records in chunks of one or more");

 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T& operator[](size_t i) { return chunks_[i / Chunk][i % Chunk]; }
  const T& operator[](size_t i) const { return chunks_[i / Chunk][i % Chunk]; }
  T& back() { return (*this)[count_ - 1]; }

  // May throw std::bad_alloc, leaving the array as it was.
  void push_back(const T& record) {
    if (count_ == chunks_.size() * Chunk) {
      chunks_.reserve(chunks_.size() + 1);
      chunks_.push_back(std::make_unique_for_overwrite<T[]>(Chunk));
    }
    (*this)[count_++] = record;
  }
  // Room for `total` records in all, taken now.
  void reserve(size_t total) {
    chunks_.reserve((total + Chunk - 1) / Chunk);
    while (chunks_.size() * Chunk < total) chunks_.push_back(std::make_unique_for_overwrite<T[]>(Chunk));
  }
  // The chunks are kept for the next records.
  void clear() { count_ = 0; }
  // Chunks no record is in are given back.
  void shrink_to_fit() {
    chunks_.resize((count_ + Chunk - 1) / Chunk);
    chunks_.shrink_to_fit();
  }

  template <typename Array, typename Record>
  class walker {
   public:
    walker(Array* array, size_t at) : array_(array), at_(at) {}
    Record& operator*() const { return (*array_)[at_]; }
    walker& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const walker& other) const { return at_ != other.at_; }

   private:
    Array* array_;
    size_t at_;
  };
  walker<chunked_array, T> begin() { return {this, 0}; }
  walker<chunked_array, T> end() { return {this, count_}; }
  walker<const chunked_array, const T> begin() const { return {this, 0}; }
  walker<const chunked_array, const T> end() const { return {this, count_}; }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t count_ = 0;
};
