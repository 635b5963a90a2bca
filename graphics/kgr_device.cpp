// KgrDevice: construction, the attributes with their stacks, overrides and locks, drawing modes, fonts and
// grid sets. The view is in kgr_device_view.cpp, the figure operations in kgr_device_figures.cpp.
#include "graphics/kgr_device.h"

#include "graphics/kgr_color_resource.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_font.h"
#include "graphics/kgr_grid.h"

namespace {

// The values index stacks_, so their order must match that array. CallSet sends any value it does
// not name to the dash-pitch mode.
enum StackId { kColour, kFill, kTextAngle, kDashPitch, kDashPitchMode };

}  // namespace

void KgrSetDrawingModeMaker(const KgrDrawingModeMaker& maker)
{
    // A maker without a create function brings back the default one, so KgrCreateMode has a
    // function to call. Modes are destroyed through the maker in use at that time, so those still
    // alive should go before the maker is changed.
    kgr_modes::inUse = maker.create != nullptr ? maker : KgrDrawingModesMaker();
}

KpatDsmBase* KgrCreateMode(int selector)
{
    return kgr_modes::inUse.create(selector);
}

void KgrDestroyMode(KpatDsmBase* mode)
{
    // Null is accepted, which lets callers pass a device's mode without testing it. A maker with
    // no destroy function leaves the object alone.
    if (mode != nullptr && kgr_modes::inUse.destroy != nullptr)
        kgr_modes::inUse.destroy(mode);
}

KgrDevice::KgrDevice() = default;

KgrDevice::~KgrDevice()
{
    // The context is called here to unregister the device, so it must still be alive when a linked
    // device is destroyed.
    KgrDestroyMode(drawingMode_);
    if (context_ != nullptr)
        context_->RemoveDevice(this);
}

// ---- Stacks ----

inline bool KgrDevice::StackLocked(int which) const
{
    return (which == kColour ? colourStackLock_ : attributeStackLock_) != 0;
}

// Push and pop apply values through the ordinary setters; the virtual ones run the derived
// device's version, so its pens and brushes can follow.
void KgrDevice::CallSet(int which, int value)
{
    switch (which) {
    case kColour: SetColor(value); break;
    case kFill: SetFillPattern(value); break;
    case kTextAngle: SetTextAngle(value); break;
    case kDashPitch: SetDashPitch(value); break;
    default: SetDashPitchMode(value); break;
    }
}

inline bool KgrDevice::ColourPopChangesNothing(const Stack& s) const
{
    // Popping a single value sets items[0] again, which here is the colour already in force. With
    // a colour resource the index would be mapped once more, so the pop has to run.
    return s.count == 1 && s.items[0] == colour_ && (context_ == nullptr || context_->ColorResource() == nullptr);
}

inline bool KgrDevice::FillPopChangesNothing(const Stack& s) const
{
    return s.count == 1 && s.items[0] == fillPattern_ && savedFillPattern_ == fillPattern_;
}

// Stack rule of a direct set: empty the stack through Pop, then hold exactly the new value. Inline, as a
// colour set over the one colour held (every track of a redraw) costs only the shortcut, and so does a fill
// set over the one fill held (every leaf a layer drawing replays, in every band).
inline void KgrDevice::StackResetTo(int which, int value)
{
    Stack& s = stacks_[which];
    // Push and pop turn recording off while they call the setter, and the setter comes back
    // through here. Without this test it would empty the stack they are working on.
    if (s.recording != 1 || StackLocked(which))
        return;
    if ((which == kColour && ColourPopChangesNothing(s)) || (which == kFill && FillPopChangesNothing(s))) {
        s.items[0] = value;   // the pop would set the present value again: the one value held, as the pop and
        return;               // the push below would leave it
    }
    StackPopAllAndHold(which, value);
}

void KgrDevice::StackPopAllAndHold(int which, int value)
{
    Stack& s = stacks_[which];
    // The caller must have checked the lock: a locked StackPop returns without lowering the count,
    // and this loop would not end. Each pop sets the value below: with 3, 5, 7 held, the setter
    // sees 5, 3 and 3 before the new value is stored.
    while (s.count > 0)
        StackPop(which);
    s.items.assign(1, value);
    s.count = 1;
}

int KgrDevice::StackPush(int which, int value)
{
    if (StackLocked(which))
        return 0;
    Stack& s = stacks_[which];
    s.recording = 0;
    // Pops lower only the count, so old values can lie above it. They are cut off first: with 3,
    // 5, 7 stored and a count of 1, pushing 9 must give 3, 9.
    s.items.resize(static_cast<std::size_t>(s.count));
    s.items.push_back(value);
    ++s.count;
    // The setter's answer is not used: a value it refuses stays on the stack and the push still
    // answers 1.
    CallSet(which, value);
    s.recording = 1;
    return 1;
}

