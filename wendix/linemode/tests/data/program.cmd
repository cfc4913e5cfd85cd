% A session over the test menu: lists, help, defaults, values and a loop
?
RUN ?
..
run ping
RUN CALC 5 'a b $x$ !echo no'
RUN CALC : 'it''s'
RUN LOOP
PING
PING
END
RUN CALC 7 ??
..
