// The display lists of a viewer context: the figures of its display database as display records in the
// graphics context's display list, keyed (first level, second level, pass):
//
//   (1, 1, 1)                      figures of database layers that have no display layer
//   (layer key, net key, pass)     a visible display layer's figures; net key 1 without a known net, else the
//                                  display net's key; pass 1, or 2 and 3 for clearances
//   (2, 1..9, *)                   highlights, user lines, user labels, the ruler (built by their owners)
//
// A display layer gets its first-level key from one process-wide counter (3, 4, ...) the first time it is
// shown; it keeps it until the display is cleared. A visible layer is therefore converted once; only the
// through-hole layer "WIR-H" is rebuilt each time, since its vias follow the visibility of the conductive
// layers they span. The holes of padstacks, read into database layers named after their first conductive
// layer ("WIR1-H"), are shown under "WIR-H" as well, so that every via and through pin shows its hole.
// The figures without a display layer go under key 1 at every build, after those already there.
#pragma once

#include <functional>
#include <vector>

class KgrDisplayList;
class KhbvDisplayDB;

// The next key of the process-wide layer key counter (3 first).
int KhbvNextLayerKey();
// Builds the records of every visible display layer that has none yet (and of "WIR-H" again), on the
// machine's idle processors (KhbvIdleProcessors).
void KhbvBuildDisplayLists(KgrDisplayList& list, KhbvDisplayDB& database);
// The same on up to `threads` threads (kKhbvMachineThreads: as many as the machine has idle, or one for a
// small board), the kept threads of KgrThreadPool. The layers' primitives are built apart in pieces (a
// layer that holds most of the board in several), each into a part of its own, and the parts joined while
// later pieces are still being built: the list is the same, record for record and in the same order under
// every key, whatever the threads, and so is the error stack the build leaves (or stops with). The display
// database is only read while the threads run; each has its own draw mode.
//
// `beside`: the caller's own set-up for what follows the build, touching neither the list nor the database
// (a window's drawing buffers); run once on one of the build's threads after every piece is taken, so that
// it fills the time a thread would wait for the last piece, and on the calling thread after a build on one
// thread (a build that throws may leave it unrun). Its errors and exceptions are dropped (what it failed to
// make is made again where it is needed): the build's errors and whether it is whole are as without it.
constexpr int kKhbvMachineThreads = 0;
using KhbvBesideBuild = std::function<void()>;
void KhbvBuildDisplayLists(KgrDisplayList& list, KhbvDisplayDB& database, int threads,
                           const KhbvBesideBuild& beside = {});
// Builds as KhbvBuildDisplayLists(list, database, threads, beside) does; false when a figure was left out for want
// of memory (the build posted the out-of-memory error, 772, however many errors came after it): the picture
// is then incomplete. The build's errors reach the error stack as they would without the question, also
// when the build throws.
bool KhbvBuildDisplayListsWhole(KgrDisplayList& list, KhbvDisplayDB& database, int threads = kKhbvMachineThreads,
                                const KhbvBesideBuild& beside = {});
// The same, for lists that stay shown after an incomplete build: `incomplete` receives the first-level keys
// of the display layers this build converted for the first time when it left a figure out (empty when
// whole); the layers it had converted before were whole and keep their records. When the build throws, the
// layers it gave their first key lose them again (key 0), so that the next build converts them.
bool KhbvBuildDisplayListsWhole(KgrDisplayList& list, KhbvDisplayDB& database, std::vector<int>& incomplete,
                                int threads = kKhbvMachineThreads);
// Drops the display layers' lists under those keys; the layers get key 0, so the next build converts them
// again. Keys that no display layer of the database holds are passed over.
void KhbvDropDisplayLists(KgrDisplayList& list, KhbvDisplayDB& database, const std::vector<int>& keys);
// The message that tells the user a picture lacks figures left out by such a build.
constexpr int kKhbvMsgPictureIncomplete = 55054;
// Removes first-level keys 1 and 2 and every display layer's key from the list; the layers' keys become -1.
void KhbvRemoveDisplayLists(KgrDisplayList& list, KhbvDisplayDB& database);
