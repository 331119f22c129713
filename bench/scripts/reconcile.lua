-- A bank reconciliation, month by month: the books' ledger ("2026-03-14,
-- -1250.07,REF 1042") and the bank's statement ("16/03/2026;1250.07;DR;
-- REF 1042", posted a few days late, moved off weekends, sorted by date)
-- are written as lines from the same drawn payments, some never reaching
-- the bank, some keyed in the books with a slip, and the bank adding fees
-- and interest of its own. Both are read back, dates turned to day numbers;
-- entries are matched first on the same day and amount through a table of
-- chains, then on the amount alone within five days after, the nearest
-- first, and last as a slip of two digits; what is left is reported as
-- outstanding or as the bank's own.
local book_lines, bank_lines = {}, {}
local book_day, book_cents, book_taken, book_next, amount_next = {}, {}, {}, {}, {}
local bank_day, bank_cents, bank_taken = {}, {}, {}
local post_day, post_cents, post_ref = {}, {}, {}
local book_count, bank_count = 0, 0
local same_day, same_amount = {}, {}
local fields = {}
local seed = 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function day_number(y, m, d)
  if m <= 2 then
    y = y - 1
  end
  local era = y // 400
  local yoe = y - era * 400
  local mp
  if m > 2 then
    mp = m - 3
  else
    mp = m + 9
  end
  local doy = (153 * mp + 2) // 5 + d - 1
  return era * 146097 + yoe * 365 + yoe // 4 - yoe // 100 + doy - 719468
end

