-- A heap sort of 50,000 numbers in a table, the sift-down a recursive
-- function; four rounds of fresh numbers from a linear congruential
-- generator, each checked in order and folded into a sum.
local heap = {}

local function sift(root, size)
  local left = root * 2 + 1
  local right = left + 1
  local big = root
  if left < size and heap[left] > heap[big] then big = left end
  if right < size and heap[right] > heap[big] then big = right end
  if big ~= root then
    heap[root], heap[big] = heap[big], heap[root]
    sift(big, size)
  end
end

local n = 50000
local unordered, check = 0, 0
for round = 0, 4 - 1 do
  local seed = round + 1
  for i = 0, n - 1 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    heap[i] = seed % 1000000
  end
  for i = n // 2 - 1, 0, -1 do sift(i, n) end
  for i = n - 1, 1, -1 do
    heap[0], heap[i] = heap[i], heap[0]
    sift(0, i)
  end
  for i = 1, n - 1 do
    if heap[i - 1] > heap[i] then unordered = unordered + 1 end
    check = (check * 31 + heap[i]) % 1000003
  end
end
print(string.format("%d %d %d %d", unordered, check, heap[0], heap[n - 1]))
