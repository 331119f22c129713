-- A project's critical path: each round draws 40 tasks named "T07" with
-- durations in days (floats) and a text of the tasks each waits for
-- ("T01,T04", earlier tasks only), kept under the task's name in tables.
-- Each task's earliest finish is found by a recursion over its
-- prerequisites, cut out of the text by string.find and string.sub, with
-- the finishes kept as found; then a backward pass in reverse order brings
-- each task's latest finish down from those that wait for it. Tasks
-- without slack make the critical chain, written as "T00>T05>...".
local duration, finish, latest, needs
local order = {}
local seed = 7

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function earliest(task)
  if finish[task] >= 0.0 then return finish[task] end
  local start = 0.0
  local list = needs[task]
  local pos = 1
  while pos <= #list do
    local comma = string.find(list, ",", pos, true)
    if comma == nil then comma = #list + 1 end
    local done = earliest(string.sub(list, pos, comma - 1))
    if done > start then start = done end
    pos = comma + 1
  end
  finish[task] = start + duration[task]
  return finish[task]
end

local hash, total, round, chain = 0, 0.0, 0, ""
while round < 3000 do
  duration, finish, latest, needs = {}, {}, {}, {}
  for i = 0, 39 do
    local task = string.format("T%02d", i)
    order[i] = task
    duration[task] = (5 + next_random(60)) / 4.0
    finish[task] = -1.0
    local list = ""
    if i > 0 then
      local count = next_random(4)
      for k = 1, count do
        local pick = next_random(i)
        if list == "" then list = order[pick] else list = list .. "," .. order[pick] end
      end
    end
    needs[task] = list
  end
  local span = 0.0
  for i = 0, 39 do
    local e = earliest(order[i])
    if e > span then span = e end
  end
  for i = 0, 39 do latest[order[i]] = span end
  for i = 39, 0, -1 do
    local task = order[i]
    local late = latest[task] - duration[task]
    local list = needs[task]
    local pos = 1
    while pos <= #list do
      local comma = string.find(list, ",", pos, true)
      if comma == nil then comma = #list + 1 end
      local before = string.sub(list, pos, comma - 1)
      if late < latest[before] then latest[before] = late end
      pos = comma + 1
    end
  end
  chain = ""
  local critical = 0
  for i = 0, 39 do
    local task = order[i]
    if latest[task] - finish[task] < 0.001 then
      critical = critical + 1
      if chain == "" then chain = task else chain = chain .. ">" .. task end
    end
  end
  for c = 1, #chain do hash = (hash * 31 + chain:byte(c)) & 0xFFFFFF end
  hash = (hash + critical) & 0xFFFFFF
  total = total + span
  round = round + 1
end
print(chain)
print(string.format("%d %.2f %d", round, total, hash))
