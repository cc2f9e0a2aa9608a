-- wrk's script for bench/server: each connection waits between its requests,
-- so that all of them together hold a rate rather than the most the server
-- can answer. Argument: the wait in milliseconds.
local wait = 0

function init(args)
  wait = tonumber(args[1])
end

function delay()
  return wait
end
