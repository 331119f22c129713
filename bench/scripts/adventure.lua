-- A text adventure driven by a script of typed commands: eight rooms joined
-- by exits in a table of rows (a locked one, two dark rooms), items found
-- by name through a table of where each lies, and a player who is
-- exploring, lost in the dark, fighting the troll, dead or home with the
-- treasures, a state the loop steers by. Commands come as a player might
-- type them ("Take the LAMP", "n", "attack troll with sword"), lowered,
-- cut into words and looked up in tables of verbs and directions, then run
-- by an if chain; every answer is a line of text. The script mostly
-- follows a plan that wins, with a wandering player's commands between its
-- steps. A game that ends starts again from a fresh world.
local ROOMS, ITEMS = 8, 7
local CARRIED, GONE = -1, -2
local EXPLORING, DARK, FIGHTING, DEAD, WON = 0, 1, 2, 3, 4
local room_names, exits, dark = {}, {}, {}
for r = 0, ROOMS - 1 do
  exits[r] = {}
  dark[r] = 0
end
local item_names, item_at, verb_of, dir_of, dir_names = {}, {}, {}, {}, {}
local plan = {}
local plan_length, plan_step = 0, 0
local words = {}
local word_count = 0
local here, state, fuel, lit, health, troll_health, score, turn, vault_open = 0, 0, 0, 0, 0, 0, 0, 0, 0
local games, deaths, wins, moves, refused = 0, 0, 0, 0, 0
local seed = 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function link(from, dir, to)
  exits[from][dir] = to
end

local function new_game()
  for r = 0, ROOMS - 1 do
    for d = 0, 5 do
      exits[r][d] = -1
    end
  end
  -- 0 n, 1 e, 2 s, 3 w, 4 up, 5 down
  link(0, 0, 1)
  link(0, 1, 2)
  link(0, 3, 4)
  link(1, 2, 0)
  link(1, 4, 5)
  link(2, 3, 0)
  link(2, 5, 3)
  link(3, 4, 2)
  link(3, 1, 7)
  link(4, 1, 0)
  link(4, 0, 6)
  link(5, 5, 1)
  link(6, 2, 4)
  link(7, 3, 3)
  item_at["lamp"] = 0
  item_at["book"] = 1
  item_at["sword"] = 2
  item_at["bread"] = 2
  item_at["key"] = 5
  item_at["gem"] = 6
  item_at["coin"] = 7
  here = 0
  state = EXPLORING
  fuel = 120
  lit = 0
  health = 3
  troll_health = 3
  score = 0
  vault_open = 0
  plan_step = 0
  games = games + 1
end

local function split_words(line)
  word_count = 0
  local start = 0
  local n = #line
  while start <= n and word_count < 8 do
    local at = string.find(line, " ", start + 1, true)
    if at then
      at = at - 1
    else
      at = n
    end
    local w = string.sub(line, start + 1, at)
    start = at + 1
    if #w ~= 0 and w ~= "the" then
      words[word_count] = w
      word_count = word_count + 1
    end
  end
end

local function can_see()
  if dark[here] == 0 then
    return 1
  end
  return lit
end

local function describe()
  if can_see() == 0 then
    state = DARK
    return "It is pitch dark. You might fall into a pit."
  end
  if state == DARK then
    state = EXPLORING
  end
  local out = "You are in the " .. room_names[here] .. "."
  for i = 0, ITEMS - 1 do
    local name = item_names[i]
    if item_at[name] == here then
      out = out .. " There is a " .. name .. " here."
    end
  end
  if here == 7 and troll_health > 0 then
    out = out .. " A troll blocks the way back!"
    state = FIGHTING
  end
  return out
end

local function go(dir)
  if state == FIGHTING then
    return "The troll will not let you pass."
  end
  if state == DARK and turn % 4 == 0 then
    state = DEAD
    return "You fell into a pit in the dark."
  end
  local to = exits[here][dir]
  if to < 0 then
    refused = refused + 1
    return "You can't go " .. dir_names[dir] .. " from here."
  end
  if to == 6 and vault_open == 0 then
    refused = refused + 1
    return "The vault door is locked."
  end
  here = to
  moves = moves + 1
  return describe()
end

local function take(name)
  local at = item_at[name]
  if at == nil then
    return "I don't see any " .. name .. "."
  end
  if at == CARRIED then
    return "You already have it."
  end
  if at ~= here or can_see() == 0 then
    return "There is no " .. name .. " here."
  end
  if state == FIGHTING then
    return "The troll swats your hand away."
  end
  item_at[name] = CARRIED
  return "Taken: " .. name .. "."
end

local function drop(name)
  local at = item_at[name]
  if at == nil then
    return "You have no " .. name .. "."
  end
  if at ~= CARRIED then
    return "You have no " .. name .. "."
  end
  if here == 0 and (name == "coin" or name == "gem" or name == "book") then
    item_at[name] = GONE
    score = score + 10
    if score == 30 then
      state = WON
      return "The treasures are home. You have won!"
    end
    return string.format("The %s is safe. Score %d.", name, score)
  end
  item_at[name] = here
  return "Dropped."
end

