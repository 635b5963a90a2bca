// The roots of the logical-board family and of the panel family, and their registration.
//
// KpcbContainer (class 11009): the root of the logical board, the layout database's named root KR14.
// Stored after the KlayContainer part (i32 value), big-endian: reference to the board (KpcbBoard, -1 for
// none). Deleting the root deletes the board.
//
// KpnlContainer (class 20000): the root of the panel data. Stored after the object header: one byte,
// kept and written back unchanged.
#pragma once

#include "model/layout/klay_container.h"
#include "model/layout/klay_ref.h"
#include "model/netlist/kpcb_class_ids.h"

class KpcbBoard;
class PkClassTable;

class KpcbContainer : public KlayContainer {
    PK_PERSISTENT_CLASS(KpcbContainer, KpcbClassContainer)

public:
    explicit KpcbContainer(const KpcbBoard* board, std::int32_t value = 0);
    explicit KpcbContainer(PkArchive& archive);
    ~KpcbContainer() override;

    void Write(PkArchive& archive) override;
    // The board, loaded on demand; null when the reference is null. A reference to an object that is not
    // a board is damaged data.
    KpcbBoard* Board() const;

private:
    KlayRef m_board;
};

class KpnlContainer : public PkObject {
    PK_PERSISTENT_CLASS(KpnlContainer, KpnlClassContainer)

public:
    explicit KpnlContainer(std::uint8_t value = 0) : m_value(value) {}
    explicit KpnlContainer(PkArchive& archive);

    void Write(PkArchive& archive) override;
    std::uint8_t Value() const { return m_value; }

private:
    std::uint8_t m_value = 0;
};

// Registers the 20 logical-board classes in their fixed order: board, board terminal, component,
// component group, terminal, gate, gate terminal, net, component, net and group dictionaries, root,
// layer, subnet, primitive reference, bus, sub-board, layer map, connector, bus dictionary. Returns 1.
int KpcbRegisterClasses(PkClassTable* table);
// Registers the panel root. Returns 1.
int KpnlRegisterClasses(PkClassTable* table);
