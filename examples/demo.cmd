% The quillane demo: line mode over the built-in menus.
% The alternatives at the top command level, then in the Test menu ("TEST ?"); ".." then
% abandons the command that was begun.
?
TEST ?
..
% A menu entry that calls a callback of the framework itself:
TEST HELLO
% A dialog with a sub-dialog, entered with abbreviated keywords:
TE TEST-D
% The input of the command so far ("-?"), the help on selecting ("??"), and ".." again:
TEST -?
??
..
