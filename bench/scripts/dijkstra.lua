-- Dijkstra's shortest paths over a grid of step costs: a binary heap of
-- keys (distance times 2048 plus the cell) in tables, pushed and taken by
-- functions, entries made stale by a shorter path skipped when they come
-- up; each round draws new costs, walks from the top left corner and sums
-- the distances to the far row.
local cost, dist, heap = {}, {}, {}
local heap_size, pushes = 0, 0

local function push(key)
  local k = heap_size
  heap[k] = key
  heap_size = heap_size + 1
  pushes = pushes + 1
  while k > 0 do
    local parent = (k - 1) // 2
    if heap[parent] <= heap[k] then
      break
    end
    heap[parent], heap[k] = heap[k], heap[parent]
    k = parent
  end
end

local function pop()
  local top = heap[0]
  heap_size = heap_size - 1
  heap[0] = heap[heap_size]
  local k = 0
  while 2 * k + 1 < heap_size do
    local child = 2 * k + 1
    if child + 1 < heap_size then
      if heap[child + 1] < heap[child] then
        child = child + 1
      end
    end
    if heap[k] <= heap[child] then
      break
    end
    heap[child], heap[k] = heap[k], heap[child]
    k = child
  end
  return top
end

local function relax(cell, d)
  if d < dist[cell] then
    dist[cell] = d
    push(d * 2048 + cell)
  end
end

local seed, check, stale, far = 12345, 0, 0, 0
for round = 0, 150 - 1 do
  for i = 0, 1599 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    cost[i] = 1 + (seed >> 16) % 9
    dist[i] = 1000000
  end
  heap_size = 0
  dist[0] = 0
  push(0)
  while heap_size > 0 do
    local key = pop()
    local d = key // 2048
    local cell = key % 2048
    if d > dist[cell] then
      stale = stale + 1
    else
      local r = cell // 40
      local c = cell % 40
      if r > 0 then relax(cell - 40, d + cost[cell] + cost[cell - 40]) end
      if r < 39 then relax(cell + 40, d + cost[cell] + cost[cell + 40]) end
      if c > 0 then relax(cell - 1, d + cost[cell] + cost[cell - 1]) end
      if c < 39 then relax(cell + 1, d + cost[cell] + cost[cell + 1]) end
    end
  end
  far = 0
  for c = 0, 39 do
    far = far + dist[1560 + c]
  end
  check = (check * 31 + far) % 1000003
end
print(string.format("%d %d %d %d %d", far, dist[1599], check, pushes, stale))
