-- Words filed in a trie with prefix counts: each round writes a passage of
-- 400 words (stems with suffixes, some capitalized), splits it on spaces,
-- lowers each word and files it letter by letter in a trie of child
-- indices in a flat table, counting the words that pass each node.
-- Then 60 words are taken out again, and 250 prefixes are asked for: how
-- many words start with each, and the first three words under it in
-- alphabetical order, found by a recursive walk that builds each word.
local WORDS, NODES = 400, 6000
local child, passing, ends = {}, {}, {}
for i = 0, NODES * 26 - 1 do child[i] = 0 end
for i = 0, NODES - 1 do passing[i] = 0; ends[i] = 0 end
local node_count = 1
local stems, stem_count = {}, 0
local suffixes = { [0] = "s", "ed", "ing", "er", "ly", "est" }
local found, found_count = "", 0
local seed = 2027

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function insert_word(w)
  local node = 0
  passing[0] = passing[0] + 1
  for i = 1, #w do
    local c = w:byte(i) - 97
    local next = child[node * 26 + c]
    if next == 0 then
      next = node_count
      node_count = node_count + 1
      child[node * 26 + c] = next
    end
    node = next
    passing[node] = passing[node] + 1
  end
  ends[node] = ends[node] + 1
end

local function find_node(w)
  local node = 0
  for i = 1, #w do
    node = child[node * 26 + w:byte(i) - 97]
    if node == 0 then return -1 end
    if passing[node] == 0 then return -1 end
  end
  return node
end

local function remove_word(w)
  local node = find_node(w)
  if node < 0 then return 0 end
  if ends[node] == 0 then return 0 end
  ends[node] = ends[node] - 1
  node = 0
  passing[0] = passing[0] - 1
  for i = 1, #w do
    node = child[node * 26 + w:byte(i) - 97]
    passing[node] = passing[node] - 1
  end
  return 1
end

local function collect(node, prefix)
  if ends[node] > 0 then
    found = found .. prefix .. ","
    found_count = found_count + 1
    if found_count >= 3 then return end
  end
  for c = 0, 25 do
    local next = child[node * 26 + c]
    if next ~= 0 and passing[next] > 0 then
      collect(next, prefix .. string.char(97 + c))
      if found_count >= 3 then return end
    end
  end
end

local function clear_trie()
  for i = 0, node_count - 1 do
    for c = 0, 25 do child[i * 26 + c] = 0 end
    passing[i] = 0
    ends[i] = 0
  end
  node_count = 1
end

local function make_passage()
  local text = ""
  for i = 1, WORDS do
    local w = stems[next_random(stem_count)]
    local s = next_random(10)
    if s < 6 then w = w .. suffixes[s] end
    if next_random(8) == 0 then
      w = w:sub(1, 1):upper() .. w:sub(2)
    end
    text = text .. w .. " "
  end
  return text
end

local list = "over under wander walk talk tall tale tail train trace track trade "
list = list .. "plan plant plane place plate play pray press print prince price "
list = list .. "star start stack stamp stand sting string strong stone store storm "
list = list .. "cat catch call car card care cart case cast coat code cold come "
for w in list:gmatch("(%S+) ") do
  stems[stem_count] = w
  stem_count = stem_count + 1
end
local hash, total, removed, missing, last_found = 0, 0, 0, 0, ""
local round = 0
while round < 150 do
  clear_trie()
  local text = make_passage()
  for w in text:gmatch("(%S+) ") do
    insert_word(w:lower())
  end
  for i = 1, 60 do
    local w = stems[next_random(stem_count)]
    w = w .. suffixes[next_random(6)]
    removed = removed + remove_word(w)
  end
  for i = 1, 250 do
    local w = stems[next_random(stem_count)]
    local n = 1 + next_random(#w)
    local prefix = w:sub(1, n)
    local node = find_node(prefix)
    if node < 0 then
      missing = missing + 1
    else
      total = total + passing[node]
      found, found_count = "", 0
      collect(node, prefix)
      for at = 1, #found do
        hash = (hash * 31 + found:byte(at)) & 0xFFFFFFFF
      end
      last_found = found
    end
  end
  round = round + 1
end
print(string.format("%d %d %d %d %d %08X %s", round, node_count, removed, missing, total, hash, last_found))