-- The date of a day number as "yyyy-mm-dd" (order 0) or "dd/mm/yyyy".
local function date_text(n, order)
  local z = n + 719468
  local era = z // 146097
  local doe = z - era * 146097
  local yoe = (doe - doe // 1460 + doe // 36524 - doe // 146096) // 365
  local doy = doe - (365 * yoe + yoe // 4 - yoe // 100)
  local mp = (5 * doy + 2) // 153
  local d = doy - (153 * mp + 2) // 5 + 1
  local m
  if mp < 10 then
    m = mp + 3
  else
    m = mp - 9
  end
  local y = yoe + era * 400
  if m <= 2 then
    y = y + 1
  end
  if order == 0 then
    return string.format("%04d-%02d-%02d", y, m, d)
  end
  return string.format("%02d/%02d/%04d", d, m, y)
end

local function money(cents)
  if cents < 0 then
    return string.format("-%d.%02d", -cents // 100, -cents % 100)
  end
  return string.format("%d.%02d", cents // 100, cents % 100)
end

local function split(line, mark)
  local start = 1
  local k = 0
  while true do
    local at = string.find(line, mark, start, true)
    if not at then
      fields[k] = string.sub(line, start)
      return
    end
    fields[k] = string.sub(line, start, at - 1)
    k = k + 1
    start = at + 1
  end
end

local function decimal(text)
  local v = 0
  for i = 1, #text do
    v = v * 10 + string.byte(text, i) - 48
  end
  return v
end

local function cents_of(text)
  if string.byte(text, 1) == 45 then
    return -cents_of(string.sub(text, 2))
  end
  local dot = string.find(text, ".", 1, true)
  return decimal(string.sub(text, 1, dot - 1)) * 100 + decimal(string.sub(text, dot + 1, dot + 2))
end

-- Writes one month's books and statement from the same drawn payments.
local function make_month(start)
  book_count = 0
  local n = 0
  for i = 0, 59 do
    local day = start + next_random(28)
    local size = 100 + next_random(250000)
    local sign = 1
    if next_random(3) ~= 0 then
      sign = -1
    end
    local kind = next_random(25)
    local slip = 0
    if kind == 0 then
      -- the last two digits keyed the wrong way round
      slip = (size % 10) * 10 + (size // 10) % 10 - size % 100
    end
    local cents = sign * size
    book_lines[book_count] = date_text(day, 0) .. "," .. money(sign * (size + slip)) .. "," ..
      string.format("REF %d", start + i)
    book_count = book_count + 1
    if kind ~= 1 then
      day = day + next_random(4)
      local wd = (day + 4) % 7
      if wd == 6 then
        day = day + 2
      elseif wd == 0 then
        day = day + 1
      end
      post_day[n] = day
      post_cents[n] = cents
      post_ref[n] = string.format("REF %d", start + i)
      n = n + 1
    end
  end
  for k = 0, 2 do
    post_day[n] = start + 27
    if k == 0 then
      post_cents[n] = 250 + next_random(1000)
      post_ref[n] = "INTEREST"
    else
      post_cents[n] = -500 - next_random(2000)
      post_ref[n] = "FEE"
    end
    n = n + 1
  end
  -- the statement runs in date order, keeping the order of one day's posts
  for i = 1, n - 1 do
    local day, cents, ref = post_day[i], post_cents[i], post_ref[i]
    local j = i - 1
    while j >= 0 do
      if post_day[j] <= day then
        break
      end
      post_day[j + 1] = post_day[j]
      post_cents[j + 1] = post_cents[j]
      post_ref[j + 1] = post_ref[j]
      j = j - 1
    end
    post_day[j + 1] = day
    post_cents[j + 1] = cents
    post_ref[j + 1] = ref
  end
  for i = 0, n - 1 do
    local cents = post_cents[i]
    local line
    if cents < 0 then
      line = money(-cents) .. ";DR;"
    else
      line = money(cents) .. ";CR;"
    end
    bank_lines[i] = date_text(post_day[i], 1) .. ";" .. line .. post_ref[i]
  end
  bank_count = n
end

local function date_of(text, order)
  if order == 0 then
    return day_number(decimal(string.sub(text, 1, 4)), decimal(string.sub(text, 6, 7)),
      decimal(string.sub(text, 9, 10)))
  end
  return day_number(decimal(string.sub(text, 7, 10)), decimal(string.sub(text, 4, 5)),
    decimal(string.sub(text, 1, 2)))
end

local function read_back()
  same_day = {}
  same_amount = {}
  for i = 0, book_count - 1 do
    split(book_lines[i], ",")
    book_day[i] = date_of(fields[0], 0)
    book_cents[i] = cents_of(fields[1])
    book_taken[i] = 0
    book_next[i] = -1
    amount_next[i] = -1
  end
  -- chains run from the last entry back, so each is walked newest first
  for i = 0, book_count - 1 do
    local key = string.format("%d:%d", book_day[i], book_cents[i])
    if same_day[key] ~= nil then
      book_next[i] = same_day[key]
    end
    same_day[key] = i
    key = string.format("%d", book_cents[i])
    if same_amount[key] ~= nil then
      amount_next[i] = same_amount[key]
    end
    same_amount[key] = i
  end
  for i = 0, bank_count - 1 do
    split(bank_lines[i], ";")
    bank_day[i] = date_of(fields[0], 1)
    bank_cents[i] = cents_of(fields[1])
    if fields[2] == "DR" then
      bank_cents[i] = -bank_cents[i]
    end
    bank_taken[i] = 0
  end
end

local exact, late, slips, outstanding, bank_only = 0, 0, 0, 0, 0
local outstanding_cents, bank_only_cents, slip_cents = 0, 0, 0

local function reconcile(start)
  local month_exact, month_late = 0, 0
  for i = 0, bank_count - 1 do
    local key = string.format("%d:%d", bank_day[i], bank_cents[i])
    local b = same_day[key]
    if b ~= nil then
      while b >= 0 do
        if book_taken[b] == 0 then
          book_taken[b] = 1
          bank_taken[i] = 1
          month_exact = month_exact + 1
          break
        end
        b = book_next[b]
      end
    end
  end
  for i = 0, bank_count - 1 do
    if bank_taken[i] == 0 then
      local key = string.format("%d", bank_cents[i])
      local b = same_amount[key]
      if b ~= nil then
        local best, best_gap = -1, 99
        while b >= 0 do
          local gap = bank_day[i] - book_day[b]
          if book_taken[b] == 0 and gap >= 0 and gap <= 5 and gap < best_gap then
            best = b
            best_gap = gap
          end
          b = amount_next[b]
        end
        if best >= 0 then
          book_taken[best] = 1
          bank_taken[i] = 1
          month_late = month_late + 1
        end
      end
    end
  end
  -- what is left on both sides within five days, apart by a multiple of
  -- nine cents, is a slip of two digits keyed the wrong way round
  local month_slips = 0
  for i = 0, bank_count - 1 do
    if bank_taken[i] == 0 then
      for b = 0, book_count - 1 do
        if book_taken[b] == 0 then
          local gap = bank_day[i] - book_day[b]
          local diff = bank_cents[i] - book_cents[b]
          if gap >= 0 and gap <= 5 and diff % 9 == 0 and diff > -100 and diff < 100 then
            book_taken[b] = 1
            bank_taken[i] = 1
            month_slips = month_slips + 1
            slip_cents = slip_cents + diff
            break
          end
        end
      end
    end
  end
  local books = 0
  for i = 0, book_count - 1 do
    books = books + book_cents[i]
    if book_taken[i] == 0 then
      outstanding_cents = outstanding_cents + book_cents[i]
      outstanding = outstanding + 1
    end
  end
  local bank = 0
  for i = 0, bank_count - 1 do
    bank = bank + bank_cents[i]
    if bank_taken[i] == 0 then
      bank_only_cents = bank_only_cents + bank_cents[i]
      bank_only = bank_only + 1
    end
  end
  exact = exact + month_exact
  late = late + month_late
  slips = slips + month_slips
  return string.format("%s: %d same day, %d late, %d slips, %.1f%% matched, books %s, bank %s",
    string.sub(date_text(start, 0), 1, 7), month_exact, month_late, month_slips,
    100.0 * (month_exact + month_late + month_slips) / bank_count, money(books), money(bank))
end

seed = 77
local size = 0
local start = day_number(1990, 1, 1)
local report
for month = 0, 2000 - 1 do
  make_month(start)
  read_back()
  report = reconcile(start)
  size = size + #report
  start = start + 28
end
print(string.format("%d %d %d %d %d %s %s %s %d %s", exact, late, slips, outstanding, bank_only, money(slip_cents),
  money(outstanding_cents), money(bank_only_cents), size, report))
