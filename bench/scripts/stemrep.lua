-- A word-frequency report with stop words and stemming: sentences made
-- from a word list are lowered by string.lower and cut into words at
-- spaces and punctuation by character codes, stop words dropped through a
-- table, and each word cut to its stem by ordered suffix rules ("sses" to
-- "ss", "ies" to "y", "ing", "ed", "ly", "ness", "ment", a last "s") when
-- enough of it is left. Stems are counted in a table by name and the ten
-- most frequent written out.
local WORDS = 48
local stop, counts, order = {}, {}, {}
local kept, dropped, stemmed = 0, 0, 0
local seed = 31
local A, Z, QUOTE = string.byte("a"), string.byte("z"), string.byte("'")

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function ends_with(term, suffix)
  local n, k = #term, #suffix
  if k >= n then
    return false
  end
  return string.sub(term, n - k + 1) == suffix
end

-- The stem must keep at least three letters.
local function cut(term, k, put)
  local n = #term
  if n - k < 3 then
    return term
  end
  stemmed = stemmed + 1
  return string.sub(term, 1, n - k) .. put
end

local function stem(term)
  if ends_with(term, "sses") then
    return cut(term, 2, "")
  end
  if ends_with(term, "ies") then
    return cut(term, 3, "y")
  end
  if ends_with(term, "ness") then
    return cut(term, 4, "")
  end
  if ends_with(term, "ment") then
    return cut(term, 4, "")
  end
  if ends_with(term, "ing") then
    return cut(term, 3, "")
  end
  if ends_with(term, "ed") then
    return cut(term, 2, "")
  end
  if ends_with(term, "ly") then
    return cut(term, 2, "")
  end
  if ends_with(term, "ss") then
    return term
  end
  if ends_with(term, "s") then
    return cut(term, 1, "")
  end
  return term
end

local function count_term(term)
  if stop[term] then
    dropped = dropped + 1
    return
  end
  local s = stem(term)
  if counts[s] == nil then
    counts[s] = 0
    order[#order + 1] = s
  end
  counts[s] = counts[s] + 1
  kept = kept + 1
end

-- Letters and apostrophes make words; everything else parts them.
local function count_text(text)
  local n = #text
  local start = -1
  for i = 0, n - 1 do
    local c = string.byte(text, i + 1)
    if (c >= A and c <= Z) or c == QUOTE then
      if start < 0 then
        start = i
      end
    elseif start >= 0 then
      count_term(string.sub(text, start + 1, i))
      start = -1
    end
  end
  if start >= 0 then
    count_term(string.sub(text, start + 1, n))
  end
end

local vocabulary = { [0] = "the", "a", "and", "of", "to", "in", "is", "it", "that", "was", "for", "on",
  "reading", "reads", "reader", "printed", "printing", "prints", "classes", "class", "glasses",
  "stories", "story", "libraries", "quickly", "quick", "slowly", "kindness", "kind", "darkness",
  "payment", "pay", "paid", "statement", "states", "stated", "page", "pages", "paging",
  "document's", "documents", "bus", "red", "sing", "fly", "ending", "ended", "ends" }

local function sentence()
  local s = ""
  local words = 6 + next_random(10)
  for k = 0, words - 1 do
    if k == 0 then
      s = vocabulary[next_random(WORDS)]
      s = string.upper(string.sub(s, 1, 1)) .. string.sub(s, 2)
    elseif next_random(8) == 0 then
      s = s .. ", " .. vocabulary[next_random(WORDS)]
    else
      s = s .. " " .. vocabulary[next_random(WORDS)]
    end
  end
  return s .. ". "
end

for _, w in ipairs({ "the", "a", "and", "of", "to", "in", "is", "it", "that", "was", "for", "on" }) do
  stop[w] = 1
end
for round = 0, 6000 - 1 do
  local text = ""
  for i = 0, 4 do
    text = text .. sentence()
  end
  count_text(string.lower(text))
end
-- The ten most frequent stems, ties to the first made.
local n = #order
local taken = {}
local report = ""
for j = 0, 9 do
  local best, top = -1, 0
  for i = 1, n do
    local term = order[i]
    if not taken[term] and counts[term] > top then
      top = counts[term]
      best = i
    end
  end
  local term = order[best]
  taken[term] = 1
  report = report .. string.format(" %s:%d", term, top)
end
print(string.format("%d %d %d %d%s", kept, dropped, stemmed, n, report))
