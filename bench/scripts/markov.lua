-- Text made by a Markov chain of word pairs: each round reads a corpus of
-- eight sentences, files every word under the pair of words before it
-- (keyed by "first|second", the followers joined in one text with their
-- count beside it), then writes 30 sentences by drawing each next word
-- from the followers of the last two, cut out of the text by find and sub.
-- The sentences are counted, measured and hashed.
local SENTENCES = 8
local corpus = { [0] = "the cat sat on the mat and the dog sat on the rug",
  "the dog ran to the door and the cat ran to the window",
  "a cat and a dog sat by the door of the old house",
  "the old house had a red door and a blue window",
  "on the rug the cat slept and on the mat the dog slept",
  "the window of the old house looked on the garden",
  "a dog ran to the garden and a cat sat on the wall",
  "the wall of the garden was old and the door was red" }
local followers, follower_count, key_total = {}, {}, 0
local seed = 99

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function file_word(first, second, next_word)
  local key = first .. "|" .. second
  if follower_count[key] == nil then
    followers[key] = next_word
    follower_count[key] = 1
    key_total = key_total + 1
  else
    followers[key] = followers[key] .. " " .. next_word
    follower_count[key] = follower_count[key] + 1
  end
end

local function learn()
  followers, follower_count, key_total = {}, {}, 0
  local words = 0
  for s = 0, SENTENCES - 1 do
    local line = corpus[s]
    local n = #line
    local first, second = "^", "^"
    local pos = 1
    while pos <= n do
      local space = line:find(" ", pos, true) or (n + 1)
      local next_word = line:sub(pos, space - 1)
      file_word(first, second, next_word)
      first = second
      second = next_word
      words = words + 1
      pos = space + 1
    end
    file_word(first, second, "$")
  end
  return words
end

local function pick(key)
  local list = followers[key]
  local k = next_random(follower_count[key])
  local pos = 1
  while k > 0 do
    pos = list:find(" ", pos, true) + 1
    k = k - 1
  end
  local space = list:find(" ", pos, true) or (#list + 1)
  return list:sub(pos, space - 1)
end

local function sentence()
  local first, second = "^", "^"
  local text, words = "", 0
  local next_word = pick(first .. "|" .. second)
  while next_word ~= "$" and words < 40 do
    if words > 0 then text = text .. " " end
    text = text .. next_word
    first = second
    second = next_word
    words = words + 1
    next_word = pick(first .. "|" .. second)
  end
  return text .. "."
end

local learned, length, hash, keys = 0, 0, 0, 0
local text = ""
local round = 0
while round < 800 do
  learned = learned + learn()
  keys = keys + key_total
  for s = 0, 29 do
    text = sentence()
    length = length + #text
    for i = 1, #text, 3 do hash = (hash * 37 + text:byte(i)) & 0xFFFFFF end
  end
  round = round + 1
end
print(text)
print(string.format("%d %d %d %d %d", round, learned, keys, length, hash))
