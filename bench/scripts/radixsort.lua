-- Words sorted by an LSD radix sort, as an index builder might: each round
-- draws 300 lower-case words of 3 to 8 letters, then sorts them one
-- character place at a time from the last, a word shorter than the place
-- counting as a blank: the letters are counted into 27 buckets, the counts
-- turned into starting places, and the words moved into the other of two
-- arrays in order. The sorted list is checked by comparing each word with
-- the next, duplicates are counted, and the words at a few places are
-- hashed.
local words, spare, bucket = {}, {}, {}
local seed = 31337
local a = string.byte("a")

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function letter_at(w, place)
  if place >= #w then return 0 end
  return w:byte(place + 1) - a + 1
end

local function pass(place, from, to)
  for k = 0, 26 do bucket[k] = 0 end
  for i = 0, 299 do
    local k = letter_at(from[i], place)
    bucket[k] = bucket[k] + 1
  end
  local run = 0
  for k = 0, 26 do
    local start = run
    run = run + bucket[k]
    bucket[k] = start
  end
  for i = 0, 299 do
    local w = from[i]
    local k = letter_at(w, place)
    local start = bucket[k]
    to[start] = w
    bucket[k] = start + 1
  end
end

local ordered, same, hash, round = 0, 0, 0, 0
while round < 300 do
  for i = 0, 299 do
    local length = 3 + next_random(6)
    local parts = {}
    for j = 1, length do
      local x = next_random(6)
      local y = next_random(6)
      parts[j] = string.char(a + x + y * 3)
    end
    words[i] = table.concat(parts)
  end
  local from_words = true
  for place = 7, 0, -1 do
    if from_words then pass(place, words, spare) else pass(place, spare, words) end
    from_words = not from_words
  end
  for i = 0, 298 do
    if words[i] > words[i + 1] then ordered = ordered - 1 else ordered = ordered + 1 end
    if words[i] == words[i + 1] then same = same + 1 end
  end
  for i = 0, 299, 37 do
    local last = words[i]
    for c = 1, #last do hash = (hash * 31 + last:byte(c)) & 0xFFFFFF end
  end
  round = round + 1
end
print(string.format("%s %s %s", words[0], words[150], words[299]))
print(string.format("%d %d %d %d", round, ordered, same, hash))
