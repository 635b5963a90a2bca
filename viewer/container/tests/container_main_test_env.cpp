// The tests' Qt application: one for the whole program, made before the first test, offscreen.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "viewer_container_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            application_ = new QApplication(argc, argv);
    }

private:
    QApplication* application_ = nullptr;   // lives until the process ends
};

const auto* registered = testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
