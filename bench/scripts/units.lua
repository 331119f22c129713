-- Units converted by searching a graph of facts: a text of facts such as
-- "1 mile = 1760 yd" is read into a keyed graph (each unit's neighbours and
-- the factor to each, both ways), and each round answers 300 questions like
-- "12.5 km/h in m/s": each side of a rate is converted by a breadth-first
-- search that multiplies factors along the way, the answers are kept in a
-- keyed cache cleared every round, and units of different kinds are told
-- apart. Answers are written with string.format and summed.
local QUESTIONS = 300
local neighbour, factor, degree = {}, {}, {}
local units, unit_count = {}, 0
local found_cache = {}
local searches, seed = 0, 8086

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function add_unit(u)
  if degree[u] == nil then
    degree[u] = 0
    neighbour[u] = {}
    factor[u] = {}
    units[unit_count] = u
    unit_count = unit_count + 1
  end
end

local function add_edge(a, b, f)
  local n = degree[a]
  neighbour[a][n] = b
  factor[a][n] = f
  degree[a] = n + 1
end

local function read_facts(facts)
  for fact in facts:gmatch("([^;]*);") do
    fact = fact:match("^%s*(.-)%s*$")
    local left, right = fact:match("^(.-) = (.*)$")
    local amount, a = left:match("^(%S+) (.*)$")
    local count, b = right:match("^(%S+) (.*)$")
    local f = tonumber(count) / tonumber(amount)
    add_unit(a)
    add_unit(b)
    add_edge(a, b, f)
    add_edge(b, a, 1.0 / f)
  end
end

-- How many of `to` make one `from`; 0 when they are of different kinds.
local function ratio(from, to)
  local key = from .. ">" .. to
  local known = found_cache[key]
  if known then return known end
  searches = searches + 1
  local reached = { [from] = 1.0 }
  local queue = { [0] = from }
  local head, tail = 0, 1
  local f = 0.0
  while head < tail do
    local u = queue[head]
    head = head + 1
    if u == to then
      f = reached[u]
      break
    end
    local near, by = neighbour[u], factor[u]
    for k = 0, degree[u] - 1 do
      local v = near[k]
      if reached[v] == nil then
        reached[v] = reached[u] * by[k]
        queue[tail] = v
        tail = tail + 1
      end
    end
  end
  found_cache[key] = f
  return f
end

local function convert(amount, from, to)
  local slash_a = from:find("/", 1, true)
  local slash_b = to:find("/", 1, true)
  if not slash_a and not slash_b then
    local top = ratio(from, to)
    if top == 0.0 then return "cannot convert " .. from .. " to " .. to end
    return string.format("%.6g %s", amount * top, to)
  end
  if not slash_a or not slash_b then
    return "cannot convert " .. from .. " to " .. to
  end
  local top = ratio(from:sub(1, slash_a - 1), to:sub(1, slash_b - 1))
  local bottom = ratio(from:sub(slash_a + 1), to:sub(slash_b + 1))
  if top == 0.0 or bottom == 0.0 then
    return "cannot convert " .. from .. " to " .. to
  end
  return string.format("%.6g %s", amount * top / bottom, to)
end

local facts = "1 km = 1000 m; 1 m = 100 cm; 1 cm = 10 mm; 1 mile = 1760 yd; 1 yd = 3 ft; "
facts = facts .. "12 in = 1 ft; 1 in = 2.54 cm; 1 nmi = 1852 m; 1 furlong = 220 yd; "
facts = facts .. "1 h = 60 min; 1 min = 60 s; 1 day = 24 h; 1 week = 7 day; 1 fortnight = 14 day; "
facts = facts .. "1 kg = 1000 g; 1 lb = 0.45359237 kg; 16 oz = 1 lb; 1 st = 14 lb; 1 t = 1000 kg; "
facts = facts .. "1 l = 1000 ml; 1 gal = 3.785411784 l; 1 gal = 4 qt; 1 qt = 2 pt; 1 pt = 2 cup; "
facts = facts .. "1 cup = 8 floz; 1 tbsp = 3 tsp; 1 floz = 2 tbsp; "
read_facts(facts)
local failed, length, total = 0, 0, 0.0
local answer, question = "", ""
local round = 0
while round < 200 do
  found_cache = {}
  for q = 1, QUESTIONS do
    local a = next_random(unit_count)
    local b = next_random(unit_count)
    local from = units[a]
    local to = units[b]
    if next_random(10) < 7 then
      to = from
      for k = 1, 3 do
        to = neighbour[to][next_random(degree[to])]
      end
    end
    if next_random(4) == 0 then
      from = from .. "/" .. units[next_random(unit_count)]
      to = to .. "/" .. units[next_random(unit_count)]
    end
    local amount = next_random(10000) / 8.0
    answer = convert(amount, from, to)
    question = string.format("%.3f %s in %s", amount, from, to)
    length = length + #answer
    if answer:sub(1, 6) == "cannot" then
      failed = failed + 1
    else
      total = total + tonumber(answer:match("^(%S+)"))
    end
  end
  round = round + 1
end
print(string.format("%d %d %d %d %d %.6e %s = %s", round, unit_count, searches, failed, length, total, question, answer))
