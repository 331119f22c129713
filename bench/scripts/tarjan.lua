-- A network of named modules and their imports split into strongly
-- connected parts: each round draws 80 modules ("mod17") and 200 imports,
-- kept in tables by the module's name (the imports as a table of lists),
-- then runs Tarjan's search, recursive, with each module's visit number,
-- lowest reach and place on the stack kept under its name. Each part is
-- written as a sorted line of names; the lines are hashed.
local MODULES, IMPORTS = 80, 200
local names = {}
local imports, degree, visit, lowest, stacked = {}, {}, {}, {}, {}
local stack = {}
local depth, counter, parts, largest = 0, 0, 0, 0
local report = ""
local seed = 8086

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function close_part(root)
  local members = {}
  local n = 0
  local name = ""
  while name ~= root do
    depth = depth - 1
    name = stack[depth]
    stacked[name] = 0
    local j = n - 1
    while j >= 0 do
      if members[j] > name then
        members[j + 1] = members[j]
        j = j - 1
      else
        break
      end
    end
    members[j + 1] = name
    n = n + 1
  end
  if n > 1 then
    local line = members[0]
    for i = 1, n - 1 do line = line .. "," .. members[i] end
    report = report .. line .. ";"
  end
  if n > largest then largest = n end
  parts = parts + 1
end

local function connect(module)
  visit[module] = counter
  lowest[module] = counter
  counter = counter + 1
  stack[depth] = module
  depth = depth + 1
  stacked[module] = 1
  local list = imports[module]
  for i = 0, degree[module] - 1 do
    local next = list[i]
    if visit[next] < 0 then
      connect(next)
      if lowest[next] < lowest[module] then lowest[module] = lowest[next] end
    elseif stacked[next] == 1 then
      if visit[next] < lowest[module] then lowest[module] = visit[next] end
    end
  end
  if lowest[module] == visit[module] then close_part(module) end
end

for i = 0, MODULES - 1 do names[i] = string.format("mod%d", i) end
local hash, total_parts = 0, 0
local round = 0
while round < 1000 do
  imports = {}
  for i = 0, MODULES - 1 do
    local name = names[i]
    degree[name] = 0
    visit[name] = -1
    lowest[name] = 0
    stacked[name] = 0
    imports[name] = {}
  end
  for i = 0, IMPORTS - 1 do
    local a = next_random(MODULES)
    local b = (a + 1 + next_random(12)) % MODULES
    if next_random(3) == 0 then b = next_random(MODULES) end
    local from, to = names[a], names[b]
    local k = degree[from]
    imports[from][k] = to
    degree[from] = k + 1
  end
  depth, counter, parts, largest = 0, 0, 0, 0
  report = ""
  for i = 0, MODULES - 1 do
    local name = names[i]
    if visit[name] < 0 then connect(name) end
  end
  total_parts = total_parts + parts
  for i = 1, #report do hash = (hash * 31 + report:byte(i)) & 0xFFFFFF end
  round = round + 1
end
print(string.format("%d %d %d", parts, largest, #report))
print(string.format("%d %d %d", round, total_parts, hash))
