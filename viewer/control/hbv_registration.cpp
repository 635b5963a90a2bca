// Registration entries of the control, its type library and its property page; the property page object.
#include "viewer/control/hbv_registration.h"

#include "platform/com/com_control.h"
#include "platform/com/com_object.h"
#include "platform/com/com_registration.h"
#include "viewer/control/hbv_ids.h"
#include "viewer/control/hbv_qt_template_dialog.h"
#include "viewer/control/hbv_resources.h"

#include <QPointer>

namespace {

constexpr int kToolBoxBitmap = 1;
constexpr std::uint32_t kControlLibraryFlag = 2;   // the type library describes a control

// The property page as a COM control: it wraps template 200 in a plain child widget of the host's
// window. The widget is made on the first CreateControlWindow and can be destroyed and made again
// while the object lives.
class HbvPropPage final : public ComObject<HbvPropPage, ComControl> {
public:
    // The host's window may have deleted the page already as its child. The QPointer is null then,
    // and nothing is deleted twice.
    ~HbvPropPage() override { delete page_.data(); }

    ComResult CreateControlWindow(ComWindow parent, std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom) override
    {
        // A page that already exists is moved and shown again; the parent passed with such a call
        // is not used.
        if (!page_) {
            page_ = new HbvTemplateDialog(200, static_cast<QWidget*>(parent));
            // Drops the dialog's window flag so that the page lies inside the parent. Changing the
            // flags hides a widget, hence the show() below.
            page_->setWindowFlags(Qt::Widget);
        }
        page_->setGeometry(left, top, right - left, bottom - top);
        page_->show();
        return kComOk;
    }
    ComResult DestroyControlWindow() override
    {
        // This also clears the QPointer, so calling it without a page is harmless and
        // GetControlWindow fails from here on.
        delete page_.data();
        return kComOk;
    }
    ComResult SetObjectRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override
    {
        // Without a page the rectangle is not remembered, yet the call succeeds;
        // CreateControlWindow brings its own.
        if (page_)
            page_->setGeometry(left, top, right - left, bottom - top);
        return kComOk;
    }
    ComResult GetControlWindow(ComWindow* window) override
    {
        if (!window)
            return kComPointer;
        *window = page_.data();
        // Without a page the caller gets both a null window and the failure code.
        return page_ ? kComOk : kComFail;
    }
    ComResult DoVerb(std::int32_t) override { return kComNotImplemented; }
    ComResult GetClassID(ComGuid* clsid) override
    {
        if (!clsid)
            return kComPointer;
        *clsid = kHbvPropPageClassId;
        return kComOk;
    }
    ComResult GetMiscStatus(std::uint32_t* status) override
    {
        if (!status)
            return kComPointer;
        *status = 0;
        return kComOk;
    }
    ComResult GetUserTypeName(ComString* name) override
    {
        // The name is resource string 2, the same one that HbvRegisterServer registers as the
        // page's type name, converted from the current code page into a new string.
        if (!name)
            return kComPointer;
        *name = ComStringFromBytes(HbvResourceString(2), HbvCurrentCodePage());
        return kComOk;
    }
    ComResult GetPropertyPages(ComGuid*, std::uint32_t, std::uint32_t* count) override
    {
        // The page has no property pages of its own: the count is 0 and the id array is left
        // untouched.
        if (!count)
            return kComPointer;
        *count = 0;
        return kComOk;
    }

    static constexpr const ComGuid* kInterfaces[] = {&kIidControl};

private:
    QPointer<HbvTemplateDialog> page_;
};

} // namespace

ComUnknown* HbvCreatePropPage()
{
    return static_cast<ComControl*>(new HbvPropPage);
}

ComResult HbvRegisterServer(const std::string& libraryPath)
{
    // The type library goes first. With an empty path, or if its registration fails, the function
    // returns before either class is registered.
    ComTypeLibRegistration typeLib;
    typeLib.libid = kHbvTypeLibId;
    typeLib.name = "hbvctlLib";
    typeLib.path = libraryPath;
    typeLib.flags = kControlLibraryFlag;
    typeLib.interfaces = {{kHbvDispatchIid, "Ihbvctl"}, {kHbvEventsIid, "IhbvctlEvents"}};
    if (libraryPath.empty() || !ComRegisterTypeLib(typeLib))
        return kSelfRegTypeLib;

    ComClassRegistration control;
    control.clsid = kHbvControlClassId;
    control.progId = kHbvControlProgId;
    control.typeName = kHbvControlTypeName;   // the class key's default value, whatever the language
    control.serverPath = libraryPath;
    // These marks are set for the control alone. The page below is registered with just its class
    // id, program id, name and server path.
    control.control = true;
    control.insertable = true;
    control.miscStatus = kHbvMiscStatus;
    control.toolboxBitmap = kToolBoxBitmap;
    control.typeLib = kHbvTypeLibId;
    ComClassRegistration page;
    page.clsid = kHbvPropPageClassId;
    page.progId = kHbvPropPageProgId;
    const std::string pageName = HbvResourceString(2);
    // If the resource string cannot be found, the fixed name keeps the entry from being nameless.
    page.typeName = pageName.empty() ? "HB-Viewer Property Page" : pageName;
    page.serverPath = libraryPath;
    // The page is registered first, and if that fails the control is not tried. Entries already
    // made stay in place.
    return ComRegisterClass(page) && ComRegisterClass(control) ? kComOk : kSelfRegClass;
}

ComResult HbvUnregisterServer()
{
    // If the type library cannot be removed, the function stops here and both classes stay
    // registered.
    if (!ComUnregisterTypeLib(kHbvTypeLibId, 1, 0, {kHbvDispatchIid, kHbvEventsIid}))
        return kSelfRegTypeLib;
    // Both results are stored before they are combined, so the control is unregistered even when
    // the page fails. A direct && of the two calls would skip it.
    const bool page = ComUnregisterClass(kHbvPropPageClassId, kHbvPropPageProgId);
    const bool control = ComUnregisterClass(kHbvControlClassId, kHbvControlProgId);
    return page && control ? kComOk : kSelfRegClass;
}
