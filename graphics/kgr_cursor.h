// KgrCursor: a cursor of a window device's cursor table. The window links it to itself when it is added,
// asks whether it may be added and activates it when it becomes current. The base answers no to both.
#pragma once

class KgrXWindow;

class KgrCursor {
public:
    virtual ~KgrCursor() = default;
    virtual int Activate() { return 0; }
    virtual int CanAdd() { return 0; }

    void SetOwnerWindow(KgrXWindow* window) { ownerWindow_ = window; }
    KgrXWindow* OwnerWindow() const { return ownerWindow_; }

private:
    KgrXWindow* ownerWindow_ = nullptr;
};