local function attack()
  if state ~= FIGHTING then
    return "There is nothing here to fight."
  end
  if item_at["sword"] ~= CARRIED then
    health = health - 1
    if health == 0 then
      state = DEAD
      return "The troll flattens you."
    end
    return string.format("Bare hands are no use. Health %d.", health)
  end
  troll_health = troll_health - 1
  if troll_health == 0 then
    state = EXPLORING
    return "The troll flees into the dark!"
  end
  return "You strike the troll."
end

local function inventory()
  local out = "You carry:"
  local n = 0
  for i = 0, ITEMS - 1 do
    local name = item_names[i]
    if item_at[name] == CARRIED then
      out = out .. " " .. name
      n = n + 1
    end
  end
  if n == 0 then
    return "You carry nothing."
  end
  return out .. "."
end

local function respond(line)
  split_words(string.lower(line))
  if word_count == 0 then
    return "Say something."
  end
  local w = words[0]
  if dir_of[w] ~= nil then
    return go(dir_of[w])
  end
  local verb = verb_of[w]
  if verb == nil then
    return "I don't know how to " .. w .. "."
  end
  if verb == 1 then
    if word_count < 2 then
      return "Go where?"
    end
    w = words[1]
    if dir_of[w] == nil then
      return "That's not a direction."
    end
    return go(dir_of[w])
  elseif verb == 2 then
    if word_count < 2 then
      return "Take what?"
    end
    return take(words[1])
  elseif verb == 3 then
    if word_count < 2 then
      return "Drop what?"
    end
    return drop(words[1])
  elseif verb == 4 then
    if item_at["lamp"] ~= CARRIED then
      return "You have no lamp."
    end
    if fuel == 0 then
      return "The lamp is out of oil."
    end
    lit = 1
    return "The lamp is now on. " .. describe()
  elseif verb == 5 then
    return describe()
  elseif verb == 6 then
    return inventory()
  elseif verb == 7 then
    return attack()
  elseif verb == 8 then
    if here ~= 4 then
      return "There is nothing to unlock."
    end
    if item_at["key"] ~= CARRIED then
      return "You need a key."
    end
    vault_open = 1
    return "The vault door swings open."
  elseif verb == 9 then
    if item_at["bread"] ~= CARRIED then
      return "You have nothing to eat."
    end
    item_at["bread"] = GONE
    health = 3
    return "Delicious. You feel strong again."
  end
  return "Nothing happens."
end

-- The next command: mostly the next step of a plan that wins, else what a
-- wandering player would type.
local function next_command()
  if next_random(3) ~= 0 then
    local step = plan[plan_step % plan_length]
    plan_step = plan_step + 1
    return step
  end
  local pick = next_random(20)
  local item = item_names[next_random(ITEMS)]
  if pick <= 5 then
    return dir_names[next_random(6)]
  elseif pick <= 7 then
    return "go " .. dir_names[next_random(6)]
  elseif pick <= 9 then
    return "Take the " .. string.upper(item)
  elseif pick == 10 then
    return "get " .. item
  elseif pick == 11 then
    return "drop " .. item
  elseif pick == 12 then
    return "light lamp"
  elseif pick == 13 then
    return "look"
  elseif pick == 14 then
    return "i"
  elseif pick <= 16 then
    return "attack troll with sword"
  elseif pick == 17 then
    return "unlock door with key"
  elseif pick == 18 then
    return "eat bread"
  end
  return "dance wildly"
end

room_names = { [0] = "Hall", "Library", "Kitchen", "Cellar", "Garden", "Tower", "Vault", "Cave" }
dark[3] = 1
dark[7] = 1
item_names = { [0] = "lamp", "book", "sword", "bread", "key", "gem", "coin" }
dir_names = { [0] = "north", "east", "south", "west", "up", "down" }
for i = 0, 5 do
  dir_of[dir_names[i]] = i
end
dir_of["n"], dir_of["e"], dir_of["s"], dir_of["w"], dir_of["u"], dir_of["d"] = 0, 1, 2, 3, 4, 5
verb_of = { go = 1, walk = 1, take = 2, get = 2, drop = 3, light = 4, look = 5, l = 5, inventory = 6, i = 6,
  attack = 7, hit = 7, unlock = 8, open = 8, eat = 9 }
local script = "take lamp,e,take sword,take bread,w,n,take book,u,take key,d,s,w,unlock door with key,n,take gem,s," ..
  "e,drop gem,drop book,e,d,light lamp,e,attack troll with sword,hit troll,hit troll,take coin,w,u,w,drop coin"
plan_length = 0
for step in string.gmatch(script, "[^,]+") do
  plan[plan_length] = step
  plan_length = plan_length + 1
end
seed = 4321
local size = 0
new_game()
local line, answer
for t = 1, 600000 do
  turn = t
  line = next_command()
  answer = respond(line)
  size = size + #answer
  if lit ~= 0 then
    fuel = fuel - 1
    if fuel == 0 then
      lit = 0
    end
  end
  if state == DEAD then
    deaths = deaths + 1
    new_game()
  elseif state == WON then
    wins = wins + 1
    new_game()
  end
end
print(string.format("%d %d %d %d %d %d %d %s | %s", games, deaths, wins, moves, refused, score, size, line, answer))
