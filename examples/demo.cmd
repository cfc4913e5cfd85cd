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
% Two JONSWAP spectra that differ only in gamma, drawn together: the legend lists the
% parameters they share. Then a built-in SN curve, drawn with its corner points.
CREATE WAVE-SPECTRUM JON1 'JONSWAP, gamma 3.3' JONSWAP SINGLE HS-TZ 4 8 3.3 0.07 0.09
CREATE WAVE-SPECTRUM JON2 'JONSWAP, gamma 2' JONSWAP SINGLE HS-TZ 4 8 2 0.07 0.09
DISPLAY WAVE-SPECTRUM ( JON1 JON2 )
% PLOT draws the last display again into a plot file: the two spectra into demo_jonswap.svg.
SET PLOT FORMAT SVG
SET PLOT FILE demo_ jonswap
PLOT
DISPLAY SN-CURVE ( ZEVC-I )
% The SN curve into the PostScript file demo_sncurve.PS.
SET PLOT FORMAT POSTSCRIPT
SET PLOT FILE demo_ sncurve
PLOT
% A cosine-squared spreading function, drawn with a direction spacing of 30 degrees.
CREATE WAVE-SPREADING-FUNCTION COS2 'Cosine squared' COSINE-POWER 2
DISPLAY WAVE-SPREADING-FUNCTION COS2 30
% Print tables: the spectra's parameters and the built-in North Atlantic scatter diagram to
% the CSV file (demo_quillane.csv), the spreading function and the SN curve to the print file
% (demo_quillane.LIS).
SET PRINT DESTINATION CSV-FILE
PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( SEA1 SEA2 SEA3 JON1 JON2 )
PRINT WAVE-STATISTICS ( ZEV-NA )
SET PRINT DESTINATION FILE
PRINT WAVE-SPREADING-FUNCTION COS2 30
PRINT SN-CURVE ( ZEVC-I )
% The heave transfer function of BODY1 at 0 and 90 degrees as a CSV file (fields separated by
% ";"), demo_results.csv; then, against the period and in degrees with its phase, the roll at
% 90 degrees on the paged print file demo_results.LIS. The import stored the motions: no RUN
% is needed.
SELECT DATA-SET BODY1
SET PRINT DESTINATION CSV-FILE
SET PRINT FILE demo_ results
PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 90 )
SET PRINT DESTINATION FILE
DEFINE PRESENTATION-OPTION SINGLE PERIOD PHASE-AMPLITUDE DEGREES FIRST-DIRECTION
PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY ROLL ) ( ONLY 90 )
% The transfer function of HEAVE at 0 degrees as phase and amplitude, drawn on the display
% device (headless: "DUMMY", which draws nothing) and then into the PostScript file
% demo_heave.PS by PLOT; the amplitudes of ROLL at 0 and 90 degrees into the SVG file
% demo_roll.svg.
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
% Long-term fatigue and workability of the heave over the built-in North Atlantic scatter
% diagram ZEV-NA, assigned to the wave directions 0 and 90 in the COMMON data: the fatigue with
% a built-in SN curve, the workability with an allowable heave of 1 m. The two directions are
% equally likely. Both print in this run into the CSV file demo_longterm.csv: the workability's
% environment set-up is the last of the run, so its direction probabilities print.
SELECT DATA-SET COMMON
ASSIGN WAVE-STATISTICS 0.0 ZEV-NA
ASSIGN WAVE-STATISTICS 90.0 ZEV-NA
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5
ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5
SELECT DATA-SET BODY1
CREATE LONG-TERM-FATIGUE ( ONLY HEAVE ) ( ONLY 0 90 ) ZEV2010_D-AIR
CREATE WORKABILITY WHEAVE 'Heave below 1 m' ( ONLY HEAVE 1.0 ) ( ONLY 0 90 )
SET PRINT DESTINATION CSV-FILE
SET PRINT FILE demo_ longterm
PRINT LONG-TERM-FATIGUE RAYLEIGH ( ONLY HEAVE ) SUMMARY ( ONLY 3600 10800 )
PRINT WORKABILITY-ANALYSIS ( ONLY WHEAVE )
% The long-term response of the heave over the same scatter diagram and directions, with the
% combination of both (their probabilities sum to 1): its distribution parameters and its levels
% at the probability levels and return periods printed into demo_longterm.csv, drawn against the
% probability level and plotted into demo_longterm.svg; then its long-term fatigue by the Weibull
% distribution with the built-in SN curve, for 3600 and 10800 s, into the same CSV file.
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE ) ( ONLY 0 90 )
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE )
SET PLOT FORMAT SVG
SET PLOT FILE demo_ longterm
DISPLAY LONG-TERM-RESPONSE ( ONLY HEAVE ) LOG-Q ( ONLY 0 90 )
PLOT
PRINT LONG-TERM-FATIGUE WEIBULL ( ONLY HEAVE ) ZEV2010_D-AIR ( ONLY 3600 10800 )
% Matrices and spectra: the response spectra of the heave at 0 and 90 degrees in SEA1 to SEA3
% (numbers 1 to 6), their statistics and the added-mass matrix at 0.583397 rad/s (period 10.77 s)
% into the CSV file demo_spectra.csv; the spectra drawn and PLOTted into demo_spectra.svg, element
% 33 (heave-heave) of the added mass into demo_addmass.svg.
CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 90 ) ( ONLY SEA1 SEA2 SEA3 ) NONE
SET PRINT DESTINATION CSV-FILE
SET PRINT FILE demo_ spectra
PRINT RESPONSE-SPECTRUM SPECTRUM-STATISTICS ( ONLY 1 2 3 4 5 6 )
PRINT MATRIX ADDED-MASS BODY1 FULL-MATRIX 0.583397
SET PLOT FORMAT SVG
SET PLOT FILE demo_ spectra
DISPLAY RESPONSE-SPECTRUM ( ONLY 1 2 3 4 5 6 )
PLOT
SET PLOT FILE demo_ addmass
DISPLAY ADDED-MASS ( ONLY 33 )
PLOT
% Short-term responses of the heave at 0 and 90 degrees over the sea states SEA1 to SEA3 (prefix
% SEA, numbers 1 to 3, no spreading) and its response spectra in SEA3 (numbers 7 and 8, after
% the six above); the short-term tables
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
PRINT SHORT-TERM-STATISTICS RAYLEIGH SEA-STATE-DURATION ( INCLUDE 21600 ) ( ONLY 7 8 )
PRINT SHORT-TERM-FATIGUE ( INCLUDE 21600 ) ( ONLY 7 8 ) ZEVC-I
% The model file's contents: two specific points of BODY1 (kept in the COMMON data), then into
% the CSV file demo_overview.csv the global overview (the number of each kind of variable and
% result stored so far), the data sets, the program's limits and the motion reference point of
% BODY1 that the import stored; the two points drawn in the XY plane into the SVG file
% demo_points.svg.
CREATE SPECIFIC-POINT BOW 'BODY1, bow at the waterline' 9.5 0.4 0
CREATE SPECIFIC-POINT DECK 'BODY1, top of the column' -1.5 2.6 6
SET PRINT DESTINATION CSV-FILE
SET PRINT FILE demo_ overview
PRINT OVERVIEW ALL-RESULTS
PRINT DATA-SET
PRINT LIMITATIONS
PRINT MOTION-REFERENCE-POINT MRP
SET PLOT FORMAT SVG
SET PLOT FILE demo_ points
DISPLAY SPECIFIC-POINT ( ONLY BOW DECK ) XY-PLANE
PLOT
% Second order: a small results interface file of the project's own (examples/data/qtf/heave.KIF)
% holds one body's heave transfer functions at sum (MOTSUM3) and difference (MOTDIF3) frequencies,
% on a 10 x 10 grid of frequencies at 0 degrees; FILE READ makes it a data set of its own. The
% statistics of the second-order heave in the sea state JON1 (both functions, long-crested, no
% first order, probabilities 0.5 and 0.01) go to the print file demo_qtf.LIS, the transfer
% functions to the CSV file demo_qtf.csv; a cut at a difference frequency of 0.2 rad/s against the
% first frequency is drawn and PLOTted into the PostScript file demo_qtf.PS.
FILE READ KIF-FORMATTED ../examples/data/qtf/ heave
SET PRINT DESTINATION FILE
SET PRINT FILE demo_ qtf
PRINT SECOND-ORDER-STATISTICS ALL MOTDIF3 MOTSUM3 SECOND-ORDER-ONLY JON1 NONE 0.0 ( ONLY 0.5 0.01 ) 10800
SET PRINT DESTINATION CSV-FILE
PRINT RESPONSE-VARIABLE SECOND-ORDER ( ONLY MOTSUM3 MOTDIF3 ) ( ONLY 0.0 ) ( ONLY 0.0 )
DEFINE PRESENTATION-OPTION SINGLE ANGULAR-FREQUENCY AMPLITUDE RADIANS DIFFERENCE FIRST-DIRECTION
SET PLOT FORMAT POSTSCRIPT
SET PLOT FILE demo_ qtf
DISPLAY RESPONSE-VARIABLE SECOND-ORDER GRAPH ( ONLY MOTDIF3 ) ( ONLY 0.0 ) ( ONLY 0.0 ) 0.2
PLOT
% The Test menu still answers:
TEST HELLO
% EXIT ends the session: the model file is closed and the run exits with code 0.
FILE EXIT
