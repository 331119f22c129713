-- A text adventure saved and loaded: a walker moves through nine rooms by
-- their exits, takes and drops items and sets flags, scoring as it goes;
-- every ten moves the game is saved as one text of key=value pairs ("here",
-- "score", "item.lamp", "flag.door", ...), which is read back into fresh
-- tables, checked against the game and made the game again. The saved texts
-- are measured and hashed.
local ROOMS, ITEMS = 9, 9
local room_names = { [0] = "hall", "library", "kitchen", "pantry", "study", "tower", "cellar", "vault", "garden" }
local item_names = { [0] = "lamp", "key", "coin", "map", "rope", "sword", "bread", "scroll", "gem" }
local flag_names = { [0] = "door", "lever", "candle", "chest" }
local exits, item_at, flag = {}, {}, {}
local loaded_at, loaded_flag = {}, {}
local here, loaded_here = "", ""
local score, moves, loaded_score, loaded_moves = 0, 0, 0, 0
local seed = 1977

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function link(a, way, b)
  exits[a][way] = b
  exits[b][3 - way] = a
end

local function new_game()
  for i = 0, ROOMS - 1 do
    local e = {}
    for d = 0, 3 do e[d] = "" end
    exits[room_names[i]] = e
  end
  link("hall", 0, "library")
  link("hall", 1, "kitchen")
  link("kitchen", 0, "pantry")
  link("library", 1, "study")
  link("study", 0, "tower")
  link("hall", 2, "cellar")
  link("cellar", 1, "vault")
  link("pantry", 2, "garden")
  link("garden", 0, "study")
  for i = 0, ITEMS - 1 do item_at[item_names[i]] = room_names[(i * 4) % ROOMS] end
  for i = 0, 3 do flag[flag_names[i]] = 0 end
  here, score, moves = "hall", 0, 0
end

local function take_turn()
  local roll = next_random(10)
  if roll < 5 then
    local there = exits[here][next_random(4)]
    if there ~= "" then
      here = there
      score = score + 1
    end
  elseif roll < 8 then
    local item = item_names[next_random(ITEMS)]
    if item_at[item] == here then
      item_at[item] = "pack"
      score = score + 5
    elseif item_at[item] == "pack" then
      item_at[item] = here
      score = score - 2
    end
  else
    local name = flag_names[next_random(4)]
    if flag[name] == 0 then flag[name] = moves else flag[name] = 0 end
  end
  moves = moves + 1
end

local function save_game()
  local text = "here=" .. here .. ";score=" .. string.format("%d", score)
  text = text .. ";moves=" .. string.format("%d", moves) .. ";"
  for i = 0, ITEMS - 1 do
    local item = item_names[i]
    text = text .. "item." .. item .. "=" .. item_at[item] .. ";"
  end
  for i = 0, 3 do
    local name = flag_names[i]
    text = text .. "flag." .. name .. "=" .. string.format("%d", flag[name]) .. ";"
  end
  return text
end

local function load_game(text)
  loaded_at, loaded_flag = {}, {}
  local pos, pairs, n = 1, 0, #text
  while pos <= n do
    local semi = text:find(";", pos, true) or (n + 1)
    local eq = text:find("=", pos, true)
    local key = text:sub(pos, eq - 1)
    local value = text:sub(eq + 1, semi - 1)
    if key == "here" then
      loaded_here = value
    elseif key == "score" then
      loaded_score = tonumber(value)
    elseif key == "moves" then
      loaded_moves = tonumber(value)
    elseif key:sub(1, 5) == "item." then
      loaded_at[key:sub(6)] = value
    elseif key:sub(1, 5) == "flag." then
      loaded_flag[key:sub(6)] = tonumber(value)
    end
    pairs = pairs + 1
    pos = semi + 1
  end
  return pairs
end

local function check_loaded()
  local bad = 0
  if loaded_here ~= here or loaded_score ~= score or loaded_moves ~= moves then bad = bad + 1 end
  for i = 0, ITEMS - 1 do
    local item = item_names[i]
    if loaded_at[item] ~= item_at[item] then bad = bad + 1 end
    item_at[item] = loaded_at[item]
  end
  for i = 0, 3 do
    local name = flag_names[i]
    if loaded_flag[name] ~= flag[name] then bad = bad + 1 end
    flag[name] = loaded_flag[name]
  end
  here = loaded_here
  return bad
end

local pairs_, bad, length, hash = 0, 0, 0, 0
local text = ""
local round = 0
while round < 3000 do
  new_game()
  for turn = 0, 59 do
    take_turn()
    if turn % 10 == 9 then
      text = save_game()
      length = length + #text
      for i = 1, #text, 3 do
        hash = (hash * 33 + text:byte(i)) & 0xFFFFFF
      end
      pairs_ = pairs_ + load_game(text)
      bad = bad + check_loaded()
    end
  end
  round = round + 1
end
print(text)
print(string.format("%d %d %d %d %d %d", round, pairs_, bad, length, hash, score))
