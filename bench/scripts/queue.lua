-- A breadth-first walk over the numbers below 100,000, each leading to
-- three others, with the waiting numbers in a table used as a queue: a
-- while loop takes them in turn, goto passes over a number already
-- reached and one whose distance is past the limit.
local n = 100000
local queue, dist = {}, {}
local reached, far, sum, skipped = 0, 0, 0, 0
local head, tail, v, w
for start = 0, 8 - 1 do
  for i = 0, n - 1 do dist[i] = -1 end
  head, tail = 0, 1
  queue[0] = start * 977
  dist[start * 977] = 0
  while head < tail do
    v = queue[head]
    head = head + 1
    if dist[v] >= 12 then
      skipped = skipped + 1
      goto next
    end
    for k = 0, 2 do
      if k == 0 then
        w = (v * 3 + 1) % n
      elseif k == 1 then
        w = (v + 7919) % n
      else
        w = v // 2
      end
      if dist[w] < 0 then
        dist[w] = dist[v] + 1
        queue[tail] = w
        tail = tail + 1
      end
    end
    ::next::
  end
  reached = reached + tail
  for i = 0, n - 1 do
    local d = dist[i]
    if d > far then far = d end
    sum = sum + d
  end
end
print(string.format("%d %d %d %d", reached, far, sum, skipped))
