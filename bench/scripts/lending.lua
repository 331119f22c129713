-- A library's lending over many days: books and members in parallel lists
-- (copies held and lent, a member's loans and fines), loans in parallel
-- lists of book, member and a due time in seconds, with free loan slots
-- kept on a stack. Each day members borrow, return and renew by a
-- generator's choice; a book with no copy left puts its borrower on the
-- book's waiting ring (a table of lists), a return hands the copy to the
-- first one waiting, and a late return is fined in floats by the days
-- late. Each month's end writes a report line.
local BOOKS, MEMBERS, LOANS, WAITS, DAY = 120, 80, 400, 4, 86400
local titles, copies, lent, waiting, wait_first, wait_count = {}, {}, {}, {}, {}, {}
local member_loans, fines = {}, {}
local loan_book, loan_member, loan_due, free_slots = {}, {}, {}, {}
local free_top = 0
local borrowed, returned, renewed, queued, turned_away, late = 0, 0, 0, 0, 0, 0
local fines_total = 0.0
local now = 0
local seed = 7

local function next_random(range)
  seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
  return (seed >> 10) % range
end

local function lend(book, member)
  free_top = free_top - 1
  local slot = free_slots[free_top]
  loan_book[slot] = book
  loan_member[slot] = member
  loan_due[slot] = now + 14 * DAY
  lent[book] = lent[book] + 1
  member_loans[member] = member_loans[member] + 1
  borrowed = borrowed + 1
end

local function borrow(book, member)
  if member_loans[member] >= 5 or free_top == 0 then
    turned_away = turned_away + 1
    return
  end
  if lent[book] < copies[book] then
    lend(book, member)
    return
  end
  if wait_count[book] == WAITS then
    turned_away = turned_away + 1
    return
  end
  local k = (wait_first[book] + wait_count[book]) % WAITS
  waiting[book][k] = member
  wait_count[book] = wait_count[book] + 1
  queued = queued + 1
end

local function give_back(slot)
  local book = loan_book[slot]
  local member = loan_member[slot]
  if now > loan_due[slot] then
    local days = (now - loan_due[slot] + DAY - 1) // DAY
    local fine = 0.25 * days
    if fine > 10.0 then
      fine = 10.0
    end
    fines[member] = fines[member] + fine
    fines_total = fines_total + fine
    late = late + 1
  end
  loan_book[slot] = -1
  free_slots[free_top] = slot
  free_top = free_top + 1
  lent[book] = lent[book] - 1
  member_loans[member] = member_loans[member] - 1
  returned = returned + 1
  while wait_count[book] > 0 do
    local first = wait_first[book]
    local nxt = waiting[book][first]
    wait_first[book] = (first + 1) % WAITS
    wait_count[book] = wait_count[book] - 1
    if member_loans[nxt] < 5 and free_top > 0 then
      lend(book, nxt)
      break
    end
    turned_away = turned_away + 1
  end
end

-- A loan picked from a random slot onwards; -1 when none is out.
local function find_loan(start)
  for k = 0, LOANS - 1 do
    local slot = (start + k) % LOANS
    if loan_book[slot] >= 0 then
      return slot
    end
  end
  return -1
end

local function month_report(month)
  local worst, owed = 0, 0.0
  for m = 0, MEMBERS - 1 do
    owed = owed + fines[m]
    if fines[m] > fines[worst] then
      worst = m
    end
  end
  local out, queue = 0, 0
  for m = 0, BOOKS - 1 do
    out = out + lent[m]
    queue = queue + wait_count[m]
  end
  return string.format("month %d: %d out, %d waiting, owed %.2f, most by member %d (%.2f)", month, out,
    queue, owed, worst, fines[worst])
end

for i = 0, BOOKS - 1 do
  titles[i] = string.format("Title %d", i)
  copies[i] = 1 + i % 3
  lent[i], wait_first[i], wait_count[i] = 0, 0, 0
  waiting[i] = { [0] = 0, 0, 0, 0 }
end
for m = 0, MEMBERS - 1 do
  member_loans[m], fines[m] = 0, 0.0
end
for i = 0, LOANS - 1 do
  loan_book[i], loan_member[i], loan_due[i] = -1, 0, 0
  free_slots[i] = LOANS - 1 - i
end
free_top = LOANS
now = 1767225600
local report, size = "", 0
for day = 1, 40000 do
  now = now + DAY
  local events = 10 + next_random(20)
  for i = 0, events - 1 do
    local event = next_random(10)
    if event <= 3 then
      local book = next_random(BOOKS)
      -- popular titles: the first twenty are asked for more often
      if next_random(3) == 0 then
        book = book % 20
      end
      borrow(book, next_random(MEMBERS))
    elseif event <= 7 then
      local slot = find_loan(next_random(LOANS))
      if slot >= 0 then
        -- returns come in around the due date, some late
        if loan_due[slot] - now < next_random(20) * DAY then
          give_back(slot)
        end
      end
    elseif event == 8 then
      local slot = find_loan(next_random(LOANS))
      if slot >= 0 then
        local book = loan_book[slot]
        if wait_count[book] == 0 then
          loan_due[slot] = loan_due[slot] + 7 * DAY
          renewed = renewed + 1
        end
      end
    else
      local member = next_random(MEMBERS)
      if fines[member] > 0.0 then
        fines[member] = fines[member] / 2.0
      end
    end
  end
  if day % 30 == 0 then
    report = month_report(day // 30)
    size = size + #report
  end
end
local book = loan_book[find_loan(0)]
print(string.format("%d %d %d %d %d %d %d %.2f %d %s %s", borrowed, returned, renewed, queued, turned_away, late, size,
  fines_total, now, titles[book], report))
