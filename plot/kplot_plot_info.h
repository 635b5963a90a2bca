// The plot information report: a text file, started for each plot, in which the arc check describes
// every arc it rejects. It is kept only with KPLOT_ILLARCCHK set. With KPLOT_INFO_DIR the report is a new
// file in that directory named plotinfo_YYMMDD_HHMMSS (with "_2", "_3", ... when that name exists), and
// the oldest reports are deleted so that at most KPLOT_INFO_MAX are kept (0: all); without it a report
// goes to the path given (none: no report). The report's language is Japanese when KLANG is "japanese"
// (any case), else English.
#pragma once

#include <cstdio>
#include <ctime>

int KplotIllArcCheckOn();
int KplotInfoMax();
// Starts a new report; 1, or 0 when a path was given and its file cannot be created.
int KplotStartPlotInfo(const char* path);
// Closes the report if one is open.
void KplotClosePlotInfo();
// The open report, or null.
std::FILE* KplotPlotInfoFile();
// The time reports are named after, instead of the local time (the tests).
void KplotSetPlotInfoTime(const std::tm* time);
