RUN CALC 5 'a b $x$ !echo no'
RUN PING
