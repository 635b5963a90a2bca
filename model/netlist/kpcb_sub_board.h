// KpcbSubBoard (class 11016): the record of a board placed into a panel or another board (through a
// board-assembly primitive): the placed design's file by an absolute path and by a path relative to the
// placing design, its type, and the two layer maps (kpcb_layer_map.h) that match its layers with the
// placing board's, the second for a flipped placement. Stored after the object header, big-endian:
//
//   3 references       owner, previous, next (the owner's class is not fixed here)
//   string member      absolute path of the placed design
//   string member      path relative to the placing design
//   i32                type (1 to 4)
//   i32                kept
//   2 references       layer map, layer map of a flipped placement (both owned)
//
// The paths come from the design file, so they are outside input: a reader gets them through the checked
// accessors only, which refuse a path that could lead elsewhere than a design file beside the placing
// one (a ".." step, a control character) before any file is opened.
#pragma once

#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/netlist/kpcb_class_ids.h"

class KpcbLayerMap;

class KpcbSubBoard : public KlayObject {
    PK_PERSISTENT_CLASS(KpcbSubBoard, KpcbClassSubBoard)

public:
    KpcbSubBoard(const char* absolutePath, const char* relativePath, std::int32_t type);
    explicit KpcbSubBoard(PkArchive& archive);
    ~KpcbSubBoard() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The paths when they are safe to open (IsSafePath); null otherwise or when empty. The relative path
    // must in addition be relative.
    const char* AbsolutePath() const;
    const char* RelativePath() const;
    std::int32_t Type() const { return m_type; }
    // The layer map, or the one of a flipped placement; null when none.
    KpcbLayerMap* LayerMap(bool flipped) const;
    void SetLayerMaps(const KpcbLayerMap* map, const KpcbLayerMap* flipped);
    KlayListLinks& Links() { return m_links; }

    // A path names a design file safely when it is not empty, holds no control character (below 0x20, or
    // 0x7F) and has no ".." step (steps split at '/' and '\').
    static bool IsSafePath(const char* path);
    // A path that names no root and no drive.
    static bool IsRelativePath(const char* path);

    std::int32_t value5 = 0;   // kept

private:
    KlayListLinks m_links;
    KlayString m_absolutePath;
    KlayString m_relativePath;
    std::int32_t m_type = 0;
    KlayRef m_maps[2];
};
