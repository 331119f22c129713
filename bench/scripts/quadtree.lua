-- Points filed in a quadtree: each round scatters 600 points (half of them
-- in a few clusters) over the unit square and files them in a tree of
-- square nodes kept in arrays, a leaf splitting into four when a fifth
-- point comes; then 200 rectangles are counted by a recursive walk that
-- skips the nodes they miss, and 100 probes find their nearest point by a
-- walk that visits the nearer quarters first and prunes by the best distance.
local POINTS, BUCKET = 600, 4
local px, py = {}, {}
local node_x, node_y, node_size, child, bucket, held = {}, {}, {}, {}, {}, {}
local node_count, visits, best_point, seed = 0, 0, 0, 1234
local best_distance = 0.0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function new_node(x, y, size)
  local n = node_count
  node_count = node_count + 1
  node_x[n], node_y[n], node_size[n] = x, y, size
  child[n] = { [0] = 0, 0, 0, 0 }
  bucket[n] = {}
  held[n] = 0
  return n
end

local function quarter(n, p)
  local half = node_size[n] / 2.0
  local q = 0
  if px[p] >= node_x[n] + half then q = 1 end
  if py[p] >= node_y[n] + half then q = q + 2 end
  return q
end

local function insert(n, p)
  local ch = child[n]
  if ch[0] == 0 then
    if held[n] < BUCKET or node_size[n] < 0.001 then
      if held[n] < BUCKET then
        bucket[n][held[n]] = p
        held[n] = held[n] + 1
      end
      return
    end
    local half = node_size[n] / 2.0
    ch[0] = new_node(node_x[n], node_y[n], half)
    ch[1] = new_node(node_x[n] + half, node_y[n], half)
    ch[2] = new_node(node_x[n], node_y[n] + half, half)
    ch[3] = new_node(node_x[n] + half, node_y[n] + half, half)
    for k = 0, BUCKET - 1 do
      local moved = bucket[n][k]
      insert(ch[quarter(n, moved)], moved)
    end
    held[n] = 0
  end
  insert(ch[quarter(n, p)], p)
end

local function count_in(n, x0, y0, x1, y1)
  visits = visits + 1
  local size = node_size[n]
  if node_x[n] > x1 or node_y[n] > y1 or node_x[n] + size < x0 or node_y[n] + size < y0 then
    return 0
  end
  local total = 0
  local ch = child[n]
  if ch[0] == 0 then
    local b = bucket[n]
    for k = 0, held[n] - 1 do
      local p = b[k]
      if px[p] >= x0 and px[p] <= x1 and py[p] >= y0 and py[p] <= y1 then total = total + 1 end
    end
    return total
  end
  for k = 0, 3 do total = total + count_in(ch[k], x0, y0, x1, y1) end
  return total
end

local function box_distance(n, x, y)
  local size = node_size[n]
  local dx, dy = 0.0, 0.0
  if x < node_x[n] then dx = node_x[n] - x
  elseif x > node_x[n] + size then dx = x - node_x[n] - size end
  if y < node_y[n] then dy = node_y[n] - y
  elseif y > node_y[n] + size then dy = y - node_y[n] - size end
  return dx * dx + dy * dy
end

local function nearest(n, x, y)
  visits = visits + 1
  if box_distance(n, x, y) >= best_distance then return end
  local ch = child[n]
  if ch[0] == 0 then
    local b = bucket[n]
    for k = 0, held[n] - 1 do
      local p = b[k]
      local dx, dy = px[p] - x, py[p] - y
      local d = dx * dx + dy * dy
      if d < best_distance then
        best_distance = d
        best_point = p
      end
    end
    return
  end
  local first = 0
  if x >= node_x[n] + node_size[n] / 2.0 then first = 1 end
  if y >= node_y[n] + node_size[n] / 2.0 then first = first + 2 end
  for k = 0, 3 do nearest(ch[first ~ k], x, y) end
end

local found, near_sum, depth_nodes = 0, 0, 0
local distance_sum = 0.0
local round = 0
while round < 150 do
  for i = 0, POINTS - 1 do
    if i % 2 == 0 then
      px[i] = next_random(100000) / 100000.0
      py[i] = next_random(100000) / 100000.0
    else
      local c = next_random(5)
      local cx, cy = 0.1 + c * 0.18, 0.9 - c * 0.17
      px[i] = cx + next_random(2000) / 100000.0
      py[i] = cy + next_random(2000) / 100000.0
    end
  end
  node_count = 0
  new_node(0.0, 0.0, 1.0)
  for i = 0, POINTS - 1 do insert(0, i) end
  depth_nodes = depth_nodes + node_count
  for i = 0, 199 do
    local x0 = next_random(1000) / 1000.0
    local y0 = next_random(1000) / 1000.0
    local w = next_random(300) / 1000.0
    local h = next_random(300) / 1000.0
    found = found + count_in(0, x0, y0, x0 + w, y0 + h)
  end
  for i = 0, 99 do
    local cx = next_random(1000) / 1000.0
    local cy = next_random(1000) / 1000.0
    best_distance = 10.0
    best_point = -1
    nearest(0, cx, cy)
    near_sum = near_sum + best_point
    distance_sum = distance_sum + best_distance
  end
  round = round + 1
end
print(string.format("%d %d %d %d %d %.9f", round, depth_nodes, found, near_sum, visits, distance_sum))
