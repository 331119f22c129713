-- Road networks by Kruskal's rule: each round names 60 towns from two
-- syllable lists (an index kept by name), places them, and writes four roads
-- from each town as texts "From-To". The roads are read back, their towns
-- found by name, weighed by distance and sorted by a recursive merge sort
-- over an index array. Union-find with a recursive find that compresses its
-- paths picks the network's roads; the network is kept as linked lists in
-- parallel arrays and walked by a recursive function for its longest path
-- from the first town.
local TOWNS, ROADS = 60, 240
local town, tx, ty, index_of = {}, {}, {}, {}
local road_text, road_a, road_b, weight, by_weight, spare = {}, {}, {}, {}, {}, {}
local parent, rank, first_link, link_to, link_next = {}, {}, {}, {}, {}
local links, seed = 0, 1066
local head, tail = {}, {}

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function merge_sort(lo, hi)
  if hi - lo < 2 then return end
  local mid = (lo + hi) // 2
  merge_sort(lo, mid)
  merge_sort(mid, hi)
  local i, j = lo, mid
  for k = lo, hi - 1 do
    if j >= hi then
      spare[k] = by_weight[i]; i = i + 1
    elseif i >= mid then
      spare[k] = by_weight[j]; j = j + 1
    else
      local x, y = by_weight[i], by_weight[j]
      if weight[y] < weight[x] then
        spare[k] = y; j = j + 1
      else
        spare[k] = x; i = i + 1
      end
    end
  end
  for k = lo, hi - 1 do by_weight[k] = spare[k] end
end

local function find(a)
  if parent[a] == a then return a end
  parent[a] = find(parent[a])
  return parent[a]
end

local function join(a, b)
  local ra, rb = find(a), find(b)
  if ra == rb then return 0 end
  if rank[ra] < rank[rb] then
    parent[ra] = rb
  elseif rank[ra] > rank[rb] then
    parent[rb] = ra
  else
    parent[rb] = ra
    rank[ra] = rank[ra] + 1
  end
  return 1
end

local function add_link(a, b)
  link_to[links] = b
  link_next[links] = first_link[a]
  first_link[a] = links
  links = links + 1
end

local function longest(v, from)
  local best = 0
  local l = first_link[v]
  while l >= 0 do
    if link_to[l] ~= from then
      local d = longest(link_to[l], v) + 1
      if d > best then best = d end
    end
    l = link_next[l]
  end
  return best
end

local function name_towns()
  index_of = {}
  for i = 0, TOWNS - 1 do
    local h = next_random(16)
    local t = next_random(16)
    local name = head[h] .. tail[t]
    if index_of[name] ~= nil then name = name .. string.format("%d", i) end
    town[i] = name
    index_of[name] = i
    tx[i] = next_random(100000) / 100.0
    ty[i] = next_random(100000) / 100.0
  end
end

local i = 0
for w in ("Ash Bel Cor Dun Elm Fair Glen Hart Ivy Kings Lark Mill North Oak Pen Ross "):gmatch("(%S+) ") do
  head[i] = w; i = i + 1
end
i = 0
for w in ("ford ton by ham wick field bury stead mouth well ley worth dale port bridge gate "):gmatch("(%S+) ") do
  tail[i] = w; i = i + 1
end
local total, used, depth, parts, check = 0.0, 0, 0, 0, 0
local round = 0
while round < 1200 do
  name_towns()
  local r = 0
  for i = 0, TOWNS - 1 do
    for k = 0, 3 do
      local b = next_random(TOWNS)
      if b == i then b = (b + 1) % TOWNS end
      road_text[r] = town[i] .. "-" .. town[b]
      r = r + 1
    end
  end
  for r = 0, ROADS - 1 do
    local text = road_text[r]
    local at = text:find("-", 1, true)
    local a = index_of[text:sub(1, at - 1)]
    local b = index_of[text:sub(at + 1)]
    road_a[r] = a
    road_b[r] = b
    local dx, dy = tx[a] - tx[b], ty[a] - ty[b]
    weight[r] = dx * dx + dy * dy
    by_weight[r] = r
  end
  merge_sort(0, ROADS)
  for i = 0, TOWNS - 1 do
    parent[i] = i; rank[i] = 0; first_link[i] = -1
  end
  links = 0
  local k = TOWNS
  for i = 0, ROADS - 1 do
    local r = by_weight[i]
    if join(road_a[r], road_b[r]) == 1 then
      total = total + weight[r] / 1000.0
      used = used + 1
      k = k - 1
      add_link(road_a[r], road_b[r])
      add_link(road_b[r], road_a[r])
      check = (check * 31 + r) & 0xFFFFFFFF
    end
  end
  parts = parts + k
  depth = depth + longest(0, -1)
  round = round + 1
end
print(string.format("%d %d %d %d %.3f %08X %s", round, used, parts, depth, total, check, road_text[by_weight[0]]))
