-- A histogram with 32-bit counters: 64 bins counting the top bits of a
-- 32-bit multiplicative hash of each number, and a byte histogram of a
-- line's characters; the most filled bins and a checksum of the counts are
-- kept.
local bins, letters = {}, {}
for b = 0, 63 do bins[b] = 0 end
for c = 0, 127 do letters[c] = 0 end
local line = "Net sales rose 4.2% to $1,204 million; costs of sales fell 0.8%."
local byte = string.byte
local n = #line
for i = 0, 1500000 - 1 do
  local h = (i * 2654435761) & 0xFFFFFFFF
  h = h ~ (h >> 15)
  local b = h >> 26
  bins[b] = bins[b] + 1
  if i % 50 == 0 then
    for k = 1, n do
      local c = byte(line, k)
      letters[c] = letters[c] + 1
    end
  end
end
local most, top, check = 0, 0, 0
for b = 0, 63 do
  if bins[b] > most then
    most = bins[b]
    top = b
  end
  check = (check * 31 + bins[b]) & 0xFFFFFFFF
end
local busiest = 0
for c = 0, 127 do
  if letters[c] > letters[busiest] then busiest = c end
  check = (check * 31 + letters[c]) & 0xFFFFFFFF
end
print(string.format("%d %d %d %d %08X", top, most, busiest, letters[busiest], check))
