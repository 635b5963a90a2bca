// A text dump of a display database: its layers in chain order with their nouns and primitive counts,
// the display layers of list B (drawing order) with their settings, the display nets, the components with
// their pins, and the visible-layer groups. Tests compare it with goldens; it also serves diagnostics.
#pragma once

#include <string>

class KhbvDisplayDB;

// With `primitives`, every primitive is listed with its figures' type codes and boxes.
std::string KhbvDumpDisplayDB(KhbvDisplayDB& database, bool primitives);
