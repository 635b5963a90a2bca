// KMessage: the root of everything the application framework delivers: events, commands, event handlers
// and named messages. The header says what the message is (kind), which sort (type), how its delivery
// went (flags) and where it goes (target: the UI canvas of an event, the application context of every
// other kind).
//
// The flags word doubles as the status word of a delivery: a sender passes the address of the message's
// own flags word to KApp::Dispatch, and the receiver clears bit 0 on refusal.
#pragma once

#include <cstdint>
#include <iosfwd>

class KAppContext;
class KuiGraphics;

class KMessage {
public:
    enum Kind : std::uint16_t {
        kEvent = 0,
        kCommand = 1,
        kEventHandler = 2,
        kCadEventHandler = 3,
        kHandlerMessage = 4,
        kContextMessage = 5,
    };
    enum Flag : std::uint32_t {
        kAccepted = 0x1,              // cleared by a context that refuses a command
        kForceAccept = 0x1000,        // every context accepts it
        kDeleteAfterPending = 0x2000, // deleted after its pending delivery
        kOwnedByPending = 0x8000,     // belongs to a pending delivery: never deleted on refusal
    };

    KMessage(std::uint16_t kind, std::uint16_t type, void* target) : kind(kind), type(type), target(target) {}
    virtual ~KMessage() = default;
    KMessage(const KMessage&) = default;
    KMessage& operator=(const KMessage&) = delete;

    // Writes the message as macro text; 1 when it wrote something.
    virtual int WriteMacro(std::ostream& out);
    // 1 when WriteMacro has something to write.
    virtual int CanWriteMacro() { return 0; }

    KAppContext* TargetContext() const { return static_cast<KAppContext*>(target); }
    KuiGraphics* TargetGraphics() const { return static_cast<KuiGraphics*>(target); }

    std::uint16_t kind;
    std::uint16_t type;
    std::uint32_t flags = 0;
    void* target;
};

// Writes text between double quotes with every double quote and backslash escaped, so that a Scheme
// reader reads back the text as it stands.
void KappWriteQuoted(std::ostream& out, const char* text);
