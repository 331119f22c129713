-- A double-entry journal, written as a new user would: each day's entries
-- are texts "debit|credit|cents|memo" cut apart with string.find and
-- string.sub, the amounts posted into tables of debits and credits by
-- account name, each account's kind kept in another table (with a list of
-- the names in the order they were opened); at each month's end the
-- income and expense accounts are closed into retained earnings by a walk
-- over the names, and a trial balance is written line by line with
-- string.format widths and checked to balance.
local debits, credits, kinds, names = {}, {}, {}, {}
local closings, unbalanced = 0, 0

local function open_account(name, kind)
  names[#names + 1] = name
  kinds[name] = kind
  debits[name] = 0.0
  credits[name] = 0.0
end

local function post(entry)
  local a = string.find(entry, "|", 1, true)
  local b = string.find(entry, "|", a + 1, true)
  local c = string.find(entry, "|", b + 1, true)
  local debit = string.sub(entry, 1, a - 1)
  local credit = string.sub(entry, a + 1, b - 1)
  local amount = tonumber(string.sub(entry, b + 1, c - 1)) / 100.0
  debits[debit] = debits[debit] + amount
  credits[credit] = credits[credit] + amount
end

local function close_month()
  for i = 1, #names do
    local name = names[i]
    local kind = kinds[name]
    if kind == "income" or kind == "expense" then
      local net = debits[name] - credits[name]
      if net > 0.0 then
        credits[name] = credits[name] + net
        debits["retained"] = debits["retained"] + net
      else
        debits[name] = debits[name] - net
        credits["retained"] = credits["retained"] - net
      end
    end
  end
  closings = closings + 1
end

local function trial_balance(month)
  local report = string.format("Trial balance, month %d\n", month)
  report = report .. string.format("%-12s %12s %12s %12s\n", "account", "debit", "credit", "balance")
  local total_dr, total_cr = 0.0, 0.0
  for i = 1, #names do
    local name = names[i]
    local dr, cr = debits[name], credits[name]
    total_dr = total_dr + dr
    total_cr = total_cr + cr
    report = report .. string.format("%-12s %12.2f %12.2f %12.2f\n", name, dr, cr, dr - cr)
  end
  report = report .. string.format("%-12s %12.2f %12.2f\n", "total", total_dr, total_cr)
  if total_dr - total_cr > 0.005 or total_cr - total_dr > 0.005 then
    unbalanced = unbalanced + 1
  end
  return report
end

open_account("cash", "asset")
open_account("bank", "asset")
open_account("receivable", "asset")
open_account("stock", "asset")
open_account("payable", "liability")
open_account("loan", "liability")
open_account("capital", "equity")
open_account("retained", "equity")
open_account("sales", "income")
open_account("interest", "income")
open_account("wages", "expense")
open_account("rent", "expense")
local accounts = { [0] = "cash", "bank", "receivable", "stock", "payable", "loan", "capital",
  "retained", "sales", "interest", "wages", "rent" }
local memos = { [0] = "till", "invoice", "transfer", "payroll", "lease", "fee" }
local seed = 17
local size = 0
local report
for day = 1, 80000 do
  local count = 4 + day % 5
  for k = 0, count - 1 do
    seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
    local from = (seed >> 8) % 12
    local to = (seed >> 16) % 12
    if to == from then
      to = (to + 5) % 12
    end
    local cents = 100 + (seed >> 4) % 250000
    local entry = accounts[from] .. "|" .. accounts[to] .. "|" .. string.format("%d", cents) .. "|" .. memos[k % 6]
    post(entry)
  end
  if day % 30 == 0 then
    close_month()
    report = trial_balance(day // 30)
    size = size + #report
  end
end
io.write(string.format("%d %d %d %.2f %.2f %s", closings, unbalanced, size, debits["retained"], credits["cash"],
  string.sub(report, #report - 38)))
