-- Numbers spelled in English words and read back: functions build the
-- words of each group of three digits from word lists, a chain of tests
-- names the group's scale, and the reader splits the text at spaces and
-- hyphens and looks each word up in a table of values. Every number must
-- come back as it went in; the letters written are counted.
local byte, sub = string.byte, string.sub
local ones = { [0] = "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
  "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen" }
local tens = { [2] = "twenty", [3] = "thirty", [4] = "forty", [5] = "fifty", [6] = "sixty", [7] = "seventy", [8] = "eighty", [9] = "ninety" }
local worth = {}
local letters = 0
local SPACE, HYPHEN = byte(" "), byte("-")

local function below_thousand(n)
  local s = ""
  if n >= 100 then
    s = ones[n // 100] .. " hundred"
    n = n % 100
    if n == 0 then
      return s
    end
    s = s .. " "
  end
  if n < 20 then
    s = s .. ones[n]
  else
    s = s .. tens[n // 10]
    if n % 10 ~= 0 then
      s = s .. "-" .. ones[n % 10]
    end
  end
  return s
end

local function scale_name(group)
  if group == 1 then
    return " thousand"
  elseif group == 2 then
    return " million"
  elseif group == 3 then
    return " billion"
  end
  return ""
end

local function spell(n)
  if n == 0 then
    return "zero"
  end
  local s = ""
  if n < 0 then
    s = "minus "
    n = -n
  end
  local groups, count = {}, 0
  while n > 0 do
    groups[count] = n % 1000
    n = n // 1000
    count = count + 1
  end
  for g = count - 1, 0, -1 do
    if groups[g] ~= 0 then
      local part = below_thousand(groups[g]) .. scale_name(g)
      if #s > 0 and s ~= "minus " then
        s = s .. " "
      end
      s = s .. part
    end
  end
  return s
end

local function read_number(text)
  local n = #text
  local total, group, sign = 0, 0, 1
  local pos = 0
  while pos < n do
    local start = pos
    while pos < n do
      local c = byte(text, pos + 1)
      if c == SPACE or c == HYPHEN then
        break
      end
      pos = pos + 1
    end
    local word = sub(text, start + 1, pos)
    pos = pos + 1
    if word == "minus" then
      sign = -1
    else
      local v = worth[word]
      if v == nil then
        print("unknown word " .. word)
        return 0
      end
      letters = letters + #word
      if v == 100 then
        group = group * 100
      elseif v >= 1000 then
        total = total + group * v
        group = 0
      else
        group = group + v
      end
    end
  end
  return sign * (total + group)
end

for i = 0, 19 do
  worth[ones[i]] = i
end
for i = 2, 9 do
  worth[tens[i]] = i * 10
end
worth["hundred"] = 100
worth["thousand"] = 1000
worth["million"] = 1000000
worth["billion"] = 1000000000

local seed, most, bad, longest = 11, 0, 0, ""
for i = 0, 100000 - 1 do
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  -- magnitudes from units to billions, a few negative
  local k, n = i % 5
  if k == 0 then
    n = seed % 100
  elseif k == 1 then
    n = seed % 100000
  elseif k == 2 then
    n = seed % 1000000000
  elseif k == 3 then
    n = -(seed % 10000000)
  else
    n = seed
  end
  local text = spell(n)
  local back = read_number(text)
  if back ~= n then
    bad = bad + 1
  end
  local size = #text
  if size > most then
    most = size
    longest = text
  end
end
print(string.format("%d %d %d %s", bad, letters, most, longest))