int KgrDevice::StackPop(int which)
{
    if (StackLocked(which))
        return 0;
    Stack& s = stacks_[which];
    if (s.items.empty())
        return 1;   // never held a value: the attribute stays
    s.recording = 0;
    if (s.count > 0)
        --s.count;
    // Once the count reaches 0 the first element is set again, since storage is not cleared. After
    // SetColor(1) and PushColor(5), one pop brings back 1 and further pops keep it.
    CallSet(which, s.count > 0 ? s.items[static_cast<std::size_t>(s.count - 1)] : s.items[0]);
    s.recording = 1;
    return 1;
}

// ---- Colours ----

int KgrDevice::SetColor(int colour)
{
    // Indexes are 16 bits wide, so -1 becomes 0xFFFF, one of the two values that skip the table
    // check below.
    int c = colour & 0xFFFF;
    if (context_ != nullptr && context_->ColorResource() != nullptr) {
        int limit = 0;
        c = context_->ColorResource()->MapColorIndex(c, &limit) & 0xFFFF;
    }
    StackResetTo(kColour, c);
    if (c != 0xFFFF && c != 0xFFFE && context_ != nullptr && context_->ColorTable() != nullptr) {
        const KgrXWinColor* table = context_->ColorTable();
        // Valid indexes run from 0 to Total() + PlaneCount() - 1: with 16 and 8, index 23 passes
        // and 24 is refused.
        if (c >= table->Total() + table->PlaneCount())
            return 0;
    }
    colour_ = c;
    return 1;
}

int KgrDevice::PushColor(int colour)
{
    // The index is stacked unmapped. SetColor maps it when it is applied, so a later pop back to
    // it uses the colour resource of that moment.
    return StackPush(kColour, colour & 0xFFFF);
}

int KgrDevice::PopColor()
{
    return StackPop(kColour);
}

// ---- Drawing modes and fonts ----

// A mode that cannot be created (its allocation fails) is refused and the device
// keeps its present mode and type, so that a recorded type always has its object.
int KgrDevice::SetDrawingMode(int type)
{
    if (type < 0 || type > 5)
        return 0;
    // Asking for the present type keeps the existing object and whatever state it has.
    if (type == drawingModeType_)
        return 1;
    KpatDsmBase* mode = nullptr;
    if (type != 0) {
        // The new mode is made before the old one is destroyed, so a failure here changes nothing.
        // Type 0 skips this and leaves a null mode.
        mode = KgrCreateMode(type);
        if (mode == nullptr)
            return 0;
    }
    KgrDestroyMode(drawingMode_);
    drawingMode_ = mode;
    drawingModeType_ = type;
    return 1;
}

int KgrDevice::SelectFont(int index)
{
    const int i = index & 0xFFFF;
    if (context_ == nullptr || i >= context_->FontCount())
        return 0;
    // A slot can be empty below the font count, as RemoveFont clears slots without closing the
    // gap. The font stays the context's; the device keeps only a pointer.
    KgrFont* font = context_->FontAt(i);
    if (font == nullptr)
        return 0;
    font->AttachToDevice(this);
    currentFont_ = font;
    currentFontIndex_ = static_cast<std::uint16_t>(i);
    return 1;
}

// ---- Line and fill attributes ----

void KgrDevice::SetLineWidth(int width)
{
    // The requested width is saved even while bit 0 of the overrides holds the effective width at
    // 0, so clearing the bit can bring it back.
    savedLineWidth_ = width;
    if ((overrides_ & 1) == 0 && width != lineWidth_) {
        lineWidth_ = width;
        KgeoAffine top;
        TopTransform(&top);
        // The device width is derived from the top transform and so has to be renewed with the
        // width.
        deviceLineWidth_ = top.ScaleLength(lineWidth_);
    }
}

int KgrDevice::SetLineStyle(int style)
{
    if (style == lineStyle_)
        return 1;
    if (style < 0 || style > 4)
        return 0;
    savedLineStyle_ = style;
    if ((overrides_ & 1) == 0)
        lineStyle_ = style;
    return 1;
}

int KgrDevice::SetFillPattern(int pattern)
{
    StackResetTo(kFill, pattern);
    // The pattern is saved even when it is already in effect. With bit 1 of the overrides forcing
    // 0, setting 0 here makes 0 the pattern that returns when the bit is cleared.
    if (pattern == fillPattern_) {
        savedFillPattern_ = pattern;
        return 1;
    }
    if ((pattern >= 4 && pattern <= 6) || pattern < 0)
        return 0;
    // Patterns from 7 up need a context, where the user's pattern images are kept.
    if (pattern >= 7 && context_ == nullptr)
        return 0;
    savedFillPattern_ = pattern;
    if ((overrides_ & 2) == 0)
        fillPattern_ = pattern;
    return 1;
}

int KgrDevice::PushFillPattern(int pattern)
{
    // An empty stack is first given the present pattern, so a pop can return to it: with pattern 2
    // in effect, pushing 3 stores 2, 3 and the pop sets 2.
    if (!StackLocked(kFill) && stacks_[kFill].count == 0) {
        Stack& s = stacks_[kFill];
        s.items.assign(1, fillPattern_);
        s.count = 1;
    }
    return StackPush(kFill, pattern);
}

int KgrDevice::PopFillPattern()
{
    return StackPop(kFill);
}

