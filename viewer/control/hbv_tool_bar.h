// HbvToolBar: the control's tool bar as items with state bits, the part that decides what the bar shows;
// the platform shows it (HbvPlatform::UpdateToolBarWindow). Its items come from tool bar resource 4: 20
// buttons in groups divided by separators, the ruler button 9029 last. Each item keeps the state bits of
// the original bar: enabled (4), checked (1), hidden (8); check-box buttons toggle their checked bit when
// clicked. The tool tip of a button is the string of the current resource module whose id is the
// button's command, cut to 79 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : std::uint16_t {
    kHbvCmdRedraw = 32768,
    kHbvCmdLayerSettings = 32769,
    kHbvCmdShowCursorPos = 32773,
    kHbvCmdPan = 32774,
    kHbvCmdPanUp = 32775,
    kHbvCmdPanDown = 32776,
    kHbvCmdPanLeft = 32777,
    kHbvCmdPanRight = 32778,
    kHbvCmdZoomIn = 32779,
    kHbvCmdZoomOut = 32780,
    kHbvCmdZoom = 32781,
    kHbvCmdWholeArea = 32783,
    kHbvCmdLayerOrder = 32784,
    kHbvCmdNetColors = 32785,
    kHbvCmdPrevView = 32787,
    kHbvCmdShowPinNo = 32793,
    kHbvCmdShowGrid = 32796,
    kHbvCmdShowScale = 32798,
    kHbvCmdShowOrigin = 32801,
    kHbvCmdRuler = 9029,
};

enum : std::uint8_t {
    kHbvItemChecked = 0x01,
    kHbvItemEnabled = 0x04,
    kHbvItemHidden = 0x08,
};

struct HbvToolBarItem {
    std::uint16_t command = 0;   // 0: a separator
    std::uint8_t state = kHbvItemEnabled;
    bool checkBox = false;
};

class HbvToolBar {
public:
    static constexpr int kHeight = 25;
    static constexpr int kInitialWidth = 400;

    // Takes the items of a tool bar resource (0 for a separator); all enabled, none checked.
    void Load(const std::uint16_t* commands, int count);
    bool IsLoaded() const { return !items_.empty(); }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }

    int ItemCount() const { return static_cast<int>(items_.size()); }
    const HbvToolBarItem& Item(int index) const { return items_[index]; }
    // The index of the command's button, -1 when it has none.
    int IndexOf(std::uint16_t command) const;
    void SetCheckBox(std::uint16_t command);
    bool IsEnabled(std::uint16_t command) const { return hasState(command, kHbvItemEnabled); }
    bool IsChecked(std::uint16_t command) const { return hasState(command, kHbvItemChecked); }
    bool IsHidden(std::uint16_t command) const { return hasState(command, kHbvItemHidden); }
    void SetEnabled(std::uint16_t command, bool on) { setState(command, kHbvItemEnabled, on); }
    void SetChecked(std::uint16_t command, bool on) { setState(command, kHbvItemChecked, on); }
    void SetHidden(std::uint16_t command, bool on) { setState(command, kHbvItemHidden, on); }
    // A click on the command's button: a check box toggles its checked bit. False for a disabled or
    // hidden button or an unknown command.
    bool Click(std::uint16_t command);
    void InsertSeparator(int index);
    void RemoveItem(int index);
    // Buttons that are not hidden, separators not counted.
    int VisibleButtonCount() const;

    // The tool tip of the command from the current resource module, cut to 79 bytes; empty when none.
    static std::string ToolTip(std::uint16_t command);

private:
    bool hasState(std::uint16_t command, std::uint8_t bit) const;
    void setState(std::uint16_t command, std::uint8_t bit, bool on);

    std::vector<HbvToolBarItem> items_;
    bool visible_ = true;
};
