-- A classifier of strings: each word of a list put into a class by an
-- elseif chain on its text and length, called for every word in a loop.
local function classify(w)
  local n = #w
  if n == 0 then
    return "empty"
  elseif w == "the" or w == "and" or w == "of" then
    return "stop"
  elseif n < 4 then
    return "short"
  elseif n > 8 then
    return "long"
  elseif w < "m" then
    return "early"
  else
    return "late"
  end
end

local words = {"the", "document", "and", "page", "of", "a", "section", "", "paragraphs", "heading"}
local stops, shorts, longs, early, late, empty = 0, 0, 0, 0, 0, 0
for i = 0, 4500000 - 1 do
  local k = classify(words[i % 10 + 1])
  if k == "stop" then
    stops = stops + 1
  elseif k == "short" then
    shorts = shorts + 1
  elseif k == "long" then
    longs = longs + 1
  elseif k == "early" then
    early = early + 1
  elseif k == "late" then
    late = late + 1
  else
    empty = empty + 1
  end
end
print(string.format("%d %d %d %d %d %d", stops, shorts, longs, early, late, empty))
