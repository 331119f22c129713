-- Array fill and sum: 100,000 elements filled and summed, a hundred times.
local a = {}
local t = 0
for k = 0, 100 - 1 do
  for i = 0, 100000 - 1 do
    a[i] = i % 1000
  end
  t = 0
  for i = 0, 100000 - 1 do
    t = t + a[i]
  end
end
print(t)
