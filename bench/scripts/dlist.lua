-- A doubly linked list kept in parallel tables, written as a new user
-- would (the twin of dlist.cx: slots from 0, -1 for none).
local prev, next_, val, name = {}, {}, {}, {}
local head, tail, free_head, count, seed = -1, -1, 0, 0, 4242

local function next_rand(range)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed >> 16) % range
end

local function set_up()
  for i = 0, 2999 do
    next_[i] = i + 1
    prev[i] = -1
    val[i] = 0
    name[i] = ""
  end
  next_[2999] = -1
  free_head = 0
  head = -1
  tail = -1
  count = 0
end

local function alloc_node(v)
  local s = free_head
  free_head = next_[s]
  val[s] = v
  name[s] = string.format("node%d", v)
  count = count + 1
  return s
end

local function insert_after(at, v)
  local s = alloc_node(v)
  if at < 0 then
    prev[s] = -1
    next_[s] = head
    if head >= 0 then prev[head] = s else tail = s end
    head = s
    return
  end
  local after = next_[at]
  prev[s] = at
  next_[s] = after
  next_[at] = s
  if after >= 0 then prev[after] = s else tail = s end
end

local function remove_node(s)
  local before, after = prev[s], next_[s]
  if before >= 0 then next_[before] = after else head = after end
  if after >= 0 then prev[after] = before else tail = before end
  name[s] = ""
  next_[s] = free_head
  free_head = s
  count = count - 1
end

local function walk_to(steps)
  local s = head
  for k = 0, steps - 1 do
    if next_[s] < 0 then break end
    s = next_[s]
  end
  return s
end

local sum, back, letters, checks = 0, 0, 0, 0
set_up()
for op = 0, 480000 - 1 do
  local r = next_rand(10)
  if count == 0 then
    insert_after(-1, op)
  elseif r < 4 and count > 1 then
    local s = walk_to(next_rand(60))
    remove_node(s)
  elseif count < 2990 then
    if r == 9 then
      insert_after(-1, op)
    else
      local s = walk_to(next_rand(60))
      insert_after(s, op)
    end
  end
  if op % 2000 == 1999 then
    local s = head
    local k = 0
    while s >= 0 do
      sum = (sum * 7 + val[s] + k) % 1000003
      letters = letters + #name[s]
      k = k + 1
      s = next_[s]
    end
    s = tail
    while s >= 0 do
      back = (back * 3 + val[s]) % 1000003
      s = prev[s]
    end
    checks = checks + 1
  end
end
print(string.format("%d %d %d %d %d %s %s", count, sum, back, letters, checks, name[head], name[tail]))
