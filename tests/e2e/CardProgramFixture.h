// A fixture for the real program started with a virtual card, both in folders of the test's own:
// starts it (its window found and painted), plugs and unplugs the card, finds its other windows
// and ends it cleanly.
#pragma once

#include "mainwnd/Desktop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

namespace qv7::e2e {

class CardProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        QDir().mkpath(CardDir());
    }
    void TearDown() override { Stop(); }

    void Start(const QStringList& extra = {}) {
        QStringList arguments{QStringLiteral("--virtual-card"), CardDir()};
        arguments << extra;
        program_ = std::make_unique<Program>(home_.path() + QStringLiteral("/share"), arguments);
        window_ = program_->WaitForMainWindow();
        ASSERT_FALSE(window_.isEmpty());
        QThread::msleep(300);  // the first paint
    }
    void Stop() {
        if (program_) {
            program_->Terminate();
            EXPECT_EQ(program_->Finish(), 0);
            program_.reset();
        }
    }
    QString CardDir() const { return home_.path() + QStringLiteral("/card"); }
    void Plug() { QFile(CardDir() + QStringLiteral("/present")).open(QIODevice::WriteOnly); }
    void Unplug() { QFile::remove(CardDir() + QStringLiteral("/present")); }

    QStringList OtherWindows() { return OtherWindowsOf(program_->Pid(), window_); }
    // A window of the program other than the main window that `accept` takes, within `ms`.
    QString WaitForWindow(const std::function<bool(QSize)>& accept, int ms = 15000) {
        return WaitForWindowOf(program_->Pid(), window_, accept, ms);
    }

    QTemporaryDir home_;
    std::unique_ptr<Program> program_;
    QString window_;
};

}  // namespace qv7::e2e
