-- Recursive calls: fib(25), sixty times.
local function fib(n)
  if n < 2 then
    return n
  end
  return fib(n - 1) + fib(n - 2)
end

local t = 0
for k = 0, 60 - 1 do
  t = t + fib(25)
end
print(t)
