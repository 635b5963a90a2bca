// The tool bar's items and their state bits.
#include "viewer/control/hbv_tool_bar.h"

#include "platform/res/res_module.h"

// Holds the bar as a list of items found by command number. Load replaces the list, and the state
// queries, state changes and clicks then look their item up through IndexOf at the time of the
// call. No index is kept between calls, so InsertSeparator and RemoveItem can shift items freely.
void HbvToolBar::Load(const std::uint16_t* commands, int count)
{
    items_.clear();
    for (int i = 0; i < count; ++i)
        items_.push_back({commands[i], kHbvItemEnabled, false});
}

int HbvToolBar::IndexOf(std::uint16_t command) const
{
    // Separators carry command 0; without this test a look-up of 0 would find the first separator.
    if (command == 0)
        return -1;
    for (int i = 0; i < ItemCount(); ++i) {
        if (items_[i].command == command)
            return i;
    }
    return -1;
}

void HbvToolBar::SetCheckBox(std::uint16_t command)
{
    const int index = IndexOf(command);
    if (index >= 0)
        items_[index].checkBox = true;
}

bool HbvToolBar::Click(std::uint16_t command)
{
    const int index = IndexOf(command);
    if (index < 0)
        return false;
    HbvToolBarItem& item = items_[index];
    if (!(item.state & kHbvItemEnabled) || (item.state & kHbvItemHidden))
        return false;
    // The exclusive or flips the checked bit alone: an enabled box goes from 4 to 5 and back to 4.
    if (item.checkBox)
        item.state ^= kHbvItemChecked;
    return true;
}

void HbvToolBar::InsertSeparator(int index)
{
    // An index equal to ItemCount() is allowed and appends.
    if (index >= 0 && index <= ItemCount())
        items_.insert(items_.begin() + index, HbvToolBarItem{0, kHbvItemEnabled, false});
}

void HbvToolBar::RemoveItem(int index)
{
    if (index >= 0 && index < ItemCount())
        items_.erase(items_.begin() + index);
}

int HbvToolBar::VisibleButtonCount() const
{
    int count = 0;
    for (const HbvToolBarItem& item : items_) {
        if (item.command != 0 && !(item.state & kHbvItemHidden))
            ++count;
    }
    return count;
}

std::string HbvToolBar::ToolTip(std::uint16_t command)
{
    char text[80];
    ResLoadString(ResCurrentModule(), command, text, sizeof text);
    return text;
}

bool HbvToolBar::hasState(std::uint16_t command, std::uint8_t bit) const
{
    const int index = IndexOf(command);
    return index >= 0 && (items_[index].state & bit) != 0;
}

void HbvToolBar::setState(std::uint16_t command, std::uint8_t bit, bool on)
{
    const int index = IndexOf(command);
    if (index < 0)
        return;
    // Other bits survive: clearing hidden (8) masks with 0xF7.
    if (on)
        items_[index].state |= bit;
    else
        items_[index].state &= static_cast<std::uint8_t>(~bit);
}
