-- Names sorted by insertion: 400 names made of three syllables each from a
-- stream of numbers, put in order in an array by an insertion sort whose
-- inner while loop moves elements up until a string compare stops it; the
-- order is checked and the first, middle and last names printed.
local syl = { [0] = "ka", "mor", "tel", "an", "bri", "so", "dun", "el", "vik", "ra", "lo", "ith" }
local names = {}
local seed, moves, bad, check = 7, 0, 0, 0
for round = 0, 125 - 1 do
  for i = 0, 399 do
    seed = (seed * 1103 + 12345) % 65536
    names[i] = syl[seed % 12] .. syl[(seed // 12) % 12] .. syl[(seed // 144) % 12]
  end
  for i = 1, 399 do
    local key = names[i]
    local j = i - 1
    while j >= 0 do
      if names[j] <= key then
        break
      end
      names[j + 1] = names[j]
      j = j - 1
      moves = moves + 1
    end
    names[j + 1] = key
  end
  for i = 1, 399 do
    if names[i - 1] > names[i] then
      bad = bad + 1
    end
  end
  check = (check * 31 + #names[round * 13 % 400]) % 1000003
end
print(string.format("%d %d %d %s %s %s", moves, bad, check, names[0], names[200], names[399]))
