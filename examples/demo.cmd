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
% The heave transfer function of BODY1 at 0 and 90 degrees as a CSV file (fields separated by
% ";"), demo_results.csv; then the roll at 90 degrees on the paged print file
% demo_results.LIS. The import stored the motions: no RUN is needed.
SELECT DATA-SET BODY1
SET PRINT DESTINATION CSV-FILE
SET PRINT FILE demo_ results
PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 90 )
SET PRINT DESTINATION FILE
PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY ROLL ) ( ONLY 90 )
% Short-term responses of the heave at 0 and 90 degrees over the sea states SEA1 to SEA3 (prefix
% SEA, numbers 1 to 3, no spreading) and its response spectra in SEA3; the short-term tables
% print their maxima per wave direction and per spectrum with the design wave (no cut-off
% period, no direction override, the default 100-year wave height): the responses into the CSV
% file demo_shortterm.csv, the statistics (Rayleigh, a sea-state duration of 21600 s) and the
% fatigue with the built-in SN curve ZEVC-I into the print file demo_shortterm.LIS.
CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE ) ( ONLY 0 90 ) SEA 1 3 NONE
CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 90 ) ( ONLY SEA3 ) NONE
PRINT SHORT-TERM-OPTION MAXIMUM YES 0 NO 0 NO 32
SET PRINT DESTINATION CSV-FILE
SET PRINT FILE demo_ shortterm
PRINT SHORT-TERM-RESPONSE ( ONLY 1 2 )
SET PRINT DESTINATION FILE
PRINT SHORT-TERM-STATISTICS RAYLEIGH SEA-STATE-DURATION ( INCLUDE 21600 ) ( ONLY 1 2 )
PRINT SHORT-TERM-FATIGUE ( INCLUDE 21600 ) ( ONLY 1 2 ) ZEVC-I
% The Test menu still answers:
TEST HELLO
% EXIT ends the session: the model file is closed and the run exits with code 0.
FILE EXIT
