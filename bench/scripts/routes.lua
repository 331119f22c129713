-- A route planner over a map of named towns: each round draws 40 towns
-- ("Ashford", "Kelbury") and 90 roads of float lengths, kept in tables by
-- the town's name (the roads as tables of lists), then answers 12 journeys
-- by Dijkstra's search with a scan for the nearest open town, each town's
-- distance and the town it was reached from kept under its name. Each route
-- is written as "A > B > C 123.4 km" and hashed.
local TOWNS, ROADS = 40, 90
local first = { [0] = "Ash", "Kel", "Marl", "Thorn", "Wick", "Brad", "Elm", "Stan" }
local last = { [0] = "ford", "bury", "ton", "ley", "wick" }
local towns = {}
local road_to, road_km, roads = {}, {}, {}
local best, settled, came_from = {}, {}, {}
local seed = 4242

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function add_road(from, to, km)
  local k = roads[from]
  if road_to[from] == nil then
    road_to[from] = {}
    road_km[from] = {}
  end
  road_to[from][k] = to
  road_km[from][k] = km
  roads[from] = k + 1
end

local function route(from, to)
  for i = 0, TOWNS - 1 do
    local town = towns[i]
    best[town] = -1.0
    settled[town] = 0
    came_from[town] = ""
  end
  best[from] = 0.0
  local near, nearest
  while true do
    near = ""
    nearest = -1.0
    for i = 0, TOWNS - 1 do
      local town = towns[i]
      if settled[town] == 0 and best[town] >= 0.0 then
        if nearest < 0.0 or best[town] < nearest then
          nearest = best[town]
          near = town
        end
      end
    end
    if near == "" or near == to then
      break
    end
    settled[near] = 1
    local n = roads[near]
    local list, kms = road_to[near], road_km[near]
    for k = 0, n - 1 do
      local next = list[k]
      local through = nearest + kms[k]
      if best[next] < 0.0 or through < best[next] then
        best[next] = through
        came_from[next] = near
      end
    end
  end
  if near == "" then
    return from .. " > " .. to .. " no road"
  end
  local path = to
  local town = to
  while town ~= from do
    town = came_from[town]
    path = town .. " > " .. path
  end
  return string.format("%s %.1f km", path, best[to])
end

local hash, found = 0, 0
local text = ""
local round = 0
while round < 300 do
  road_to, road_km = {}, {}
  for i = 0, TOWNS - 1 do
    text = first[i % 8] .. last[i // 8]
    towns[i] = text
    roads[text] = 0
  end
  for i = 0, ROADS - 1 do
    local a = next_random(TOWNS)
    local b = (a + 1 + next_random(6)) % TOWNS
    add_road(towns[a], towns[b], 5.0 + next_random(400) / 10.0)
    add_road(towns[b], towns[a], 5.0 + next_random(400) / 10.0)
  end
  for i = 0, 11 do
    local a = next_random(TOWNS)
    local b = next_random(TOWNS)
    text = route(towns[a], towns[b])
    if text:find(" km", 1, true) then
      found = found + 1
    end
    for a = 1, #text do
      hash = (hash * 31 + text:byte(a)) & 0xFFFFFF
    end
  end
  round = round + 1
end
print(text)
print(string.format("%d %d %d", round, found, hash))
