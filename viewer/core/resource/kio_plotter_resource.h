// Where the viewer core finds the resource text files of the design system's user environment, and the
// working copy of the plotter resource that lives in the temporary directory while a viewer context does.
//
// A user-environment file F is looked for at three places, always in this order; the first one that the
// reader of F accepts is used:
//
//   order  root                 below the root
//   1      $HOME                "mt6400", "ue", F
//   2      $MT6_PROJECT_ROOT    "kue", "info", F
//   3      $KUEROOT             "info", F
//
// The plotter resource (plotter.rsc) is located once per process; every viewer context prepares one shared
// working copy in the temporary directory when it is made and removes it when it is destroyed.
// Process-wide, unlocked state: used from the message-loop thread only.
#pragma once

#include "foundation/k_string.h"

// One candidate place of a user-environment file: the root variable and the components below it.
struct KioUserEnvPlace {
    const char* variable;
    const char* below;       // "/mt6400/ue/", "/kue/info/", "/info/"
    int plotterState;        // what the plotter locator records for a file found there
};
inline constexpr KioUserEnvPlace kKioUserEnvPlaces[3] = {
    {"HOME", "/mt6400/ue/", 3}, {"MT6_PROJECT_ROOT", "/kue/info/", 2}, {"KUEROOT", "/info/", 1}};

// The path of a user-environment file at one place, its components joined by the separator of the
// root's own text ("\" for a Windows-style root); empty when the root variable is unset or empty.
KString KioUserEnvPath(const KioUserEnvPlace& place, const char* file);

// 1 when plotter.rsc was found (now or by an earlier call), else 0. Searched once per process.
int KioLocatePlotterResource();
// The located plotter.rsc (empty until found), the search state (-1 not searched, 0 not found, 1 to 3 the
// place it was found: KUEROOT, MT6_PROJECT_ROOT, HOME) and the working copy's path (empty when none).
const KString& KioPlotterResourcePath();
int KioPlotterResourceState();
const KString& KioPlotterWorkPath();

// 1 when the working file exists empty afterwards: made under a fresh name in the temporary directory the
// first time, emptied when it already exists. Every context of the process shares one working file.
int KioCreatePlotterWorkFile();
// Copies `source` (or, when it is null or empty, the located plotter.rsc) into the working file, trying
// twice 10 ms apart. 1 when copied; without a source to copy, the working file is made empty again.
int KioRefreshPlotterWorkFile(const char* source);
// KioCreatePlotterWorkFile, then KioRefreshPlotterWorkFile(null), whose result it returns.
int KioPreparePlotterWorkFile();
// Deletes the working file (a second try 10 ms later); the path is forgotten once it is gone.
void KioRemovePlotterWorkFile();
// Forgets the search and the working path (removing the working file), so that tests can run the search again.
void KioForgetPlotterResource();

// Copies the bytes of `from` into `to`, which is created or emptied but never written through a symbolic
// link. 1 when copied; 0 for a null or empty path or a file that cannot be opened.
int KioCopyFile(const char* from, const char* to);
