-- Text justified to a width: a paragraph split into words with string.find
-- and string.sub, lines filled word by word to 60 characters, each full
-- line padded by spreading its spare spaces over the gaps from the left, a
-- sentence's end (found by a string function in an if test) kept before a
-- wider gap where there is room.
local function last_char(w)
  return string.sub(w, #w, #w)
end

local function spaces(n)
  local s = ""
  while n > 0 do
    s = s .. " "
    n = n - 1
  end
  return s
end

local text = "The quarterly report sets out revenue by segment. Each segment shows its own costs and the margin after them. Totals are carried to the summary page, where the board reviews them. Notes explain any change of method. Figures in brackets are losses, and amounts are in thousands unless stated otherwise. The auditor's letter follows the notes."
local width = 60
local words = {}
local lines, total, check, line = 0, 0, 0, ""
for round = 0, 8000 - 1 do
  local count = 0
  local start = round % 7
  while start < #text do
    local at = string.find(text, " ", start + 1, true)
    if at == nil then
      at = #text
    else
      at = at - 1
    end
    if at > start then
      words[count] = string.sub(text, start + 1, at)
      count = count + 1
    end
    start = at + 1
  end
  local first = 0
  while first < count do
    local used = #words[first]
    local i = first + 1
    while i < count do
      if used + 1 + #words[i] > width then
        break
      end
      used = used + 1 + #words[i]
      i = i + 1
    end
    line = words[first]
    local gaps = i - first - 1
    local spare = width - used
    if i == count then
      spare = 0
    end
    for g = 1, gaps do
      local size = 1
      if gaps > 0 then
        size = size + spare // gaps
        if g <= spare % gaps then
          size = size + 1
        end
      end
      if last_char(words[first + g - 1]) == "." and spare > gaps * 2 then
        size = size + 1
      end
      line = line .. spaces(size) .. words[first + g]
    end
    lines = lines + 1
    total = total + #line
    check = (check * 31 + #line * (gaps + 1)) % 1000003
    first = i
  end
end
print(string.format("%d %d %d [%s]", lines, total, check, line))
