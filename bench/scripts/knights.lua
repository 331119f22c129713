-- Knight's tours by Warnsdorff's rule on boards of 5 to 8 squares a side:
-- from a random start the knight always moves to the square with the
-- fewest onward moves, ties going to the first in a shuffled move order.
-- Each round tries one tour, checks whether a full tour is closed (its
-- last square a knight's move from the first), and walks the board breadth
-- first from the start to get every square's knight distance. Tours are
-- written out in chess names ("a1", "c2", ...) and hashed; where tours end
-- is counted by square name.
local SIDE = 8
local board, dist, ends_at = {}, {}, {}
for x = 0, SIDE - 1 do
  board[x], dist[x], ends_at[x] = {}, {}, {}
  for y = 0, SIDE - 1 do board[x][y], dist[x][y], ends_at[x][y] = 0, 0, 0 end
end
local dx, dy, order, queue_x, queue_y, ended = {}, {}, {}, {}, {}, {}
local size, seed, tour_hash = 0, 64, 0
local distance_sum, farthest = 0.0, 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function free_square(x, y)
  if x < 0 or x >= size then return false end
  if y < 0 or y >= size then return false end
  return board[x][y] == 0
end

local function degree(x, y)
  local n = 0
  for k = 0, 7 do
    if free_square(x + dx[k], y + dy[k]) then n = n + 1 end
  end
  return n
end

local function square_name(x, y)
  return ("abcdefgh"):sub(x + 1, x + 1) .. string.format("%d", y + 1)
end

local function shuffle_moves()
  for i = 0, 7 do order[i] = i end
  for i = 7, 1, -1 do
    local j = next_random(i + 1)
    order[i], order[j] = order[j], order[i]
  end
end

local function tour(sx, sy)
  for x = 0, size - 1 do
    for y = 0, size - 1 do board[x][y] = 0 end
  end
  local x, y = sx, sy
  board[x][y] = 1
  local text = square_name(x, y)
  local step = 2
  while step <= size * size do
    local best, best_degree = -1, 9
    for i = 0, 7 do
      local k = order[i]
      local nx, ny = x + dx[k], y + dy[k]
      if free_square(nx, ny) then
        local d = degree(nx, ny)
        if d < best_degree then
          best_degree = d
          best = k
        end
      end
    end
    if best < 0 then break end
    x = x + dx[best]
    y = y + dy[best]
    board[x][y] = step
    text = text .. " " .. square_name(x, y)
    step = step + 1
  end
  for i = 1, #text do
    tour_hash = (tour_hash * 31 + text:byte(i)) & 0xFFFFFFFF
  end
  ends_at[x][y] = ends_at[x][y] + 1
  text = square_name(x, y)
  ended[text] = (ended[text] or 0) + 1
  tour_hash = (tour_hash * 31 + step) & 0xFFFFFFFF
  return step - 1
end

local function closes(sx, sy, ex, ey)
  for k = 0, 7 do
    if ex + dx[k] == sx and ey + dy[k] == sy then return 1 end
  end
  return 0
end

local function distances(sx, sy)
  for x = 0, size - 1 do
    for y = 0, size - 1 do dist[x][y] = -1 end
  end
  dist[sx][sy] = 0
  queue_x[0], queue_y[0] = sx, sy
  local head, tail, total = 0, 1, 0
  while head < tail do
    local x, y = queue_x[head], queue_y[head]
    head = head + 1
    local here = dist[x][y]
    total = total + here
    if here > farthest then farthest = here end
    for k = 0, 7 do
      local nx, ny = x + dx[k], y + dy[k]
      if nx >= 0 and nx < size and ny >= 0 and ny < size and dist[nx][ny] < 0 then
        dist[nx][ny] = here + 1
        queue_x[tail], queue_y[tail] = nx, ny
        tail = tail + 1
      end
    end
  end
  distance_sum = distance_sum + total / ((tail - 1) * 1.0)
end

local moves = "1,2,2,1,2,-1,1,-2,-1,-2,-2,-1,-2,1,-1,2"
local k = 0
for v in moves:gmatch("[^,]+") do
  if k % 2 == 0 then dx[k // 2] = tonumber(v) else dy[k // 2] = tonumber(v) end
  k = k + 1
end
local full, closed, rounds, length = 0, 0, 0, 0
for round = 0, 5000 - 1 do
  size = 5 + round % 4
  local sx = next_random(size)
  local sy = next_random(size)
  shuffle_moves()
  length = tour(sx, sy)
  if length == size * size then
    full = full + 1
    local ex, ey = 0, 0
    for x = 0, size - 1 do
      for y = 0, size - 1 do
        if board[x][y] == length then ex, ey = x, y end
      end
    end
    closed = closed + closes(sx, sy, ex, ey)
  end
  distances(sx, sy)
  rounds = round + 1
end
local most, most_name = 0, ""
for x = 0, SIDE - 1 do
  for y = 0, SIDE - 1 do
    if ends_at[x][y] > most then
      most = ends_at[x][y]
      most_name = square_name(x, y)
    end
  end
end
print(string.format("%d %d %d %X %.6f %d %s %d %d", rounds, full, closed, tour_hash, distance_sum / rounds, farthest, most_name, ended[most_name], length))
