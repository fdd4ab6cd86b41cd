#pragma once
// Uninstall pressed as the user presses it: `remove`'s window made in this
// process, in the working directory of the uninstaller item, shown, and its
// Uninstall button clicked; back in C:\ once the window has closed.

#include "platform/drives.h"
#include "remove/windows/main_form.h"
#include "tests/remove/installation_road.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

inline void PressUninstallIn(const std::string& workingDirectory) {
    ASSERT_TRUE(win::SetCurrentDirectoryA(workingDirectory));
    TMain Main;
    Main.show();
    QApplication::setActiveWindow(&Main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main));
    QTest::mouseClick(Main.Button1, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !Main.isVisible(); }));
    ASSERT_TRUE(win::SetCurrentDirectoryA(R"(C:\)"));
}
