// KuiMacro: the process-wide macro recorder. UI objects call one hook per user action they perform, the
// application contexts write each received framework event into the recorder's stream, and the Scheme event
// primitives ask it whether a replay runs and echo what they replay. This class is the base recorder: it
// records nothing, answers that it neither records nor plays back, and every hook does nothing; a derived
// recorder that writes and replays macros overrides what it needs.
//
// Calling convention of the callers: a UI action calls Played first, then asks Echoes and calls its hook
// only on a non-zero answer; toolkit callbacks ask IsRecording before a hook; an application context asks
// IsRecording, then IsPlayingBack (it records only when not playing back), the event mask and
// IsStreamOpen, then writes to Stream and ends with EndEntry.
#pragma once

#include <cstdint>
#include <iosfwd>

class KuiBase;
class KuiTextField;
class KuiTextPad;

class KuiMacro {
public:
    // Bit n - 1 enables the recording of framework events of type n, for the types 1 to 11.
    static constexpr std::uint32_t kAllEvents = 0x7FF;

    KuiMacro() = default;
    virtual ~KuiMacro() = default;
    KuiMacro(const KuiMacro&) = delete;
    KuiMacro& operator=(const KuiMacro&) = delete;

    // kind 0 for text changes, 1 for activations; called before a hook, and after a replayed event.
    virtual void Played(int kind, int flag);
    virtual int Answer1(int, int) { return 1; }
    virtual int IsPlayingBack() { return playingBack_; }
    virtual int IsRecording() { return 0; }
    virtual int Echoes() { return 0; }
    virtual std::ostream* Stream() { return nullptr; }
    virtual int IsStreamOpen() { return 0; }
    virtual void EndEntry() {}
    virtual std::uint32_t EventMask() { return eventMask_; }
    virtual void SetEventMask(std::uint32_t bits, int on);
    virtual int Leave() { return --depth_; }
    virtual int Enter() { return ++depth_; }
    virtual int Depth() { return depth_; }
    virtual void SetMode(int value) { mode_ = value; }
    // 1 when event macro text names canvases by their names, 0 when by their numbers.
    virtual int NamesCanvases() { return 0; }

    // Hooks of the UI objects; the base answers 0, which the objects hand back to their callers.
    virtual int OnPushButton(KuiBase* button);
    virtual int OnCheckBox(KuiBase* box, int state);
    virtual int OnFieldText(KuiTextField* field, const char* text, int performAction);
    virtual int OnPadText(KuiTextPad* pad, const char* text, int start, int end);
    virtual int OnPadDoubleClick(KuiTextPad* pad);
    virtual int OnScaleBar(KuiBase* bar, int value);
    virtual int OnButtonList(KuiBase* list, int state, int index);
    virtual int OnListBox(KuiBase* box, int value);
    virtual int OnMenu(KuiBase* menu, int item);
    virtual int OnActivate(KuiBase* object);
    virtual int OnDeactivate(KuiBase* object);
    virtual int OnWindowAction(KuiBase* window);
    virtual int OnWindowPoint(KuiBase* window, int x, int y);
    virtual int OnWindowText(KuiBase* window, const char* text);

    // Echoes of the event primitives during a replay, with the primitive's arguments: the canvas name,
    // then the fields of the event.
    virtual void EchoButtonDown(const char* canvas, int x, int y, int button, std::uint32_t modifiers);
    virtual void EchoButtonUp(const char* canvas, int x, int y, int button, std::uint32_t modifiers);
    virtual void EchoDoubleClick(const char* canvas, int x, int y, int button, std::uint32_t modifiers);
    virtual void EchoMouseMove(const char* canvas, int x, int y, int button, std::uint32_t modifiers);
    // key: the key word with its modifiers, 0 when text is given.
    virtual void EchoKeyInput(const char* canvas, int x, int y, int key, const char* text);
    virtual void EchoExpose(const char* canvas, int x1, int y1, int x2, int y2);
    virtual void EchoEnter(const char* canvas, int x, int y);
    virtual void EchoLeave(const char* canvas, int x, int y);
    virtual void EchoScroll(const char* canvas, int orientation, int action, int position, int button,
                            std::uint32_t modifiers);

    int Mode() const { return mode_; }

protected:
    std::int32_t playingBack_ = 0;
    std::uint32_t eventMask_ = kAllEvents;
    std::int32_t mode_ = 0;
    std::int32_t depth_ = 0;
};

// The current recorder: the base recorder of the UI statics (kui_statics.h) unless another was installed.
KuiMacro* KuiGetMacro();
// Installs a recorder, which the caller keeps owning; null restores the base recorder.
void KuiSetMacro(KuiMacro* recorder);