void KgrDevice::SetPatternOutline(int flag)
{
    savedPatternOutline_ = flag;
    if ((overrides_ & 2) == 0)
        patternOutline_ = flag;
}

void KgrDevice::SetCirclePrecision(int precision)
{
    // Values outside 0 to 10 are dropped without an answer, and both the saved and the effective
    // precision stay.
    if (precision < 0 || precision > 10)
        return;
    savedCirclePrecision_ = precision;
    if ((overrides_ & 4) == 0)
        circlePrecision_ = precision;
}

void KgrDevice::SetTextAngle(int degrees)
{
    // The stack comes first, because emptying it sets older angles through this same method; the
    // assignment after it makes the new angle the last one set.
    StackResetTo(kTextAngle, degrees);
    textAngle_ = degrees;
}

int KgrDevice::PushTextAngle(int degrees)
{
    return StackPush(kTextAngle, degrees);
}

int KgrDevice::PopTextAngle()
{
    return StackPop(kTextAngle);
}

void KgrDevice::SetDashPitch(int pitch)
{
    StackResetTo(kDashPitch, pitch);
    // A pitch of 0 is held on the stack but is not taken as the attribute.
    if (pitch != 0)
        dashPitch_ = pitch;
}

int KgrDevice::PushDashPitch(int pitch)
{
    return StackPush(kDashPitch, pitch);
}

int KgrDevice::PopDashPitch()
{
    return StackPop(kDashPitch);
}

int KgrDevice::SetDashPitchMode(int mode)
{
    StackResetTo(kDashPitchMode, mode);
    dashPitchMode_ = mode;
    return 1;
}

int KgrDevice::PushDashPitchMode(int mode)
{
    return StackPush(kDashPitchMode, mode);
}

int KgrDevice::PopDashPitchMode()
{
    return StackPop(kDashPitchMode);
}

int KgrDevice::GetDashPitch() const
{
    // In mode 1 the pitch is in world units and is scaled by the top transform on each call, so it
    // follows a pushed transform. In other modes the stored number is returned unscaled.
    if (dashPitchMode_ != 1)
        return dashPitch_;
    KgeoAffine top;
    TopTransform(&top);
    return top.ScaleLength(dashPitch_);
}

int KgrDevice::SetWideLineMode(int mode)
{
    if (mode < 0 || mode > 2)
        return 0;
    wideLineMode_ = mode;
    return 1;
}

int KgrDevice::SetAuxLineMode(int mode)
{
    if (mode < 0 || mode > 2)
        return 0;
    auxLineMode_ = mode;
    return 1;
}

int KgrDevice::SetAttributeOverrides(int flags)
{
    if (flags < 0 || flags > 31)
        return 0;
    if (flags == overrides_)
        return 1;
    // The old flags show which bits are being cleared, and only those restore saved values. Going
    // from 3 to 2 brings back width and style and keeps the fill forced; a bit that was already
    // clear leaves its effective values alone.
    const int was = overrides_;
    if (flags & 1) {
        lineWidth_ = 0;
        lineStyle_ = 0;
    } else if (was & 1) {
        lineWidth_ = savedLineWidth_;
        lineStyle_ = savedLineStyle_;
    }
    if (flags & 2) {
        fillPattern_ = 0;
        patternOutline_ = 1;
    } else if (was & 2) {
        fillPattern_ = savedFillPattern_;
        patternOutline_ = savedPatternOutline_;
    }
    if (flags & 4)
        circlePrecision_ = 0;
    else if (was & 4)
        circlePrecision_ = savedCirclePrecision_;
    // Flags 8 and 16 are accepted and stored but change no attribute here. The device line width
    // is derived again because the width above was assigned without SetLineWidth.
    overrides_ = flags;
    KgeoAffine top;
    TopTransform(&top);
    deviceLineWidth_ = top.ScaleLength(lineWidth_);
    return 1;
}

// ---- Grid sets ----

int KgrDevice::ShowGridSet(int key)
{
    // Only a key the context holds now can be shown. The list keeps the key, not the set, so
    // DrawGridSet looks it up again and copes with a set removed since.
    if (context_ == nullptr || context_->FindGridSet(key) == nullptr)
        return 0;
    return shownGridSets_.Add(static_cast<std::uint16_t>(key)) == 0xFFFF ? 0 : 1;
}

int KgrDevice::HideGridSet(int key)
{
    return shownGridSets_.Remove(static_cast<std::uint16_t>(key));
}

void KgrDevice::DrawGridSet(int key)
{
    BeginBatch();
    // Colour 0 is set even when the key has no set, and it stays the device's colour afterwards.
    SetColor(0);
    KgrGridSet* set = context_ != nullptr ? context_->FindGridSet(key) : nullptr;
    if (set != nullptr) {
        // The cast requires every element of the set's chain to be a KgrGrid. The colour table
        // passed on may be null.
        for (KChainIterator it(*set); it.Current() != nullptr; it.Step())
            static_cast<KgrGrid*>(it.Current())->Draw(this, context_->ColorTable());
    }
    // Reached whether or not the set was found, so each BeginBatch has its end.
    EndBatch();
}
