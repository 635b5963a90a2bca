// KpcbColorTable: the board colour table of a viewer context: the colour set "KPCB" of the colour resource
// file (color.rsc of the resource directory), installed into the context's graphics context, and the
// palette that the colour-selection dialogs show.
#pragma once

#include <memory>

class KgrColorResource;
class KgrContext;

class KpcbColorTable {
public:
    KpcbColorTable();
    ~KpcbColorTable();
    KpcbColorTable(const KpcbColorTable&) = delete;
    KpcbColorTable& operator=(const KpcbColorTable&) = delete;

    // Installs the colours into the graphics context; the resource's answer.
    int Lookup(KgrContext* graphics);
    KgrColorResource* Resource() const { return resource_.get(); }

private:
    std::unique_ptr<KgrColorResource> resource_;
};
