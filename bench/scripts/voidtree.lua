-- A tree of calls with many parameters and no result: a rectangle split in
-- two along its longer side by a recursive function of seven parameters
-- (place, size, depth, colour and a weight), the halves given shifted
-- colours and weights; the leaves add their areas and weights to global
-- counters by colour.
area = { [0] = 0, 0, 0, 0, 0, 0, 0, 0 }
leaves, deepest = 0, 0
weighed = 0.0

function leaf(x, y, w, h, colour, weight)
  area[colour] = area[colour] + w * h
  leaves = leaves + 1
  weighed = weighed + weight * (x + y) * 0.001
end

function split(x, y, w, h, depth, colour, weight)
  if depth == 0 or w < 2 or h < 2 then
    leaf(x, y, w, h, colour, weight)
    if depth > deepest then
      deepest = depth
    end
    return
  end
  if w >= h then
    local cut = w * (3 + depth % 3) // 8
    split(x, y, cut, h, depth - 1, (colour + 1) % 8, weight * 0.75)
    split(x + cut, y, w - cut, h, depth - 1, (colour + 3) % 8, weight * 0.25 + 0.1)
  else
    local cut = h * (3 + (depth + colour) % 3) // 8
    split(x, y, w, cut, depth - 1, (colour + 5) % 8, weight * 0.5)
    split(x, y + cut, w, h - cut, depth - 1, (colour + 7) % 8, weight * 0.5 + 0.05)
  end
end

for t = 0, 80 - 1 do
  split(0, 0, 4000 + t * 13, 3000 - t * 7, 12 + t % 3, t % 8, 1.0)
end
local sum = 0
for k = 0, 7 do
  sum = (sum * 7 + area[k]) % 1000003
end
print(string.format("%d %d %d %d %.6f", leaves, deepest, area[3], sum, weighed))
