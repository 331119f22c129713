-- Anagram sets: each round draws a batch of words from nine letters and
-- files every new word under its signature, its letters in alphabetical
-- order (counted into a table of 26, then written out). Words met before
-- in the round are repeats; a signature filed under two or more different
-- words is an anagram set. The round's largest set is kept with its first
-- word, and all the largest sets' signatures are hashed.
local WORDS = 300
local alphabet = "abcdefghijklmnopqrstuvwxyz"
local letters = "aeilnorst"
local seed = 2024
local group_size, group_first, group_keys, seen = {}, {}, {}, {}
local repeats, sets, largest = 0, 0, 0
local largest_sig, largest_first = "", ""
local hash = 0
local A = string.byte("a")

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_word()
  local n = 4 + next_random(3)
  local text = ""
  for k = 0, n - 1 do
    local at = next_random(9) + 1
    text = text .. letters:sub(at, at)
  end
  return text
end

local function signature(text)
  local count = {}
  for c = 0, 25 do count[c] = 0 end
  for i = 1, #text do
    local c = text:byte(i) - A
    count[c] = count[c] + 1
  end
  local sig = ""
  for c = 0, 25 do
    for k = 1, count[c] do
      sig = sig .. alphabet:sub(c + 1, c + 1)
    end
  end
  return sig
end

local function file_word(text)
  if seen[text] then
    repeats = repeats + 1
    return
  end
  seen[text] = 1
  local sig = signature(text)
  if group_size[sig] == nil then
    group_size[sig] = 1
    group_first[sig] = text
    group_keys[#group_keys + 1] = sig
  else
    group_size[sig] = group_size[sig] + 1
  end
end

for round = 0, 600 - 1 do
  seen, group_size, group_first, group_keys = {}, {}, {}, {}
  for i = 0, WORDS - 1 do
    file_word(make_word())
  end
  local best, best_sig = 0, ""
  for g = 1, #group_keys do
    local sig = group_keys[g]
    local size = group_size[sig]
    if size >= 2 then
      sets = sets + 1
      if size > best then
        best, best_sig = size, sig
      end
    end
  end
  if best > largest then
    largest, largest_sig, largest_first = best, best_sig, group_first[best_sig]
  end
  for i = 1, #best_sig do
    hash = (hash * 31 + best_sig:byte(i)) & 0xFFFFFFFFFFFF
  end
end
print(string.format("%d %d %d %s %s %d", repeats, sets, largest, largest_sig, largest_first, hash))
