-- A text search with the string library: the words of a paragraph walked
-- with string.find, each looked up in a table of key words (their places
-- in a comma list, without case) and weighed against a bound word without
-- case; the paragraph's upper-case form is searched for the keys with a
-- plain find, and each key's count taken from gsub.
local text = "Revenue for the Year rose while the cost of revenue fell; the year's Net income, "
  .. "like the year before, came mostly from services and the sale of older assets."
local keys = "revenue,year,net,assets,services"
local key = { [0] = "REVENUE", "YEAR", "THE", "NET" }
local places_of = {}
do
  local index = 0
  for k in string.gmatch(keys, "[^,]+") do
    places_of[k] = index
    index = index + 1
  end
end
local find, sub, lower, upper_of, gsub = string.find, string.sub, string.lower, string.upper, string.gsub
local words, hits, before, after, places, replaced = 0, 0, 0, 0, 0, 0
local found = ""
local n = #text
for round = 0, 12000 - 1 do
  local pos = find(text, "[^ \t\n\r\f\b]")
  while pos do
    local last = find(text, "[ \t\n\r\f\b]", pos) or n + 1
    local w = sub(text, pos, last - 1)
    words = words + 1
    local index = places_of[lower(w)]
    if index then hits = hits + index + 1 end
    if lower(w) < "most" then
      before = before + 1
    else
      after = after + 1
    end
    if last > n then break end
    pos = find(text, "[^ \t\n\r\f\b]", last)
  end
  local upper = upper_of(text)
  local k = key[round % 4]
  local at = find(upper, k, 1, true)
  while at do
    places = places + 1
    upper = sub(upper, at + 1)
    at = find(upper, k, 1, true)
  end
  local count
  found, count = gsub(text, "the", "a")
  replaced = replaced + count
end
print(string.format("%d %d %d %d %d %d %d", words, hits, before, after, places, replaced, #found))
