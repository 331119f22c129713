-- A priority queue in a table used as an array: a binary min-heap of event
-- times, the earliest taken and a later one put back at every step (an
-- event simulation), both sifts written as while loops left by break.
local heap = {}
local size, seed, sum, late, last = 0, 7, 0, 0, 0
for i = 0, 1500 - 1 do
  seed = (seed * 75 + 74) % 65537
  heap[size] = seed
  local k = size
  size = size + 1
  while k > 0 do
    local parent = (k - 1) // 2
    if heap[parent] <= heap[k] then break end
    heap[parent], heap[k] = heap[k], heap[parent]
    k = parent
  end
end
for step = 0, 200000 - 1 do
  local key = heap[0]
  if key < last then late = late + 1 end
  last = key
  sum = (sum + key) % 1000003
  size = size - 1
  heap[0] = heap[size]
  local k = 0
  while true do
    local child = k * 2 + 1
    if child >= size then break end
    if child + 1 < size and heap[child + 1] < heap[child] then
      child = child + 1
    end
    if heap[k] <= heap[child] then break end
    heap[child], heap[k] = heap[k], heap[child]
    k = child
  end
  seed = (seed * 75 + 74) % 65537
  heap[size] = key + seed % 1000 + 1
  k = size
  size = size + 1
  while k > 0 do
    local parent = (k - 1) // 2
    if heap[parent] <= heap[k] then break end
    heap[parent], heap[k] = heap[k], heap[parent]
    k = parent
  end
end
print(string.format("%d %d %d %d %d", size, sum, late, last, heap[0]))
