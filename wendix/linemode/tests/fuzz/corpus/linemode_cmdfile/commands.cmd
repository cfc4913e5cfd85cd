% A command file over the menu of every item type
?
RUN ?
..
run ping
RUN CALCULATE 5 2.5 1.5D0 BOX a.txt tmpdir 'title' ON EXACT PORT 'note'
RUN CALC : 'it''s'
RUN LOOP
PING
PING
END
RUN PICK LARGE ( SMALL L2 ) ..
$x = 4
RUN CALC $x$ \
  2.5
RUN CALC 7 ??
..
