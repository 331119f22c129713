-- A three-axis array walk: a 24 by 24 by 24 block of small numbers in
-- nested tables, its summed volume built in a second block (each cell from
-- seven neighbours), then the sums of boxes read from the corners of the
-- summed volume and checked against a direct count.
local v, s = {}, {}
for x = 0, 24 do
  v[x], s[x] = {}, {}
  for y = 0, 24 do
    v[x][y], s[x][y] = {}, {}
    for z = 0, 24 do
      v[x][y][z], s[x][y][z] = 0, 0
    end
  end
end
local seed, total, direct = 11, 0, 0
for round = 0, 100 - 1 do
  for x = 1, 24 do
    for y = 1, 24 do
      for z = 1, 24 do
        seed = (seed * 75 + 74) % 65537
        v[x][y][z] = seed % 100
      end
    end
  end
  for x = 1, 24 do
    for y = 1, 24 do
      for z = 1, 24 do
        s[x][y][z] = v[x][y][z] + s[x - 1][y][z] + s[x][y - 1][z] + s[x][y][z - 1] - s[x - 1][y - 1][z] - s[x - 1][y][z - 1] - s[x][y - 1][z - 1] + s[x - 1][y - 1][z - 1]
      end
    end
  end
  for q = 0, 399 do
    seed = (seed * 75 + 74) % 65537
    local x0 = seed % 12
    local y0 = (seed // 12) % 12
    local z0 = (seed // 144) % 12
    local x1 = x0 + 1 + seed % 12
    local y1 = y0 + 1 + (seed // 7) % 12
    local z1 = z0 + 1 + (seed // 49) % 12
    local box = s[x1][y1][z1] - s[x0][y1][z1] - s[x1][y0][z1] - s[x1][y1][z0] + s[x0][y0][z1] + s[x0][y1][z0] + s[x1][y0][z0] - s[x0][y0][z0]
    total = (total + box) % 1000003
    if q % 100 == 0 then
      direct = 0
      for x = x0 + 1, x1 do
        for y = y0 + 1, y1 do
          for z = z0 + 1, z1 do
            direct = direct + v[x][y][z]
          end
        end
      end
      if direct ~= box then
        total = -1
      end
    end
  end
end
print(string.format("%d %d %d", total, s[24][24][24], direct))
