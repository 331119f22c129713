-- String building: one string grown by 30,000 appends.
local s = ""
local i = 0
while i < 30000 do
  s = s .. "ab"
  i = i + 1
end
print(i)
