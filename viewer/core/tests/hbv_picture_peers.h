// Test support: toolkit bitmaps with real pictures. Image peers made by HbvPictureFactory "load" the
// surfaces registered under a path (and refuse every other path); every other peer is made by the
// factory given (the UI tests' recording platform), or none. Install with KtkInstallPlatform.
#pragma once

#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_peer_factory.h"
#include "toolkit/tests/ktk_neutral_peers.h"

#include <map>
#include <memory>
#include <string>

// Splits peer creation in two: image peers are built here, and requests for other kinds go to a
// second factory. An image peer holds no pixels of its own; loading looks its path up in the
// factory's map and keeps a pointer to the surface found there, from which its size and picture
// are then answered. Register pictures before the load that needs them, and keep the factory alive
// as long as its image peers are in use.
class HbvPictureFactory : public KtkPeerFactory {
public:
    // With a null argument the calls fall back to the member neutral_, so others_ is never null. A
    // factory passed in is not owned and must outlive this one.
    explicit HbvPictureFactory(KtkPeerFactory* others = nullptr) : others_(others ? others : &neutral_) {}

    // Registers a picture (kept by the factory) under a path.
    void Add(const std::string& path, std::unique_ptr<GdiSurface> picture) { pictures_[path] = std::move(picture); }

    KtkImagePeer* MakeImagePeer(KtkObjectBase*) override { return new Peer(*this); }
    KtkPeer* MakePlainPeer(KtkObjectBase* o) override { return others_->MakePlainPeer(o); }
    KtkWindowPeer* MakeWindowPeer(KtkObjectBase* o) override { return others_->MakeWindowPeer(o); }
    KtkPanelPeer* MakePanelPeer(KtkObjectBase* o) override { return others_->MakePanelPeer(o); }
    KtkTablePeer* MakeTablePeer(KtkObjectBase* o) override { return others_->MakeTablePeer(o); }
    KtkListPeer* MakeListPeer(KtkObjectBase* o) override { return others_->MakeListPeer(o); }
    KtkTextPeer* MakeTextPeer(KtkObjectBase* o, const KtkTextPeerArgs& a) override { return others_->MakeTextPeer(o, a); }
    KtkBarPeer* MakeBarPeer(KtkObjectBase* o) override { return others_->MakeBarPeer(o); }
    KtkMenuPeer* MakeMenuPeer(KtkObjectBase* o) override { return others_->MakeMenuPeer(o); }
    KtkButtonPeer* MakeButtonPeer(KtkObjectBase* o, const char* l) override { return others_->MakeButtonPeer(o, l); }
    KtkGraphicsPeer* MakeGraphicsPeer(KtkGraphics* o) override { return others_->MakeGraphicsPeer(o); }
    KtkPrintPeer* MakePrintPeer(KtkGraphics* o) override { return others_->MakePrintPeer(o); }

private:
    class Peer : public KtkNeutralPeerOf<KtkImagePeer> {
    public:
        explicit Peer(HbvPictureFactory& factory) : factory_(factory) {}
        bool LoadFile(const char* path) override
        {
            // The match is on the exact string, with no path normalisation; path must not be null,
            // since a std::string key is built from it.
            const auto found = factory_.pictures_.find(path);
            // A failed load also drops the picture loaded before, so the size returns to 0 x 0.
            picture_ = found != factory_.pictures_.end() ? found->second.get() : nullptr;
            return picture_ != nullptr;
        }
        bool Load(const char* path) override { return LoadFile(path); }
        bool SetStandardIcon(int) override { return false; }
        KgeoPoint GetPictureSize() override
        {
            return picture_ ? KgeoPoint{picture_->Width(), picture_->Height()} : KgeoPoint{0, 0};
        }
        KgeoPoint MeasureLabel(const char*) override { return {0, 0}; }
        void Realize() override {}
        const GdiSurface* Picture() const override { return picture_; }

    private:
        HbvPictureFactory& factory_;
        const GdiSurface* picture_ = nullptr;
    };

    KtkNeutralPeerFactory neutral_;
    KtkPeerFactory* others_;
    // Owns the surfaces: registering a path again destroys the earlier one, so don't while a peer
    // still points to it.
    std::map<std::string, std::unique_ptr<GdiSurface>> pictures_;
};
