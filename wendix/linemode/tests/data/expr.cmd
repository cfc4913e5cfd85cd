% Programming mode: variables, values handed to the command, and a failing expression
$ n = 2 $
RUN CALC $ n ** 3 $ $ "'it''s'" $
$ ? n $
$ pi = 1 $ RUN PING
..
