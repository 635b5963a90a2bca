// File paths with characters outside ASCII, as a host passes them: the registered control, created by
// class identifier and driven only by DISPID, opens a copy of the demo board in folders named with an
// umlaut and with kanji and hands the path back exactly.
// The control works in code page 1252 here (KLANG=english), which has no kanji.
#include "platform/com/com_control.h"
#include "platform/com/com_dispatch.h"
#include "platform/com/com_server.h"
#include "platform/com/com_string.h"
#include "platform/com/com_variant.h"
#include "testing/temp_dir.h"
#include "viewer/control/tests/hbv_dispatch_calls.h"
#include "viewer/control/hbv_ids.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr ComDispId kDBOpen = 1;
constexpr ComDispId kOpenMode = 30;
constexpr ComDispId kGetPathName = 44;

ComVariant path(const std::string& bytes)
{
    return ComVariantTakeString(ComStringFromPath(bytes));
}

class ControlPathTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("HBV_REGISTRY_USER", dir_.File("user.ini").c_str(), 1);
        setenv("HBV_REGISTRY_MACHINE", dir_.File("machine.ini").c_str(), 1);
        setenv("KLANG", "english", 1);
        ASSERT_EQ(ComCallServerEntry(HBV_CONTROL_LIBRARY, "DllRegisterServer"), kComOk);
        void* object = nullptr;
        ASSERT_EQ(ComCreateInstance(kHbvControlClassId, nullptr, kIidDispatch, &object), kComOk);
        control_ = static_cast<ComDispatch*>(object);
        host_ = std::make_unique<QWidget>();
        host_->resize(320, 240);
        host_->show();
        void* embedding = nullptr;
        ASSERT_EQ(control_->QueryInterface(kIidControl, &embedding), kComOk);
        embedded_ = static_cast<ComControl*>(embedding);
        ASSERT_EQ(embedded_->CreateControlWindow(host_.get(), 0, 0, 320, 240), kComOk);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (embedded_ != nullptr) {
            embedded_->DestroyControlWindow();
            embedded_->Release();
        }
        if (control_ != nullptr)
            control_->Release();
        host_.reset();
        QApplication::processEvents();
        unsetenv("HBV_REGISTRY_USER");
        unsetenv("HBV_REGISTRY_MACHINE");
        unsetenv("KLANG");
    }

    TstTempDir dir_;
    std::unique_ptr<QWidget> host_;
    ComDispatch* control_ = nullptr;
    ComControl* embedded_ = nullptr;
};

} // namespace

TEST_F(ControlPathTest, OpensTheBoardInFoldersNamedOutsideAsciiAndHandsThePathBack)
{
    for (const char* folder : {"dir \xC3\xA4", "\xE5\x9F\xBA\xE6\x9D\xBF"}) {
        SCOPED_TRACE(folder);
        const std::string board = dir_.File(folder) + "/demo_board.pcb";
        std::filesystem::create_directory(dir_.File(folder));
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);

        ASSERT_EQ(HbvCall(control_, kDBOpen, {path(board), ComVariantFromBool(false)}).boolVal, kComTrue);
        EXPECT_EQ(HbvCall(control_, kOpenMode).ulVal & 3u, 3u);
        ComVariant name = HbvCall(control_, kGetPathName);
        ASSERT_EQ(name.vt, kVtString);
        EXPECT_EQ(ComPathFromString(name.bstrVal), board);
        EXPECT_EQ(QString::fromUtf16(ComStringView(name.bstrVal).data(), ComStringLen(name.bstrVal)),
                  QString::fromUtf8(board.c_str()));   // the host reads the characters themselves
        ComVariantClear(&name);
    }
}
