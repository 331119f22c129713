-- Poker hands dealt from a shuffled deck: each deal gives eight players five
-- cards, every hand is ranked (a category from high card to straight flush,
-- then the ranks that break ties, four bits each, most telling first) and
-- the best hand of the deal wins. Categories are tallied by name; the
-- scores of the winners are summed and the best hand of all is kept as text
-- ("AS KS QS JS TS").
local PLAYERS = 8
local rank_chars = "23456789TJQKA"
local suit_chars = "CDHS"
local category = { [0] = "high card", "pair", "two pair", "three of a kind", "straight", "flush",
  "full house", "four of a kind", "straight flush" }
local deck, rank_count, suit_count = {}, {}, {}
local tally = {}
local wins = {}
for p = 0, PLAYERS - 1 do wins[p] = 0 end
local seed = 0
local last_kind = 0
local best_score = 0
local best_hand = ""

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function shuffle()
  for i = 51, 1, -1 do
    local j = next_random(i + 1)
    deck[i], deck[j] = deck[j], deck[i]
  end
end

local function card_name(card)
  local r, s = card % 13 + 1, card // 13 + 1
  return rank_chars:sub(r, r) .. suit_chars:sub(s, s)
end

local function hand_text(first)
  local text = card_name(deck[first])
  for i = 1, 4 do
    text = text .. " " .. card_name(deck[first + i])
  end
  return text
end

-- The highest rank of a run of five, 3 for the wheel (A 2 3 4 5), else -1.
local function straight_high()
  for r = 12, 4, -1 do
    local run = true
    for k = 0, 4 do
      if rank_count[r - k] ~= 1 then
        run = false
        break
      end
    end
    if run then return r end
  end
  if rank_count[12] == 1 and rank_count[0] == 1 and rank_count[1] == 1 and rank_count[2] == 1 and rank_count[3] == 1 then
    return 3
  end
  return -1
end

local function score_hand(first)
  for r = 0, 12 do rank_count[r] = 0 end
  for i = 0, 3 do suit_count[i] = 0 end
  for i = 0, 4 do
    local card = deck[first + i]
    local r, s = card % 13, card // 13
    rank_count[r] = rank_count[r] + 1
    suit_count[s] = suit_count[s] + 1
  end
  local flush = false
  for i = 0, 3 do
    if suit_count[i] == 5 then flush = true end
  end
  local high = straight_high()
  local pairs, three, four = 0, false, false
  for r = 0, 12 do
    local c = rank_count[r]
    if c == 2 then
      pairs = pairs + 1
    elseif c == 3 then
      three = true
    elseif c == 4 then
      four = true
    end
  end
  local kind
  if high >= 0 and flush then
    kind = 8
  elseif four then
    kind = 7
  elseif three and pairs == 1 then
    kind = 6
  elseif flush then
    kind = 5
  elseif high >= 0 then
    kind = 4
  elseif three then
    kind = 3
  else
    kind = pairs
  end
  last_kind = kind
  local score = kind
  if high >= 0 then
    return (score << 20) | high
  end
  for c = 4, 1, -1 do
    for r = 12, 0, -1 do
      if rank_count[r] == c then
        for k = 1, c do
          score = (score << 4) | r
        end
      end
    end
  end
  return score
end

for i = 0, 51 do deck[i] = i end
seed = 1234
local sum, dealt = 0, 0
for deal = 0, 60000 - 1 do
  shuffle()
  local top, winner = -1, 0
  for p = 0, PLAYERS - 1 do
    local score = score_hand(p * 5)
    local name = category[last_kind]
    tally[name] = (tally[name] or 0) + 1
    dealt = dealt + 1
    if score > top then
      top = score
      winner = p
    end
  end
  wins[winner] = wins[winner] + 1
  sum = sum + top
  if top > best_score then
    best_score = top
    best_hand = hand_text(winner * 5)
  end
end
local kinds = 0
for i = 0, 8 do
  local name = category[i]
  local n = tally[name] or 0
  if n > 0 then kinds = kinds + 1 end
  print(string.format("%s %d", name, n))
end
print(string.format("%d %d %d %d %d %d %s", dealt, kinds, wins[0], wins[7], sum % 1000000007, best_score, best_hand))
