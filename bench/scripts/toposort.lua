-- A topological sort of named build tasks, written as a new user would:
-- each round's dependency text ("task: first second") is made from a
-- 32-bit generator, its lines and names cut out with string.find and
-- string.sub, each name numbered in a table made afresh each round, the
-- edges kept in a table of tables; Kahn's walk takes the alphabetically
-- first ready task each time by comparing names, and a round whose text
-- closes a cycle is noticed by the tasks left over.
local kinds = { [0] = "fetch", "configure", "build", "test", "lint", "pack", "sign", "deploy" }
local task_names, index_of, succ, succ_count, indeg = {}, {}, {}, {}, {}
for i = 0, 63 do
  succ[i] = {}
end
local task_count = 0
local seed = 99

local function next_value(range)
  seed = (seed * 22695477 + 1) & 0xFFFFFFFF
  return (seed >> 10) % range
end

local function task_index(name)
  local at = index_of[name]
  if at then
    return at
  end
  index_of[name] = task_count
  task_names[task_count] = name
  succ_count[task_count] = 0
  indeg[task_count] = 0
  task_count = task_count + 1
  return task_count - 1
end

local function read_rules(text)
  local n = #text
  local pos = 1
  while pos <= n do
    local at = string.find(text, "\n", pos, true)
    local line = string.sub(text, pos, at - 1)
    pos = at + 1
    local colon = string.find(line, ":", 1, true)
    local task = task_index(string.sub(line, 1, colon - 1))
    local start = colon + 2
    while start <= #line do
      local space = string.find(line, " ", start, true) or #line + 1
      local dep = task_index(string.sub(line, start, space - 1))
      succ[dep][succ_count[dep]] = task
      succ_count[dep] = succ_count[dep] + 1
      indeg[task] = indeg[task] + 1
      start = space + 1
    end
  end
end

local function make_rules(n, cyclic)
  local names = {}
  for k = 0, n - 1 do
    names[k] = kinds[next_value(8)] .. string.format("-%d", k)
  end
  local text = ""
  for k = n - 1, 0, -1 do
    text = text .. names[k] .. ":"
    local deps = 0
    if k > 0 then
      deps = next_value(4)
    end
    for d = 0, deps - 1 do
      text = text .. " " .. names[next_value(k)]
    end
    if cyclic and k == 3 then
      text = text .. " " .. names[n - 1]
    end
    text = text .. "\n"
  end
  return text
end

local ready = {}
local cycles, check = 0, 0
local order
for round = 0, 12000 - 1 do
  local n = 24 + round % 16
  index_of = {}
  task_count = 0
  read_rules(make_rules(n, round % 5 == 4))
  local ready_count = 0
  for i = 0, task_count - 1 do
    if indeg[i] == 0 then
      ready[ready_count] = i
      ready_count = ready_count + 1
    end
  end
  order = ""
  local placed = 0
  while ready_count > 0 do
    local best = 0
    local first = task_names[ready[0]]
    for i = 1, ready_count - 1 do
      local t = ready[i]
      if task_names[t] < first then
        best = i
        first = task_names[t]
      end
    end
    local t = ready[best]
    ready_count = ready_count - 1
    ready[best] = ready[ready_count]
    order = order .. task_names[t] .. " "
    check = (check * 31 + string.byte(task_names[t], 1) + placed) % 1000003
    placed = placed + 1
    local row = succ[t]
    for j = 0, succ_count[t] - 1 do
      local next = row[j]
      indeg[next] = indeg[next] - 1
      if indeg[next] == 0 then
        ready[ready_count] = next
        ready_count = ready_count + 1
      end
    end
  end
  if placed < task_count then
    cycles = cycles + 1
  end
end
print(string.format("%d %d %d %s", cycles, check, #order, string.sub(order, 1, 40)))
