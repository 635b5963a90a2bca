// The manufacturing-library part of the design-database builder: stored images of the classes that nothing
// makes (root, library, line, process, panel specification, and the four abstract bases), composed in the
// byte forms of their readers at any version, and a demo root that holds an object of every class:
//
//   DesignDbBuilder b(path, classes);                  // classes: TstRegisterLayoutClasses
//   TstAddDemoMrlRoot(b, 800);                          // placed images as version 800 wrote them
//   b.Close();
//
// The demo root (at KlayRootName(TstMrlRoot)) owns a library whose entries are a photo tool table listing an
// aperture of each of the ten classes, a drill tool table with two tools, a photo and a drill machine
// specification (whose lists pin the tool tables and the formats), a photo and a drill format, a panel
// specification naming two owned objects, a line of two processes (each pinning a machine specification)
// and one entry of each abstract base; the root's own entry is the panel specification. The classes only
// loaded are placed as images of the given version, the others are stored by their own Write.
#pragma once

#include "testing/be_bytes.h"
#include "testing/design_db_builder.h"
#include "testing/layout/param_images.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class KmrlContainer;

// The root that the builder puts a manufacturing library at. No root of a layout database is given to the
// library by the model; the layout model leaves KR16 unread.
inline constexpr int TstMrlRoot = 16;

struct TstMrlLinks {
    std::int32_t owner = -1, previous = -1, next = -1;
};

// Parts of images (strings and identifier lists as the parameter images append them: TstAppendText,
// TstAppendWords). The entry part of a library entry: links, name, kind, flags a and b, number.
void TstAppendMrlEntry(BeBytes& b, const TstMrlLinks& links, const TstText& name, std::int16_t kind,
                       std::uint8_t flagA = 0, std::uint8_t flagB = 0, std::int32_t number = 0);

// Images of the classes that are only loaded.
std::vector<std::uint8_t> TstMrlLibBytes(std::int32_t last, std::int32_t count);
std::vector<std::uint8_t> TstMrlRootBytes(std::int32_t value, std::int32_t number,
                                          const std::vector<std::int32_t>& owned, std::int32_t entry,
                                          std::int32_t line);
std::vector<std::uint8_t> TstMrlLineBytes(const TstMrlLinks& links, const TstText& name, std::int32_t last,
                                          std::int32_t count);
std::vector<std::uint8_t> TstMrlProcessBytes(const TstMrlLinks& links, std::int16_t number, const TstText& name,
                                             const std::vector<std::int32_t>& machineSpecs);
std::vector<std::uint8_t> TstMrlPanelSpecBytes(const TstMrlLinks& links, const TstText& name, std::int32_t boardSpec,
                                               std::int32_t designRule, const std::vector<std::int32_t>& values);

// Adds the demo root; objects made here are stored at the builder's next Flush or Close. Null when the
// builder's database is not open.
KmrlContainer* TstAddDemoMrlRoot(DesignDbBuilder& builder,
                                 std::int32_t imageVersion = DesignDbBuilder::kCurrentVersion);
