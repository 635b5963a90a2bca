// KErrorStack: the process-wide stack of (message number, severity) pairs through which the foundation and
// the persistent classes built on it report failures instead of throwing. It keeps the three most recent
// entries; pushing onto a full stack drops the oldest. The viewer core reads it after a failed operation
// and shows the texts of the numbers (KMsgOut). Unlocked: used from the UI thread only. Work shared out to
// other threads posts into an error log of its own (KErrorCapture, below), which the UI thread posts here
// once the work is done.
#pragma once

#include <cstdint>

// Severities in use: 1 warning, 2 error, 3 a status number of the geometry library, 4 severe.
enum : std::int32_t {
    KSeverityWarning = 1,
    KSeverityError = 2,
    KSeverityStatus = 3,
    KSeveritySevere = 4,
};

// Message numbers raised by the foundation itself (they have no text: they show as "Message No.%d").
enum : std::int32_t {
    KMsgStringNoMemory = 513,   // a string block cannot be allocated (severity 4)
    KMsgStringBadPosition = 514,  // a search starts at a bad position (severity 2)
    KMsgStringNoNumber = 515,   // a string holds no number (severity 2)
    KMsgChainAlreadyLinked = 516,  // an element is appended to a chain while it belongs to one
    KMsgChainNotMember = 517,   // an element is removed through a chain it does not belong to
};

class KErrorStack {
public:
    static constexpr int kSlotCount = 8;   // room reserved; only the first Capacity() slots are used
    static constexpr int kCapacity = 3;

    // Adds an entry on top; when the stack is full every entry moves down one slot first.
    static void Push(std::int32_t number, std::int32_t severity);
    // Empties the stack (top := -1); the slots keep their old contents.
    static void Clear();
    // Number and severity of the entry n places below the newest (n = 0 the newest); a position below the
    // oldest gives the oldest; 0 when the stack is empty.
    static std::int32_t CodeAt(int n);
    static std::int32_t SeverityAt(int n);
    // Index of the newest entry, -1 when empty; Top() + 1 entries are held.
    static int Top();
    static int Capacity() { return kCapacity; }
};

// Push (number, 2) and (number, 4) respectively; both return 0 so that callers can `return KReportError(n);`.
int KReportError(std::int32_t number);
int KReportSevereError(std::int32_t number);

// The errors a piece of work posted while it was captured: what a stack would hold had they been pushed
// onto it (its newest Capacity() entries, and whether the work cleared the stack before them); and, however
// many entries came after them, the numbers of the severe ones since the work last cleared, so that a
// severe error (memory running out) is not lost behind later ones.
class KErrorLog {
public:
    // Hands the entries, oldest first, to the calling thread's stack (the process-wide one, or the log
    // of a capture in progress there), cleared first when the work cleared: that stack is left as the
    // work's own pushes and clears would have left it. A log of a capture in progress also takes this
    // log's severe numbers; the process-wide stack keeps only its entries.
    void Post() const;
    // Whether a severe entry (KSeveritySevere) of that number was pushed or posted into the log since it was
    // made or last cleared, whatever followed it. Should more distinct severe numbers come than the log
    // keeps (far more than there are), every number answers true.
    bool HeldSevere(std::int32_t number) const;

private:
    friend class KErrorStack;
    static constexpr int kSevereKept = KErrorStack::kSlotCount;

    void Push(std::int32_t number, std::int32_t severity);
    void Clear();
    void NoteSevere(std::int32_t number);

    std::int32_t numbers_[KErrorStack::kCapacity] = {};
    std::int32_t severities_[KErrorStack::kCapacity] = {};
    int count_ = 0;
    bool cleared_ = false;
    bool severeOverflow_ = false;
    int severeCount_ = 0;
    std::int32_t severe_[kSevereKept] = {};
};

// While a capture lives, the KErrorStack calls of its thread (pushes, clears, reads) go to its log instead
// of the process-wide stack; captures of one thread nest, the newest taking them. Made and destroyed on one
// thread, newest first.
class KErrorCapture {
public:
    explicit KErrorCapture(KErrorLog& log);
    ~KErrorCapture();
    KErrorCapture(const KErrorCapture&) = delete;
    KErrorCapture& operator=(const KErrorCapture&) = delete;

private:
    KErrorLog* const outer_;
};
