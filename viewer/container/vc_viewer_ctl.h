// CViewerCtl: the program's one way to the control. The control is created through the object model by
// its class identifier (the registration that the control library writes for the user), embedded in a
// parent widget, and from then on called only by DISPID: one operation per member that the program uses.
//
// Strings cross as Unicode (the control converts them to its own code set). Arrays come back in variants:
// the wrapper takes the one-dimensional array out, copies its elements and releases the array with its
// strings exactly once. A call that fails in the object model answers as the member does for "nothing":
// false, 0, an empty list.
#pragma once

#include "platform/com/com_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class ComConnectionPoint;
class ComControl;
class ComDispatch;
class QWidget;
struct ComVariant;

// The out-parameters of GetRulerParam and the arguments of SetRulerParam.
struct ViewerRulerParams {
    bool search = false;
    bool edge = false;
    bool textShape = false;
    bool xyDist = false;
    bool xLock = false;
    bool yLock = false;
    double pitch = 0;
    double height = 0;
};

struct ViewerViewSettings {
    bool horizontal = false;
    bool vertical = false;
    bool reverse = false;
};

class CViewerCtl {
public:
    CViewerCtl() = default;
    ~CViewerCtl();
    CViewerCtl(const CViewerCtl&) = delete;
    CViewerCtl& operator=(const CViewerCtl&) = delete;

    // Creates the control of clsid and its window as a child of parent filling it; the object model's
    // answer (kComOk when the control and its window exist).
    ComResult Create(const ComGuid& clsid, QWidget* parent);
    // Drives an existing object (one reference taken) without a window: for benchmarks and tests.
    void Attach(ComDispatch* dispatch);
    void Destroy();
    bool IsCreated() const { return dispatch_ != nullptr; }
    ComDispatch* Dispatch() const { return dispatch_; }
    // The control's own window (a widget), or null.
    QWidget* ControlWindow() const;
    // Places the control's window in its parent.
    void Place(int width, int height);
    // The connection point of the control's events, or null.
    ComConnectionPoint* EventPoint() const;

    // Members without arguments or result (methods), and boolean properties.
    void CallMethod(ComDispId member);
    bool GetBool(ComDispId member);
    void SetBool(ComDispId member, bool value);

    bool DBOpen(const QString& path, bool pathCheck);
    void DBClose();
    bool SearchRef(const QString& reference, const QString& terminal, bool zoom);
    // Names and placement states in the control's order; nullopt for an array that could not be read.
    void GetAllRefs(std::optional<QStringList>& names, std::optional<std::vector<std::int32_t>>& states);
    bool SearchNet(const QString& net, bool zoom);
    std::optional<QStringList> GetAllNets();
    bool OpenFoot(const QString& name);
    std::optional<QStringList> GetAllFoots();
    std::uint32_t OpenMode();
    bool SearchPin(const QString& pin, bool zoom);
    std::optional<QStringList> GetAllPins();
    ViewerViewSettings GetViewSettings();
    void SetViewSettings(const ViewerViewSettings& settings);
    void SetUnit(std::int32_t unit);
    void SetRulerParam(const ViewerRulerParams& params);
    ViewerRulerParams GetRulerParam();
    void GetBoardAssembly(std::optional<QStringList>& names, std::optional<std::vector<bool>>& panelFlags);
    void SetTargetBoardID(const QString& board);
    std::int32_t CreateVisLayerGroup(const QString& name);
    std::int32_t DeleteVisLayerGroup(const QString& name);
    bool SelectVisLayerGroup(const QString& name, bool org);
    std::optional<QStringList> GetVisLayerGroups(bool org);
    bool SearchBoardAssy(const QString& name, bool zoom);

private:
    ComResult invoke(ComDispId member, std::uint16_t flags, ComVariant* argsFirstToLast, std::uint32_t count,
                     ComVariant* result);
    bool boolResult(ComDispId member, ComVariant* argsFirstToLast, std::uint32_t count);

    ComDispatch* dispatch_ = nullptr;
    ComControl* control_ = nullptr;
};

// The elements of a one-dimensional array in a variant (the array is released, exactly once, and the
// variant left empty); nullopt when the variant holds no array of that element type.
std::optional<QStringList> ViewerTakeStrings(ComVariant& variant);
std::optional<std::vector<std::int32_t>> ViewerTakeLongs(ComVariant& variant);
std::optional<std::vector<bool>> ViewerTakeBools(ComVariant& variant);
