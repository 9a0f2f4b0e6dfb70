#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <optional>
#include <string>

#include "app/platform/threads/WorkerEventLoops.h"

namespace tolvane::app::platform {
namespace {

// The class of the event dispatcher that a thread started now loops on.
std::string dispatcherOfANewThread() {
    std::string name;
    QThread* thread =
        QThread::create([&name] { name = QAbstractEventDispatcher::instance()->metaObject()->className(); });
    thread->start();
    thread->wait();
    delete thread;
    return name;
}

bool guiThreadLoopsOnGlib() {
    return QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())->inherits("QEventDispatcherGlib");
}

// Restores the variable as the test found it.
class WorkerEventLoopsTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (saved_) {
            qputenv(kVariable, *saved_);
        } else {
            qunsetenv(kVariable);
        }
    }
    static constexpr const char* kVariable = "QT_NO_THREADED_GLIB";
    std::optional<QByteArray> saved_ =
        qEnvironmentVariableIsSet(kVariable) ? std::optional(qgetenv(kVariable)) : std::nullopt;
};

TEST_F(WorkerEventLoopsTest, ThreadsStartedAfterwardsLoopOnQtsOwnDispatcher) {
    qunsetenv(kVariable);
    useQtEventLoopsOnWorkerThreads();
    EXPECT_EQ(dispatcherOfANewThread(), "QEventDispatcherUNIX");
}

// Set to nothing, the variable lets worker threads loop as the GUI thread does; that choice stands.
TEST_F(WorkerEventLoopsTest, ASettingTheEnvironmentMadeStands) {
    qputenv(kVariable, QByteArray());
    useQtEventLoopsOnWorkerThreads();
    EXPECT_EQ(qgetenv(kVariable), "");
    EXPECT_EQ(dispatcherOfANewThread(), guiThreadLoopsOnGlib() ? "QEventDispatcherGlib" : "QEventDispatcherUNIX");
}

}  // namespace
}  // namespace tolvane::app::platform
