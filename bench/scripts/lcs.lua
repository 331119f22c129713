-- Longest common subsequence of every pair of twenty generated strings of
-- 25 to 40 letters, written as a new user would (the twin of lcs.cx:
-- characters cut out by string.sub, the table a table of tables).
local dp = {}
for i = 0, 40 do dp[i] = {} end

local function lcs(a, b)
  local la, lb = #a, #b
  for i = 0, la do dp[i][0] = 0 end
  for j = 0, lb do dp[0][j] = 0 end
  for i = 1, la do
    local ca = string.sub(a, i, i)
    for j = 1, lb do
      if ca == string.sub(b, j, j) then
        dp[i][j] = dp[i - 1][j - 1] + 1
      elseif dp[i - 1][j] >= dp[i][j - 1] then
        dp[i][j] = dp[i - 1][j]
      else
        dp[i][j] = dp[i][j - 1]
      end
    end
  end
  return dp[la][lb]
end

local alphabet = "acgtu"
local words = {}
local seed = 99
for w = 0, 19 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  local len = 25 + (seed >> 16) % 16
  local s = ""
  for k = 1, len do
    seed = (seed * 1103515245 + 12345) % 2147483648
    local x = (seed >> 16) % 5
    s = s .. string.sub(alphabet, x + 1, x + 1)
  end
  words[w] = s
end
local total, best, bp, bq = 0, -1, 0, 0
for round = 0, 5 do
  for p = 0, 19 do
    for q = 0, 19 do
      local v = lcs(words[p], words[(q + round) % 20])
      total = total + v
      if v > best and p ~= q then
        best = v; bp = p; bq = q
      end
    end
  end
end
print(string.format("%d %d %d %d %s", total, best, bp, bq, words[0]))
