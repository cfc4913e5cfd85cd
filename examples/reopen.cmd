% The quillane demo, second session: the model file of the first one, reopened (/STATUS=Old).
% Its data sets are there again, and EXIT closes it once more.
SELECT DATA-SET ?
..
SELECT DATA-SET COMMON
FILE EXIT
