-- Fills a letter's {name} fields from a keyed table of texts, written as a
-- new user would: string.find finds each brace from a position, string.sub
-- cuts the text between, the table says whether the key is there and the
-- value or the field kept as it is appended with ..; two values changed
-- each round by string.format. A while loop left by break when no brace is
-- left; the letter's characters hashed at the end.
local vals = {}
local tpl = "Dear {title} {name},\nYour order {order} of {count} {item} ships to {city} on {date}.\n"
  .. "Questions? Write to {contact} quoting {order}. {unknown} Regards, {sender}\n"
vals["title"] = "Dr."
vals["name"] = "Ada Lovelace"
vals["item"] = "gears"
vals["city"] = "London"
vals["date"] = "3 January"
vals["contact"] = "help@example.com"
vals["sender"] = "The Shop"
local n = #tpl
local total, misses, check = 0, 0, 0
local out
for round = 0, 50000 - 1 do
  vals["order"] = string.format("A-%d", 1000 + round)
  vals["count"] = string.format("%d", round % 17 + 1)
  out = ""
  local pos = 1
  while pos <= n do
    local open = string.find(tpl, "{", pos, true)
    if not open then
      out = out .. string.sub(tpl, pos)
      break
    end
    local close = string.find(tpl, "}", open, true)
    out = out .. string.sub(tpl, pos, open - 1)
    local key = string.sub(tpl, open + 1, close - 1)
    if vals[key] ~= nil then
      out = out .. vals[key]
    else
      out = out .. "{" .. key .. "}"
      misses = misses + 1
    end
    pos = close + 1
  end
  total = total + #out
end
for i = 1, #out do
  check = (check * 31 + string.byte(out, i)) % 1000003
end
print(string.format("%d %d %d", total, misses, check))
