-- Word ladders found by a breadth-first search: each round draws a
-- dictionary of 260 four-letter words over eight letters into a table,
-- then finds the shortest ladder between four pairs of its words, changing
-- one letter a step. A word's neighbours are made by joining the parts
-- before and after each place around each other letter, looked up in the
-- dictionary; the queue is an array and each word reached keeps the word
-- it came from under its own key, so that the ladder is traced back from
-- the end and written as "abde>abce>...".
local in_dictionary, came_from
local dictionary, queue = {}, {}
local letters = { [0] = "a", "e", "i", "o", "r", "s", "t", "n" }
local seed = 1234

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function ladder(from, to)
  came_from = {}
  came_from[from] = ""
  queue[0] = from
  local front, back = 0, 1
  while front < back do
    local w = queue[front]
    front = front + 1
    if w == to then break end
    for place = 0, 3 do
      local before = string.sub(w, 1, place)
      local after = string.sub(w, place + 2, 4)
      for k = 0, 7 do
        local next = before .. letters[k] .. after
        if next ~= w and in_dictionary[next] ~= nil then
          if came_from[next] == nil then
            came_from[next] = w
            queue[back] = next
            back = back + 1
          end
        end
      end
    end
  end
  if came_from[to] == nil then return "" end
  local path, w = to, to
  while w ~= from do
    w = came_from[w]
    path = w .. ">" .. path
  end
  return path
end

local found, steps, hash, shown, round = 0, 0, 0, "", 0
while round < 500 do
  in_dictionary = {}
  local size = 0
  while size < 260 do
    local w = ""
    for j = 1, 4 do w = w .. letters[next_random(8)] end
    if in_dictionary[w] == nil then
      in_dictionary[w] = 1
      dictionary[size] = w
      size = size + 1
    end
  end
  for tries = 1, 4 do
    local i = next_random(260)
    local j = next_random(260)
    local path = ladder(dictionary[i], dictionary[j])
    if path ~= "" then
      found = found + 1
      steps = steps + (#path + 1) // 5 - 1
      shown = path
    end
    for c = 1, #path do hash = (hash * 31 + path:byte(c)) & 0xFFFFFF end
  end
  round = round + 1
end
print(shown)
print(string.format("%d %d %d %d", round, found, steps, hash))
