-- Edit distances between words: the Levenshtein distance of every pair of a
-- list of words by dynamic programming in a two-axis table, each cell the
-- least of three neighbours plus a cost from comparing two characters read
-- by their codes; the closest pairs are counted.
local byte = string.byte
local words = { [0] = "kitten", "sitting", "mitten", "fitting", "written", "bitter", "sitter",
  "kitchen", "chicken", "thicken", "quicken", "quickly", "sickly", "kindly", "kindle", "candle",
  "handle", "handled", "mantle", "gentle", "settle", "kettle", "little", "brittle" }
local d = {}
for i = 0, 15 do
  d[i] = {}
  for j = 0, 15 do d[i][j] = 0 end
end
local total, close, la, lb = 0, 0, 0, 0
for round = 0, 60 - 1 do
  for p = 0, 23 do
    local a = words[p]
    la = #a
    for q = 0, 23 do
      local b = words[(q + round) % 24]
      lb = #b
      for i = 0, la do
        d[i][0] = i
      end
      for j = 0, lb do
        d[0][j] = j
      end
      for i = 1, la do
        for j = 1, lb do
          local cost = 1
          if byte(a, i) == byte(b, j) then
            cost = 0
          end
          local best = d[i - 1][j - 1] + cost
          local del = d[i - 1][j] + 1
          local ins = d[i][j - 1] + 1
          if del < best then
            best = del
          end
          if ins < best then
            best = ins
          end
          d[i][j] = best
        end
      end
      total = total + d[la][lb]
      if d[la][lb] <= 2 and p ~= (q + round) % 24 then
        close = close + 1
      end
    end
  end
end
print(string.format("%d %d %d", total, close, d[la][lb]))
