// The tab control: its names and its selected tab.
#include "ui/kui_tab_control.h"

KuiTabControl::KuiTabControl(KuiAction* action, int keptValue, int selected) : keptValue_(keptValue), selected_(selected)
{
    SetAction(action);
}

KuiTabControl::~KuiTabControl()
{
    // The list holds bare pointers to strings made in InsertTab, so each one is deleted here.
    for (int i = 0; i < names_.Count(); ++i)
        delete names_.At(i);
}

void KuiTabControl::InsertTab(const char* name, int index)
{
    if (index < 0 || index > names_.Count())
        index = names_.Count();
    names_.Insert(index, new KString(name));
}

int KuiTabControl::RemoveTab(int index)
{
    if (index < 0 || index >= names_.Count())
        return names_.Count();
    // The pointer is fetched before RemoveAt, because afterwards the same index names the next tab
    // or none.
    KString* name = names_.At(index);
    names_.RemoveAt(index);
    delete name;
    return names_.Count();
}

const char* KuiTabControl::TabName(int index) const
{
    return index >= 0 && index < names_.Count() ? names_.At(index)->Text() : nullptr;
}

int KuiTabControl::RenameTab(int index, const char* name)
{
    if (index < 0 || index >= names_.Count())
        return names_.Count();
    names_.At(index)->Assign(name);
    return names_.Count();
}

void KuiTabControl::MoveSelected(int delta)
{
    // The wrap goes to the end tab and drops the overshoot: with 3 tabs, tab 1 selected and delta
    // 4, i is 5 and becomes 0, not 2.
    int i = selected_ + delta;
    if (i < 0)
        i = names_.Count() - 1;
    else if (i >= names_.Count())
        i = 0;
    SetSelected(i);
}
