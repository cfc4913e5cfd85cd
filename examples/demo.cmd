% The quillane demo, first session: a new model file (/STATUS=New on the command line).
% The commands at the top level, then those of the File menu ("FILE ?"); ".." abandons the
% command that was begun.
?
FILE ?
..
% The options of FILE READ: kinematics not included, a storage size of 4.
FILE READ-OPTIONS NO 4
% WAMIT output of a floating cylinder (examples/data/wamit/cylinder, read from demo-output/):
% excitation forces, motions, added mass and damping and mean drift become the data set BODY1
% (the files have lower-case names; any case is found).
FILE READ WAMIT-RESULTS ../examples/data/wamit/cylinder/ cylinder
% The data sets of the model file (a new one holds only COMMON), and the choice of one:
SELECT DATA-SET ?
..
SELECT DATA-SET COMMON
% A sea state for the response statistics: Pierson-Moskowitz spectra of unit Hs for the
% zero-crossing periods 6, 8 and 10 s over the frequency range of the start-up settings,
% named SEA1 to SEA3 (a prefix and a number, as the short-term response reads them).
CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2
% The transfer function of HEAVE at 0 degrees as phase and amplitude, drawn on the display
% device (headless: "DUMMY", which draws nothing) and then into the PostScript file
% demo_heave.PS by PLOT; the amplitudes of ROLL at 0 and 90 degrees into the SVG file
% demo_roll.svg.
SELECT DATA-SET BODY1
DEFINE PRESENTATION-OPTION SINGLE ANGULAR-FREQUENCY PHASE-AMPLITUDE RADIANS FIRST-DIRECTION
SET PLOT FORMAT POSTSCRIPT
SET PLOT FILE demo_ heave
DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )
PLOT
SET PLOT FORMAT SVG
SET PLOT FILE demo_ roll
DEFINE PRESENTATION-OPTION SINGLE ANGULAR-FREQUENCY AMPLITUDE RADIANS FIRST-DIRECTION
DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY ROLL ) ( ONLY 0 90 )
PLOT
% The Test menu still answers:
TEST HELLO
% EXIT ends the session: the model file is closed and the run exits with code 0.
FILE EXIT
