// The configurations of the footprint library: KlayPadstkConfig (class 12026), KlayPadConfig (12025) and
// KlayFootConfig (12024), entries of a configuration manager's list (klay_config.h) that each carry two
// references, written by one shared body. Stored after the KlayConfig part:
//
//   reference 1 (i32 object id, -1 for none); reference 2
//
// What the references name is not read by this system; they are loaded and written back unchanged.
#pragma once

#include "model/layout/klay_config.h"
#include "model/layout/klay_ref.h"

class KlayLibConfig : public KlayConfig {
public:
    KlayLibConfig() = default;
    explicit KlayLibConfig(PkArchive& archive);
    void Write(PkArchive& archive) override;

    KlayRef& First() { return m_first; }
    KlayRef& Second() { return m_second; }

private:
    KlayRef m_first;
    KlayRef m_second;
};

class KlayPadstkConfig : public KlayLibConfig {
    PK_PERSISTENT_CLASS(KlayPadstkConfig, KlayClassPadstkConfig)
public:
    KlayPadstkConfig() = default;
    explicit KlayPadstkConfig(PkArchive& archive) : KlayLibConfig(archive) {}
};

class KlayPadConfig : public KlayLibConfig {
    PK_PERSISTENT_CLASS(KlayPadConfig, KlayClassPadConfig)
public:
    KlayPadConfig() = default;
    explicit KlayPadConfig(PkArchive& archive) : KlayLibConfig(archive) {}
};

class KlayFootConfig : public KlayLibConfig {
    PK_PERSISTENT_CLASS(KlayFootConfig, KlayClassFootConfig)
public:
    KlayFootConfig() = default;
    explicit KlayFootConfig(PkArchive& archive) : KlayLibConfig(archive) {}
};
