-- An inverted index searched with boolean queries: each round writes fifty
-- documents of 20 to 39 words drawn (most often from the front) from a
-- made-up vocabulary, reads them back word by word and files each word's
-- postings, document and count, in lists kept in document order. Then
-- thirty queries of two words joined by AND, OR or NOT are answered by
-- merging the two lists, each document found scored by its counts times
-- the words' rarity over its length, and the best kept.
local VOCAB, DOCS, QUERIES = 200, 50, 30
local vocab, doc_length = {}, {}
local term_of, post_doc, post_count, post_size = {}, {}, {}, {}
local terms = 0
local result_doc, result_score, results = {}, {}, 0
local seed = 4242
local hits, score_sum, widest = 0, 0.0, 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make_doc()
  local n = 20 + next_random(20)
  local text = ""
  for k = 0, n - 1 do
    local pick = next_random(next_random(VOCAB) + 1)
    if k > 0 then text = text .. " " end
    text = text .. vocab[pick]
  end
  return text
end

local function file_doc(d, text)
  local n = #text
  local start, count = 1, 0
  while start <= n do
    local stop = text:find(" ", start, true) or (n + 1)
    local term = text:sub(start, stop - 1)
    start = stop + 1
    count = count + 1
    local t = term_of[term]
    if t == nil then
      t = terms
      term_of[term] = t
      post_doc[t], post_count[t], post_size[t] = {}, {}, 0
      terms = terms + 1
    end
    local size = post_size[t]
    if size > 0 and post_doc[t][size - 1] == d then
      post_count[t][size - 1] = post_count[t][size - 1] + 1
    else
      post_doc[t][size] = d
      post_count[t][size] = 1
      post_size[t] = size + 1
      if size + 1 > widest then widest = size + 1 end
    end
  end
  doc_length[d] = count
end

local function rarity(t)
  if t < 0 then return 0.0 end
  return (DOCS + 1.0) / (post_size[t] + 1.0)
end

local function add_result(d, count, weight)
  result_doc[results] = d
  result_score[results] = count * weight / doc_length[d]
  results = results + 1
end

-- Merges the postings of terms a and b (-1 for a word not in the index).
local function answer(a, b, op)
  results = 0
  local na, nb = 0, 0
  if a >= 0 then na = post_size[a] end
  if b >= 0 then nb = post_size[b] end
  local wa, wb = rarity(a), rarity(b)
  local i, j = 0, 0
  while i < na or j < nb do
    local da, db = DOCS, DOCS
    if i < na then da = post_doc[a][i] end
    if j < nb then db = post_doc[b][j] end
    if da == db then
      if op ~= "NOT" then add_result(da, post_count[a][i] + post_count[b][j], wa + wb) end
      i = i + 1
      j = j + 1
    elseif da < db then
      if op ~= "AND" then add_result(da, post_count[a][i], wa) end
      i = i + 1
    else
      if op == "OR" then add_result(db, post_count[b][j], wb) end
      j = j + 1
    end
  end
end

local ops = { [0] = "AND", "OR", "NOT" }
local A, B = "bacadafagalamanaparasatavazabe", "lonirotusimekavu"
for k = 0, VOCAB - 1 do
  local at = next_random(15) * 2 + 1
  local first = A:sub(at, at + 1)
  at = next_random(8) * 2 + 1
  vocab[k] = first .. B:sub(at, at + 1) .. string.format("%d", k % 7)
end
local best_doc, query = -1, ""
for round = 0, 1000 - 1 do
  term_of, post_doc, post_count, post_size = {}, {}, {}, {}
  terms = 0
  for d = 0, DOCS - 1 do
    file_doc(d, make_doc())
  end
  for q = 0, QUERIES - 1 do
    query = vocab[next_random(60)] .. " " .. ops[next_random(3)] .. " " .. vocab[next_random(VOCAB)]
    local s1 = query:find(" ", 1, true)
    local s2 = query:find(" ", s1 + 1, true)
    local first = query:sub(1, s1 - 1)
    local op = query:sub(s1 + 1, s2 - 1)
    local second = query:sub(s2 + 1)
    answer(term_of[first] or -1, term_of[second] or -1, op)
    hits = hits + results
    local best = 0.0
    for k = 0, results - 1 do
      score_sum = score_sum + result_score[k]
      if result_score[k] > best then
        best = result_score[k]
        best_doc = result_doc[k]
      end
    end
  end
end
print(string.format("%d %.6f %d %d %d %s", hits, score_sum, terms, widest, best_doc, query))
