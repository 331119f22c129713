-- A maze carved and solved: each round fills a 41 x 25 grid with walls,
-- carves a maze from a random cell by a depth-first walk kept on a stack of
-- its own (the wall between two cells two apart knocked out), then solves it
-- from corner to corner by a breadth-first search over a queue, marks the
-- path walked back from the goal and counts the dead ends. Each maze's rows
-- are written as text and hashed.
local W, H = 41, 25
local grid, dist = {}, {}
for y = 0, H - 1 do grid[y] = {}; dist[y] = {} end
local stack_x, stack_y, queue_x, queue_y = {}, {}, {}, {}
local dx = { [0] = 1, -1, 0, 0 }
local dy = { [0] = 0, 0, 1, -1 }
local options = {}
local seed = 4242

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function carve()
  for y = 0, H - 1 do
    local r = grid[y]
    for x = 0, W - 1 do r[x] = 1 end
  end
  local x = 1 + 2 * next_random((W - 1) // 2)
  local y = 1 + 2 * next_random((H - 1) // 2)
  grid[y][x] = 0
  stack_x[0], stack_y[0] = x, y
  local sp = 1
  while sp > 0 do
    x, y = stack_x[sp - 1], stack_y[sp - 1]
    local n = 0
    for d = 0, 3 do
      local nx, ny = x + 2 * dx[d], y + 2 * dy[d]
      if nx > 0 and nx < W - 1 and ny > 0 and ny < H - 1 then
        if grid[ny][nx] == 1 then
          options[n] = d
          n = n + 1
        end
      end
    end
    if n == 0 then
      sp = sp - 1
    else
      local d = options[next_random(n)]
      grid[y + dy[d]][x + dx[d]] = 0
      local nx, ny = x + 2 * dx[d], y + 2 * dy[d]
      grid[ny][nx] = 0
      stack_x[sp], stack_y[sp] = nx, ny
      sp = sp + 1
    end
  end
end

local function solve()
  for y = 0, H - 1 do
    local r = dist[y]
    for x = 0, W - 1 do r[x] = -1 end
  end
  dist[1][1] = 0
  queue_x[0], queue_y[0] = 1, 1
  local head, tail = 0, 1
  while head < tail do
    local x, y = queue_x[head], queue_y[head]
    head = head + 1
    if x == W - 2 and y == H - 2 then break end
    for d = 0, 3 do
      local nx, ny = x + dx[d], y + dy[d]
      if grid[ny][nx] == 0 and dist[ny][nx] < 0 then
        dist[ny][nx] = dist[y][x] + 1
        queue_x[tail], queue_y[tail] = nx, ny
        tail = tail + 1
      end
    end
  end
  local x, y = W - 2, H - 2
  local steps = dist[y][x]
  while dist[y][x] > 0 do
    grid[y][x] = 2
    local here = dist[y][x]
    for d = 0, 3 do
      local nx, ny = x + dx[d], y + dy[d]
      if dist[ny][nx] == here - 1 and grid[ny][nx] == 0 then
        x, y = nx, ny
        break
      end
    end
  end
  grid[1][1] = 2
  return steps * 10000 + head
end

local function dead_ends()
  local count = 0
  for y = 1, H - 2, 2 do
    for x = 1, W - 2, 2 do
      local walls = 0
      if grid[y - 1][x] == 1 then walls = walls + 1 end
      if grid[y + 1][x] == 1 then walls = walls + 1 end
      if grid[y][x - 1] == 1 then walls = walls + 1 end
      if grid[y][x + 1] == 1 then walls = walls + 1 end
      if walls == 3 then count = count + 1 end
    end
  end
  return count
end

local function row_text(y)
  local row = ""
  for x = 0, W - 1 do
    local c = grid[y][x]
    if c == 0 then row = row .. " "
    elseif c == 1 then row = row .. "#"
    else row = row .. "." end
  end
  return row
end

local steps, visited, dead, hash = 0, 0, 0, 0
local round = 0
while round < 800 do
  carve()
  local found = solve()
  steps = steps + found // 10000
  visited = visited + found % 10000
  dead = dead + dead_ends()
  for y = 0, H - 1 do
    local row = row_text(y)
    for i = 1, #row do
      hash = (hash * 31 + row:byte(i)) & 0xFFFFFF
    end
  end
  round = round + 1
end
print(row_text(1))
print(string.format("%d %d %d %d %d", round, steps, visited, dead, hash))
