-- An order book matching buy and sell orders, as an exchange's script
-- would: orders come as lines of text ("B ord17 alice 10125 30": side, the
-- client's id, trader, price in cents, quantity; "C ord9" cancels) cut at
-- their spaces; each side is kept best first, price then time, in a list
-- of order slots, and an order crossing the other side fills against its
-- best until its price stops or its quantity runs out, the rest resting in
-- the book. Client ids find their slots through a table, traders'
-- positions and cash are kept in tables by name, and a full side turns an
-- order away.
local POOL, DEPTH, TRADERS = 1024, 400, 12
local trader_names = {}
local order_id, order_trader, order_price, order_qty, order_side = {}, {}, {}, {}, {}
local book = { [0] = {}, [1] = {} }
local book_count = { [0] = 0, [1] = 0 }
local free_slots = {}
local free_top = 0
local slot_of, position, cash = {}, {}, {}
local words = {}
local word_count = 0
local trades, volume, cancelled, unknown, rejected, rested, pulled = 0, 0, 0, 0, 0, 0, 0
local turnover = 0.0
local last_trade = ""
local seed = 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

-- Cuts a line at its spaces into words.
local function split(line)
  word_count = 0
  local start = 1
  while true do
    local at = string.find(line, " ", start, true)
    if not at then
      words[word_count] = string.sub(line, start)
      word_count = word_count + 1
      return
    end
    words[word_count] = string.sub(line, start, at - 1)
    word_count = word_count + 1
    start = at + 1
  end
end

local function remove_at(side, k)
  local b = book[side]
  for j = k, book_count[side] - 2 do
    b[j] = b[j + 1]
  end
  book_count[side] = book_count[side] - 1
end

local function release(o)
  slot_of[order_id[o]] = -1
  free_slots[free_top] = o
  free_top = free_top + 1
end

local function fill(buy, sell, price, q)
  order_qty[buy] = order_qty[buy] - q
  order_qty[sell] = order_qty[sell] - q
  local buyer, seller = order_trader[buy], order_trader[sell]
  position[buyer] = position[buyer] + q
  position[seller] = position[seller] - q
  cash[buyer] = cash[buyer] - price * q
  cash[seller] = cash[seller] + price * q
  trades = trades + 1
  volume = volume + q
  turnover = turnover + price * q / 100.0
  last_trade = string.format("%s bought %d from %s at %d.%02d", buyer, q, seller, price // 100, price % 100)
end

-- Fills order o against the other side's best while the prices cross.
local function match(o)
  local other = 1 - order_side[o]
  while order_qty[o] > 0 do
    if book_count[other] == 0 then
      break
    end
    local best = book[other][0]
    if order_side[o] == 0 then
      if order_price[best] > order_price[o] then
        break
      end
    elseif order_price[best] < order_price[o] then
      break
    end
    local q = order_qty[o]
    if order_qty[best] < q then
      q = order_qty[best]
    end
    if order_side[o] == 0 then
      fill(o, best, order_price[best], q)
    else
      fill(best, o, order_price[best], q)
    end
    if order_qty[best] == 0 then
      remove_at(other, 0)
      release(best)
    end
  end
end

-- Puts order o behind every order on its side at a price as good.
local function rest(o)
  local side = order_side[o]
  local b = book[side]
  local k = 0
  while k < book_count[side] do
    local at = b[k]
    if side == 0 then
      if order_price[at] < order_price[o] then
        break
      end
    elseif order_price[at] > order_price[o] then
      break
    end
    k = k + 1
  end
  for j = book_count[side], k + 1, -1 do
    b[j] = b[j - 1]
  end
  b[k] = o
  book_count[side] = book_count[side] + 1
  rested = rested + 1
end

local function cancel(id)
  local o = slot_of[id]
  if o == nil or o < 0 then
    unknown = unknown + 1
    return
  end
  local side = order_side[o]
  local b = book[side]
  for k = 0, book_count[side] - 1 do
    if b[k] == o then
      remove_at(side, k)
      break
    end
  end
  release(o)
  cancelled = cancelled + 1
end

local function enter(line)
  split(line)
  local c = string.byte(line, 1)
  local side
  if c == 67 then -- C
    cancel(words[1])
    return
  elseif c == 66 then -- B
    side = 0
  else
    side = 1
  end
  if book_count[side] == DEPTH or free_top == 0 then
    rejected = rejected + 1
    return
  end
  free_top = free_top - 1
  local o = free_slots[free_top]
  local id = words[1]
  order_id[o] = id
  order_trader[o] = words[2]
  order_price[o] = math.tointeger(tonumber(words[3]))
  order_qty[o] = math.tointeger(tonumber(words[4]))
  order_side[o] = side
  slot_of[id] = o
  match(o)
  if order_qty[o] > 0 then
    rest(o)
  else
    release(o)
  end
end

-- Quotes left far behind the market are pulled, worst first, by cancel lines.
local function pull_stale(side, mid)
  while book_count[side] > 0 do
    local worst = book[side][book_count[side] - 1]
    if side == 0 then
      if order_price[worst] >= mid - 12 then
        break
      end
    elseif order_price[worst] <= mid + 12 then
      break
    end
    enter("C " .. order_id[worst])
    pulled = pulled + 1
  end
end

-- Quotes left far behind the market are pulled, worst first, by cancel lines.
local function pull_stale(side, mid)
  while book_count[side] > 0 do
    local worst = book[side][book_count[side] - 1]
    if side == 0 then
      if order_price[worst] >= mid - 12 then
        break
      end
    elseif order_price[worst] <= mid + 12 then
      break
    end
    enter("C " .. order_id[worst])
    pulled = pulled + 1
  end
end

trader_names = { [0] = "alice", "bob", "carol", "dave", "erin", "frank", "grace", "heidi", "ivan", "judy",
  "mallory", "oscar" }
for i = 0, TRADERS - 1 do
  position[trader_names[i]] = 0
  cash[trader_names[i]] = 0
end
for i = 0, POOL - 1 do
  free_slots[i] = POOL - 1 - i
end
free_top = POOL
seed = 99
local mid = 10000
local next_id = 0
for step = 0, 200000 - 1 do
  mid = mid + next_random(5) - 2
  if mid > 10000 then
    mid = mid - next_random(2)
  else
    mid = mid + next_random(2)
  end
  local kind = next_random(10)
  local line
  if kind < 3 then
    line = string.format("C ord%d", next_id - 1 - next_random(1500))
  else
    local name = trader_names[next_random(TRADERS)]
    if kind < 6 then
      local price = mid - next_random(12) + 5
      line = string.format("B ord%d %s %d %d", next_id, name, price, 1 + next_random(50))
    else
      local price = mid + next_random(12) - 5
      line = string.format("S ord%d %s %d %d", next_id, name, price, 1 + next_random(50))
    end
    next_id = next_id + 1
  end
  enter(line)
  if step % 20 == 0 then
    pull_stale(0, mid)
    pull_stale(1, mid)
  end
end
local top = trader_names[0]
for i = 1, TRADERS - 1 do
  local name = trader_names[i]
  if position[name] > position[top] then
    top = name
  end
end
print(string.format("%d %d %.2f %d %d %d %d %d %d %d %s %d %d %s", trades, volume, turnover, cancelled, unknown,
  rejected, rested, pulled, book_count[0], book_count[1], top, position[top], cash[top], last_trade))
