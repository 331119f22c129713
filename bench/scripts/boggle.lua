-- A word grid game: a dictionary of 500 made-up words of two or three
-- syllables ("lamo", "tesiru") is filed in a table with every prefix of
-- each word in another; each round deals a 5 by 5 grid of letters (a table
-- of rows of one-letter strings, the cells used kept in a table of rows)
-- and finds every word that a path of touching cells spells, by a
-- recursive search from each cell that grows its text one letter at a time
-- and turns back as soon as the text is no word's prefix. Words found are
-- kept in a table made anew each round and scored by their length.
local SIDE = 5
local syllable = { [0] = "la", "mo", "te", "si", "ru", "na", "ko", "pe", "ri", "da", "ne", "to",
  "ma", "le", "so", "ti" }
local letter, used = {}, {}
for r = 0, SIDE - 1 do
  letter[r] = {}
  used[r] = {}
  for c = 0, SIDE - 1 do used[r][c] = 0 end
end
local is_word, is_prefix, found = {}, {}, {}
local seed = 31337
local words_found, score, paths = 0, 0, 0
local longest = ""

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function file_word(word)
  is_word[word] = 1
  for n = 1, #word do
    is_prefix[word:sub(1, n)] = 1
  end
end

local function points(length)
  if length == 3 or length == 4 then return 1
  elseif length == 5 then return 2
  elseif length == 6 then return 3
  elseif length == 7 then return 5
  end
  return 11
end

local function search(row, column, text)
  text = text .. letter[row][column]
  paths = paths + 1
  if not is_prefix[text] then return end
  if #text >= 3 and is_word[text] then
    if not found[text] then
      found[text] = 1
      words_found = words_found + 1
      score = score + points(#text)
      if #text > #longest then longest = text end
    end
  end
  used[row][column] = 1
  for dr = -1, 1 do
    local r = row + dr
    if r >= 0 and r < SIDE then
      local line = used[r]
      for dc = -1, 1 do
        local c = column + dc
        if c >= 0 and c < SIDE and line[c] == 0 then
          search(r, c, text)
        end
      end
    end
  end
  used[row][column] = 0
end

for i = 1, 500 do
  local word = syllable[next_random(16)] .. syllable[next_random(16)]
  if next_random(3) == 0 then
    word = word .. syllable[next_random(16)]
  end
  file_word(word)
end
local letters = "lmtsrnkpdaeiou"
local check = 0
local round = 0
while round < 3000 do
  found = {}
  local before = words_found
  for r = 0, SIDE - 1 do
    for c = 0, SIDE - 1 do
      local k
      if (r + c) % 2 == 0 then
        k = next_random(9)
      else
        k = 9 + next_random(5)
      end
      letter[r][c] = letters:sub(k + 1, k + 1)
    end
  end
  for r = 0, SIDE - 1 do
    for c = 0, SIDE - 1 do
      search(r, c, "")
    end
  end
  check = (check * 31 + words_found - before) & 0xFFFFFFFF
  round = round + 1
end
print(longest)
print(string.format("%d %d %d %d %d", round, words_found, score, paths, check))
